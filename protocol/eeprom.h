#pragma once

#include "protocol/acceptance.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace protocol {

// The supply's EEPROM: 160 rows of 4 bytes (cells 1-4), rows numbered 000-159 on the wire.
inline constexpr int kEepromRowCount = 160;
inline constexpr int kBytesPerRow = 4;
inline constexpr std::size_t kRowTextLength = 8; // a row as DeviceHex characters

struct RowRange {
    int first;
    int last;
    constexpr bool contains(int row) const { return row >= first && row <= last; }
};

// The row map.
inline constexpr RowRange BaseDataRows{0, 7};
inline constexpr RowRange ProtectedRows{8, 57}; // never written by either program
inline constexpr RowRange VoltageTableRows{58, 108};
inline constexpr RowRange CurrentTableRows{110, 141};
inline constexpr RowRange SerialRows{156, 159};
// Row 4, third byte (cell 3): the output state at power-on, 1 = on.
inline constexpr int kPowerOnRow = 4;
inline constexpr int kPowerOnCell = 3;

using RowBytes = std::array<std::uint8_t, kBytesPerRow>;

// One row as it arrived: the 8 characters, cell 1 first, and their bytes when every character
// is DeviceHex. The text is kept as received because the recalibration program keeps bytes as
// text; a row with a stray character has no bytes and cannot be written back by SEEP.
struct EepromRow {
    std::string text;              // exactly 8 characters
    std::optional<RowBytes> bytes; // set when all 8 characters are DeviceHex
    // The two characters of cell 1-4; empty for any other cell number.
    std::string_view cellText(int cell) const;
    static EepromRow fromText(std::string_view eightCharacters);
};

// GeepReply: GEEP with a row number. Characters 1-8 are the row; nothing after them is read.
struct GeepReply {
    EepromRow row;
};

// EepromDump: GEEP with an empty parameter, all 160 rows, row r at characters 9r+1..9r+8.
struct EepromDump {
    std::array<EepromRow, kEepromRowCount> rows;
};

std::optional<GeepReply> parseGeep(std::string_view reply,
                                   const AcceptanceTest& test = acceptance::kGeepRow);
std::optional<EepromDump> parseEepromDump(std::string_view reply,
                                          const AcceptanceTest& test = acceptance::kGeepDump);

} // namespace protocol

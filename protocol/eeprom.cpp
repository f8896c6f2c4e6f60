/*
 * Cuts EEPROM replies into rows, for one row or the whole dump. The acceptance test decides first,
 * then a length check of its own keeps the cutting inside the reply even when a caller passes a
 * looser test.
 */
#include "protocol/eeprom.h"

#include "protocol/device_hex.h"
#include "protocol/number_fields.h"

namespace protocol {

// Cell 3 starts at character 5, counted from 1. The view points into this row's text and must not
// outlive it.
std::string_view EepromRow::cellText(int cell) const {
    if (cell < 1 || cell > kBytesPerRow)
        return {};
    return fieldAt(text, static_cast<std::size_t>(2 * cell - 1), 2);
}

// A short or undecodable text still gives a row, only without bytes.
EepromRow EepromRow::fromText(std::string_view eightCharacters) {
    EepromRow row{std::string(eightCharacters.substr(0, kRowTextLength)), std::nullopt};
    if (row.text.size() == kRowTextLength) {
        if (auto decoded = DeviceHex::decode(row.text)) {
            RowBytes bytes{};
            for (int i = 0; i < kBytesPerRow; ++i)
                bytes[i] = (*decoded)[i];
            row.bytes = bytes;
        }
    }
    return row;
}

std::optional<GeepReply> parseGeep(std::string_view reply, const AcceptanceTest& test) {
    if (!test.accepts(reply) || reply.size() < kRowTextLength)
        return std::nullopt;
    return GeepReply{EepromRow::fromText(reply)};
}

std::optional<EepromDump> parseEepromDump(std::string_view reply, const AcceptanceTest& test) {
    constexpr std::size_t kRecordLength = kRowTextLength + 1; // row and its separator
    // 160 records of 9 characters need 1440, the last separator included.
    if (!test.accepts(reply) || reply.size() < kRecordLength * kEepromRowCount)
        return std::nullopt;
    EepromDump dump;
    for (int r = 0; r < kEepromRowCount; ++r)
        dump.rows[r] = EepromRow::fromText(reply.substr(r * kRecordLength, kRowTextLength));
    return dump;
}

} // namespace protocol

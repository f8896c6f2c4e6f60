#pragma once

#include "emulators/calibration_table.h"

#include <array>
#include <cstdint>
#include <string>

namespace emulators {

// The supply's EEPROM: 160 rows of 4 bytes.
//   rows 0-7     base data of the model (row 4, byte 3: output on at power-on, 1 = on)
//   rows 8-57    protected factory data (zeros here)
//   rows 58-108  voltage calibration cells, rows 110-141 current calibration cells
//                (sign and magnitude: bit 7 negative, bits 6-0 counts)
//   rows 156-159 serial number, 4 character codes per row, 0 for no character
class EepromImage {
public:
    static constexpr int kRows = 160;
    static constexpr int kPowerOnRow = 4;
    static constexpr int kPowerOnByte = 2; // third byte of the row, 0-based
    static constexpr int kFirstSerialRow = 156;
    static constexpr int kSerialLength = 16;

    using Row = std::array<std::uint8_t, 4>;

    // A fresh image: the model's base data, zero cells, the serial number (at most 16
    // characters are kept).
    EepromImage(SupplyKind kind, const std::string& serialNumber);

    const Row& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    void setRow(int index, const Row& bytes) { rows_.at(static_cast<std::size_t>(index)) = bytes; }

    // The 8 DeviceHex characters of a row, cell 1 first.
    std::string rowText(int index) const;

    bool powerOnOutput() const;
    void setPowerOnOutput(bool on);

    std::string serialNumber() const;
    void setSerialNumber(const std::string& serialNumber);

    // A calibration cell as signed counts (sign and magnitude; 0x80 is zero).
    int cellCounts(CellRef cell) const;
    void setCellCounts(CellRef cell, int counts);

private:
    std::array<Row, kRows> rows_{};
};

} // namespace emulators

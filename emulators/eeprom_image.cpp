/*
 * Holds the supply's EEPROM as plain rows and translates between raw bytes and their meanings:
 * power-on flag, serial number and signed calibration counts. The constructor starts from all
 * zeros, lays the model's base rows over them and then writes the serial number. All accessors
 * work on the same array, so a row set through setRow() shows at once in the decoded values.
 */
#include "emulators/eeprom_image.h"

#include "emulators/device_hex.h"

#include <algorithm>
#include <cstdlib>

namespace emulators {

namespace {

// Base data as the factory writes it, rows 0-5 and 7 per model; row 6 stays zero.
struct BaseRow {
    int row;
    EepromImage::Row bytes;
};

constexpr BaseRow kBase20V[] = {{0, {0x00, 0x00, 0x00, 0x08}}, {1, {0x32, 0x14, 0xFA, 0x04}},
                                {2, {0x0A, 0x0A, 0x02, 0x00}}, {3, {0x00, 0xC9, 0x03, 0xE7}},
                                {4, {0x00, 0x00, 0x00, 0x00}}, {5, {0x50, 0x50, 0x01, 0x03}},
                                {7, {0x00, 0xC9, 0x00, 0x00}}};
constexpr BaseRow kBase40V[] = {{0, {0x00, 0x00, 0x00, 0x08}}, {1, {0x64, 0x0A, 0x7D, 0x08}},
                                {2, {0x0A, 0x0A, 0x02, 0x00}}, {3, {0x01, 0x92, 0x01, 0xF6}},
                                {4, {0x00, 0x00, 0x00, 0x00}}, {5, {0x50, 0x50, 0x01, 0x02}},
                                {7, {0x01, 0x92, 0x00, 0x00}}};
constexpr BaseRow kBase60V[] = {{0, {0x00, 0x00, 0x00, 0x08}}, {1, {0xC8, 0x05, 0x7D, 0x08}},
                                {2, {0x0A, 0x0A, 0x02, 0x00}}, {3, {0x02, 0x58, 0x01, 0x54}},
                                {4, {0x00, 0x00, 0x00, 0x00}}, {5, {0xFF, 0xFF, 0x02, 0x02}},
                                {7, {0x02, 0x58, 0x00, 0x00}}};

// Each base row carries its own index because the tables skip row 6; rows not listed keep their
// zeros.
template <std::size_t N>
void load(std::array<EepromImage::Row, EepromImage::kRows>& rows, const BaseRow (&base)[N]) {
    for (const BaseRow& b : base)
        rows[static_cast<std::size_t>(b.row)] = b.bytes;
}

} // namespace

EepromImage::EepromImage(SupplyKind kind, const std::string& serialNumber) {
    switch (kind) {
    case SupplyKind::Model20V10A:
        load(rows_, kBase20V);
        break;
    case SupplyKind::Model40V5A:
        load(rows_, kBase40V);
        break;
    case SupplyKind::Model60V3A3:
        load(rows_, kBase60V);
        break;
    // An unknown model gets no base data, only the serial number.
    case SupplyKind::Unknown:
        break;
    }
    setSerialNumber(serialNumber);
}

std::string EepromImage::rowText(int index) const {
    std::string text;
    // Row 1 of the 20 V table, 32 14 FA 04 in hex, becomes "3214?:04".
    for (std::uint8_t b : row(index))
        text += toDeviceHex(b);
    return text;
}

bool EepromImage::powerOnOutput() const {
    // Only the exact value 1 counts as on; another nonzero byte written through setRow() reads as
    // off.
    return row(kPowerOnRow)[kPowerOnByte] == 1;
}

void EepromImage::setPowerOnOutput(bool on) {
    rows_[kPowerOnRow][kPowerOnByte] = on ? 1 : 0;
}

std::string EepromImage::serialNumber() const {
    std::string text;
    for (int r = kFirstSerialRow; r < kRows; ++r)
        for (std::uint8_t b : row(r))
            if (b != 0)
                text += static_cast<char>(b);
    return text;
}

void EepromImage::setSerialNumber(const std::string& serialNumber) {
    // Runs over all 16 places so that a shorter number leaves nothing of a longer one behind.
    // Character 5 goes to row 156 + 5 / 4 = 157, byte 5 % 4 = 1.
    for (int i = 0; i < kSerialLength; ++i) {
        const auto index = static_cast<std::size_t>(i);
        rows_[static_cast<std::size_t>(kFirstSerialRow + i / 4)][index % 4] =
            index < serialNumber.size() ? static_cast<std::uint8_t>(serialNumber[index]) : 0;
    }
}

int EepromImage::cellCounts(CellRef cell) const {
    // Cells count from 1 while bytes count from 0. The row is range-checked by at(), the cell is
    // not and must be 1 to 4.
    const std::uint8_t b = row(cell.row)[static_cast<std::size_t>(cell.cell - 1)];
    const int magnitude = b & 0x7F;
    // 0x85 reads as -5 and 0x05 as 5.
    return (b & 0x80) ? -magnitude : magnitude;
}

void EepromImage::setCellCounts(CellRef cell, int counts) {
    // Seven bits hold the magnitude, so larger counts are clamped: -200 is stored as 0xFF and
    // reads back as -127.
    const int magnitude = std::min(std::abs(counts), 0x7F);
    rows_.at(static_cast<std::size_t>(cell.row))[static_cast<std::size_t>(cell.cell - 1)] =
        static_cast<std::uint8_t>(counts < 0 && magnitude > 0 ? 0x80 | magnitude : magnitude);
}

} // namespace emulators

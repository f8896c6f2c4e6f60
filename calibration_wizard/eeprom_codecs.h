#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// The conversions between EEPROM byte texts (two DeviceHex characters, high nibble first) and
// numbers, as the recalibration window keeps bytes: as text.
namespace calibration_wizard {

// The unit of an OffsetCell's steps: 0.01 V in the voltage table, 0.001 A in the current table.
enum class CellScale {
    Volts = 100,
    Amperes = 1000,
};

// FrmMain.DigitsToValue: 16 x the first character's nibble + the last character's nibble, in
// decimal ("7=" gives "125"). One character is the high nibble with a low nibble of 0 ("5"
// gives "80"); an empty text gives "0". A character outside DeviceHex takes the nibble of the
// character before it (0 when it is the first): callers pass DeviceHex only.
QString DigitsToValue(QStringView digits);

// FrmMain.DecodeOffset: the signed correction of a sign-and-magnitude cell, in volts or
// amperes, rounded to 2 (volts) or 3 (amperes) decimals; "00" and "80" are 0. nullopt unless
// the cell is exactly two DeviceHex characters.
std::optional<float> DecodeOffset(QStringView cell, CellScale scale);
float decodeOffset(std::uint8_t cell, CellScale scale);

// FrmMain.EncodeOffset: value x scale in single precision, rounded half away from zero, as a
// sign-and-magnitude cell. Zero is "00" (never "80"); magnitudes beyond 127 steps are held at
// 127 in both directions ("7?" and "??"), so a large correction never wraps into the sign bit.
QString EncodeOffset(float value, CellScale scale);

// FrmMain.ByteToDigits and FrmMain.SerialByteToDigits, one conversion: a byte 0-255 as two
// DeviceHex characters; values above 255 are taken as 255 and below 0 as 0.
QString ByteToDigits(int value);
QString SerialByteToDigits(int value);

} // namespace calibration_wizard

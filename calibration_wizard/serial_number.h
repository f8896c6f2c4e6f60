#pragma once

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

// The serial number as the supply keeps it in SerialRows: up to 16 character codes, 4 a row in
// reading order, a byte 0 standing for no character.
namespace calibration_wizard {

// The character of a code of code page 1252, the locale of the recalibration database, whatever
// the locale of the machine. The five codes the page leaves undefined keep their own code point.
QChar charFromCp1252(std::uint8_t code);
// The code page 1252 code of a character; nullopt for a character the page does not hold.
std::optional<std::uint8_t> cp1252Code(QChar c);

// Removes leading and trailing spaces (U+0020 only).
QString trimSpaces(const QString& text);

// The serial number read so far with the characters of one more row appended: the row's four
// bytes in order, each that is not 0 as its character, the text trimmed of spaces after every
// append (so a space never survives). A row that is not at least 8 DeviceHex characters adds
// nothing; characters after the eighth are not read.
QString appendSerialRow(const QString& serial, std::string_view rowText);

// The row adds characters: at least 8 characters, the first 8 DeviceHex.
bool serialRowReadable(std::string_view rowText);

} // namespace calibration_wizard

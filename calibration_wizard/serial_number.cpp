/*
 * Converts between code page 1252 codes and characters, and builds the serial number from EEPROM
 * rows. The caller passes the text so far into appendSerialRow with each row and keeps the result
 * for the next, so rows must come in reading order. A row that cannot be read leaves the text as
 * it was.
 */
#include "calibration_wizard/serial_number.h"

#include "protocol/eeprom.h"

#include <array>

namespace calibration_wizard {

namespace {

// Code page 1252 between 0x80 and 0x9F; the rest of the page is Latin-1. 0x81, 0x8D, 0x8F,
// 0x90 and 0x9D are undefined and map to themselves, as the system's conversion does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QChar charFromCp1252(std::uint8_t code) {
    if (code >= 0x80 && code <= 0x9F)
        return QChar(kHighControls[code - 0x80]);
    return QChar(code);
}

std::optional<std::uint8_t> cp1252Code(QChar c) {
    const char16_t u = c.unicode();
    // The table is searched first, so U+20AC gives 0x80 and U+0081 gives 0x81. A code point such
    // as U+0080, which is not in the table, also fails the range test below and gives nullopt.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == u)
            return static_cast<std::uint8_t>(0x80 + i);
    }
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<std::uint8_t>(u);
    return std::nullopt;
}

QString trimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    // For a text of spaces alone, first has reached last and the result is empty.
    return text.mid(first, last - first);
}

bool serialRowReadable(std::string_view rowText) {
    // Must accept the same rows as appendSerialRow: the same length test, then the same
    // conversion.
    return rowText.size() >= protocol::kRowTextLength &&
           protocol::EepromRow::fromText(rowText).bytes.has_value();
}

QString appendSerialRow(const QString& serial, std::string_view rowText) {
    if (rowText.size() < protocol::kRowTextLength)
        return serial;
    const auto bytes = protocol::EepromRow::fromText(rowText).bytes;
    if (!bytes)
        return serial;
    QString text = serial;
    for (const std::uint8_t code : *bytes) {
        // A zero is skipped and does not end the text: 0x41, 0, 0x42, 0 adds "AB". Four zeros
        // return the serial untouched, without trimming.
        if (code == 0)
            continue;
        text = trimSpaces(text + charFromCp1252(code));
    }
    return text;
}

} // namespace calibration_wizard

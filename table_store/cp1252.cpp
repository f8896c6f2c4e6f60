/*
 * Translates between UTF-16 text and single bytes through one table of 32 entries, indexed by byte
 * when reading and searched by character when writing. The writer and the loss counter step over
 * surrogate pairs in the same way, so the count agrees with the question marks written in place of
 * characters.
 */
#include "table_store/cp1252.h"

#include <array>

namespace table_store {

namespace {

// The characters of the bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char byteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // The position found gives the byte: 0x20AC at index 0 becomes 0x80, 0x0160 at index 10
    // becomes 0x8A. U+0080 itself is not in the table and gives "?".
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

QByteArray toCp1252(QStringView text) {
    QByteArray bytes;
    appendCp1252(bytes, text);
    return bytes;
}

void appendCp1252(QByteArray& bytes, QStringView text) {
    bytes.reserve(bytes.size() + text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character beyond the first plane is one character, and one "?".
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        // After a pair has been skipped, c still holds its first half, so pair and lone surrogate
        // alike give one "?".
        bytes.append(c.isSurrogate() ? '?' : byteOf(c.unicode()));
    }
}

int cp1252Losses(QStringView text) {
    int losses = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        // A "?" in the text itself is no loss, so it is ruled out before the result is compared.
        if (c.isSurrogate() || (c != u'?' && byteOf(c.unicode()) == '?'))
            ++losses;
    }
    return losses;
}

QString fromCp1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and miss the table.
        const auto u = static_cast<unsigned char>(b);
        *out++ = QChar(u >= 0x80 && u < 0xA0 ? kHighControls[u - 0x80] : char16_t(u));
    }
    return text;
}

} // namespace table_store

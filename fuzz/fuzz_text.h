#pragma once

// The input of a fuzz target as the texts the programs keep: a reply read one character per byte,
// a file decoded as UTF-8, or any text a box can hold.

#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

inline QString latin1Of(const std::uint8_t* data, std::size_t size) {
    return QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline QString utf8Of(const std::uint8_t* data, std::size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Pairs of bytes as UTF-16 code units, low byte first, so the text may hold any character a text
// box can, unpaired surrogates included. An odd last byte is dropped.
inline QString utf16Of(const std::uint8_t* data, std::size_t size) {
    QString text;
    text.reserve(static_cast<qsizetype>(size / 2));
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text.append(QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8))));
    return text;
}

} // namespace fuzz

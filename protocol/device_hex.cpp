/*
 * Converts bytes to DeviceHex text and back, with the longer forms built on the single-byte ones
 * and those on the single-nibble ones. Encoding cannot fail, while decoding gives nullopt on a
 * wrong length or a stray character.
 */
#include "protocol/device_hex.h"

namespace protocol::DeviceHex {

namespace {
constexpr char kZero = 0x30;
}

char digit(int nibble) {
    return static_cast<char>(kZero + (nibble & 0x0F));
}

// Accepts the 16 consecutive characters from "0" to "?". The letters A to F lie above them, so
// ordinary hexadecimal text is refused.
std::optional<int> nibble(char c) {
    if (c < kZero || c > kZero + 15)
        return std::nullopt;
    return c - kZero;
}

std::string encodeByte(std::uint8_t value) {
    return {digit(value >> 4), digit(value & 0x0F)};
}

std::string encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes)
        text += encodeByte(b);
    return text;
}

std::optional<std::uint8_t> decodeByte(std::string_view text) {
    if (text.size() != 2)
        return std::nullopt;
    const auto high = nibble(text[0]);
    const auto low = nibble(text[1]);
    if (!high || !low)
        return std::nullopt;
    return static_cast<std::uint8_t>(*high * 16 + *low);
}

// One bad pair discards the whole result, so a caller does not receive part of the bytes.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text) {
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto b = decodeByte(text.substr(i, 2));
        if (!b)
            return std::nullopt;
        bytes.push_back(*b);
    }
    return bytes;
}

bool isValid(std::string_view text) {
    for (char c : text)
        if (!nibble(c))
            return false;
    return true;
}

} // namespace protocol::DeviceHex

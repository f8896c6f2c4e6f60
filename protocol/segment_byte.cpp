/*
 * Pairs the characters of display data into bytes and looks up each byte's segments in a table of
 * digit patterns.
 */
#include "protocol/segment_byte.h"

#include "protocol/device_hex.h"

#include <array>

namespace protocol {

namespace {

// Segment patterns g..a of the digits 0-9.
constexpr std::array<std::uint8_t, 10> kDigitPatterns{0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                      0x6D, 0x7D, 0x07, 0x7F, 0x6F};

} // namespace

std::optional<char> SegmentByte::digit() const {
    for (std::size_t d = 0; d < kDigitPatterns.size(); ++d)
        if (kDigitPatterns[d] == segments())
            return static_cast<char>('0' + d);
    return std::nullopt;
}

std::string segToDigits(std::string_view displayData) {
    std::string text;
    std::optional<int> high; // the first nibble of the byte being assembled
    for (char c : displayData) {
        const auto nibble = DeviceHex::nibble(c);
        // The waiting high nibble is kept, so a skipped character may even stand between the two
        // halves of a pair.
        if (!nibble)
            continue;
        if (!high) {
            high = *nibble;
            continue;
        }
        // For "=;" the nibbles 13 and 11 give 0xDB: segments 0x5B are the digit 2, and bit 7 adds
        // the point.
        const SegmentByte byte{static_cast<std::uint8_t>(*high * 16 + *nibble)};
        high.reset();
        if (auto d = byte.digit())
            text += *d;
        if (byte.point())
            text += '.';
    }
    return text;
}

} // namespace protocol

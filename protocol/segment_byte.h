#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace protocol {

// SegmentByte: one front-panel display digit. Bit 7 is the decimal point, bits 6-0 are the
// segments g, f, e, d, c, b, a.
struct SegmentByte {
    std::uint8_t value = 0;
    bool point() const { return (value & 0x80) != 0; }
    std::uint8_t segments() const { return value & 0x7F; }
    // The digit "0".."9" whose pattern the segments show; nullopt for a dark digit or any
    // other pattern.
    std::optional<char> digit() const;
};

// Display data (SegmentByte values in DeviceHex) to digit text, "06=;6=" -> "12.5". Characters
// outside "0".."?" are skipped; each remaining pair of characters is one SegmentByte. A digit
// pattern adds its digit, a lit point adds "." after it (a point alone adds "."), any other
// pattern adds nothing; a single character left over at the end is ignored.
std::string segToDigits(std::string_view displayData);

} // namespace protocol

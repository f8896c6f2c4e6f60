#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace emulators {

// One front-panel digit: bit 7 the decimal point, bits 6..0 the segments g f e d c b a.
constexpr std::uint8_t kDecimalPoint = 0x80;

// The segment pattern of a character: the ten digits, a blank (0x00) and the few letters a
// supply's displays spell ("Sh:ft", "Err"); any other character is blank.
std::uint8_t segmentsOf(char c);

// A display text as `places` digits: every character but "." takes one place, a "." sets the
// decimal point of the place before it. Missing places on the left are blank.
std::vector<std::uint8_t> displayBytes(std::string_view text, int places);

// A number as a display text of `places` digits with `decimals` decimals, rounded, leading
// zeros of the whole part blanked except the one before the point (" 5.00"). A value too
// large for the places gives up decimals; negative values show as 0.
std::string displayText(double value, int places, int decimals);

// The same with as many decimals as fit (a power display: 9.876, 18.51, 123.4, 1234).
std::string autoRangedText(double value, int places);

// The bytes as DeviceHex text, two characters per digit.
std::string segmentText(const std::vector<std::uint8_t>& bytes);

} // namespace emulators

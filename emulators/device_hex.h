#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace emulators {

// The supplies' two-character byte code: each nibble n travels as the character 0x30 + n,
// high nibble first ("0".."9", then ":" ";" "<" "=" ">" "?").
std::string toDeviceHex(std::uint8_t value);

// Reads two DeviceHex characters; nullopt when either is outside "0".."?".
std::optional<std::uint8_t> fromDeviceHex(std::string_view twoChars);

// True when every character of the text is a DeviceHex character.
bool isDeviceHex(std::string_view text);

// Decimal digits only (and not empty).
bool isDigits(std::string_view text);

// The value of a text of decimal digits; the caller checks isDigits first.
int digitsValue(std::string_view text);
// The text before the next separator of a settings notation; `rest` moves past it (empty at
// the end).
std::string_view nextItem(std::string_view& rest, char separator);

// value written with at least `width` digits, leading zeros included.
std::string zeroPadded(long value, int width);

} // namespace emulators

/*
 * Converts bytes to and from the two-character code and supplies the small text helpers the other
 * emulator files parse and print with. Parsers cut a notation apart with nextItem() and must pass
 * isDigits() before digitsValue(), which does no checking.
 */
#include "emulators/device_hex.h"

namespace emulators {

namespace {

constexpr char kFirst = '0';
constexpr char kLast = '?';

bool isHexChar(char c) {
    return c >= kFirst && c <= kLast;
}

} // namespace

std::string toDeviceHex(std::uint8_t value) {
    // 0xAF gives nibbles 10 and 15, so the text is ":?".
    return {static_cast<char>(kFirst + (value >> 4)), static_cast<char>(kFirst + (value & 0x0F))};
}

std::optional<std::uint8_t> fromDeviceHex(std::string_view twoChars) {
    if (twoChars.size() != 2 || !isHexChar(twoChars[0]) || !isHexChar(twoChars[1]))
        return std::nullopt;
    return static_cast<std::uint8_t>(((twoChars[0] - kFirst) << 4) | (twoChars[1] - kFirst));
}

bool isDeviceHex(std::string_view text) {
    for (char c : text)
        if (!isHexChar(c))
            return false;
    return true;
}

bool isDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

int digitsValue(std::string_view text) {
    // Nothing here stops an overflow, so callers also limit the length; the fault parsers accept
    // at most 6 digits.
    int value = 0;
    for (char c : text)
        value = value * 10 + (c - '0');
    return value;
}

std::string zeroPadded(long value, int width) {
    std::string digits = std::to_string(value < 0 ? 0 : value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

std::string_view nextItem(std::string_view& rest, char separator) {
    const auto at = rest.find(separator);
    const std::string_view item = rest.substr(0, at);
    // After a trailing separator rest is empty, so a loop that runs until rest is empty sees no
    // last empty item.
    rest = at == std::string_view::npos ? std::string_view{} : rest.substr(at + 1);
    return item;
}

} // namespace emulators

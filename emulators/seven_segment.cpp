/*
 * Turns numbers into the segment bytes of a front-panel display in stages. displayText or
 * autoRangedText makes the text, displayBytes fits it to the digit places with segmentsOf, and
 * segmentText writes the bytes as hex. No state is kept between calls.
 */
#include "emulators/seven_segment.h"

#include "emulators/device_hex.h"

#include <cmath>

namespace emulators {

std::uint8_t segmentsOf(char c) {
    static constexpr std::uint8_t kDigits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    static constexpr struct {
        char c;
        std::uint8_t segments;
    } kLetters[] = {{'S', 0x6D}, {'h', 0x74}, {'f', 0x71}, {'F', 0x71}, {'t', 0x78},
                    {'E', 0x79}, {'r', 0x50}, {'o', 0x5C}, {'n', 0x54}, {'P', 0x73},
                    {'d', 0x5E}, {'L', 0x38}, {'-', 0x40}};
    if (c >= '0' && c <= '9')
        return kDigits[c - '0'];
    for (const auto& letter : kLetters)
        if (letter.c == c)
            return letter.segments;
    return 0x00;
}

std::vector<std::uint8_t> displayBytes(std::string_view text, int places) {
    std::vector<std::uint8_t> digits;
    for (char c : text) {
        if (c == '.') {
            // A leading point has no digit before it, so a blank one is added to carry it.
            if (digits.empty())
                digits.push_back(0);
            digits.back() |= kDecimalPoint;
        } else {
            digits.push_back(segmentsOf(c));
        }
    }
    const auto wanted = static_cast<std::size_t>(places);
    // Surplus digits are cut from the right: 12345 on four places shows 1234.
    if (digits.size() > wanted)
        digits.erase(digits.begin() + static_cast<long>(wanted), digits.end());
    digits.insert(digits.begin(), wanted - digits.size(), 0);
    return digits;
}

std::string displayText(double value, int places, int decimals) {
    // Written as a negation so that NaN becomes 0 as well as negative values.
    if (!(value > 0))
        value = 0;
    for (; decimals >= 0; --decimals) {
        const long scaled = std::lround(value * std::pow(10.0, decimals));
        std::string digits = zeroPadded(scaled, places);
        // Too wide, so try one decimal fewer: 18.51 with 4 places and 3 decimals scales to 18510,
        // five digits, then to 1851, which gives 18.51. With no decimals left, an overlong number
        // is returned as it is.
        if (static_cast<int>(digits.size()) > places && decimals > 0)
            continue;
        const int whole = static_cast<int>(digits.size()) - decimals;
        // For 0.5 with 3 places and 3 decimals, 500 leaves no whole digit; the next round has 050
        // and gives 0.50.
        if (whole < 1)
            continue; // at least one whole digit stands before the point
        for (int i = 0; i < whole - 1 && digits[static_cast<std::size_t>(i)] == '0'; ++i)
            digits[static_cast<std::size_t>(i)] = ' ';
        if (decimals == 0)
            return digits;
        const auto split = static_cast<std::size_t>(whole);
        return digits.substr(0, split) + '.' + digits.substr(split);
    }
    // Reached when decimals starts below 0, as it does when autoRangedText is given 0 places.
    return {};
}

std::string autoRangedText(double value, int places) {
    return displayText(value, places, places - 1);
}

std::string segmentText(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::uint8_t b : bytes)
        text += toDeviceHex(b);
    return text;
}

} // namespace emulators

/*
 * Converts between numbers and the fixed-width decimal fields of commands and replies, driven by
 * one table of layouts. Inside the program a value is a whole number of units, the physical value
 * times the field's factor. Writing and scaling check the table's limits and refuse with a
 * readable message; reading checks only that the characters form a number.
 */
#include "protocol/number_fields.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace protocol {

namespace {

// Indexed by the number of the NumberField, so the order matters. No maximum may have more digits
// than its width, because formatField relies on that when it pads.
constexpr std::array<FieldLayout, 10> kLayouts{{
    {"set voltage", "V", 3, 10, 0, 999},
    {"set current", "A", 3, 100, 0, 999},
    {"measured voltage", "V", 4, 100, 0, 9999},
    {"measured current", "A", 4, 1000, 0, 9999},
    {"program step index", "", 2, 1, 0, 19},
    {"step minutes", "", 2, 1, 0, 99},
    {"step seconds", "", 2, 1, 0, 59},
    {"preset number", "", 1, 1, 1, 9},
    {"cycle count", "", 4, 1, 0, 9999},
    {"EEPROM row", "", 3, 1, 0, 159},
}};

// Counts the tens in the factor: 100 gives 2 decimals, 1 gives none.
int decimalsOf(int factor) {
    int decimals = 0;
    for (int f = factor; f > 1; f /= 10)
        ++decimals;
    return decimals;
}

// A value in the field's own terms: 1000 volts x 10 reads "100.0 V".
std::string valueText(const FieldLayout& layout, double units) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimalsOf(layout.factor), units / layout.factor);
    std::string result = text;
    if (!layout.unit.empty())
        result += ' ' + std::string(layout.unit);
    return result;
}

Refusal outOfRange(const FieldLayout& layout, double units) {
    return {RefusalKind::OutOfRange, std::string(layout.name) + ' ' + valueText(layout, units) +
                                         " is outside " + valueText(layout, layout.minUnits) +
                                         " to " + valueText(layout, layout.maxUnits)};
}

} // namespace

const FieldLayout& layoutOf(NumberField field) {
    return kLayouts.at(static_cast<std::size_t>(field));
}

Result<std::string> formatField(NumberField field, int units) {
    const FieldLayout& layout = layoutOf(field);
    if (units < layout.minUnits || units > layout.maxUnits)
        return outOfRange(layout, units);
    std::string digits = std::to_string(units);
    // The range check above keeps the digits within the width; otherwise this unsigned subtraction
    // would wrap to a huge count. Step index 7 becomes "07".
    return std::string(layout.width - digits.size(), '0') + digits;
}

Result<int> toUnits(NumberField field, double value) {
    const FieldLayout& layout = layoutOf(field);
    // NaN has to be caught here, because both range comparisons below would be false for it.
    if (!std::isfinite(value))
        return Refusal{RefusalKind::OutOfRange, std::string(layout.name) + " is not a number"};
    // Rounds before the range test, so 99.96 V becomes 1000 units and is refused. The test runs on
    // the double, so a huge value is turned away before the cast to int.
    const double units = std::round(value * layout.factor);
    if (units < layout.minUnits || units > layout.maxUnits)
        return outOfRange(layout, units);
    return static_cast<int>(units);
}

double fromUnits(NumberField field, int units) {
    // Without the cast, 125 units at factor 10 would give 12 instead of 12.5.
    return static_cast<double>(units) / layoutOf(field).factor;
}

// Positions count from 1. A field running past the end comes back shortened, which readNumber
// detects by its size.
std::string_view fieldAt(std::string_view reply, std::size_t first, std::size_t width) {
    if (first == 0 || first > reply.size())
        return {};
    return reply.substr(first - 1, width);
}

std::optional<int> readNumber(std::string_view reply, std::size_t first, std::size_t width) {
    std::string_view text = fieldAt(reply, first, width);
    // Nine digits are the most that surely fit a 32-bit int.
    if (text.size() != width || width > 9)
        return std::nullopt;
    // Blanks are dropped only at the ends: " 125" reads 125, while "1 25" fails at the digit test.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace protocol

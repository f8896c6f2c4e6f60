#pragma once

#include "protocol/result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace protocol {

// The fixed-width decimal fields of frames and replies. Values travel as whole numbers of units
// (volts x 10, amperes x 100, ...) without sign or decimal point.
enum class NumberField {
    SetVolts,        // set value, limit or rating: volts x 10, 3 digits, 0.0-99.9 V
    SetAmperes,      // set value or rating: amperes x 100, 3 digits, 0.00-9.99 A
    MeasuredVolts,   // volts x 100, 4 digits, 0.00-99.99 V
    MeasuredAmperes, // amperes x 1000, 4 digits, 0.000-9.999 A
    StepIndex,       // program step 1-20 sent as 00-19
    Minutes,         // program step minutes 00-99
    Seconds,         // program step seconds 00-59
    Preset,          // preset memory 1-9, 1 digit
    Cycles,          // program cycles 0000-9999
    EepromRow,       // EEPROM row 000-159
};

struct FieldLayout {
    std::string_view name; // for refusal messages ("set voltage")
    std::string_view unit; // "V", "A" or empty for counts
    std::size_t width;     // digits on the wire
    int factor;            // units per volt or ampere; 1 for counts
    int minUnits;
    int maxUnits;
};

const FieldLayout& layoutOf(NumberField field);

// The field's digits for a number of units: exactly the field's width with leading zeros.
// A number outside the field's range is refused, never written wider.
Result<std::string> formatField(NumberField field, int units);

// Volts or amperes to whole units: value x factor, rounded to the nearest whole number with
// halves away from zero (12.3 V -> 123, 5 V -> 50). Refused when not finite or out of range.
Result<int> toUnits(NumberField field, double value);

// Whole units back to volts or amperes (405 volts x 10 -> 40.5).
double fromUnits(NumberField field, int units);

// The characters first..first+width-1 (first counted from 1) of a reply; shorter, or empty,
// where the reply ends early. Never reads past the reply.
std::string_view fieldAt(std::string_view reply, std::size_t first, std::size_t width);

// The number of a fixed field of a reply: its characters must all be present and form a whole
// decimal number, blanks around the digits allowed. nullopt for a short reply or a field that
// holds anything else (a sign, a point, a letter), so a garbled field is never taken as a value.
std::optional<int> readNumber(std::string_view reply, std::size_t first, std::size_t width);

} // namespace protocol

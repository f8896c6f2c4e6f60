#pragma once

#include <QString>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

// Number-to-text and text-to-number rules of the programs. Every text written or read here uses
// "." as its decimal point whatever the locale of the process.
namespace platform {

// The number a text begins with: leading blanks skipped, an optional sign, digits, one "." as
// decimal point, an optional exponent ("1.5E3"); reading stops at the first character that
// cannot continue the number, and a text that begins with no number gives 0 ("12.3V" -> 12.3,
// "12,5" -> 12, "abc" -> 0). A number too large for a double gives +/- infinity.
double leadingNumber(QStringView text);

// The value of a text that is a number as a whole (blanks around it allowed, "." as decimal
// point, optional sign and exponent); false for anything else, the empty text included.
bool parseNumber(QStringView text, double* value);

// Writes value by a format pattern: a run of "0" digit places with at most one "." inside
// ("0.0", "00.0", "000", "0.00"), with literal text around it ("0.0V"). The integer part has at
// least as many digits as the pattern has before its point, the fraction exactly as many as the
// pattern has after it. Rounding is to the nearest, halves away from zero, on the shortest
// decimal text of the value (1.005 with "0.00" gives "1.01"). A value that rounds to zero is
// written without a sign.
QString formatNumber(double value, const QString& pattern);
// The same for a single-precision value, rounded on the float's own shortest text (the float
// nearest 1.005 gives "1.01" with "0.00").
QString formatSingle(float value, const QString& pattern);

// Rounds to a whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double roundHalfEven(double value);
// The same as an int (the value must lie within int's range).
inline int roundHalfEvenInt(double value) {
    return int(roundHalfEven(value));
}
// Rounds to the given number of decimals (0 to 15), halves away from zero on the shortest decimal
// text of the value (2.5 -> 3, 1.005 to two decimals -> 1.01).
double roundHalfAway(double value, int decimals = 0);

// Converts to an integer type, dropping the fraction: NaN gives 0 and values beyond the type's
// range give its nearest end, so no conversion is ever undefined.
template <std::integral Int> Int clampToInt(double value) {
    if (std::isnan(value))
        return 0;
    // Compare in double: the type's bounds as doubles are exact for the lower end and at most
    // one step above the upper end, so ">=" catches every value that does not fit.
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
    if (value <= lo)
        return std::numeric_limits<Int>::min();
    if (value >= hi)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

// Integer conversions of the programs: halves to even, clamped to the type's range, NaN -> 0.
std::int32_t roundToInt32(double value);
std::int16_t roundToInt16(double value);

// The shortest text that reads back to the same float: 40 -> "40", 3.3f -> "3.3",
// 40.5f -> "40.5". No exponent from 1e-5 to below 1e15; beyond that "1.5E+20" style.
QString shortestText(float value);
// A double written plainly: at most 15 significant digits, no trailing zeros, no exponent from
// 1e-5 to below 1e15 (60 -> "60", 32.5 -> "32.5", 0.1 + 0.2 -> "0.3").
QString plainText(double value);

// A value rounded to `digits` significant digits (1 to 17) and written positionally whatever its
// magnitude: no exponent, no trailing zeros after the point, no point without a fraction, no sign
// for zero (12.345 with 7 gives "12.345", 1e20 gives "100000000000000000000").
QString significantText(double value, int digits);

} // namespace platform

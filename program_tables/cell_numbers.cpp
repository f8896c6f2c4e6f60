/*
 * Reads and writes cell numbers through the platform's text functions. The float overloads keep
 * limits in single precision, so a limit should not be widened to double before it is formatted.
 */
#include "program_tables/cell_numbers.h"

#include "platform/number_text.h"
#include "shell/def_module_conversions.h"

#include <cmath>

namespace program_tables {

double plainNumber(const QString& text) {
    return platform::leadingNumber(text);
}

double normalisedNumber(const QString& text) {
    return platform::leadingNumber(DefModule::FixDecimal(text));
}

QString formatCell(double value, const QString& pattern) {
    return platform::formatNumber(value, pattern);
}

QString formatCell(float value, const QString& pattern) {
    return platform::formatSingle(value, pattern);
}

QString limitText(float limit) {
    return platform::shortestText(limit);
}

bool atMost(double v, float limit) {
    // Values beyond the float range compare as themselves rather than as infinities.
    if (std::fabs(v) > 3.0e38)
        return v < 0;
    // Out here 1e39 has already returned false and -1e39 true, so the cast stays within the float
    // range.
    return static_cast<float>(v) <= limit;
}

} // namespace program_tables

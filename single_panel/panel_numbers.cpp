/*
 * Reads numbers from panel texts and narrows them to the limits' precision.
 */
#include "single_panel/panel_numbers.h"

#include "platform/number_text.h"
#include "shell/def_module_conversions.h"

#include <limits>

namespace single_panel {

double normalisedNumber(const QString& text) {
    return platform::leadingNumber(DefModule::FixDecimal(text));
}

float toSingle(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax)
        return std::numeric_limits<float>::infinity();
    if (value < -kMax)
        return -std::numeric_limits<float>::infinity();
    // A NaN fails both tests above and reaches this cast, which keeps it NaN.
    return static_cast<float>(value);
}

} // namespace single_panel

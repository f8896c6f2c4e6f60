#include "calibration_wizard/header_rules.h"

#include "platform/number_text.h"

#include <cmath>

namespace calibration_wizard {

QString ambientWholeDegrees(const QString& text) {
    const double value = platform::leadingNumber(text);
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Adding 0 turns the negative zero of "-0" into 0.
    return platform::plainText(std::floor(value) + 0.0);
}

} // namespace calibration_wizard

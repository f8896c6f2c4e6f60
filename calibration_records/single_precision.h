#pragma once

#include <cmath>
#include <limits>

namespace calibration_records {

// A value held in single precision: rounded to the nearest float, with values beyond the
// float's range becoming infinite (as the hardware rounds them) instead of an undefined cast.
inline float toSingle(double value) {
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return std::copysign(std::numeric_limits<float>::infinity(), float(value > 0 ? 1 : -1));
    return static_cast<float>(value);
}

} // namespace calibration_records

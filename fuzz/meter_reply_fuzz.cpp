// A meter read as any bytes: a number as a whole, its absolute value, or no number.
#include "calibration_wizard/meter_reading.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray read(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto number = calibration_wizard::meterNumber(read);
        number && !std::isfinite(*number))
        __builtin_trap();
    const float result = calibration_wizard::nextMeterResult(-1.0f, read);
    if (!std::isfinite(result) || (result < 0 && result != -1.0f))
        __builtin_trap();
    return 0;
}

// A meter read as any bytes: a number as a whole (finite, within single precision), its absolute
// value as the query's result, or no number.
// fuzz-links: calibration_wizard
// fuzz-seconds: 45

#include "calibration_wizard/meter_reading.h"
#include "fuzz/fuzz_check.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray read(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto number = calibration_wizard::meterNumber(read);
    if (number)
        FUZZ_CHECK(std::isfinite(*number));
    for (const float previous : {-1.0f, 0.0f, 2.5f}) {
        const float result = calibration_wizard::nextMeterResult(previous, read);
        FUZZ_CHECK(std::isfinite(result));
        FUZZ_CHECK(result >= 0 || result == -1.0f);
        if (number)
            FUZZ_CHECK(result == static_cast<float>(std::fabs(*number)));
    }
    return 0;
}

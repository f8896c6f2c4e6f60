// "Calibration.ini" as any bytes: the reader ends with the limits or with its message, and every
// limit it read fits single precision.
// fuzz-links: calibration_wizard
// fuzz-seconds: 45

#include "calibration_wizard/calibration_ini.h"
#include "fuzz/fuzz_check.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto outcome = calibration_wizard::readCalibrationIni(bytes);
    if (outcome.error) {
        FUZZ_CHECK(outcome.error->contains(QStringLiteral("Calibration.ini")));
        return 0;
    }
    const auto& l = outcome.limits;
    for (float limit : {l.VLimitInUp, l.VLimitInDn, l.VLimitOutUp, l.VLimitOutDn, l.CLimitInUp,
                        l.CLimitInDn, l.CLimitOutUp, l.CLimitOutDn})
        FUZZ_CHECK(std::isfinite(limit));
    return 0;
}

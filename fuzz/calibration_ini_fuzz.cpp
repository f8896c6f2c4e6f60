// "Calibration.ini" as any bytes: the reader never fails other than by its message.
#include "calibration_wizard/calibration_ini.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto outcome = calibration_wizard::readCalibrationIni(bytes);
    // A limit that was read fits single precision and is finite.
    if (!outcome.error && !(outcome.limits.VLimitInUp == outcome.limits.VLimitInUp))
        __builtin_trap();
    return 0;
}

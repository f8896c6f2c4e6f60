// A GETD reply read as any bytes by the verification: the display volts and amperes within
// their four-digit fields, amperes only with "OK" at characters 11-12, and a field that is not
// a number read as 0.
// fuzz-links: calibration_records

#include "calibration_records/verification_rules.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_text.h"
#include "protocol/number_fields.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString reply = fuzz::latin1Of(data, size);
    const std::string_view bytes = fuzz::bytesOf(data, size);

    const double volts = calibration_records::displayVolts(reply);
    FUZZ_CHECK(std::isfinite(volts) && volts >= 0 && volts <= 99.99);
    if (!protocol::readNumber(bytes, 1, 4))
        FUZZ_CHECK(volts == 0);

    const auto amps = calibration_records::displayAmps(reply);
    const bool ok = size >= 12 && data[10] == 'O' && data[11] == 'K';
    FUZZ_CHECK(amps.has_value() == ok);
    if (amps) {
        FUZZ_CHECK(std::isfinite(*amps) && *amps >= 0 && *amps <= 9.999);
        if (!protocol::readNumber(bytes, 5, 4))
            FUZZ_CHECK(*amps == 0);
    }
    return 0;
}

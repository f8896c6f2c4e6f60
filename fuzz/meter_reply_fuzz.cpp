// A meter read as any bytes: a number as a whole (finite, within single precision), its absolute
// value as the query's result, or no number. The same bytes cut into the reads of one query
// (the first byte chooses the cuts) are judged together: every result is a reading or -1, and a
// read that only continues the reply of an earlier read is no reading.
// fuzz-links: calibration_wizard
// fuzz-seconds: 45

#include "calibration_wizard/meter_reading.h"
#include "fuzz/fuzz_check.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

bool isReadingOrNone(float result) {
    return std::isfinite(result) && (result >= 0 || result == -1.0f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray read(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto number = calibration_wizard::meterNumber(read);
    if (number)
        FUZZ_CHECK(std::isfinite(*number));
    for (const float previous : {-1.0f, 0.0f, 2.5f}) {
        const float result = calibration_wizard::nextMeterResult(previous, read);
        FUZZ_CHECK(isReadingOrNone(result));
        if (number)
            FUZZ_CHECK(result == static_cast<float>(std::fabs(*number)));
    }

    // Up to four reads: the low bits of the first byte give each read's length after it.
    if (size == 0)
        return 0;
    const QByteArray rest = read.mid(1);
    const int step = 1 + (data[0] & 0x0f);
    calibration_wizard::MeterReads reads;
    bool insideReply = false; // the reads so far end inside a reply: its line end is to come
    for (qsizetype from = 0, n = 0; n < 4 && from <= rest.size(); ++n, from += step) {
        const QByteArray part = rest.mid(from, step);
        const float result = reads.take(part);
        FUZZ_CHECK(isReadingOrNone(result));
        FUZZ_CHECK(result == reads.result());
        if (insideReply && !part.contains('\n'))
            FUZZ_CHECK(result == -1.0f);
        qsizetype last = part.size();
        while (last > 0 &&
               (part[last - 1] == ' ' || part[last - 1] == '\t' || part[last - 1] == '\r'))
            --last;
        if (last > 0)
            insideReply = part[last - 1] != '\n';
    }
    return 0;
}

// The data replies whose layout depends on the front panel and the ratings.
#include "emulators/device_hex.h"
#include "emulators/seven_segment.h"
#include "emulators/supply_model.h"

#include <algorithm>
#include <cmath>

namespace emulators {

namespace {

// Amperes x 100 in three digits; a value of 10 A or more needs a fourth digit, which takes
// the place of the separator after it, so the reply keeps its length and "OK" its place.
std::string ampereField(int centiAmps, char separator) {
    return centiAmps < 1000 ? zeroPadded(centiAmps, 3) + separator : zeroPadded(centiAmps, 4);
}

std::string display(const std::string& text, int places) {
    return segmentText(displayBytes(text, places));
}

} // namespace

std::string SupplyModel::gmax(const ReplyStyle& style) const {
    const int centiAmps = static_cast<int>(std::lround(ratedAmps_ * 100));
    const std::string amps = centiAmps >= 1000 && tenAmpRating_ == TenAmpRating::ThreeDigits
                                 ? zeroPadded(std::lround(ratedAmps_ * 10), 3) + style.separator
                                 : ampereField(centiAmps, style.separator);
    return zeroPadded(std::lround(ratedVolts_ * 10), 3) + amps + "OK\r";
}

std::string SupplyModel::setValueFields(const ReplyStyle& style) const {
    return zeroPadded(set_.deciVolts, 3) + ampereField(set_.centiAmps, style.separator);
}

// The front panel, 72 characters:
//   1-8 voltage display, 9 separator, 10-17 current display, 18 separator,
//   19-26 third display line, 27 separator, 28-31 / 32-35 program timer minutes / seconds,
//   36 timer lamp, 37-39 unused, 40-45 set-voltage display, 46 constant-current lamp,
//   47-48 unused, 49-54 set-current display, 55-62 unused, 63 remote-lock lamp, 64-65 unused,
//   66 output flag ("1" off), 67-69 unused, 70-71 "OK", 72 CR. A lamp is lit as "0".
std::string SupplyModel::gpal(Clock::time_point now, const ReplyStyle& style) const {
    const Measurement m = reportedLocked();
    const bool bigCurrent = ratedAmps_ >= 10.0;
    const std::string sep(1, style.separator);
    auto unused = [&](int count) {
        return std::string(static_cast<std::size_t>(count), style.unused);
    };
    auto lamp = [&](bool lit) { return std::string(1, style.flag.value_or(lit ? '0' : '1')); };

    const std::string volts = voltageDisplayText_ ? display(*voltageDisplayText_, 4)
                                                  : display(displayText(m.volts, 4, 2), 4);
    const std::string amps = display(displayText(m.amps, 4, bigCurrent ? 2 : 3), 4);

    std::string line3;
    std::string timerA = display("", 2);
    std::string timerB = display("", 2);
    if (run_.running) {
        line3 = display(zeroPadded(std::min<long>(run_.cycle, 9999), 4), 4);
        const auto end =
            run_.stepStart +
            std::chrono::seconds(program_[static_cast<std::size_t>(run_.step)].durationSeconds());
        const long left = std::max<long>(
            0, static_cast<long>(std::chrono::ceil<std::chrono::seconds>(end - now).count()));
        timerA = display(zeroPadded(std::min<long>(left / 60, 99), 2), 2);
        timerB = display(zeroPadded(left % 60, 2), 2);
    } else {
        line3 = display(autoRangedText(m.volts * m.amps, 4), 4);
        if (shiftShown_) {
            timerA = display("Sh", 2);
            timerB = display("ft", 2);
        }
    }
    const bool timerLit = run_.running || shiftShown_;

    std::string text =
        volts + sep + amps + sep + line3 + sep + timerA + timerB + lamp(timerLit) + unused(3) +
        display(displayText(set_.deciVolts / 10.0, 3, 1), 3) + lamp(m.constantCurrent) + unused(2) +
        display(displayText(set_.centiAmps / 100.0, 3, bigCurrent ? 1 : 2), 3) + unused(8) +
        lamp(locked_) + unused(2) + std::string(1, style.flag.value_or(outputOn_ ? '0' : '1')) +
        unused(3) + "OK\r";
    return text;
}

} // namespace emulators

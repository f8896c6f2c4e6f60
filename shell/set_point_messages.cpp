/*
 * Joins language texts and limits into the range messages; the two current messages share their
 * beginning and differ in how they end.
 */
#include "shell/set_point_messages.h"

#include "platform/number_text.h"

namespace shell {

namespace {

QString currentRangeStart(float maxAmps, const MStrRecord& t) {
    // No space is added between the name and must_be, so the language texts must supply it.
    return t.Current + t.must_be + " 0.01 - " + platform::shortestText(maxAmps) + " " + t.and1;
}

} // namespace

QString voltageRangeMessage(float limitVolts, const MStrRecord& t) {
    return t.Voltage + t.must_be + " 1 - " + platform::shortestText(limitVolts) + " " + t.and1 +
           " 1 " + t.digit_of_precision;
}

QString currentRangeMessageOnEnter(float maxAmps, const MStrRecord& t) {
    return currentRangeStart(maxAmps, t) + " 2 " + t.digit_of_precision;
}

QString currentRangeMessageOnLeave(float maxAmps, const MStrRecord& t) {
    // Only this ending ignores digit_of_precision.
    return currentRangeStart(maxAmps, t) + " 2 digit o precision .";
}

} // namespace shell

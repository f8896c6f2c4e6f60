/*
 * Keeps the sample log and works out when the next sample is due. samplerTick joins the two: it
 * shifts the reading in, asks nextTickMs for the wait and then counts the tick. The log and
 * counters belong to the caller and are changed through references.
 */
#include "program_tables/data_log.h"

#include "platform/number_text.h"

#include <algorithm>
#include <limits>

namespace program_tables {

namespace {
constexpr int kLateCorrectionMs = 300;
// The longest interval whose milliseconds still fit the timer's int.
constexpr std::int32_t kLongestIntervalSeconds = std::numeric_limits<int>::max() / 1000;
} // namespace

void markLogEmpty(LogValues& log) {
    log[0][0] = kLogEnd;
    log[1][0] = kLogEnd;
}

int logLength(const LogValues& log) {
    const auto& volts = log[0];
    return int(std::find(volts.begin(), volts.end(), kLogEnd) - volts.begin());
}

void shiftIn(LogValues& log, float volts, float amps) {
    // Copying from the old end keeps the overlapping move from overwriting unread samples. The end
    // mark moves along, so an empty log has length 1 afterwards; a full log pushes the mark out.
    for (auto& channel : log)
        std::copy_backward(channel.begin(), channel.end() - 1, channel.end());
    log[0][0] = volts;
    log[1][0] = amps;
}

float sampleOf(const QString& reading) {
    if (reading.isEmpty())
        return kNoReading;
    return float(platform::leadingNumber(reading));
}

double scheduleSeconds(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

std::int32_t scheduleStartOf(std::chrono::steady_clock::time_point t) {
    return platform::roundToInt32(scheduleSeconds(t));
}

int nextTickMs(std::int32_t startTime, std::int32_t intervalSeconds, std::int32_t count,
               double nowSeconds) {
    const std::int64_t interval = std::clamp(intervalSeconds, 1, kLongestIntervalSeconds);
    // With start 100, interval 5 and count 3 the tick is due at 115; at 115.2 the next wait is
    // 4700 ms, at 114.9 it is 5000.
    const double due = double(startTime) + double(interval) * double(count);
    const auto ms = int(interval * 1000);
    return nowSeconds > due ? ms - kLateCorrectionMs : ms;
}

std::optional<int> samplerTick(LiveSampling& vars, const SupplyReading& reading,
                               double nowSeconds) {
    if (!reading.connected)
        return std::nullopt;
    shiftIn(vars.LiveLog, sampleOf(reading.volt), sampleOf(reading.curr));
    const int next =
        nextTickMs(vars.SampleStartTime, vars.SamplingInterval, vars.SampleCount, nowSeconds);
    // The count stops at its maximum, since signed overflow would be undefined.
    if (vars.SampleCount < std::numeric_limits<std::int32_t>::max())
        ++vars.SampleCount;
    return next;
}

} // namespace program_tables

#pragma once

#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

// The live data log and the schedule of its sampler, without widgets or timers: the panel's
// sampler object drives these with the time of an injectable clock.
namespace program_tables {

// A data log as the window state holds it: (channel, i), channel 0 volts and 1 amperes, i = 0 the
// newest sample, i sampling intervals old.
inline constexpr int kLogSamples = 1801;
using LogValues = std::array<std::array<float, kLogSamples>, 2>;
inline constexpr float kLogEnd = -2.0f;    // in a voltage: the data end before this element
inline constexpr float kNoReading = -1.0f; // a sample without a valid reading

// Writes the end mark into the first voltage and current element; older values stay behind it.
void markLogEmpty(LogValues& log);
// The samples before the end mark (kLogSamples when the log has none).
int logLength(const LogValues& log);

// Every element moves one place towards the old end (the oldest drops out) and the new sample
// takes place 0.
void shiftIn(LogValues& log, float volts, float amps);

// The sample value of a reading text: the number the text begins with, or kNoReading for an empty
// text (no reading yet). A lost supply's "-1" gives kNoReading too.
float sampleOf(const QString& reading);

// The sampler's schedule clock: seconds since the monotonic clock's origin, which runs on across
// midnight.
double scheduleSeconds(std::chrono::steady_clock::time_point t);
// A schedule's start: the clock's time rounded to a whole second.
std::int32_t scheduleStartOf(std::chrono::steady_clock::time_point t);

// The timer interval that follows a tick, in ms: one sampling interval, 300 ms shorter when the
// tick is later than start + interval x count (count = samples before this tick). An interval
// below 1 s counts as 1 s, so the timer never runs faster than every 700 ms.
int nextTickMs(std::int32_t startTime, std::int32_t intervalSeconds, std::int32_t count,
               double nowSeconds);

// The window-state variables the sampler works on, as references to where they live.
struct LiveSampling {
    LogValues& LiveLog;
    std::int32_t& SamplingInterval; // s, 1 to 60
    std::int32_t& SampleStartTime;  // whole s on the schedule clock
    std::int32_t& SampleCount;      // ticks since SampleStartTime
};

// What the sampler reads at a tick: the connection flag and the latest reading texts.
struct SupplyReading {
    bool connected = false;
    QString volt; // DefModule.ReadVolt: "0.00", "-1" when lost, empty before the first reading
    QString curr; // DefModule.ReadCurr: "0.000", likewise
};

// One tick of the sampler at `nowSeconds` on the schedule clock: without a connection nothing
// changes and nullopt comes back (the timer keeps its interval); otherwise the reading is shifted
// into the log, the schedule advances and the next timer interval in ms comes back.
std::optional<int> samplerTick(LiveSampling& vars, const SupplyReading& reading, double nowSeconds);

} // namespace program_tables

#include "program_tables/axis_ranges.h"
#include "program_tables/data_log_sampler.h"
#include "tests/support/comma_locale.h"
#include "tests/support/wait_until.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace program_tables {
namespace {

using namespace std::chrono_literals;

// The window-state variables of one panel, a supply whose readings the test sets, and a sampler
// on a clock that moves only when the test says so.
struct SamplerRig {
    LogValues log{};
    std::int32_t interval = 3;
    std::int32_t startTime = 0;
    std::int32_t count = 0;
    SupplyReading reading{true, QStringLiteral("12.34"), QStringLiteral("1.500")};
    platform::ManualClock clock;
    int sampled = 0;
    DataLogSampler sampler{LiveSampling{log, interval, startTime, count},
                           [this] { return reading; }, clock};

    SamplerRig() {
        markLogEmpty(log);
        QObject::connect(&sampler, &DataLogSampler::sampled, [this] { ++sampled; });
        sampler.restartSchedule();
    }
    double now() const { return scheduleSeconds(clock.now()); }
    // The timer fires when its interval has run out (plus `late`).
    void fire(std::chrono::milliseconds late = 0ms) {
        clock.advance(std::chrono::milliseconds(sampler.timerInterval()) + late);
        sampler.TimerPVC_Timer();
    }
};

TEST(DataLogSampler, TicksCatchUpWithTheScheduleThenKeepTheInterval) {
    SamplerRig rig;
    const double start = rig.now();
    EXPECT_EQ(rig.startTime, std::lround(start));
    EXPECT_EQ(rig.sampler.timerInterval(), DataLogSampler::kDesignIntervalMs);
    std::vector<double> ticks;
    for (int k = 0; k < 21; ++k) {
        rig.fire();
        ticks.push_back(std::round((rig.now() - start) * 10) / 10);
    }
    // 300 ms short while behind start + 3 s x (earlier ticks), then every 3 s.
    EXPECT_EQ(ticks,
              (std::vector<double>{5,    7.7,  10.4, 13.1, 15.8, 18.5, 21.2, 23.9, 26.6, 29.3, 32,
                                   34.7, 37.4, 40.1, 42.8, 45.5, 48.2, 50.9, 53.9, 56.9, 59.9}));
    EXPECT_EQ(rig.count, 21);
    EXPECT_EQ(rig.sampled, 21);
    // A tick that comes late is followed by one short interval, then the schedule holds again.
    rig.fire(200ms);
    EXPECT_EQ(rig.sampler.timerInterval(), 2700);
    rig.fire();
    EXPECT_EQ(rig.sampler.timerInterval(), 3000);
}

TEST(DataLogSampler, ScheduleRestartsFromTheClockRoundedToAWholeSecond) {
    SamplerRig rig;
    rig.clock.advance(2600ms);
    rig.fire();
    rig.sampler.restartSchedule();
    EXPECT_EQ(rig.count, 0);
    EXPECT_EQ(rig.startTime, std::lround(rig.now()));
    // The first interval after a restart is compared with the start itself.
    EXPECT_EQ(nextTickMs(100, 3, 0, 100.0), 3000);
    EXPECT_EQ(nextTickMs(100, 3, 0, 100.001), 2700);
    EXPECT_EQ(nextTickMs(100, 10, 2, 119.9), 10000);
    // An interval below 1 s counts as 1 s: the timer never runs faster than every 700 ms.
    EXPECT_EQ(nextTickMs(100, 0, 5, 200.0), 700);
}

TEST(DataLogSampler, LogShiftsNewestFirstAndKeepsItsEndMark) {
    SamplerRig rig;
    EXPECT_EQ(logLength(rig.log), 0);

    const std::vector<std::pair<QString, QString>> readings = {
        {"1.00", "0.100"}, {"-1", "-1"}, {"", ""}, {"3.5", "0.350"}, {"12.34", "1.500"}};
    for (const auto& [volt, curr] : readings) {
        rig.reading.volt = volt;
        rig.reading.curr = curr;
        rig.fire();
    }
    EXPECT_EQ(logLength(rig.log), 5);
    const std::vector<std::pair<float, float>> expected = {
        {12.34f, 1.5f}, {3.5f, 0.35f}, {-1, -1}, {-1, -1}, {1, 0.1f}, {kLogEnd, kLogEnd}};
    for (int i = 0; i < int(expected.size()); ++i) {
        EXPECT_EQ(rig.log[0][i], expected[i].first) << "sample " << i;
        EXPECT_EQ(rig.log[1][i], expected[i].second) << "sample " << i;
    }

    // Up to 1800 ticks the mark stands behind the last sample; the 1801st pushes it out.
    for (int n = 5; n < kLogSamples - 1; ++n)
        rig.fire();
    EXPECT_EQ(logLength(rig.log), kLogSamples - 1);
    EXPECT_EQ(rig.log[0][kLogSamples - 1], kLogEnd);
    rig.fire();
    EXPECT_EQ(logLength(rig.log), kLogSamples);
    EXPECT_EQ(rig.log[0][kLogSamples - 1], 1.0f); // the first sample is now the oldest
    rig.fire();
    EXPECT_EQ(rig.log[0][kLogSamples - 1], -1.0f); // and drops out at the next tick
}

TEST(DataLogSampler, DisconnectedTicksChangeNeitherLogNorSchedule) {
    SamplerRig rig;
    rig.fire();
    rig.fire();
    const LogValues before = rig.log;
    const int interval = rig.sampler.timerInterval();
    rig.reading.connected = false;
    for (int k = 0; k < 5; ++k)
        rig.fire(1s);
    EXPECT_EQ(rig.log, before);
    EXPECT_EQ(rig.count, 2);
    EXPECT_EQ(rig.sampled, 2);
    EXPECT_EQ(rig.sampler.timerInterval(), interval);
}

// Samples and axis texts of one run: a few ticks, then the current maximum typed with a comma.
struct LocaleRun {
    LogValues log;
    AxisStrip strip;
    ChartRanges ranges;
};
LocaleRun runUnderCurrentLocale() {
    SamplerRig rig;
    for (const char* volt : {"12.34", "0.05", "31.99"}) {
        rig.reading.volt = QString::fromLatin1(volt);
        rig.fire();
    }
    LocaleRun run{rig.log, {}, {}};
    run.strip.box(AxisBox::CmbCMax) = QStringLiteral("2,25");
    run.strip.box(AxisBox::CmbCMin) = QStringLiteral("0.0A");
    applyAxisBox(AxisBox::CmbCMax, AxisEvent::Enter, run.strip, run.ranges);
    run.strip.box(AxisBox::CmbVMax) = QStringLiteral("20.5");
    applyAxisBox(AxisBox::CmbVMax, AxisEvent::Leave, run.strip, run.ranges);
    return run;
}

TEST(DataLogSampler, CommaLocaleGivesTheSameNumbers) {
    const LocaleRun plain = runUnderCurrentLocale();
    LocaleRun comma;
    {
        CommaLocale locale;
        ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
        ASSERT_TRUE(locale.cLibraryUsesComma());
        comma = runUnderCurrentLocale();
    }
    EXPECT_EQ(comma.log, plain.log);
    EXPECT_EQ(comma.log[0][0], 31.99f);
    EXPECT_EQ(comma.strip.boxes, plain.strip.boxes);
    EXPECT_EQ(comma.strip.PLabC, plain.strip.PLabC);
    EXPECT_EQ(comma.strip.PLabV, plain.strip.PLabV);
    EXPECT_EQ(comma.strip.box(AxisBox::CmbCMax), QStringLiteral("2.3A"));
    EXPECT_EQ(comma.strip.PLabV[2], QStringLiteral("21.0V"));
}

TEST(DataLogSampler, TimerFiresAndIsRearmedOnTheSchedule) {
    LogValues log{};
    markLogEmpty(log);
    std::int32_t interval = 1, startTime = 0, count = 0;
    SupplyReading reading{true, QStringLiteral("5.00"), QStringLiteral("0.500")};
    DataLogSampler sampler(LiveSampling{log, interval, startTime, count}, [&] { return reading; });
    int sampled = 0;
    QObject::connect(&sampler, &DataLogSampler::sampled, [&] { ++sampled; });
    sampler.restartSchedule();
    sampler.setTimerInterval(20);
    EXPECT_FALSE(sampler.isOn());
    sampler.switchOn();
    ASSERT_TRUE(test_support::waitUntil([&] { return sampled == 1; }));
    // Re-armed with a whole interval, not spinning: the next tick is most of a second away.
    EXPECT_TRUE(sampler.isOn());
    EXPECT_GE(sampler.timerInterval(), 700);
    EXPECT_EQ(sampled, 1);
    EXPECT_EQ(log[0][0], 5.0f);
    sampler.switchOff();
    EXPECT_FALSE(sampler.isOn());
    // A tick called while the timer is off samples but leaves the timer off.
    sampler.TimerPVC_Timer();
    EXPECT_FALSE(sampler.isOn());
    EXPECT_EQ(logLength(log), 2);
}

} // namespace
} // namespace program_tables

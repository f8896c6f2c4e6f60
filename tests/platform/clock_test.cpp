/*
 * Checks the platform's pause and its replaceable clock. The plain tests run against real time,
 * with a zero-delay or 10 ms timer showing whether events ran meanwhile. The fixture's tests move
 * time by hand, so a pause there ends only through advance().
 */
#include "platform/clock.h"

#include "tests/support/stopped_clock.h"
#include "tests/support/wait_until.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using test_support::runTask;
using test_support::waitUntil;

// Installs a manual clock for one test and restores the steady clock afterwards.
class OnManualClock : public ::testing::Test {
protected:
    test_support::StoppedClock manual;
};

TEST(Delay, ZeroOrLessReturnsWithoutYielding) {
    for (const auto duration : {0ms, -5ms}) {
        bool ran = false;
        // A zero timer fires only from the event loop, so ran stays false unless delay() runs
        // events. The lambda refers to this iteration's ran, hence the wait for it below.
        QTimer::singleShot(0, [&] { ran = true; });
        auto pause = platform::delay(duration);
        EXPECT_TRUE(pause.isReady()) << duration.count();
        EXPECT_FALSE(ran) << "no event ran";
        EXPECT_TRUE(waitUntil([&] { return ran; }));
    }
}

TEST(Delay, LetsEventsRunForItsDuration) {
    bool ran = false;
    QTimer::singleShot(10ms, [&] { ran = true; });
    QElapsedTimer elapsed;
    elapsed.start();
    auto pause = platform::delay(100ms);
    EXPECT_FALSE(pause.isReady());
    runTask(std::move(pause));
    EXPECT_TRUE(ran);
    EXPECT_GE(elapsed.elapsed(), 100);
}

TEST_F(OnManualClock, ReplacesTheSteadyClockUntilRestored) {
    EXPECT_EQ(&platform::clock(), &manual);
    const auto start = platform::clock().now();
    manual.advance(24h);
    EXPECT_EQ(platform::clock().now() - start, 24h);

    platform::setClock(nullptr);
    EXPECT_NE(&platform::clock(), &manual);
    const auto before = std::chrono::steady_clock::now();
    const auto read = platform::clock().now();
    // Reading between two steady_clock values shows that the real clock is back, with the same
    // epoch.
    EXPECT_LE(before, read);
    EXPECT_LE(read, std::chrono::steady_clock::now());
}

TEST_F(OnManualClock, DelayEndsWhenTheInstalledClockHasMoved) {
    // Taken before the pause starts, so that only later looks count.
    const int looked = manual.looks();
    auto pause = platform::delay(100ms);
    // It has woken after its 100 ms of real time and looked at the clock again.
    ASSERT_TRUE(waitUntil([&] { return manual.looks() >= looked + 3; }));
    EXPECT_FALSE(pause.isReady()) << "real time passing does not end the pause";
    // Neither step is enough alone; 60 + 40 reaches exactly 100 ms, which must already end the
    // pause.
    manual.advance(60ms);
    manual.advance(40ms);
    EXPECT_TRUE(waitUntil([&] { return pause.isReady(); }));
}

} // namespace

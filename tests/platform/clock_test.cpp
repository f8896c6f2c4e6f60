#include "platform/clock.h"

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
    OnManualClock() { platform::setClock(&manual); }
    ~OnManualClock() override { platform::setClock(nullptr); }
    platform::ManualClock manual;
};

TEST(Delay, ZeroOrLessReturnsWithoutYielding) {
    for (const auto duration : {0ms, -5ms}) {
        bool ran = false;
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
    EXPECT_LT(elapsed.elapsed(), 1000);
}

TEST_F(OnManualClock, ReplacesTheSteadyClockUntilRestored) {
    EXPECT_EQ(&platform::clock(), &manual);
    const auto start = platform::clock().now();
    manual.advance(24h);
    EXPECT_EQ(platform::clock().now() - start, 24h);

    platform::setClock(nullptr);
    const auto steady = std::chrono::steady_clock::now();
    EXPECT_NE(&platform::clock(), &manual);
    EXPECT_LT(platform::clock().now() - steady, 1s);
}

TEST_F(OnManualClock, DelayEndsWhenTheInstalledClockHasMoved) {
    auto pause = platform::delay(100ms);
    EXPECT_FALSE(waitUntil([&] { return pause.isReady(); }, 250ms))
        << "real time passing does not end the pause";
    manual.advance(60ms);
    manual.advance(40ms);
    EXPECT_TRUE(waitUntil([&] { return pause.isReady(); }, 1s));
}

} // namespace

/*
 * Exercises a one-shot timer that can be started with a point in time or a duration, through its
 * timeout signal and through a coroutine awaiting fired(). The tests turn the event loop with
 * waitUntil until a condition holds, then look at what fired, when and in which order.
 */
#include "platform/precise_timer.h"

#include "tests/support/wait_until.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::PreciseTimer;
using std::chrono::steady_clock;
using test_support::runTask;
using test_support::waitUntil;

TEST(PreciseTimer, FiresOnceNotBeforeItsTime) {
    // A due time already past (-5ms) or equal to now must still go through the event loop, so a
    // caller can finish its own work after start() before the slot runs.
    for (const auto after : {-5ms, 0ms, 3ms, 20ms}) {
        SCOPED_TRACE(after.count());
        PreciseTimer timer;
        int fired = 0;
        steady_clock::time_point firedAt;
        QObject::connect(&timer, &PreciseTimer::timeout, [&] {
            ++fired;
            firedAt = steady_clock::now();
        });
        const auto due = steady_clock::now() + after;
        timer.start(due);
        EXPECT_TRUE(timer.isActive());
        EXPECT_EQ(fired, 0) << "fired from the event loop, not from start()";
        ASSERT_TRUE(waitUntil([&] { return fired > 0; }));
        EXPECT_GE(firedAt, due);
        EXPECT_FALSE(timer.isActive());
        // A later timer ends the watch: by then a second firing would have come.
        PreciseTimer later;
        bool laterFired = false;
        QObject::connect(&later, &PreciseTimer::timeout, [&] { laterFired = true; });
        later.start(10ms);
        ASSERT_TRUE(waitUntil([&] { return laterFired; }));
        EXPECT_EQ(fired, 1);
    }
}

// The 1h start would outlast the test, so "restarted" can only appear if the second start took its
// place. The end timer, due well after the 5ms ones, closes the list; a firing from the stopped
// timer would stand before it.
TEST(PreciseTimer, AStopOrANewStartReplacesWhatWasDue) {
    PreciseTimer stopped, restarted, end;
    std::vector<std::string> fired;
    QObject::connect(&stopped, &PreciseTimer::timeout, [&] { fired.push_back("stopped"); });
    QObject::connect(&restarted, &PreciseTimer::timeout, [&] { fired.push_back("restarted"); });
    QObject::connect(&end, &PreciseTimer::timeout, [&] { fired.push_back("end"); });
    stopped.start(5ms);
    stopped.stop();
    EXPECT_FALSE(stopped.isActive());
    restarted.start(1h);
    restarted.start(5ms);
    end.start(40ms);
    ASSERT_TRUE(waitUntil([&] { return !fired.empty() && fired.back() == "end"; }));
    EXPECT_EQ(fired, (std::vector<std::string>{"restarted", "end"}));
}

// The awaiting coroutine goes on from the timer's own wake-up, before anything that wake-up
// posts to the event loop.
TEST(PreciseTimer, AnAwaitingCoroutineGoesOnWithoutAnotherTurnOfTheLoop) {
    std::vector<std::string> order;
    auto timer = std::make_unique<PreciseTimer>();
    QObject::connect(timer.get(), &PreciseTimer::timeout, [&] {
        QMetaObject::invokeMethod(
            qApp, [&] { order.push_back("posted"); }, Qt::QueuedConnection);
    });
    // The timer and the list come in as parameters, not captures: the closure is a temporary that
    // dies at the end of this statement, while the coroutine still runs. The references stay valid
    // because both variables live in the test body.
    auto wait = [](std::unique_ptr<PreciseTimer>& timer,
                   std::vector<std::string>& order) -> QCoro::Task<> {
        timer->start(2ms);
        co_await timer->fired();
        order.push_back("resumed");
        timer.reset(); // the timer may go as soon as the wait is over
    }(timer, order);
    runTask(std::move(wait));
    // Both words are awaited, so the order is judged only once the posted call has also run.
    ASSERT_TRUE(waitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"resumed", "posted"}));
    EXPECT_FALSE(timer);
}

} // namespace

#include "platform/clock.h"

#include "platform/precise_timer.h"

namespace platform {

namespace {

class SteadyClock : public Clock {
public:
    time_point now() const override { return std::chrono::steady_clock::now(); }
};

SteadyClock steadyClock;
Clock* currentClock = &steadyClock;

// One wake-up at `when`, to the microsecond (see PreciseTimer).
QCoro::Task<> wakeAt(std::chrono::steady_clock::time_point when) {
    PreciseTimer timer;
    timer.start(when);
    co_await timer.fired();
}

} // namespace

Clock& clock() {
    return *currentClock;
}

void setClock(Clock* replacement) {
    currentClock = replacement ? replacement : &steadyClock;
}

QCoro::Task<> delay(std::chrono::milliseconds duration) {
    if (duration <= std::chrono::milliseconds::zero())
        co_return;
    // The end is read on the installed clock and checked again at every wake-up, so a test clock
    // decides when the pause is over; the timer only says when to look again.
    const auto end = clock().now() + duration;
    for (auto left = end - clock().now(); left > left.zero(); left = end - clock().now())
        co_await wakeAt(std::chrono::steady_clock::now() + left);
}

} // namespace platform

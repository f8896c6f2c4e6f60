#include "platform/clock.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

namespace platform {

namespace {

class SteadyClock : public Clock {
public:
    time_point now() const override { return std::chrono::steady_clock::now(); }
};

SteadyClock steadyClock;
Clock* currentClock = &steadyClock;

// A single wake-up after `duration`. Precise, because a coarse timer may fire up to 5% early or
// late, which would make short pauses uneven.
QCoro::Task<> sleepOnce(std::chrono::milliseconds duration) {
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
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
        co_await sleepOnce(std::chrono::ceil<std::chrono::milliseconds>(left));
}

} // namespace platform

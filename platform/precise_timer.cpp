/*
 * Arms a kernel timer for an absolute monotonic time and wakes through the event loop when its
 * descriptor turns readable, or through a QTimer where no descriptor could be had. Both wake-ups
 * end in fire(), which emits timeout() and then resumes the coroutine held in waiting_. Either
 * notifier_ or fallback_ exists after construction, never both, and start() and stop() choose
 * their path by that.
 */
#include "platform/precise_timer.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cstdint>
#include <utility>

#include <sys/timerfd.h>
#include <unistd.h>

namespace platform {

namespace {

using namespace std::chrono;

// steady_clock is CLOCK_MONOTONIC: its time points are the timerfd's absolute times.
itimerspec absoluteTime(PreciseTimer::TimePoint when) {
    const auto sinceEpoch = std::max(duration_cast<nanoseconds>(when.time_since_epoch()),
                                     nanoseconds(1)); // a zero time would disarm the timer
    itimerspec spec{};
    spec.it_value.tv_sec = static_cast<time_t>(sinceEpoch.count() / 1'000'000'000);
    spec.it_value.tv_nsec = static_cast<long>(sinceEpoch.count() % 1'000'000'000);
    return spec;
}

} // namespace

PreciseTimer::PreciseTimer(QObject* parent)
    : QObject(parent), fd_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
    if (fd_ >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        notifier_->setEnabled(false);
        connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
            // Reading takes the expiry count and makes the descriptor unreadable again; left
            // unread, it would wake the loop again once the notifier is enabled.
            std::uint64_t expirations = 0;
            [[maybe_unused]] const auto n = ::read(fd_, &expirations, sizeof expirations);
            fire();
        });
    } else {
        fallback_ = std::make_unique<QTimer>();
        fallback_->setSingleShot(true);
        fallback_->setTimerType(Qt::PreciseTimer);
        connect(fallback_.get(), &QTimer::timeout, this, [this] { fire(); });
    }
}

PreciseTimer::~PreciseTimer() {
    // The notifier must go before the descriptor it watches is closed.
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
}

void PreciseTimer::start(TimePoint when) {
    active_ = true;
    if (fallback_) {
        // Rounded up so that the fallback is not set short of the due time: 1.2 ms becomes 2 ms,
        // and a time already past becomes 0.
        fallback_->start(std::max(ceil<milliseconds>(when - steady_clock::now()), milliseconds(0)));
        return;
    }
    const itimerspec spec = absoluteTime(when);
    ::timerfd_settime(fd_, TFD_TIMER_ABSTIME, &spec, nullptr);
    notifier_->setEnabled(true);
}

void PreciseTimer::stop() {
    // waiting_ is kept, so a suspended coroutine goes on only when a later start() fires.
    active_ = false;
    if (fallback_) {
        fallback_->stop();
        return;
    }
    const itimerspec disarmed{};
    ::timerfd_settime(fd_, 0, &disarmed, nullptr);
    notifier_->setEnabled(false);
}

void PreciseTimer::fire() {
    if (!active_)
        return;
    // Cleared before anyone is told, so that a listener can call start() again without having its
    // new state undone here.
    active_ = false;
    if (notifier_)
        notifier_->setEnabled(false);
    // Whoever listens, and the coroutine resumed, may delete this timer: nothing of it is
    // touched after.
    const std::coroutine_handle<> waiting = std::exchange(waiting_, {});
    emit timeout();
    if (waiting)
        waiting.resume();
}

} // namespace platform

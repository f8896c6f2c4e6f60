#pragma once

#include <QObject>

#include <chrono>
#include <coroutine>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace platform {

// A single-shot timer that fires at a point of steady_clock to the microsecond. The event loop
// waits for it as for a readable device (a timerfd), so it is neither rounded up to whole
// milliseconds, as Qt's timers are, nor delivered a turn of the loop late: a pause ends as close
// to its due time as a bare sleep would. Where no timerfd can be had it falls back to a precise
// QTimer.
class PreciseTimer : public QObject {
    Q_OBJECT
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit PreciseTimer(QObject* parent = nullptr);
    ~PreciseTimer() override;
    PreciseTimer(const PreciseTimer&) = delete;
    PreciseTimer& operator=(const PreciseTimer&) = delete;

    // Fires once at `when` (at once, from the event loop, when it has passed); replaces an
    // earlier start.
    void start(TimePoint when);
    void start(std::chrono::nanoseconds after) { start(std::chrono::steady_clock::now() + after); }
    void stop();
    bool isActive() const { return active_; }

    // `co_await timer.fired()`: the coroutine goes on from the timer's own wake-up (a signal
    // awaited through QCoro would resume it a turn of the loop later). The timer must outlive
    // the wait.
    struct Fired {
        PreciseTimer& timer;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting) { timer.waiting_ = waiting; }
        void await_resume() const noexcept {}
    };
    Fired fired() { return Fired{*this}; }

signals:
    void timeout();

private:
    void fire();

    int fd_ = -1;
    bool active_ = false;
    std::coroutine_handle<> waiting_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QTimer> fallback_;
};

} // namespace platform

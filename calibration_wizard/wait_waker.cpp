// The wait of FrmMain::Delay: the next wake or a time-out.

#include "calibration_wizard/frm_main_state.h"

#include "platform/precise_timer.h"

#include <coroutine>
#include <utility>

namespace calibration_wizard {

namespace {

// One wait, alive until it is deleted later: a wake or a time-out that comes after the wait has
// ended reaches this object and finds it over. It is the context of both connections, so its
// deletion also drops a wake still queued for it.
class PendingWait : public QObject {
public:
    void finish() {
        if (over)
            return;
        over = true;
        timer.stop();
        if (const std::coroutine_handle<> waiting = std::exchange(waiting_, {}))
            waiting.resume();
    }

    std::coroutine_handle<> waiting_;
    bool over = false;
    platform::PreciseTimer timer{this};
};

class WakeOrTimeout {
public:
    WakeOrTimeout(WaitWaker& waker, std::chrono::nanoseconds timeout)
        : waker_(waker), timeout_(timeout) {}
    WakeOrTimeout(WakeOrTimeout&& other) noexcept
        : waker_(other.waker_), timeout_(other.timeout_),
          wait_(std::exchange(other.wait_, nullptr)) {}
    WakeOrTimeout(const WakeOrTimeout&) = delete;
    WakeOrTimeout& operator=(const WakeOrTimeout&) = delete;
    WakeOrTimeout& operator=(WakeOrTimeout&&) = delete;
    ~WakeOrTimeout() {
        if (!wait_)
            return;
        wait_->over = true;
        QObject::disconnect(&waker_, nullptr, wait_, nullptr);
        wait_->deleteLater();
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        wait_ = new PendingWait;
        wait_->waiting_ = waiting;
        PendingWait* wait = wait_;
        QObject::connect(
            &waker_, &WaitWaker::woken, wait, [wait] { wait->finish(); }, Qt::QueuedConnection);
        // To the microsecond, and resumed from the timer's own wake-up: a wait ends as close to
        // its due time as a bare sleep.
        QObject::connect(&wait->timer, &platform::PreciseTimer::timeout, wait,
                         [wait] { wait->finish(); });
        wait->timer.start(timeout_);
    }
    void await_resume() const noexcept {}

private:
    WaitWaker& waker_;
    std::chrono::nanoseconds timeout_;
    PendingWait* wait_ = nullptr;
};

} // namespace

QCoro::Task<> WaitWaker::next(std::chrono::nanoseconds timeout) {
    co_await WakeOrTimeout(*this, timeout);
}

} // namespace calibration_wizard

#pragma once

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>

namespace platform {

// The monotonic clock every wait and schedule reads. Tests replace it to make time pass.
class Clock {
public:
    using time_point = std::chrono::steady_clock::time_point;
    virtual ~Clock() = default;
    virtual time_point now() const = 0;
};

// The process-wide clock: steady_clock unless a test has installed another one.
Clock& clock();
// Installs a clock for a test (nullptr restores steady_clock). The caller keeps ownership.
void setClock(Clock* replacement);

// A clock that moves only when told to.
class ManualClock : public Clock {
public:
    time_point now() const override { return t_; }
    void advance(std::chrono::nanoseconds by) { t_ += by; }

private:
    time_point t_{std::chrono::hours(1)};
};

// A pause that lets window events run; 0 or less returns at once without yielding.
QCoro::Task<> delay(std::chrono::milliseconds duration);

} // namespace platform

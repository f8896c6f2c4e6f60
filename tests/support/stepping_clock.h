#pragma once

// Time that passes by readings, not by the wall clock: while a SteppingClock is installed, every
// reading of the platform clock moves it on by `step`, so a wait that reads the clock in a loop
// (the database's busy wait) ends after a known number of readings however busy the machine is.
// The first reading can also run something, to let another program go at the moment the wait
// has begun.

#include "platform/clock.h"

#include <chrono>
#include <functional>
#include <utility>

namespace test_support {

class SteppingClock : public platform::Clock {
public:
    explicit SteppingClock(std::chrono::nanoseconds step, std::function<void()> onFirstReading = {})
        : step_(step), onFirstReading_(std::move(onFirstReading)) {
        platform::setClock(this);
    }
    ~SteppingClock() override { platform::setClock(nullptr); }
    SteppingClock(const SteppingClock&) = delete;
    SteppingClock& operator=(const SteppingClock&) = delete;

    time_point now() const override {
        if (onFirstReading_)
            std::exchange(onFirstReading_, {})();
        ++readings_;
        t_ += step_;
        return t_;
    }
    int readings() const { return readings_; }

private:
    std::chrono::nanoseconds step_;
    mutable std::function<void()> onFirstReading_;
    mutable time_point t_{std::chrono::hours(1)};
    mutable int readings_ = 0;
};

} // namespace test_support

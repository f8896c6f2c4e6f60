#pragma once

// Reply time-outs that a loaded machine cannot beat: while a SlowedClock is installed, every
// wait read on the platform clock (a serial exchange's time-out, platform::delay) lasts `factor`
// times longer. An emulated device served by its own thread may then be scheduled late and
// still answer within the time-out, so a test of what a healthy line gives does not fail when
// the machine is busy. Tests of time-outs themselves do not use it.

#include "platform/clock.h"

#include <chrono>

namespace test_support {

class SlowedClock : public platform::Clock {
public:
    explicit SlowedClock(int factor = 10)
        : factor_(factor), origin_(std::chrono::steady_clock::now()) {
        platform::setClock(this);
    }
    ~SlowedClock() override { platform::setClock(nullptr); }
    SlowedClock(const SlowedClock&) = delete;
    SlowedClock& operator=(const SlowedClock&) = delete;

    time_point now() const override {
        return origin_ + (std::chrono::steady_clock::now() - origin_) / factor_;
    }

private:
    int factor_;
    time_point origin_;
};

} // namespace test_support

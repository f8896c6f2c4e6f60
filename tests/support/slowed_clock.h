#pragma once

// Reply time-outs that a loaded machine cannot beat: while a SlowedClock is installed, every
// wait read on the platform clock (a serial exchange's time-out, platform::delay) lasts `factor`
// times longer. An emulated device served by its own thread may then be scheduled late, and the
// kernel may hand a pseudo-terminal's characters on late in either direction, and the reply
// still comes within the time-out, so a test of what a healthy line gives does not fail when
// the machine is busy. Tests of time-outs themselves do not use it, or set the factor to 1 for
// the part of the test where the device is silent.

#include "platform/clock.h"

#include <chrono>

namespace test_support {

class SlowedClock : public platform::Clock {
public:
    explicit SlowedClock(int factor = 10)
        : factor_(factor), realBase_(std::chrono::steady_clock::now()), shownBase_(realBase_),
          previous_(platform::clock()) {
        platform::setClock(this);
    }
    // The clock installed before comes back.
    ~SlowedClock() override { platform::setClock(&previous_); }
    SlowedClock(const SlowedClock&) = delete;
    SlowedClock& operator=(const SlowedClock&) = delete;

    time_point now() const override {
        return shownBase_ + (std::chrono::steady_clock::now() - realBase_) / factor_;
    }
    // From now on time passes `factor` times slower; the time shown goes on without a jump.
    // Only from the thread that reads the clock.
    void setFactor(int factor) {
        shownBase_ = now();
        realBase_ = std::chrono::steady_clock::now();
        factor_ = factor;
    }

private:
    int factor_;
    time_point realBase_;
    time_point shownBase_; // the time shown at realBase_
    platform::Clock& previous_;
};

} // namespace test_support

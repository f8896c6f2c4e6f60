#pragma once

// The exchanges' clock held still while a test acts in the middle of an exchange: while it is
// held, time stands still, so an exchange the device leaves unanswered waits for as long as the
// test needs, however busy the machine is. Released, it jumps an hour on (every time-out waiting
// meanwhile has passed) and runs on with the clock installed before, which comes back when it
// goes.

#include "platform/clock.h"

#include <chrono>

namespace test_support {

class HoldableClock : public platform::Clock {
public:
    HoldableClock() : base_(platform::clock()) { platform::setClock(this); }
    ~HoldableClock() override { platform::setClock(&base_); }
    HoldableClock(const HoldableClock&) = delete;
    HoldableClock& operator=(const HoldableClock&) = delete;

    time_point now() const override { return held_ ? frozen_ : base_.now() + shift_; }
    void hold() {
        frozen_ = now();
        held_ = true;
    }
    void release() {
        if (!held_)
            return;
        shift_ = frozen_ + std::chrono::hours(1) - base_.now();
        held_ = false;
    }

private:
    platform::Clock& base_;
    bool held_ = false;
    time_point frozen_;
    std::chrono::steady_clock::duration shift_{};
};

} // namespace test_support

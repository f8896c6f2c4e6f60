#pragma once

// A platform clock that moves only when the test says so, installed for its scope. It counts
// how often it is read, so that a test can tell that a wait has looked at it again (and found
// its time not yet come) instead of waiting some real time and hoping it did.

#include "platform/clock.h"

#include <atomic>

namespace test_support {

class StoppedClock : public platform::ManualClock {
public:
    StoppedClock() { platform::setClock(this); }
    ~StoppedClock() override { platform::setClock(nullptr); }
    StoppedClock(const StoppedClock&) = delete;
    StoppedClock& operator=(const StoppedClock&) = delete;

    time_point now() const override {
        ++looks_;
        return ManualClock::now();
    }
    int looks() const { return looks_; }

private:
    mutable std::atomic<int> looks_{0};
};

} // namespace test_support

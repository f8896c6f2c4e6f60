#pragma once

// A platform clock that stands still and moves on only when something has happened: each step
// says after what (a condition looked at whenever the clock is read, such as "the device has the
// frame") and what time the clock shows from then on. So a test can put a reply's characters at
// a chosen point of an exchange's time-out (just before it, or just after part of the reply
// came), however late a loaded machine delivers them: the time shown follows the events, not
// the machine's speed. Installed for its scope over whatever clock was installed before.

#include "platform/clock.h"

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace test_support {

class PhasedClock : public platform::Clock {
public:
    PhasedClock() : previous_(platform::clock()), start_(previous_.now()), shown_(start_) {
        platform::setClock(this);
    }
    ~PhasedClock() override { platform::setClock(&previous_); }
    PhasedClock(const PhasedClock&) = delete;
    PhasedClock& operator=(const PhasedClock&) = delete;

    // From the first reading at which `condition` holds, once the steps added before this one
    // have been taken, the clock shows its start plus `shows`. Read on the thread that reads the
    // clock; a condition may look at what other threads do.
    void step(std::function<bool()> condition, std::chrono::nanoseconds shows) {
        steps_.push_back({std::move(condition), shows});
    }
    // The time the clock showed when it was installed; every step is counted from it.
    time_point start() const { return start_; }
    int stepsTaken() const { return int(taken_); }

    time_point now() const override {
        while (taken_ < steps_.size() && steps_[taken_].condition()) {
            shown_ = start_ + steps_[taken_].shows;
            ++taken_;
        }
        return shown_;
    }

private:
    struct Step {
        std::function<bool()> condition;
        std::chrono::nanoseconds shows;
    };

    platform::Clock& previous_;
    const time_point start_;
    std::vector<Step> steps_;
    mutable std::size_t taken_ = 0;
    mutable time_point shown_;
};

} // namespace test_support

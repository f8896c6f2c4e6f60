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
#include <optional>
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

    // How the clock goes after a step: it stands still, or runs on at real speed from the time
    // the step shows (for what follows the part of a test that the steps arrange).
    enum class After { Stands, Runs };
    // From the first reading at which `condition` holds, once the steps added before this one
    // have been taken, the clock shows its start plus `shows`, then stands or runs. Read on the
    // thread that reads the clock; a condition may look at what other threads do.
    void step(std::function<bool()> condition, std::chrono::nanoseconds shows,
              After after = After::Stands) {
        steps_.push_back({std::move(condition), shows, after});
    }
    // The time the clock showed when it was installed; every step is counted from it.
    time_point start() const { return start_; }

    time_point now() const override {
        while (taken_ < steps_.size() && steps_[taken_].condition()) {
            shown_ = start_ + steps_[taken_].shows;
            runningSince_.reset();
            if (steps_[taken_].after == After::Runs)
                runningSince_ = std::chrono::steady_clock::now();
            ++taken_;
        }
        return runningSince_ ? shown_ + (std::chrono::steady_clock::now() - *runningSince_)
                             : shown_;
    }

private:
    struct Step {
        std::function<bool()> condition;
        std::chrono::nanoseconds shows;
        After after;
    };

    platform::Clock& previous_;
    const time_point start_;
    std::vector<Step> steps_;
    mutable std::size_t taken_ = 0;
    mutable time_point shown_;
    mutable std::optional<std::chrono::steady_clock::time_point> runningSince_;
};

} // namespace test_support

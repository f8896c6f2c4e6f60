#include "tests/support/device_clock.h"

namespace test_support {

DeviceClock::DeviceClock(Owes owes, int slowdown)
    : owes_(std::move(owes)), slowdown_(slowdown), previous_(platform::clock()),
      lastReal_(std::chrono::steady_clock::now()), passed_(lastReal_) {
    platform::setClock(this);
}

DeviceClock::~DeviceClock() {
    platform::setClock(&previous_);
}

DeviceClock::time_point DeviceClock::now() const {
    const bool owed = owes_();
    const std::lock_guard lock(mutex_);
    const time_point real = std::chrono::steady_clock::now();
    // The whole time since the last reading counts at the speed of this one: while a device owes
    // a reply, also the time before it was found owing is slowed, which only lengthens a wait.
    const auto elapsed = real - lastReal_;
    passed_ += owed ? elapsed / slowdown_ : elapsed;
    lastReal_ = real;
    return passed_;
}

} // namespace test_support

#pragma once

// The platform clock for device tests, installed for its scope (the clock installed before comes
// back afterwards). Time passes as in reality, but
// at a tenth of its speed while an emulated device owes something that is due: a request it has
// not read or handled yet, or a reply whose time has come that is not all out. An emulator
// thread that a loaded machine schedules late then still answers within the protocol's
// time-outs, while a silent device, or a reply held back on purpose, lets them pass in real
// time. Once a device has sent its whole reply, the reply waits in the terminal for the program,
// which takes it even when it looks only at the time-out.

#include "platform/clock.h"

#include <functional>
#include <mutex>

namespace test_support {

class DeviceClock : public platform::Clock {
public:
    using Owes = std::function<bool()>; // called from the thread that reads the clock

    explicit DeviceClock(Owes owes, int slowdown = 10);
    ~DeviceClock() override;
    DeviceClock(const DeviceClock&) = delete;
    DeviceClock& operator=(const DeviceClock&) = delete;

    time_point now() const override;

private:
    Owes owes_;
    int slowdown_;
    platform::Clock& previous_; // installed again at the end
    mutable std::mutex mutex_;
    mutable time_point lastReal_;
    mutable time_point passed_; // the time this clock shows, as of lastReal_
};

} // namespace test_support

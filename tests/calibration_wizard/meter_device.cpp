/*
 * Runs a scripted meter on its own thread, started by the constructor and joined by the
 * destructor. The thread collects one line, publishes it under the mutex for line(), then writes
 * the parts at their times. The same mutex guards the stop flag, which ends both the wait for the
 * line and the pauses between parts.
 */
#include "tests/calibration_wizard/meter_device.h"

#include <poll.h>
#include <unistd.h>

namespace trimwell_test {

using namespace std::chrono;

MeterDevice::MeterDevice(test_support::PtyPair& pty, std::vector<Part> parts)
    : master_(pty.masterFd()), parts_(std::move(parts)), thread_([this] { run(); }) {}

MeterDevice::~MeterDevice() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    thread_.join();
}

QByteArray MeterDevice::line() const {
    std::lock_guard lock(mutex_);
    return line_;
}

bool MeterDevice::pauseUntil(steady_clock::time_point until) {
    std::unique_lock lock(mutex_);
    return !stop_.wait_until(lock, until, [this] { return stopping_; });
}

void MeterDevice::run() {
    QByteArray received;
    while (!received.endsWith('\n')) {
        pollfd fd{master_, POLLIN, 0};
        // The 5 ms limit lets the loop look at stopping_ even when no byte comes.
        if (::poll(&fd, 1, 5) > 0) {
            char c = 0;
            if (::read(master_, &c, 1) == 1)
                received.append(c);
        }
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
    }
    const auto arrived = steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        line_ = received;
    }
    for (const Part& part : parts_) {
        if (!pauseUntil(arrived + part.after))
            return;
        if (::write(master_, part.bytes.constData(), part.bytes.size()) < 0)
            return;
    }
}

} // namespace trimwell_test

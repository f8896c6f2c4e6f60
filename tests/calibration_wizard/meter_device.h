#pragma once

#include "tests/support/pty_pair.h"

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace trimwell_test {

// Plays the multimeter on the master side of a pseudo-terminal from its own thread: it waits for
// one line ending in LF, then sends the reply parts, each that long after the line arrived.
class MeterDevice {
public:
    struct Part {
        QByteArray bytes;
        std::chrono::milliseconds after;
    };

    MeterDevice(test_support::PtyPair& pty, std::vector<Part> parts);
    ~MeterDevice(); // stops at once
    MeterDevice(const MeterDevice&) = delete;
    MeterDevice& operator=(const MeterDevice&) = delete;

    QByteArray line() const; // what the line wrote, once it is complete

private:
    void run();
    bool pauseUntil(std::chrono::steady_clock::time_point until);

    int master_;
    std::vector<Part> parts_;
    mutable std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    QByteArray line_;
    std::thread thread_;
};

} // namespace trimwell_test

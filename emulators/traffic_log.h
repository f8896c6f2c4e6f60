#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace emulators {

// One thing that crossed the line: a frame received up to its CR, or a reply sent.
struct TrafficEntry {
    enum class Direction { Received, Sent };
    Direction direction = Direction::Received;
    std::chrono::steady_clock::time_point at;  // received: CR read; sent: first character out
    std::chrono::steady_clock::time_point end; // sent: last character out; received: = at
    int address = -1;                          // the frame's bus address, -1 when unreadable
    std::string text;                          // exactly the characters, CR included
    std::string note;                          // why a frame got no reply, or the fault applied
};

// The traffic of one bus, kept in memory and, when a path is given, appended to a file as
// JSON lines: {"t":1.234567,"dir":"rx","addr":5,"text":"GETD05\r","note":""}, t in seconds
// since the log started (monotonic clock). Safe to use from any thread.
class TrafficLog {
public:
    using Entries = std::vector<TrafficEntry>;

    explicit TrafficLog(const std::string& path = {});
    ~TrafficLog();
    TrafficLog(const TrafficLog&) = delete;
    TrafficLog& operator=(const TrafficLog&) = delete;

    void add(TrafficEntry entry);
    Entries entries() const;
    void clear();
    std::chrono::steady_clock::time_point origin() const { return origin_; }

    // Waits until the entries satisfy the condition or the time-out has passed; returns
    // whether they do.
    bool waitFor(const std::function<bool(const Entries&)>& condition,
                 std::chrono::milliseconds timeout) const;

    std::string toJson(const TrafficEntry& entry) const;

private:
    const std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Entries entries_;
    std::FILE* file_ = nullptr;
};

} // namespace emulators

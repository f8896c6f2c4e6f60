#pragma once

// A bare client for the recalibration benchmarks: it sends the frames the program sent, in the
// same order, to the same emulated instruments, and keeps the same pauses, with nothing but
// blocking termios calls and absolute sleeps. The program's time over the bare client's, in one
// run on one machine, is what the program itself adds: the load of the machine stretches both.
//
// The script comes from the program's run: the frames and replies from the emulators' traffic
// logs, the pauses from the program itself (each Delay as it begins). A pause belongs after the
// last frame the program wrote before it began. An exchange that got no reply lasted its
// time-out, a whole number of tenths of a second: the time from its frame to the next one, less
// its pauses, rounded down to a tenth (the rest is what the program itself took, and how late
// the emulator's thread read the next frame). When that rest comes too close to a tenth the
// time-out cannot be told: the replay refuses the run, and the benchmark fails.

#include "emulators/traffic_log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace bare_client {

using Clock = std::chrono::steady_clock;
using std::chrono::nanoseconds;

inline constexpr nanoseconds kPauseGrid = std::chrono::milliseconds(100);
// How far the time after a frame without reply may go beyond its time-out and pauses and still
// be told from them, and how far short of them rounding may leave it.
inline constexpr nanoseconds kLongestOwnTime = std::chrono::milliseconds(90);
inline constexpr nanoseconds kRounding = std::chrono::milliseconds(2);
// A reply that has not come after this long fails the replay.
inline constexpr nanoseconds kReplyDeadline = std::chrono::seconds(2);

// The traffic of one line of the program's run.
struct LineTraffic {
    emulators::TrafficLog::Entries entries;
    nanoseconds characterTime; // of the line, both ways
    // The characters the program awaits of a frame's reply (the frame as sent, CR or LF included).
    std::function<int(const std::string& frame)> awaited;
};

// A pause of the program: when it began and how long it was to wait.
struct Pause {
    Clock::time_point at;
    nanoseconds length;
};

struct Step {
    std::size_t line = 0;
    std::string frame;
    int awaited = 0;     // 0: no reply came
    int replyLength = 0; // every character of the reply
    nanoseconds pauseAfter{};
};

struct Replay {
    nanoseconds leading{}; // the pauses before the first frame
    std::vector<Step> steps;
};

// The script of a run that ended at `end`; nothing, with the reason in `problem`, when the
// time-out of a frame without reply cannot be told.
inline std::optional<Replay> replayOf(const std::vector<LineTraffic>& lines,
                                      const std::vector<Pause>& pauses, Clock::time_point end,
                                      std::string& problem) {
    struct Exchange {
        Step step;
        Clock::time_point written; // the frame's first character went out, or later
    };
    std::vector<Exchange> exchanges;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const LineTraffic& line = lines[l];
        const auto& entries = line.entries;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const emulators::TrafficEntry& entry = entries[i];
            if (entry.direction != emulators::TrafficEntry::Direction::Received)
                continue;
            Exchange e;
            e.step.line = l;
            e.step.frame = entry.text;
            // A paced request is taken when its last character has come in.
            e.written = entry.at - line.characterTime * long(entry.text.size());
            if (i + 1 < entries.size() &&
                entries[i + 1].direction == emulators::TrafficEntry::Direction::Sent) {
                e.step.replyLength = int(entries[i + 1].text.size());
                e.step.awaited = std::min(line.awaited(entry.text), e.step.replyLength);
            }
            exchanges.push_back(std::move(e));
        }
    }
    std::sort(exchanges.begin(), exchanges.end(),
              [](const Exchange& a, const Exchange& b) { return a.written < b.written; });

    Replay replay;
    // Each pause after the last frame written before it began.
    std::vector<nanoseconds> paused(exchanges.size());
    for (const Pause& pause : pauses) {
        const auto after =
            std::partition_point(exchanges.begin(), exchanges.end(),
                                 [&](const Exchange& e) { return e.written < pause.at; });
        const nanoseconds length = std::max(pause.length, nanoseconds::zero());
        if (after == exchanges.begin())
            replay.leading += length;
        else
            paused[std::size_t(after - exchanges.begin()) - 1] += length;
    }
    for (std::size_t k = 0; k < exchanges.size(); ++k) {
        Step step = exchanges[k].step;
        step.pauseAfter = paused[k];
        if (step.awaited == 0) {
            // No reply: the exchange lasted its time-out.
            const Clock::time_point next =
                k + 1 < exchanges.size() ? exchanges[k + 1].written : end;
            const nanoseconds rest = (next - exchanges[k].written) - paused[k];
            const nanoseconds timeout =
                kPauseGrid * std::max(0L, long((rest + kRounding) / kPauseGrid));
            if (rest - timeout > kLongestOwnTime) {
                std::string frame = step.frame;
                while (!frame.empty() && (frame.back() == '\r' || frame.back() == '\n'))
                    frame.pop_back();
                char text[160];
                std::snprintf(
                    text, sizeof text, "%.1f ms after \"%s\" and its pauses is no whole time-out",
                    std::chrono::duration<double, std::milli>(rest).count(), frame.c_str());
                problem = text;
                return std::nullopt;
            }
            step.pauseAfter += timeout;
        }
        replay.steps.push_back(std::move(step));
    }
    if (replay.steps.empty()) {
        problem = "no frames in the traffic";
        return std::nullopt;
    }
    return replay;
}

// A device opened as the program opens its own: raw, 9600 baud, 8 data bits, no parity.
inline int openRaw(const std::string& path, int stopBits) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD | (stopBits == 2 ? CSTOPB : 0);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetspeed(&tio, B9600);
    ::tcsetattr(fd, TCSANOW, &tio);
    return fd;
}

inline void sleepUntil(Clock::time_point when) {
    const auto ns = std::chrono::duration_cast<nanoseconds>(when.time_since_epoch()).count();
    const timespec t{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

// Reads until `count` characters have come (true) or the deadline has passed (false).
inline bool readCharacters(int fd, int count, Clock::time_point deadline) {
    char buffer[256];
    while (count > 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(left.count())) <= 0)
            continue;
        const ssize_t n = ::read(fd, buffer, std::min<std::size_t>(sizeof buffer, size_t(count)));
        if (n > 0)
            count -= int(n);
    }
    return true;
}

// Plays the replay on the devices (one per line, with its stop bits); its time from the start
// to the end of the last pause, in seconds, or a negative value when a device could not be
// opened or a reply did not come.
inline double run(const Replay& replay, const std::vector<std::string>& devices,
                  const std::vector<int>& stopBits) {
    std::vector<int> fds;
    for (std::size_t l = 0; l < devices.size(); ++l)
        fds.push_back(openRaw(devices[l], stopBits[l]));
    const auto closeAll = [&] {
        for (const int fd : fds)
            if (fd >= 0)
                ::close(fd);
    };
    if (std::count(fds.begin(), fds.end(), -1) > 0) {
        std::fprintf(stderr, "bare client: cannot open the devices\n");
        closeAll();
        return -1;
    }
    const Clock::time_point start = Clock::now();
    sleepUntil(start + replay.leading);
    for (const Step& step : replay.steps) {
        const int fd = fds[step.line];
        ::tcflush(fd, TCIFLUSH); // a tail of the reply before
        if (::write(fd, step.frame.data(), step.frame.size()) != ssize_t(step.frame.size())) {
            closeAll();
            return -1;
        }
        const Clock::time_point written = Clock::now();
        if (step.awaited > 0 && !readCharacters(fd, step.awaited, written + kReplyDeadline)) {
            std::fprintf(stderr, "bare client: no reply to %s\n", step.frame.c_str());
            closeAll();
            return -1;
        }
        const Clock::time_point returned = Clock::now();
        // With no pause before the next frame, the rest of the reply is waited for instead of
        // flushed while it still comes in.
        if (step.pauseAfter.count() == 0 && step.replyLength > step.awaited)
            readCharacters(fd, step.replyLength - step.awaited, returned + kReplyDeadline);
        sleepUntil(returned + step.pauseAfter);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    closeAll();
    return seconds;
}

} // namespace bare_client

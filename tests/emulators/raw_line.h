#pragma once

#include <chrono>
#include <string>

// A plain termios client of a serial device for the emulator's tests: raw mode, one request
// at a time, reads until enough characters have come or the time-out has passed.
class RawLine {
public:
    using Clock = std::chrono::steady_clock;

    struct Reply {
        std::string text;
        Clock::duration firstAfter{}; // from the end of the write to the first character
        Clock::duration lastAfter{};  // ... to the last character
    };

    explicit RawLine(const std::string& path); // throws std::system_error
    ~RawLine();
    RawLine(const RawLine&) = delete;
    RawLine& operator=(const RawLine&) = delete;

    // Empties both buffers, writes `frame` followed by CR and collects the reply.
    Reply exchange(const std::string& frame, std::size_t awaited,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(400));
    // Collects whatever arrives until `awaited` characters or the time-out.
    Reply collect(std::size_t awaited, std::chrono::milliseconds timeout, Clock::time_point from);
    // Writes raw bytes as they are.
    void send(const std::string& bytes);
    void flush();

private:
    int fd_ = -1;
};

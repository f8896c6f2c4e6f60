/*
 * Opens a terminal device in raw mode and talks over it as a plain client, noting when the
 * characters of a reply were read. A full exchange discards leftovers, takes the start time, sends
 * the frame with its CR and collects until enough characters are in or time is up. Sending and
 * collecting also work alone, for several frames in one write or for a reply that comes late.
 */
#include "raw_line.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

RawLine::RawLine(const std::string& path) {
    fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0)
        throw std::system_error(errno, std::generic_category(), "open " + path);
    // Without raw mode the terminal could echo, translate CR or hold input back until a line ends.
    termios tio{};
    tcgetattr(fd_, &tio);
    cfmakeraw(&tio);
    cfsetspeed(&tio, B9600);
    tcsetattr(fd_, TCSANOW, &tio);
}

RawLine::~RawLine() {
    close(fd_);
}

void RawLine::flush() {
    tcflush(fd_, TCIOFLUSH);
}

void RawLine::send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "write");
        if (n > 0)
            done += static_cast<std::size_t>(n);
    }
}

RawLine::Reply RawLine::exchange(const std::string& frame, std::size_t awaited,
                                 std::chrono::milliseconds timeout) {
    flush();
    // Times count from before the write: a client held up after writing must not make the
    // reply look faster than the line can carry it.
    const auto start = Clock::now();
    send(frame + "\r");
    return collect(awaited, timeout, start);
}

RawLine::Reply RawLine::collect(std::size_t awaited, std::chrono::milliseconds timeout,
                                Clock::time_point from) {
    Reply reply;
    const auto deadline = from + timeout;
    // A short reply is returned as it is when time runs out, and one read may bring more than was
    // awaited.
    while (reply.text.size() < awaited) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0)
            break;
        pollfd p{fd_, POLLIN, 0};
        // The remaining time is cut to whole milliseconds, so 0.4 ms becomes 0; adding 1 keeps
        // poll from returning at once and spinning.
        if (poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0)
            continue;
        char buffer[2048];
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        const auto now = Clock::now();
        if (reply.text.empty())
            reply.firstAfter = now - from;
        reply.lastAfter = now - from;
        reply.text.append(buffer, static_cast<std::size_t>(n));
    }
    return reply;
}

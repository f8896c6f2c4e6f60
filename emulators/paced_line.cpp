/*
 * Runs a pseudo-terminal with the timing of a serial line, all on one thread. receive() gathers
 * bytes into frames stamped with their arrival time, deliver() hands each to the handler once that
 * time has come, and transmit() writes the replies character by character as they fall due. In
 * between, serve() sleeps until the next deadline, input or a byte in the wake pipe. send() takes
 * no lock on the reply queue, so it belongs inside the handler.
 */
#include "emulators/paced_line.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <system_error>
#include <unistd.h>

namespace emulators {

namespace {

// Stands for no deadline: serve() then polls without a timeout.
constexpr auto kIdle = Clock::time_point::max();

void appendNote(std::string& note, const std::string& more) {
    note += (note.empty() ? "" : "; ") + more;
}

} // namespace

PacedLine::PacedLine(LineOptions options)
    : terminator_(options.terminator), longestFrame_(options.longestFrame), log_(options.logPath),
      pacing_(options.pacing), requestPacing_(options.requestPacing),
      characterTime_(options.characterTime) {
    int fds[2];
    if (pipe(fds) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    for (int fd : fds) {
        // Without non-blocking ends the drain loop in serve() would hang once the pipe is empty,
        // and wake() could block on a full one.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

PacedLine::~PacedLine() {
    stop();
    close(wakeRead_);
    close(wakeWrite_);
}

void PacedLine::start(FrameHandler handler) {
    // Set before the thread exists, as the thread reads it without a lock.
    handler_ = std::move(handler);
    thread_ = std::thread([this] { serve(); });
}

void PacedLine::stop() {
    // True before start() and after an earlier stop(), so repeated calls do nothing. The join
    // means that the handler must not call this.
    if (!thread_.joinable())
        return;
    // Set before the wake, so that the woken loop finds it.
    stopping_ = true;
    wake();
    thread_.join();
}

void PacedLine::setPacing(bool on) {
    pacing_ = on;
    // The thread may be asleep until a deadline worked out with the old pacing.
    wake();
}

void PacedLine::wake() {
    const char byte = 1;
    // A failed write is ignored: if the pipe is full, the bytes in it already wake the thread.
    [[maybe_unused]] const auto written = write(wakeWrite_, &byte, 1);
}

void PacedLine::serve() {
    while (!stopping_) {
        // Delivery comes first so that a reply the handler queues can start in the same pass and
        // counts towards the next deadline.
        deliver(Clock::now());
        Clock::time_point next = transmit(Clock::now());
        if (!requests_.empty())
            next = std::min(next, requests_.front().due);
        pollfd fds[2] = {{pty_.masterFd(), POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        timespec timeout{};
        timespec* wait = nullptr;
        if (next != kIdle) {
            // A deadline may have passed by now, and ppoll() refuses a negative timeout.
            const auto left = std::max(Clock::duration::zero(), next - Clock::now());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            timeout.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
            timeout.tv_nsec = static_cast<long>(ns % 1'000'000'000);
            wait = &timeout;
        }
        if (ppoll(fds, 2, wait, nullptr) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[1].revents & POLLIN) {
            char drain[64];
            // Emptied completely, so many wakes cost one pass.
            while (read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents & POLLIN)
            receive(Clock::now());
    }
}

void PacedLine::receive(Clock::time_point now) {
    const bool paced = requestPacing_ && characterTime_.count() > 0;
    char buffer[1024];
    for (;;) {
        const ssize_t n = read(pty_.masterFd(), buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t k = 0; k < n; ++k) {
            // On the wire a character comes in one character time after the one before it, and
            // no earlier than one character time after the sender handed it over.
            requestArrives_ = paced ? std::max(requestArrives_, now) + characterTime_ : now;
            inbox_ += buffer[k];
            if (buffer[k] == terminator_) {
                // The frame keeps its terminator and is due when its last character has arrived.
                // "READ?" and LF read together on a quiet line at 1,145,833 ns a character are due
                // 6,874,998 ns later.
                requests_.push_back({std::move(inbox_), requestArrives_});
                // A moved-from string has no guaranteed content, so it is emptied explicitly.
                inbox_.clear();
            }
        }
    }
    // Measures only the unfinished rest; a frame that has its terminator is passed on at any
    // length.
    if (inbox_.size() > longestFrame_) {
        log_.add({TrafficEntry::Direction::Received, now, now, -1, inbox_,
                  std::string("overlong frame without ") +
                      (terminator_ == '\r' ? "CR" : "line end") + " discarded"});
        inbox_.clear();
    }
}

void PacedLine::deliver(Clock::time_point now) {
    while (!requests_.empty() && requests_.front().due <= now) {
        const Request request = std::move(requests_.front());
        requests_.pop_front();
        // The handler gets the due time rather than the present, so a late wake-up does not shift
        // the reply.
        handler_(request.frame, request.due);
    }
}

void PacedLine::send(Outgoing reply) {
    Transmission t;
    // A reply waits for the one before it to finish, even if its own earliest time has passed.
    t.start = std::max(reply.earliest, lineFreeAt_);
    lineFreeAt_ =
        reply.text.empty() ? t.start : t.start + completeAfter(reply, reply.text.size() - 1);
    t.reply = std::move(reply);
    outbox_.push_back(std::move(t));
}

void PacedLine::releaseHeldReply() {
    // Releases are counted, not flagged: one that comes before its reply lets the next held reply
    // go without waiting.
    ++releases_;
    wake();
}

// Time from the start of the reply until character index, counted from 0, is complete. At 1 ms a
// character with a 50 ms stall at 2, character 1 is complete after 2 ms and character 3 after 4 +
// 50 = 54 ms.
Clock::duration PacedLine::completeAfter(const Outgoing& reply, std::size_t index) const {
    const bool paced = pacing_ && characterTime_.count() > 0;
    // On a paced line character k is complete one character time after the one before it.
    Clock::duration after =
        paced ? characterTime_ * static_cast<long>(index + 1) : Clock::duration::zero();
    for (const Stall& stall : reply.stalls)
        if (stall.at <= index && stall.at < reply.text.size())
            after += stall.pause;
    return after;
}

std::size_t PacedLine::dueCount(const Transmission& t, Clock::time_point now) const {
    // Starts from what has already gone. If pacing is switched off midway, the rest is due at
    // once, apart from stalls.
    std::size_t due = t.sent;
    while (due < t.reply.text.size() && t.start + completeAfter(t.reply, due) <= now)
        ++due;
    return due;
}

Clock::time_point PacedLine::nextDue(const Transmission& t) const {
    return t.start + completeAfter(t.reply, t.sent);
}

Clock::time_point PacedLine::transmit(Clock::time_point now) {
    while (!outbox_.empty()) {
        // Only the front reply is worked on, so a held or waiting one keeps back those behind it.
        Transmission& t = outbox_.front();
        std::string& text = t.reply.text;
        if (t.reply.held && !t.released) {
            if (heldLetGo_ >= releases_)
                return kIdle; // until a release wakes the line
            ++heldLetGo_;
            t.released = true;
            // The clock of a held reply starts at its release; otherwise all its characters would
            // be overdue and go out in one burst. lineFreeAt_ moves along for replies sent later.
            t.start = std::max(t.start, now);
            lineFreeAt_ = std::max(
                lineFreeAt_,
                text.empty() ? t.start : t.start + completeAfter(t.reply, text.size() - 1));
        }
        if (now < t.start)
            return t.start;
        const std::size_t due = dueCount(t, now);
        if (due > t.sent) {
            const ssize_t n = write(pty_.masterFd(), text.data() + t.sent, due - t.sent);
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                appendNote(t.reply.note, "write failed");
                // Counting everything as sent ends this reply, so that the queue moves on.
                t.sent = text.size();
            } else if (n < static_cast<ssize_t>(due - t.sent)) {
                // A real line does not wait for a receiver that takes nothing: the characters
                // it cannot take are lost.
                const std::size_t taken = n > 0 ? static_cast<std::size_t>(n) : 0;
                if (t.sent == 0 && taken > 0)
                    t.firstOut = now;
                // The loss covers characters not yet due as well. With 10 in all, 4 sent, 3 due
                // and 1 taken, 10 - 4 - 1 = 5 are lost.
                appendNote(t.reply.note, "receiver full, " +
                                             std::to_string(text.size() - t.sent - taken) +
                                             " characters lost");
                // Shortened to what was taken, so that the log shows what went out and the reply
                // counts as finished.
                text.resize(t.sent + taken);
                t.sent = text.size();
            } else {
                if (t.sent == 0)
                    t.firstOut = now;
                t.sent += static_cast<std::size_t>(n);
            }
        }
        if (t.sent < text.size())
            return nextDue(t);
        // Logged once, when finished. If no character went out, firstOut was never set and the
        // present time stands in.
        log_.add({TrafficEntry::Direction::Sent, t.sent == 0 ? now : t.firstOut, now,
                  t.reply.address, text, t.reply.note});
        outbox_.pop_front();
    }
    return kIdle;
}

} // namespace emulators

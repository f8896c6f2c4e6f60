#pragma once

#include "emulators/pseudo_terminal.h"
#include "emulators/reply_stalls.h"
#include "emulators/traffic_log.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <thread>

namespace emulators {

using Clock = std::chrono::steady_clock;

struct LineOptions {
    // Replies go out one character per character time instead of all at once.
    bool pacing = true;
    // Requests take their wire time too: one is taken when its last character would have come
    // in at the line's speed (one character time after the one before it, the first one
    // character time after the pseudo-terminal handed it over), not as soon as it is there.
    bool requestPacing = false;
    // 10 bits a character at 9600 baud (8N1); 8N2 takes 11.
    std::chrono::nanoseconds characterTime{1'041'667};
    // The character that ends a request.
    char terminator = '\r';
    // Characters without a terminator beyond this are dropped.
    std::size_t longestFrame = 256;
    // JSON-lines traffic log; empty: in memory only.
    std::string logPath;
};

// One reply handed to the line.
struct Outgoing {
    Clock::time_point earliest; // its first character starts no earlier (nor while the line
                                // still carries an earlier reply)
    std::string text;
    int address = -1; // for the log
    std::string note; // for the log
    // Pauses inside the reply, in the order of their places; a place at or past the end is no
    // pause.
    Stalls stalls;
    // It waits, and every reply after it, until releaseHeldReply() lets it go; it then starts
    // no earlier than `earliest`.
    bool held = false;
};

// The device side of a serial line on a pseudo-terminal, served by one thread: it cuts what
// arrives into requests at the terminator, hands each to a handler (when its characters have
// crossed the wire, with request pacing) and sends the replies the handler queues, paced
// character by character. Replies are logged when their last character is out; the handler logs
// the requests, so it can note what it did with them.
class PacedLine {
public:
    // Called on the serving thread for every request (terminator included) with the time its
    // last character was read, or would have come in over a paced line.
    using FrameHandler = std::function<void(const std::string& frame, Clock::time_point at)>;

    explicit PacedLine(LineOptions options); // throws std::system_error, std::runtime_error
    ~PacedLine();
    PacedLine(const PacedLine&) = delete;
    PacedLine& operator=(const PacedLine&) = delete;

    // Starts serving; call once, after everything the handler uses exists.
    void start(FrameHandler handler);
    // Stops serving (the destructor does it too); idempotent.
    void stop();

    const std::string& portPath() const { return pty_.slavePath(); }
    // Reply characters that have reached the program's side of the line and wait there unread.
    int waitingAtPort() const { return pty_.waitingAtSlave(); }
    TrafficLog& log() { return log_; }
    const TrafficLog& log() const { return log_; }

    void setPacing(bool on);
    bool pacing() const { return pacing_; }
    void setRequestPacing(bool on) { requestPacing_ = on; }
    bool requestPacing() const { return requestPacing_; }
    std::chrono::nanoseconds characterTime() const { return characterTime_; }

    // Queues a reply; only from the handler.
    void send(Outgoing reply);
    // Lets the oldest held reply go. From any thread; a release given before the held reply is
    // queued is kept for it, so a test may release as soon as it sees the request in the log.
    void releaseHeldReply();

private:
    struct Transmission {
        Outgoing reply;
        Clock::time_point start; // when the first character may go out
        bool released = false;   // a held reply has been let go
        std::size_t sent = 0;
        Clock::time_point firstOut;
    };

    struct Request {
        std::string frame;
        Clock::time_point due; // its last character has come in over the line
    };

    void serve();
    void receive(Clock::time_point now);
    // Hands the requests that have come in by `now` to the handler, in order.
    void deliver(Clock::time_point now);
    // Writes what is due; returns when the next character is due (max() when idle).
    Clock::time_point transmit(Clock::time_point now);
    // How many characters of `t` are complete on the line at `now`, and when the next one is.
    std::size_t dueCount(const Transmission& t, Clock::time_point now) const;
    Clock::time_point nextDue(const Transmission& t) const;
    // How long after the reply's start its character `index` is complete on the line.
    Clock::duration completeAfter(const Outgoing& reply, std::size_t index) const;
    void wake();

    const char terminator_;
    const std::size_t longestFrame_;
    PseudoTerminal pty_;
    TrafficLog log_;
    std::atomic<bool> pacing_;
    std::atomic<bool> requestPacing_;
    const std::chrono::nanoseconds characterTime_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> releases_{0}; // releaseHeldReply() calls so far
    std::uint64_t heldLetGo_ = 0;            // held replies let go (serving thread)
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    FrameHandler handler_;
    // Owned by the serving thread.
    std::string inbox_;
    std::deque<Request> requests_;
    Clock::time_point requestArrives_{}; // when the last character read has come in
    std::deque<Transmission> outbox_;
    Clock::time_point lineFreeAt_{};
    std::thread thread_;
};

} // namespace emulators

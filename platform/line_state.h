#pragma once

#include "platform/clock.h"
#include "platform/serial_line.h"
#include "platform/tty_port.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// What a SerialLine and its running exchanges share. The line holds it through a shared_ptr and
// so does every exchange while it runs: an exchange that resumes after its line was destroyed
// finds `lineGone` set and the port closed, never freed memory.
class LineState {
public:
    using Ticket = std::uint64_t;

    explicit LineState(LineSettings settings);
    ~LineState();
    LineState(const LineState&) = delete;
    LineState& operator=(const LineState&) = delete;

    bool open();
    void close();
    bool isOpen() const { return port_.isOpen(); }
    int waitingCount() const;
    void clearBuffers();
    void clearInput();
    bool write(const QByteArray& data);
    QByteArray readAll();

    // Remembers that characters arrived (or may be on their way: the port was just opened).
    void markActivity() { lastActivity_ = std::chrono::steady_clock::now(); }
    // The line is known to be quiet now (a reply was taken whole): no wait before the next frame.
    void markQuiet() { lastActivity_ = std::chrono::steady_clock::now() - quietTime_; }

    // The caller of an exchange has its reply, or has left it (an abandoned exchange): `last` is
    // the last character of the reply that came (none: nothing came), `missing` how many of the
    // awaited characters did not come and `deadline` the end of the exchange's time-out. A reply
    // that ended with the line's end character leaves the line quiet, unless more waits behind
    // it; the rest of one that did not (cut short by the awaited count, by the time-out or by the
    // abandoning) is read as its tail. Of a frame whose exchange was left before any of its
    // reply came, the reply is still awaited until the deadline: the line holds the next frame
    // for it, and its first character starts its tail.
    void replyEnded(std::optional<char> last, int missing, Clock::time_point deadline);
    // How long the next frame must still wait for a pending tail; zero or less when none is
    // pending. A tail is read and discarded as it comes until the reply's end character
    // (settings.replyEnd) has come, the line has been quiet for SerialLine::kTailGap, or the
    // tail's limit has passed: SerialLine::kMaxTail after the caller had its reply (or after the
    // first character of a reply whose caller had left it), plus the wire time of the awaited
    // characters that had not come. A reply of which nothing has come yet holds the line until
    // its exchange's deadline. All on the platform clock. A tail that ends by its time leaves
    // what may still follow to the quiet-line check. A closed port keeps a pending tail for a
    // reopening of the same device, which reads the rest first (see open()).
    std::chrono::nanoseconds tailLeft();
    // A reply whose caller has left it, or its tail, is still to end.
    bool replyOutstanding() const { return tail_.has_value(); }
    // After an exchange whose caller has its reply: closes the port from the event loop as soon
    // as no tail is pending, unless an exchange holds or awaits the line by then (it uses the
    // open port itself).
    void closeAfterReply();
    // Closes the port once no exchange holds or awaits the line any more (exchanges that come
    // meanwhile are waited for too) and no tail is pending; at once when that is so now.
    void closeWhenSettled();
    // A close asked for with closeWhenSettled() has not been done yet.
    bool closePending() const { return pendingClose_ == PendingClose::WhenSettled; }

    // The device reports the line readable only once this many characters (at most 255) wait in
    // its buffer; 0 or 1: every character, as the port is opened. A reply of n characters then
    // costs one wake-up instead of n, each of which would read one character and run the event
    // loop around it.
    void wakeAt(int characters);
    // Takes into the port's buffer what waits in the device's (after wakeAt(0)).
    void takeWaiting();
    // How long the line must still stay quiet before a frame may be written; zero or less once
    // nothing has arrived for a few character times.
    std::chrono::steady_clock::duration quietLeft() const;

    // The queue of exchanges: first come, first served.
    Ticket enqueue();
    bool isTurn(Ticket ticket) const { return !queue_.empty() && queue_.front() == ticket; }
    void leave(Ticket ticket);
    bool busy() const { return !queue_.empty(); }

    // Ends every suspended Wait of this line at once (new characters, a turn freed, the line
    // destroyed).
    void notifyAll();

    // Suspends the awaiting coroutine until notifyAll() or until `timeout` (-1: no time-out).
    // The coroutine is resumed from the event loop, never from inside a port signal. Movable
    // only until it is awaited (the compiler may move the awaiter into the coroutine frame).
    class Wait {
    public:
        Wait(LineState& state, std::chrono::milliseconds timeout);
        ~Wait();
        Wait(Wait&& other) noexcept;
        Wait(const Wait&) = delete;
        Wait& operator=(const Wait&) = delete;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const noexcept {}

    private:
        friend class LineState;
        void wake();

        LineState& state_;
        std::chrono::milliseconds timeout_;
        std::coroutine_handle<> handle_;
        std::unique_ptr<QTimer> timer_; // made when awaited
        bool woken_ = false;
    };

    const LineSettings settings;
    QString path;
    bool lineGone = false;      // the SerialLine has been destroyed
    QPointer<SerialLine> owner; // told when the last queued exchange has ended

private:
    bool anythingPending() const;
    bool deviceHoldsInput() const;
    void forget(Wait* wait);
    void expectTail(int missing);
    void readTail();
    void settle();

    QObject context_; // receives the posted resumptions; lives exactly as long as the state
    TtyPort port_;
    std::deque<Ticket> queue_;
    Ticket nextTicket_ = 0;
    std::vector<Wait*> waits_;
    std::chrono::nanoseconds characterTime_;             // one character on the wire
    std::chrono::steady_clock::duration quietTime_;      // a few character times at the line speed
    std::chrono::steady_clock::time_point lastActivity_; // last character seen or port opened
    // When this line last closed its port, and on which device.
    std::optional<std::chrono::steady_clock::time_point> closedAt_;
    QString closedPath_;
    int wakeAt_ = 0; // the device's VMIN as last set; 0 as the port opens
    // A reply's tail being read (platform clock): it ends at `until` at the latest, or once the
    // line has been quiet for SerialLine::kTailGap since `quietSince` (the caller's reply or the
    // tail's last character).
    struct Tail {
        Clock::time_point until;
        Clock::time_point quietSince;
        // Of a reply of which nothing has come yet: the awaited characters. It holds the line
        // until `until`, its exchange's deadline, unless a character comes first.
        std::optional<int> unbegun;
    };
    std::optional<Tail> tail_;
    enum class PendingClose { None, AfterReply, WhenSettled };
    PendingClose pendingClose_ = PendingClose::None;
    QTimer settleTimer_; // looks again when a pending tail's time has passed
};

} // namespace platform

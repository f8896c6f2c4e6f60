#include "platform/line_state.h"

#include <algorithm>

#include <sys/ioctl.h>

namespace platform {

namespace {

using namespace std::chrono;

// The line stays quiet this many character times before a frame is written, so the tail of an
// earlier reply has ended rather than paused between two characters; plus an allowance for the
// operating system, which on a busy machine hands received characters on a few milliseconds
// late and so makes a continuous reply look paused.
constexpr int kQuietCharacters = 3;
constexpr milliseconds kDeliveryAllowance{3};

nanoseconds characterTimeFor(const LineSettings& settings) {
    const int bitsPerCharacter = 1 + 8 + settings.stopBits; // start, data, stop
    return microseconds(1'000'000LL * bitsPerCharacter / settings.baud + 1);
}

} // namespace

LineState::LineState(LineSettings lineSettings)
    : settings(lineSettings), characterTime_(characterTimeFor(lineSettings)),
      quietTime_(kQuietCharacters * characterTime_ + kDeliveryAllowance) {
    QObject::connect(&port_, &TtyPort::readyRead, &context_, [this] {
        markActivity();
        readTail();
        notifyAll();
    });
    settleTimer_.setSingleShot(true);
    settleTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&settleTimer_, &QTimer::timeout, &context_, [this] { settle(); });
    // A device that went away (a hang-up, an adapter pulled out) stays readable and fails every
    // read. Close it so the loop does not spin; the next exchange tries to open it again. Closed
    // from the event loop, not inside the port's own signal.
    QObject::connect(&port_, &TtyPort::gone, &context_, [this] {
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                close();
                notifyAll();
            },
            Qt::QueuedConnection);
    });
}

LineState::~LineState() = default;

bool LineState::open() {
    if (port_.isOpen())
        return true;
    if (path.isEmpty())
        return false;
    if (!port_.open(path, settings.baud, settings.stopBits, settings.receiveBufferSize))
        return false;
    wakeAt_ = 0; // the port opens reporting every character
    // A port this line closed itself was watched up to its closing: only the rest of a reply
    // then on its way could still come in. Its tail, if one was pending, is read before the
    // next frame; the closing and the reopening may have hidden a pause in it, so its quiet gap
    // counts from now. Otherwise the quiet time from the closing covers it. What was on the
    // wire before any other opening is unknown, and nothing of an earlier reply on another
    // device can arrive here.
    if (closedAt_ && closedPath_ == path) {
        lastActivity_ = std::max(lastActivity_, *closedAt_);
        if (tail_ && !tail_->unbegun)
            tail_->quietSince = std::max(tail_->quietSince, clock().now());
    } else {
        markActivity();
        tail_.reset();
    }
    return true;
}

void LineState::close() {
    if (port_.isOpen()) {
        if (tail_)
            takeWaiting(); // the tail's characters already at the port are read before they go
        port_.close();
        closedAt_ = steady_clock::now();
        closedPath_ = path;
    }
    wakeAt_ = 0;
    pendingClose_ = PendingClose::None;
    settleTimer_.stop();
}

void LineState::replyEnded(std::optional<char> last, int missing, Clock::time_point deadline) {
    if (!settings.replyEnd || !port_.isOpen())
        return;
    if (!last) {
        // Nothing came yet. Left by its caller before its time-out, the reply may still come,
        // and the next frame must not take it for its own.
        if (deadline > clock().now())
            tail_ = Tail{deadline, clock().now(), std::max(missing, 0)};
        return;
    }
    if (*last != *settings.replyEnd)
        expectTail(missing);
    else if (!anythingPending())
        markQuiet();
}

void LineState::expectTail(int missing) {
    // Counted from now, when the caller has its reply, never from the exchange's deadline: the
    // rest may come one burst gap after the awaited characters, and they after the deadline.
    const Clock::time_point now = clock().now();
    tail_ = Tail{now + SerialLine::kMaxTail + std::max(missing, 0) * characterTime_, now, {}};
    readTail();
}

void LineState::readTail() {
    if (!tail_ || !port_.isOpen())
        return;
    const QByteArray read = port_.read(settings.receiveBufferSize);
    if (read.isEmpty())
        return;
    const Clock::time_point now = clock().now();
    const bool begun = tail_->unbegun.has_value();
    if (begun) {
        // The first characters of a reply whose caller had left it: the rest is read as any
        // reply's tail, its limit counted from here.
        const auto stillMissing = std::max<qsizetype>(*tail_->unbegun - read.size(), 0);
        tail_->until = now + SerialLine::kMaxTail + stillMissing * characterTime_;
        tail_->unbegun.reset();
    }
    const bool ended = read.contains(*settings.replyEnd);
    if (ended) {
        tail_.reset();
        // Characters behind the reply's end (a second answer) stand as the line's last
        // activity, and the next exchange waits for the quiet time as after any other reply.
        if (read.back() == *settings.replyEnd && !anythingPending())
            markQuiet();
    } else {
        tail_->quietSince = now;
    }
    // A close waiting for the reply looks again: it has ended, or its tail may now end sooner
    // than the time-out the close was waiting for.
    if ((ended || begun) && pendingClose_ != PendingClose::None)
        QMetaObject::invokeMethod(
            &context_, [this] { settle(); }, Qt::QueuedConnection);
}

std::chrono::nanoseconds LineState::tailLeft() {
    if (!tail_)
        return nanoseconds::zero();
    // Characters already in the device that the event loop has not handed on yet (a busy
    // machine) are taken now: the line was not quiet, and they may hold the end.
    takeWaiting();
    if (!tail_ || !port_.isOpen())
        return nanoseconds::zero(); // a closed port keeps it for its reopening
    const Clock::time_point end =
        tail_->unbegun ? tail_->until
                       : std::min(tail_->until, tail_->quietSince + SerialLine::kTailGap);
    const nanoseconds left = end - clock().now();
    if (left <= left.zero()) {
        tail_.reset();
        return nanoseconds::zero();
    }
    return left;
}

void LineState::closeAfterReply() {
    if (pendingClose_ != PendingClose::WhenSettled) // that one is kept, whatever comes
        pendingClose_ = PendingClose::AfterReply;
    // Not at once: the caller gets its reply first, and the port is never closed inside one of
    // its own signals.
    QMetaObject::invokeMethod(
        &context_, [this] { settle(); }, Qt::QueuedConnection);
}

void LineState::closeWhenSettled() {
    pendingClose_ = PendingClose::WhenSettled;
    settle();
}

void LineState::settle() {
    if (pendingClose_ == PendingClose::None)
        return;
    if (busy()) {
        // After a reply, an exchange that has taken the line uses the open port itself. A close
        // when settled comes again once the last exchange has left (leave()).
        if (pendingClose_ == PendingClose::AfterReply)
            pendingClose_ = PendingClose::None;
        return;
    }
    if (const nanoseconds left = tailLeft(); left > left.zero()) {
        settleTimer_.start(std::max(ceil<milliseconds>(left), milliseconds(1)));
        return;
    }
    close();
    notifyAll(); // whoever waits for the close
}

void LineState::wakeAt(int characters) {
    // In non-canonical mode without an inter-character timer, the terminal reports input to
    // poll() only once VMIN characters are there; reads on the non-blocking port still return
    // whatever waits. The port opens with VMIN 0.
    const int wanted = std::clamp(characters, 0, 255);
    if (!port_.isOpen() || wanted == wakeAt_)
        return;
    if (port_.setReadMinimum(wanted))
        wakeAt_ = wanted;
}

void LineState::takeWaiting() {
    port_.takeWaiting();
}

int LineState::waitingCount() const {
    return port_.isOpen() ? static_cast<int>(port_.bytesAvailable()) : 0;
}

bool LineState::deviceHoldsInput() const {
    int queued = 0;
    return ::ioctl(port_.handle(), FIONREAD, &queued) == 0 && queued > 0;
}

bool LineState::anythingPending() const {
    return port_.bytesAvailable() > 0 || deviceHoldsInput();
}

void LineState::clearInput() {
    if (!port_.isOpen())
        return;
    // Characters the device still holds may be arriving right now. Those already taken into the
    // buffer were counted as activity when they came: a tail that arrived long ago does not make
    // the line look busy.
    if (deviceHoldsInput())
        markActivity();
    port_.clearInput();
}

void LineState::clearBuffers() {
    if (!port_.isOpen())
        return;
    if (deviceHoldsInput())
        markActivity(); // as clearInput() does
    port_.clearBoth();
}

bool LineState::write(const QByteArray& data) {
    if (!port_.isOpen() || data.size() > settings.sendBufferSize)
        return false;
    return port_.write(data);
}

QByteArray LineState::readAll() {
    return port_.isOpen() ? port_.read(settings.receiveBufferSize) : QByteArray();
}

steady_clock::duration LineState::quietLeft() const {
    return lastActivity_ + quietTime_ - steady_clock::now();
}

LineState::Ticket LineState::enqueue() {
    queue_.push_back(nextTicket_);
    return nextTicket_++;
}

void LineState::leave(Ticket ticket) {
    const auto it = std::find(queue_.begin(), queue_.end(), ticket);
    if (it == queue_.end())
        return;
    queue_.erase(it);
    notifyAll();
    if (queue_.empty() && closePending())
        QMetaObject::invokeMethod(
            &context_, [this] { settle(); }, Qt::QueuedConnection);
    if (queue_.empty() && owner) {
        // Posted, so that whoever listens runs after the ending exchange has handed over its
        // reply; and only if no new exchange has taken the line meanwhile.
        SerialLine* line = owner.data();
        QMetaObject::invokeMethod(
            line,
            [line] {
                if (!line->busy())
                    emit line->freed();
            },
            Qt::QueuedConnection);
    }
}

void LineState::notifyAll() {
    const auto waiting = waits_;
    for (Wait* wait : waiting)
        wait->wake();
}

void LineState::forget(Wait* wait) {
    std::erase(waits_, wait);
}

LineState::Wait::Wait(LineState& state, milliseconds timeout) : state_(state), timeout_(timeout) {}

LineState::Wait::Wait(Wait&& other) noexcept
    : state_(other.state_), timeout_(other.timeout_), handle_(other.handle_),
      timer_(std::move(other.timer_)), woken_(other.woken_) {
    Q_ASSERT(!handle_); // moved only before it is awaited
}

LineState::Wait::~Wait() {
    state_.forget(this);
}

void LineState::Wait::await_suspend(std::coroutine_handle<> handle) {
    handle_ = handle;
    state_.waits_.push_back(this);
    if (timeout_ >= milliseconds::zero()) {
        timer_ = std::make_unique<QTimer>();
        timer_->setSingleShot(true);
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { wake(); });
        timer_->start(timeout_);
    }
}

void LineState::Wait::wake() {
    if (woken_)
        return;
    woken_ = true;
    if (timer_)
        timer_->stop();
    state_.forget(this);
    // Posted: the coroutine may end the exchange, whose caller may then destroy the line, which
    // must not happen inside the port's or the timer's own signal.
    QMetaObject::invokeMethod(
        &state_.context_, [handle = handle_] { handle.resume(); }, Qt::QueuedConnection);
}

} // namespace platform

#include "platform/line_state.h"

#include <algorithm>

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace platform {

namespace {

using namespace std::chrono;

// The line stays quiet this many character times before a frame is written, so the tail of an
// earlier reply has ended rather than paused between two characters; plus an allowance for the
// operating system, which on a busy machine hands received characters on a few milliseconds
// late and so makes a continuous reply look paused.
constexpr int kQuietCharacters = 3;
constexpr milliseconds kDeliveryAllowance{3};

steady_clock::duration quietTimeFor(const LineSettings& settings) {
    const int bitsPerCharacter = 1 + 8 + settings.stopBits; // start, data, stop
    const auto character = microseconds(1'000'000LL * bitsPerCharacter / settings.baud + 1);
    return kQuietCharacters * character + kDeliveryAllowance;
}

// Whatever the device was left with by an earlier user, the line carries bytes unchanged: no CR
// to LF translation, no echo, no special characters. Qt's own timing settings are kept.
void makeRaw(int fd) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return;
    const cc_t minimum = tio.c_cc[VMIN];
    const cc_t time = tio.c_cc[VTIME];
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = minimum;
    tio.c_cc[VTIME] = time;
    ::tcsetattr(fd, TCSANOW, &tio);
}

} // namespace

LineState::LineState(LineSettings lineSettings)
    : settings(lineSettings), quietTime_(quietTimeFor(lineSettings)) {
    QObject::connect(&port_, &QSerialPort::readyRead, &context_, [this] {
        markActivity();
        readTail();
        notifyAll();
    });
    settleTimer_.setSingleShot(true);
    settleTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&settleTimer_, &QTimer::timeout, &context_, [this] { settle(); });
    // A device that went away (a hang-up, an adapter pulled out) stays readable and fails every
    // read, once per turn of the event loop. Close it so the loop does not spin; the next
    // exchange tries to open it again. A read that merely found nothing (the input was emptied
    // after the port reported it readable) leaves the port open. Closed from the event loop, not
    // inside the port's own signal.
    QObject::connect(&port_, &QSerialPort::errorOccurred, &context_,
                     [this](QSerialPort::SerialPortError error) {
                         const bool gone = error == QSerialPort::ResourceError ||
                                           (error == QSerialPort::ReadError && hungUp());
                         if (!gone)
                             return;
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
    port_.setPortName(path);
    port_.setBaudRate(settings.baud);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    port_.setReadBufferSize(settings.receiveBufferSize);
    if (!port_.open(QIODevice::ReadWrite))
        return false;
    makeRaw(port_.handle());
    termios tio{};
    wakeAt_ = ::tcgetattr(port_.handle(), &tio) == 0 ? tio.c_cc[VMIN] : 0;
    markActivity(); // what was on the wire before the port opened is unknown
    return true;
}

void LineState::close() {
    if (port_.isOpen())
        port_.close();
    wakeAt_ = 0;
    tailUntil_.reset();
    closeWhenSettled_ = false;
    settleTimer_.stop();
}

void LineState::expectTail(Clock::time_point until) {
    if (!settings.replyEnd || !port_.isOpen() || clock().now() >= until)
        return;
    tailUntil_ = until;
    readTail();
}

void LineState::readTail() {
    if (!tailUntil_ || !port_.isOpen())
        return;
    const QByteArray read = port_.readAll();
    if (!read.contains(*settings.replyEnd))
        return;
    tailUntil_.reset();
    // The reply has ended. Characters behind its end (a second answer) stand as the line's last
    // activity, and the next exchange waits for the quiet time as after any other reply.
    if (read.back() == *settings.replyEnd && !anythingPending())
        markQuiet();
    if (closeWhenSettled_)
        QMetaObject::invokeMethod(
            &context_, [this] { settle(); }, Qt::QueuedConnection);
}

std::chrono::nanoseconds LineState::tailLeft() {
    if (!tailUntil_)
        return nanoseconds::zero();
    const nanoseconds left = *tailUntil_ - clock().now();
    if (left <= left.zero() || !port_.isOpen()) {
        tailUntil_.reset();
        return nanoseconds::zero();
    }
    return left;
}

void LineState::closeWhenSettled() {
    closeWhenSettled_ = true;
    // Not at once: the caller gets its reply first, and the port is never closed inside one of
    // its own signals.
    QMetaObject::invokeMethod(
        &context_, [this] { settle(); }, Qt::QueuedConnection);
}

void LineState::settle() {
    if (!closeWhenSettled_)
        return;
    if (busy()) {
        closeWhenSettled_ = false;
        return;
    }
    if (const nanoseconds left = tailLeft(); left > left.zero()) {
        settleTimer_.start(std::max(ceil<milliseconds>(left), milliseconds(1)));
        return;
    }
    closeWhenSettled_ = false;
    close();
}

void LineState::wakeAt(int characters) {
    // In non-canonical mode without an inter-character timer, the terminal reports input to
    // poll() only once VMIN characters are there; reads on the non-blocking port still return
    // whatever waits. Qt opens the port with VMIN 0.
    const int wanted = std::clamp(characters, 0, 255);
    if (!port_.isOpen() || wanted == wakeAt_)
        return;
    termios tio{};
    if (::tcgetattr(port_.handle(), &tio) != 0 || tio.c_cc[VTIME] != 0)
        return;
    tio.c_cc[VMIN] = cc_t(wanted);
    if (::tcsetattr(port_.handle(), TCSANOW, &tio) == 0)
        wakeAt_ = wanted;
}

void LineState::takeWaiting() {
    int queued = 0;
    if (port_.isOpen() && ::ioctl(port_.handle(), FIONREAD, &queued) == 0 && queued > 0)
        port_.waitForReadyRead(0);
}

int LineState::waitingCount() const {
    return port_.isOpen() ? static_cast<int>(port_.bytesAvailable()) : 0;
}

bool LineState::hungUp() const {
    pollfd fd{static_cast<int>(port_.handle()), POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool LineState::anythingPending() const {
    int queued = 0;
    if (::ioctl(port_.handle(), FIONREAD, &queued) != 0)
        queued = 0;
    return port_.bytesAvailable() > 0 || queued > 0;
}

void LineState::clearInput() {
    if (!port_.isOpen())
        return;
    if (anythingPending())
        markActivity();
    port_.clear(QSerialPort::Input);
}

void LineState::clearBuffers() {
    if (!port_.isOpen())
        return;
    clearInput();
    port_.clear(QSerialPort::Output);
}

bool LineState::write(const QByteArray& data) {
    if (!port_.isOpen() || data.size() > settings.sendBufferSize)
        return false;
    if (port_.write(data) != data.size())
        return false;
    port_.flush(); // hand the frame to the device now, not at the next turn of the event loop
    return true;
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

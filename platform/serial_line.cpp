#include "platform/serial_line.h"

#include "platform/clock.h"
#include "platform/line_state.h"
#include "platform/scope_guard.h"

#include <QtGlobal>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

using namespace std::chrono;

constexpr int kFirstCom = 1;
constexpr int kLastCom = 16;

// How often a wait looks at its `abandoned` callback when nothing else wakes it, so that a
// closing window ends a long wait promptly.
constexpr milliseconds kAbandonLook{50};

// The next wake-up: the time left rounded up to whole milliseconds, never longer than `look`
// (negative: no upper bound).
milliseconds nextWake(nanoseconds left, milliseconds look) {
    const auto wake = std::max(ceil<milliseconds>(left), milliseconds(1));
    return look >= milliseconds::zero() ? std::min(wake, look) : wake;
}

// Holds the line's turn for one exchange and gives it up on every way out of the coroutine.
class Turn {
public:
    explicit Turn(LineState& state) : state_(state), ticket_(state.enqueue()) {}
    ~Turn() { state_.leave(ticket_); }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    bool mine() const { return state_.isTurn(ticket_); }

private:
    LineState& state_;
    LineState::Ticket ticket_;
};

// The exchange runs here, not in a member of SerialLine, so that it owns a share of the state
// and never refers to a SerialLine that may be destroyed while it waits.
QCoro::Task<QByteArray> runExchange(std::shared_ptr<LineState> state, QByteArray frame,
                                    int awaitedCount, milliseconds timeout,
                                    SerialLine::ExchangeOptions options,
                                    SerialLine::FurtherReads further) {
    const auto ended = [&] {
        return state->lineGone || (options.abandoned && options.abandoned());
    };
    const milliseconds look = options.abandoned ? kAbandonLook : milliseconds(-1);
    if (ended())
        co_return QByteArray();

    const Turn turn(*state);
    while (!turn.mine()) {
        co_await LineState::Wait(*state, look);
        if (ended())
            co_return QByteArray();
    }

    bool written = false; // the frame went out: a reply to it may come
    if (state->open()) {
        // The rest of the previous reply first: the line reads it up to its end character.
        for (auto left = state->tailLeft(); left > left.zero(); left = state->tailLeft()) {
            co_await LineState::Wait(*state, nextWake(left, look));
            if (ended())
                co_return QByteArray();
        }
        state->clearBuffers();
        // The tail of an earlier reply may still be arriving: wait until the line has been quiet
        // for a few character times, but never longer than kMaxDrain.
        const auto drainEnd = steady_clock::now() + SerialLine::kMaxDrain;
        for (auto left = state->quietLeft(); left > left.zero() && state->isOpen();
             left = state->quietLeft()) {
            const auto drainLeft = drainEnd - steady_clock::now();
            if (drainLeft <= drainLeft.zero())
                break;
            co_await LineState::Wait(*state, nextWake(std::min(left, drainLeft), look));
            if (ended())
                co_return QByteArray();
            state->clearInput();
        }
        // The reply wakes the wait once, when it is complete, not once per character.
        state->wakeAt(awaitedCount);
        written = state->write(frame);
    }
    // However the wait ends, the line reports every character again afterwards (a tail, a late
    // reply), so that the quiet time is measured from the last one.
    const platform::ScopeExit everyCharacter([&] { state->wakeAt(0); });

    // Also when nothing could be sent, the reply (then empty) comes at the time-out.
    const auto deadline = clock().now() + timeout;
    QByteArray reply;
    std::optional<char> lastTaken; // the last character any read of this exchange took
    // Takes what has come of the reply; a short one still lies where the wait could not see it.
    const auto take = [&] {
        state->wakeAt(0);
        if (state->waitingCount() < awaitedCount)
            state->takeWaiting();
        reply = state->readAll();
        if (!reply.isEmpty()) {
            state->markActivity(); // the rest of a longer reply may still follow
            lastTaken = reply.back();
        }
    };
    // A reply taken whole, up to its end character, with nothing behind it, leaves the line
    // quiet. The rest of a reply cut short, by the awaited count (GOVP takes 4 of its 7
    // characters), by the time-out or by the abandoning of the exchange (a window closing while
    // the reply arrives), is still on its way, in bursts on a USB adapter: the line reads and
    // discards it up to its end character before the next frame goes out (the closing ENDS
    // too), while the caller has its reply now. So is the reply to a frame whose exchange was
    // abandoned before any of it came, until the time-out it would have had.
    const auto endReply = [&] {
        state->replyEnded(lastTaken, awaitedCount - static_cast<int>(reply.size()),
                          written ? deadline : clock().now());
    };
    for (int read = 0;; ++read) {
        while (state->waitingCount() < awaitedCount) {
            const auto left = deadline - clock().now();
            if (left <= left.zero())
                break;
            co_await LineState::Wait(*state, nextWake(left, look));
            if (ended()) {
                take();
                endReply();
                co_return QByteArray();
            }
            state->wakeAt(awaitedCount - state->waitingCount());
        }
        take();
        const bool again = further.readAgain && further.readAgain(reply);
        if (!again || read >= further.atMost)
            break;
        state->wakeAt(awaitedCount);
    }
    endReply();
    // Closing costs a millisecond or more (terminal settings, lock file): it is done from the
    // event loop once the tail is in, unless another exchange has taken the line by then and
    // will use the open port itself.
    if (options.closeAfter)
        state->closeAfterReply();
    co_return reply;
}

QCoro::Task<> runWaitUntilClosed(std::shared_ptr<LineState> state) {
    while (state->closePending() && !state->lineGone)
        co_await LineState::Wait(*state, kAbandonLook);
}

QCoro::Task<bool> runWaitUntilFree(std::shared_ptr<LineState> state, milliseconds timeout) {
    const auto deadline = clock().now() + timeout;
    while (state->busy() && !state->lineGone) {
        const auto left = deadline - clock().now();
        if (left <= left.zero())
            break;
        co_await LineState::Wait(*state, nextWake(left, milliseconds(-1)));
    }
    co_return !state->busy();
}

} // namespace

std::optional<QString> comDevicePath(int comNumber, QString* error) {
    if (comNumber < kFirstCom || comNumber > kLastCom) {
        if (error)
            *error = QStringLiteral("COM port %1 does not exist: the port number must be %2 to %3.")
                         .arg(comNumber)
                         .arg(kFirstCom)
                         .arg(kLastCom);
        return std::nullopt;
    }
    // An empty variable counts as unset: it names no device.
    const QString configured =
        qEnvironmentVariable(qPrintable(QStringLiteral("COM%1").arg(comNumber)));
    if (!configured.isEmpty())
        return configured;
    return QStringLiteral("/dev/ttyS%1").arg(comNumber - 1);
}

struct SerialLine::Impl {
    std::shared_ptr<LineState> state;
};

SerialLine::SerialLine(LineSettings settings, QObject* parent)
    : QObject(parent), d(std::make_unique<Impl>()) {
    d->state = std::make_shared<LineState>(settings);
    d->state->owner = this;
}

SerialLine::~SerialLine() {
    // Exchanges still waiting keep the state alive; they wake, see the line gone and end empty.
    d->state->owner = nullptr;
    d->state->lineGone = true;
    d->state->close();
    d->state->notifyAll();
}

bool SerialLine::setComNumber(int comNumber, QString* error) {
    const auto path = comDevicePath(comNumber, error);
    if (!path)
        return false;
    setDevicePath(*path);
    return true;
}

void SerialLine::setDevicePath(const QString& path) {
    if (path == d->state->path)
        return;
    d->state->close();
    d->state->path = path;
}

QString SerialLine::devicePath() const {
    return d->state->path;
}
bool SerialLine::open() {
    return d->state->open();
}
void SerialLine::close() {
    d->state->close();
}
bool SerialLine::isOpen() const {
    return d->state->isOpen();
}
int SerialLine::waitingCount() const {
    return d->state->waitingCount();
}
void SerialLine::clearBuffers() {
    d->state->clearBuffers();
}
bool SerialLine::write(const QByteArray& data) {
    return d->state->write(data);
}
QByteArray SerialLine::readAll() {
    return d->state->readAll();
}
bool SerialLine::busy() const {
    return d->state->busy();
}
std::chrono::steady_clock::duration SerialLine::quietLeft() const {
    return d->state->quietLeft();
}

QCoro::Task<QByteArray> SerialLine::exchange(QByteArray frame, int awaitedCount,
                                             std::chrono::milliseconds timeout,
                                             ExchangeOptions options) {
    return runExchange(d->state, std::move(frame), awaitedCount, timeout, std::move(options), {});
}

QCoro::Task<QByteArray> SerialLine::exchange(QByteArray frame, int awaitedCount,
                                             std::chrono::milliseconds timeout,
                                             ExchangeOptions options, FurtherReads further) {
    return runExchange(d->state, std::move(frame), awaitedCount, timeout, std::move(options),
                       std::move(further));
}

QCoro::Task<bool> SerialLine::waitUntilFree(std::chrono::milliseconds timeout) {
    return runWaitUntilFree(d->state, timeout);
}

bool SerialLine::replyOutstanding() const {
    return d->state->replyOutstanding();
}

void SerialLine::closeWhenSettled() {
    d->state->closeWhenSettled();
}

QCoro::Task<> SerialLine::waitUntilClosed() {
    return runWaitUntilClosed(d->state);
}

} // namespace platform

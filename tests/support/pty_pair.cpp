/*
 * Opens a pseudo-terminal and plays the device at its master end, either directly from the test
 * through PtyPair or from a thread of its own through PtyResponder. The responder cuts what
 * arrives into frames at each CR, records them under a mutex and writes back what the script
 * returns. It waits with poll on a stop pipe as well, so its destructor can interrupt it. It
 * borrows the pair's master descriptor, so the pair must outlive it.
 */
#include "tests/support/pty_pair.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace test_support {

namespace {

using namespace std::chrono;

// A time already past becomes zero, because ppoll refuses a negative timeout. 1.5 s becomes 1
// second and 500,000,000 nanoseconds.
timespec toTimespec(steady_clock::duration d) {
    const auto ns = duration_cast<nanoseconds>(std::max(d, steady_clock::duration::zero()));
    return timespec{static_cast<time_t>(ns.count() / 1'000'000'000),
                    static_cast<long>(ns.count() % 1'000'000'000)};
}

// A write may take only part of the data, so the loop goes on from where it stopped; a signal
// merely repeats the attempt.
bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

PtyPair::PtyPair() {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        ::ptsname_r(master, name, sizeof name) != 0) {
        error_ = QStringLiteral("cannot open a pseudo-terminal: %1").arg(std::strerror(errno));
        if (master >= 0)
            ::close(master);
        return;
    }
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    slaveHolder_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (slaveHolder_ < 0 || ::tcgetattr(slaveHolder_, &tio) != 0) {
        error_ = QStringLiteral("cannot open %1: %2").arg(name, std::strerror(errno));
        ::close(master);
        return;
    }
    // Master and slave share one set of terminal settings.
    ::cfmakeraw(&tio);
    ::tcsetattr(slaveHolder_, TCSANOW, &tio);
    // Set only when everything has succeeded, since isValid() looks at master_ alone. Earlier
    // failures close the local descriptor and leave the reason in error_.
    master_ = master;
    slavePath_ = QString::fromLocal8Bit(name);
}

PtyPair::~PtyPair() {
    if (slaveHolder_ >= 0)
        ::close(slaveHolder_);
    if (master_ >= 0)
        ::close(master_);
}

bool PtyPair::send(const QByteArray& bytes) {
    return isValid() && writeAll(master_, bytes.constData(), bytes.size());
}

// The deadline covers the whole call, not each read. Bytes beyond `count` stay in the terminal for
// the next call, and a time-out returns the part that came.
QByteArray PtyPair::receive(int count, milliseconds deadline) {
    QByteArray got;
    const auto end = steady_clock::now() + deadline;
    while (isValid() && got.size() < count) {
        pollfd fd{master_, POLLIN, 0};
        const timespec left = toTimespec(end - steady_clock::now());
        if (::ppoll(&fd, 1, &left, nullptr) <= 0 || !(fd.revents & POLLIN))
            break;
        char buffer[512];
        const ssize_t n = ::read(master_, buffer,
                                 std::min(sizeof buffer, static_cast<size_t>(count - got.size())));
        if (n <= 0)
            break;
        got.append(buffer, n);
    }
    return got;
}

int PtyPair::unread() const {
    int count = 0;
    return isValid() && ::ioctl(master_, FIONREAD, &count) == 0 ? count : 0;
}

// With 3 bytes already waiting and 8 sent, it waits until 11 are there. The count holds only while
// nobody reads the line's side; a reader taking bytes meanwhile can make it run into the deadline.
bool PtyPair::deliver(const QByteArray& bytes, std::chrono::milliseconds deadline) {
    const int before = waitingAtLine();
    if (!send(bytes))
        return false;
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (waitingAtLine() < before + bytes.size()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

// The held descriptor and the port the line opens share one input queue, so this counts what the
// port would find.
int PtyPair::waitingAtLine() const {
    int count = 0;
    return slaveHolder_ >= 0 && ::ioctl(slaveHolder_, FIONREAD, &count) == 0 ? count : 0;
}

PtyResponder::PtyResponder(PtyPair& pty, Script script)
    : master_(pty.masterFd()), script_(std::move(script)) {
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0)
        stopPipe_[0] = stopPipe_[1] = -1;
    // Started last, because run() uses the stop pipe and the script at once.
    thread_ = std::thread([this] { run(); });
}

// The flag is set before the byte is written, so the woken thread finds it. Nobody reads the byte,
// so the pipe stays readable and ends later waits too. The descriptors are closed only after the
// join, when the thread can no longer poll them.
PtyResponder::~PtyResponder() {
    stopping_ = true;
    if (stopPipe_[1] >= 0)
        writeAll(stopPipe_[1], "x", 1);
    thread_.join();
    for (int fd : stopPipe_)
        if (fd >= 0)
            ::close(fd);
}

QList<QByteArray> PtyResponder::frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

int PtyResponder::frameCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(frames_.size());
}

// A sleep that the stop pipe can cut short; the loop waits again for the remainder if ppoll
// returns early.
bool PtyResponder::pauseUntil(steady_clock::time_point until) {
    while (!stopping_) {
        const auto left = until - steady_clock::now();
        if (left <= left.zero())
            return true;
        pollfd fd{stopPipe_[0], POLLIN, 0};
        const timespec wait = toTimespec(left);
        ::ppoll(&fd, 1, &wait, nullptr);
    }
    return false;
}

void PtyResponder::answer(const Reply& reply) {
    const auto start = steady_clock::now() + reply.after;
    if (!pauseUntil(start))
        return;
    if (reply.perCharacter <= reply.perCharacter.zero()) {
        writeAll(master_, reply.bytes.constData(), reply.bytes.size());
        return;
    }
    for (qsizetype i = 0; i < reply.bytes.size(); ++i) {
        // Each time is counted from the start and not from the previous character, so delays do
        // not add up: at 1042 µs per character, the third is due 2084 µs after the first.
        if (!pauseUntil(start + i * reply.perCharacter))
            return;
        writeAll(master_, reply.bytes.constData() + i, 1);
    }
}

void PtyResponder::run() {
    QByteArray pending;
    while (!stopping_ && master_ >= 0) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents != 0)
            return;
        if (!(fds[0].revents & POLLIN)) {
            // No slave side open at this moment: look again shortly rather than spin.
            if (!pauseUntil(steady_clock::now() + milliseconds(2)))
                return;
            continue;
        }
        char buffer[512];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0)
            pending.append(buffer, n);
        // "AB\rC" yields the frame "AB\r" and leaves "C" for the next read. Several frames from
        // one read are handled in order, each reply finished before the next frame is recorded.
        for (qsizetype end = pending.indexOf('\r'); end >= 0; end = pending.indexOf('\r')) {
            const QByteArray frame = pending.left(end + 1);
            pending.remove(0, end + 1);
            {
                // Recorded before the reply goes out, so a test that has seen the reply finds its
                // frame. The lock ends before the script runs, so a slow reply does not hold up
                // frames().
                std::lock_guard lock(mutex_);
                frames_.append(frame);
            }
            if (const auto reply = script_(frame))
                answer(*reply);
        }
    }
}

} // namespace test_support

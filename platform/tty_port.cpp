#include "platform/tty_port.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

std::optional<speed_t> speedOf(int baud) {
    static constexpr std::array<std::pair<int, speed_t>, 8> kSpeeds{{{1200, B1200},
                                                                     {2400, B2400},
                                                                     {4800, B4800},
                                                                     {9600, B9600},
                                                                     {19200, B19200},
                                                                     {38400, B38400},
                                                                     {57600, B57600},
                                                                     {115200, B115200}}};
    for (const auto& [rate, speed] : kSpeeds)
        if (rate == baud)
            return speed;
    return std::nullopt;
}

// The device's lock file as serial programs name it: the path below /dev/ (or the whole path)
// with every "/" made "_", after "LCK..".
QString lockFilePath(const QString& directory, const QString& devicePath) {
    QString name = devicePath.startsWith(QLatin1String("/dev/")) ? devicePath.mid(5) : devicePath;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return directory + QLatin1String("/LCK..") + name;
}

// A lock file's process number stands at its start (ten characters as serial programs write
// it); what follows is not looked at.
constexpr std::size_t kLockFileBytes = 64;

// The first bytes of the file at `path` when it is a regular file, else nothing. Every user may
// write into the lock directory, so whatever else stands there (a FIFO, which would hold an
// ordinary open until someone writes into it; a folder, a socket, a device, a link) is no lock.
// Nothing is followed and nothing waits: the file is opened without blocking and read only once
// it proves a regular one.
std::optional<std::string> regularFileStart(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    std::optional<std::string> contents;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        std::array<char, kLockFileBytes> text{};
        ssize_t n = 0;
        do
            n = ::read(fd, text.data(), text.size());
        while (n < 0 && errno == EINTR);
        contents.emplace(text.data(), n > 0 ? std::size_t(n) : 0);
    }
    ::close(fd);
    return contents;
}

// The lock file names a process that runs and is not this one. A lock file left behind by a
// program that has ended holds nothing.
bool namesAnotherRunningProgram(const QString& lockFile) {
    const std::optional<std::string> contents = regularFileStart(lockFile);
    const std::optional<long> process = contents ? lockFileProcess(*contents) : std::nullopt;
    if (!process || pid_t(*process) != *process || *process == ::getpid())
        return false;
    return ::kill(pid_t(*process), 0) == 0 || errno == EPERM;
}

// Another running program holds the device's lock file. Programs name it after the device
// itself, while a port is often given by a link to it (/dev/serial/by-id/..., the adapter's
// stable name): the lock named after the device the path resolves to counts, and so does the
// one named after the path as given.
bool lockedByAnotherProgram(const QString& directory, const QString& devicePath) {
    const QString given = lockFilePath(directory, devicePath);
    const QString device = QFileInfo(devicePath).canonicalFilePath();
    if (!device.isEmpty()) {
        const QString resolved = lockFilePath(directory, device);
        if (resolved != given && namesAnotherRunningProgram(resolved))
            return true;
    }
    return namesAnotherRunningProgram(given);
}

} // namespace

std::optional<long> lockFileProcess(std::string_view contents) {
    const char* first = contents.data();
    const char* last = contents.data() + contents.size();
    while (first != last && (*first == ' ' || *first == '\t'))
        ++first;
    long process = 0;
    if (std::from_chars(first, last, process).ec != std::errc() || process <= 0)
        return std::nullopt;
    return process;
}

TtyPort::TtyPort(QObject* parent, QString lockDirectory)
    : QObject(parent), lockDirectory_(std::move(lockDirectory)) {}

TtyPort::~TtyPort() {
    close();
}

bool TtyPort::open(const QString& path, int baud, int stopBits, int readBufferSize) {
    close();
    const std::optional<speed_t> speed = speedOf(baud);
    if (!speed || path.isEmpty() || lockedByAnotherProgram(lockDirectory_, path))
        return false;
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    termios tio{};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::tcgetattr(fd, &tio) != 0) {
        ::close(fd);
        return false;
    }
    ::ioctl(fd, TIOCEXCL);
    // Whatever the device was left with by an earlier user: no CR to LF translation, no echo,
    // no special characters, reads that return what waits.
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD | (stopBits == 2 ? CSTOPB : 0);
    tio.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, *speed) != 0 || ::cfsetospeed(&tio, *speed) != 0 ||
        ::tcsetattr(fd, TCSANOW, &tio) != 0) {
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    settings_ = tio;
    readBufferSize_ = std::max(readBufferSize, 1);
    readNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(readNotifier_.get(), &QSocketNotifier::activated, this, [this] { readDevice(); });
    return true;
}

void TtyPort::close() {
    if (fd_ < 0)
        return;
    readNotifier_.reset();
    writeNotifier_.reset();
    // The exclusive mode outlives this descriptor while another one holds the terminal open.
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_); // and with it the lock
    fd_ = -1;
    buffer_.clear();
    pending_.clear();
}

QByteArray TtyPort::read(qint64 maxSize) {
    const qint64 taken = std::clamp<qint64>(maxSize, 0, buffer_.size());
    QByteArray data = buffer_.left(taken);
    buffer_.remove(0, taken);
    // A full buffer stopped the reading; there is room again.
    if (readNotifier_ && taken > 0 && buffer_.size() < readBufferSize_)
        readNotifier_->setEnabled(true);
    return data;
}

void TtyPort::takeWaiting() {
    if (fd_ >= 0 && buffer_.size() < readBufferSize_)
        readDevice();
}

void TtyPort::clearInput() {
    if (fd_ < 0)
        return;
    ::tcflush(fd_, TCIFLUSH);
    buffer_.clear();
    if (readNotifier_)
        readNotifier_->setEnabled(true);
}

void TtyPort::clearBoth() {
    if (fd_ < 0)
        return;
    ::tcflush(fd_, TCIOFLUSH);
    buffer_.clear();
    pending_.clear();
    writeNotifier_.reset();
    if (readNotifier_)
        readNotifier_->setEnabled(true);
}

void TtyPort::clearOutput() {
    if (fd_ < 0)
        return;
    ::tcflush(fd_, TCOFLUSH);
    pending_.clear();
    writeNotifier_.reset();
}

bool TtyPort::setReadMinimum(int characters) {
    if (fd_ < 0 || characters < 0 || characters > 255)
        return false;
    termios tio = settings_;
    tio.c_cc[VMIN] = cc_t(characters);
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0)
        return false;
    settings_ = tio;
    return true;
}

bool TtyPort::write(const QByteArray& data) {
    if (fd_ < 0)
        return false;
    if (!pending_.isEmpty()) {
        pending_ += data;
        return true;
    }
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd_, data.constData() + done, size_t(data.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && errno == EAGAIN)
            break;
        else
            return false;
    }
    if (done < data.size()) {
        pending_ = data.mid(done);
        writeNotifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Write);
        connect(writeNotifier_.get(), &QSocketNotifier::activated, this,
                [this] { writePending(); });
    }
    return true;
}

void TtyPort::writePending() {
    while (fd_ >= 0 && !pending_.isEmpty()) {
        const ssize_t n = ::write(fd_, pending_.constData(), size_t(pending_.size()));
        if (n > 0)
            pending_.remove(0, n);
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && errno == EAGAIN)
            return;
        else
            pending_.clear(); // the device refuses: what is left cannot go out
    }
    if (writeNotifier_)
        writeNotifier_->setEnabled(false);
}

bool TtyPort::hungUp() const {
    pollfd fd{fd_, POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void TtyPort::readDevice() {
    bool added = false;
    bool ended = false;
    while (fd_ >= 0) {
        const qint64 room = readBufferSize_ - buffer_.size();
        if (room <= 0) {
            // Read on once the buffer has room; until then the device keeps what comes.
            readNotifier_->setEnabled(false);
            break;
        }
        std::array<char, 1024> chunk;
        const auto wanted = std::min<qint64>(room, qint64(chunk.size()));
        const ssize_t n = ::read(fd_, chunk.data(), size_t(wanted));
        if (n > 0) {
            buffer_.append(chunk.data(), n);
            added = true;
            // A terminal hands over all it holds: a short read leaves nothing behind, and asking
            // again would only cost a call that waits for the device's buffer to be flushed.
            if (n < wanted)
                break;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // Nothing more now (a raw terminal reads 0 or fails with EAGAIN), or the device has
            // gone: it then stays readable and fails every read.
            ended = (n < 0 && errno != EAGAIN) || (n == 0 && hungUp());
            break;
        }
    }
    if (ended && readNotifier_)
        readNotifier_->setEnabled(false);
    if (added)
        emit readyRead();
    if (ended)
        emit gone();
}

} // namespace platform

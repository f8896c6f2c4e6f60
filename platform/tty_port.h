#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>

#include <termios.h>

class QSocketNotifier;

namespace platform {

// The process a serial lock file names: its text begins, after blanks, with the process number
// (ASCII, as serial programs write it); nothing when it does not, or the number is not above 0.
std::optional<long> lockFileProcess(std::string_view contents);

// One serial device opened raw and for this program alone, read through the event loop.
//
// The single-supply panel opens its port for every exchange, so opening and closing must cost
// little: a handful of system calls, no lock file written and synced to disk, no settings
// restored on closing. A second program is kept off the device in three ways while it is open:
// an exclusive advisory lock on the device (flock, which also binds programs running as root),
// the terminal's exclusive mode (TIOCEXCL, which refuses every further open by other users), and
// the device's lock file in the lock directory ("LCK..ttyUSB0"): a port whose lock file names a
// running program other than this one is not opened. The lock file counts under the name of the
// device the path resolves to (a link such as /dev/serial/by-id/... names ttyUSB0's) and under
// the path as given; only a regular file is a lock, and looking for one never waits.
class TtyPort : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kLockDirectory = "/var/lock";

    explicit TtyPort(QObject* parent = nullptr, QString lockDirectory = kLockDirectory);
    ~TtyPort() override;
    TtyPort(const TtyPort&) = delete;
    TtyPort& operator=(const TtyPort&) = delete;

    // Opens `path` at `baud` (a standard rate), 8 data bits, no parity, `stopBits` (1 or 2), no
    // flow control, every byte carried unchanged, reads returning at once. At most
    // `readBufferSize` characters are taken from the device and kept until read. False, with the
    // port closed, when the device is missing, held by another program or refuses the settings.
    bool open(const QString& path, int baud, int stopBits, int readBufferSize);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int handle() const { return fd_; }

    qint64 bytesAvailable() const { return buffer_.size(); }
    QByteArray read(qint64 maxSize);
    // Takes into the buffer what the device holds now, without waiting.
    void takeWaiting();
    void clearInput();
    void clearOutput();
    void clearBoth(); // input and output in one call
    // Hands the bytes to the device now; what it cannot take at once follows as it drains.
    bool write(const QByteArray& data);
    // The terminal's minimum read count (VMIN, 0 to 255): the device reports itself readable
    // only once that many characters wait; reads still return whatever waits. 0 as it opens.
    bool setReadMinimum(int characters);

signals:
    void readyRead(); // characters were added to the buffer
    void gone();      // the device hung up or went away; the port should be closed

private:
    void readDevice();
    void writePending();
    bool hungUp() const;

    const QString lockDirectory_;
    int fd_ = -1;
    int readBufferSize_ = 0;
    termios settings_{}; // as set on the device
    QByteArray buffer_;  // received, not yet read
    QByteArray pending_; // written, not yet taken by the device
    std::unique_ptr<QSocketNotifier> readNotifier_;
    std::unique_ptr<QSocketNotifier> writeNotifier_;
};

} // namespace platform

#include "platform/serial_line.h"
#include "platform/tty_port.h"

#include "tests/support/pty_pair.h"
#include "tests/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using platform::TtyPort;
using test_support::PtyPair;
using test_support::waitUntil;

constexpr int kBaud = 9600;

// A process number that names no running process: a child that has ended and been reaped.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// The lock file of `devicePath` in `directory` as serial programs name it: "/dev/pts/3" gives
// "LCK..pts_3", a path outside /dev/ the whole path with "/" made "_".
QString lockPath(const QTemporaryDir& directory, const QString& devicePath) {
    QString name = devicePath.startsWith("/dev/") ? devicePath.mid(5) : devicePath;
    name.replace(u'/', u'_');
    return directory.filePath("LCK.." + name);
}

QByteArray runningProgramLock() {
    return QByteArray::number(::getppid()).rightJustified(10) + '\n';
}

QByteArray endedProgramLock() {
    return QByteArray::number(endedProcess()).rightJustified(10) + '\n';
}

bool writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// A descriptor the test holds until it goes out of scope.
struct HeldDescriptor {
    int fd = -1;
    HeldDescriptor() = default;
    explicit HeldDescriptor(int descriptor) : fd(descriptor) {}
    HeldDescriptor(HeldDescriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    HeldDescriptor& operator=(HeldDescriptor&&) = delete;
    ~HeldDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Runs `step` on this thread while a watchdog waits for it up to `deadline`, far below the test's
// time-out. A step still running then is freed by `release`, so that a step that hangs fails the
// test instead of holding it until it is killed. True when the step returned by itself.
bool returnsByItself(const std::function<void()>& step, const std::function<void()>& release,
                     std::chrono::seconds deadline = std::chrono::seconds(20)) {
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
    bool released = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!returned.wait_for(lock, deadline, [&] { return done; })) {
            released = true;
            release();
        }
    });
    step();
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    returned.notify_one();
    watchdog.join();
    return !released;
}

class PortOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.isValid()) << pty.error().toStdString();
        ASSERT_TRUE(locks.isValid());
    }

    // Writes a lock file for the pty as serial programs name it ("/dev/pts/3": "LCK..pts_3").
    void writeLockFile(const QByteArray& contents) {
        ASSERT_TRUE(writeFile(lockPath(locks, pty.slavePath()), contents));
    }

    PtyPair pty;
    QTemporaryDir locks;
};

TEST_F(PortOnPty, ASecondOpeningOfTheDeviceIsRefusedUntilTheFirstCloses) {
    TtyPort first(nullptr, locks.path());
    TtyPort second(nullptr, locks.path());
    ASSERT_TRUE(first.open(pty.slavePath(), kBaud, 1, 64));
    EXPECT_FALSE(second.open(pty.slavePath(), kBaud, 1, 64));
    EXPECT_FALSE(second.isOpen());

    // The same holds for a whole serial line of another program, whatever its settings.
    platform::SerialLine other(platform::LineSettings{.stopBits = 2});
    other.setDevicePath(pty.slavePath());
    EXPECT_FALSE(other.open());

    first.close();
    EXPECT_TRUE(second.open(pty.slavePath(), kBaud, 1, 64));
    EXPECT_FALSE(first.open(pty.slavePath(), kBaud, 1, 64)) << "now the second one holds it";
}

TEST_F(PortOnPty, ALockFileOfARunningProgramKeepsThePortClosed) {
    struct Case {
        const char* name;
        QByteArray lockFile; // empty: none
        bool opens;
    };
    const Case cases[] = {
        {"no lock file", {}, true},
        {"a running program's", runningProgramLock(), false},
        {"this program's own", QByteArray::number(::getpid()) + '\n', true},
        {"left by a program that has ended", endedProgramLock(), true},
        {"unreadable", "garbage\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.lockFile.isEmpty())
            writeLockFile(c.lockFile);
        TtyPort port(nullptr, locks.path());
        EXPECT_EQ(port.open(pty.slavePath(), kBaud, 1, 64), c.opens);
        port.close();
        for (const QString& file : QDir(locks.path()).entryList(QDir::Files))
            QFile::remove(locks.filePath(file));
    }
}

// Every user may put something in the lock directory. Only a regular file is a lock: whatever
// else stands under the device's lock name leaves the port free, and looking at it never waits
// (a FIFO opened for reading waits for a writer).
TEST_F(PortOnPty, WhatIsNotARegularFileAtTheLockPathIsNoLockAndNeverHoldsTheOpening) {
    struct Case {
        const char* name;
        // Puts the thing at `path`; what it returns is held while the port opens.
        std::function<HeldDescriptor(const QString& path, const QTemporaryDir& directory)> plant;
    };
    const Case cases[] = {
        {"a FIFO nobody writes into",
         [](const QString& path, const QTemporaryDir&) {
             EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
             return HeldDescriptor();
         }},
        {"a FIFO that hands over a running program's number",
         [](const QString& path, const QTemporaryDir&) {
             const QByteArray fifo = QFile::encodeName(path);
             EXPECT_EQ(::mkfifo(fifo.constData(), 0666), 0);
             HeldDescriptor writer(::open(fifo.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
             const QByteArray lock = runningProgramLock();
             EXPECT_EQ(::write(writer.fd, lock.constData(), size_t(lock.size())), lock.size());
             return writer;
         }},
        {"a folder",
         [](const QString& path, const QTemporaryDir&) {
             EXPECT_TRUE(QDir().mkdir(path));
             return HeldDescriptor();
         }},
        {"a listening socket",
         [](const QString& path, const QTemporaryDir&) {
             HeldDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const QByteArray name = QFile::encodeName(path);
             EXPECT_LT(std::size_t(name.size()), sizeof address.sun_path);
             std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
             EXPECT_EQ(
                 ::bind(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             EXPECT_EQ(::listen(socket.fd, 1), 0);
             return socket;
         }},
        {"a link to a running program's lock file",
         [](const QString& path, const QTemporaryDir& directory) {
             const QString target = directory.filePath("elsewhere");
             EXPECT_TRUE(writeFile(target, runningProgramLock()));
             EXPECT_TRUE(QFile::link(target, path));
             return HeldDescriptor();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        const QString path = lockPath(directory, pty.slavePath());
        const HeldDescriptor held = c.plant(path, directory);
        TtyPort port(nullptr, directory.path());
        bool opened = false;
        const bool returned =
            returnsByItself([&] { opened = port.open(pty.slavePath(), kBaud, 1, 64); },
                            // A writer's coming and going frees an opening that waits on a FIFO.
                            [&] {
                                const int writer = ::open(QFile::encodeName(path).constData(),
                                                          O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                                if (writer >= 0)
                                    ::close(writer);
                            });
        EXPECT_TRUE(returned) << "the opening waited on what stands at the lock path";
        EXPECT_TRUE(opened);
    }
}

// A port given by a link (a USB adapter's stable name in /dev/serial/by-id/, a relative link to
// ../../ttyUSB0): other programs name their lock file after the device itself, some after the
// name they were given. Either one held by a running program keeps the port closed.
TEST_F(PortOnPty, APortNamedThroughALinkHonoursTheLockOfTheDeviceAndOfTheLink) {
    QTemporaryDir links;
    ASSERT_TRUE(links.isValid());
    const QString link = links.filePath("usb-Adapter_A1B2-if00-port0");
    ASSERT_TRUE(QFile::link(QDir(links.path()).relativeFilePath(pty.slavePath()), link));
    ASSERT_EQ(QFileInfo(link).canonicalFilePath(), pty.slavePath());

    struct Case {
        const char* name;
        QByteArray deviceLock; // under the device's name; empty: none
        QByteArray linkLock;   // under the link's name; empty: none
        bool opens;
    };
    const Case cases[] = {
        {"no lock file", {}, {}, true},
        {"the device's, of a running program", runningProgramLock(), {}, false},
        {"the device's, left by a program that has ended", endedProgramLock(), {}, true},
        {"the link's, of a running program", {}, runningProgramLock(), false},
        {"the link's, left by a program that has ended", {}, endedProgramLock(), true},
        {"the device's left behind, the link's of a running program", endedProgramLock(),
         runningProgramLock(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        if (!c.deviceLock.isEmpty()) {
            ASSERT_TRUE(writeFile(lockPath(directory, pty.slavePath()), c.deviceLock));
        }
        if (!c.linkLock.isEmpty()) {
            ASSERT_TRUE(writeFile(lockPath(directory, link), c.linkLock));
        }
        TtyPort port(nullptr, directory.path());
        EXPECT_EQ(port.open(link, kBaud, 1, 64), c.opens);
    }
}

TEST_F(PortOnPty, RefusesWhatIsNotATerminalOrARateItDoesNotKnow) {
    TtyPort port(nullptr, locks.path());
    EXPECT_FALSE(port.open(locks.path(), kBaud, 1, 64)) << "a folder";
    EXPECT_FALSE(port.open("/dev/null", kBaud, 1, 64)) << "not a terminal";
    EXPECT_FALSE(port.open(pty.slavePath(), 9601, 1, 64));
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(port.open(pty.slavePath(), kBaud, 2, 64));
}

TEST_F(PortOnPty, AFullBufferLeavesTheRestWithTheDeviceUntilThereIsRoom) {
    TtyPort port(nullptr, locks.path());
    ASSERT_TRUE(port.open(pty.slavePath(), kBaud, 1, 8));
    ASSERT_TRUE(pty.send("0123456789ABCDEF"));
    EXPECT_TRUE(waitUntil([&] { return port.bytesAvailable() == 8; }));
    EXPECT_EQ(port.read(5), "01234");
    EXPECT_TRUE(waitUntil([&] { return port.bytesAvailable() == 8; }));
    EXPECT_EQ(port.read(100), "56789ABC");
    EXPECT_TRUE(waitUntil([&] { return port.bytesAvailable() == 3; }));
    EXPECT_EQ(port.read(100), "DEF");
}

} // namespace

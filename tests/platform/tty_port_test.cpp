#include "platform/serial_line.h"
#include "platform/tty_port.h"

#include "tests/support/pty_pair.h"
#include "tests/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

class PortOnPty : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pty.isValid()) << pty.error().toStdString(); }

    // Writes a lock file for the pty as serial programs name it ("/dev/pts/3": "LCK..pts_3").
    void writeLockFile(const QByteArray& contents) {
        QString name = pty.slavePath().mid(5);
        name.replace(u'/', u'_');
        QFile file(locks.filePath("LCK.." + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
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
    ASSERT_TRUE(locks.isValid());
    struct Case {
        const char* name;
        QByteArray lockFile; // empty: none
        bool opens;
    };
    const Case cases[] = {
        {"no lock file", {}, true},
        {"a running program's", QByteArray::number(::getppid()).rightJustified(10) + '\n', false},
        {"this program's own", QByteArray::number(::getpid()) + '\n', true},
        {"left by a program that has ended", QByteArray::number(endedProcess()) + '\n', true},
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

// The traffic log file and the command-line tool run as its own process.
#include "line_test_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

using test_support::EmulatedBus;
using namespace std::chrono_literals;

namespace {

// The 05 request and its reply give an rx and a tx line. The 07 request gives an rx line alone,
// with a note, since no supply sits at that address. The inner block destroys the bus before the
// file is opened.
TEST(TrafficLogFile, EveryFrameAndReplyIsAJsonLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("traffic.jsonl");
    {
        emulators::BusOptions options = unpaced();
        options.logPath = path.toStdString();
        EmulatedBus line({"05:60V/3.3A"}, options);
        RawLine client(line.portPath());
        client.exchange("GMAX05", 10);
        // Nothing answers, so the exchange lasts its whole time-out; 50 ms keeps that short.
        client.exchange("GMAX07", 10, 50ms);
        ASSERT_TRUE(line.waitForFrames(2));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    // Groups 1 to 6 are start time, optional end part, direction, address, text and note. The raw
    // string needs its own delimiter because the pattern contains a parenthesis followed by a
    // quote, which would end a plain one.
    const QRegularExpression rx(R"re(^\{"t":(\d+\.\d{6})(,"end":\d+\.\d{6})?,"dir":"(rx|tx)",)re"
                                R"re("addr":(-?\d+),"text":"(.*)","note":"(.*)"\}$)re");
    // The doubled backslash stands for the two characters the JSON escape writes, not for a
    // carriage return.
    const char* texts[] = {"GMAX05\\r", "600330,OK\\r", "GMAX07\\r"};
    const char* dirs[] = {"rx", "tx", "rx"};
    const char* notes[] = {"", "", "no supply at this address"};
    double previous = 0;
    for (int i = 0; i < 3; ++i) {
        const auto m = rx.match(lines[i]);
        ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(m.captured(3).toStdString(), dirs[i]);
        EXPECT_EQ(m.captured(5).toStdString(), texts[i]);
        EXPECT_EQ(m.captured(6).toStdString(), notes[i]);
        // Equal times pass, since two entries may share a microsecond.
        EXPECT_GE(m.captured(1).toDouble(), previous);
        previous = m.captured(1).toDouble();
    }
}

// The tool is built next to this test; its path comes from the build.
class EmulatorTool : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Only a path so far; the tool makes the link when it is given this name.
        link = dir.filePath("com1");
    }
    void TearDown() override {
        // A failed ASSERT leaves a test before it reaches terminate(), so a tool still running is
        // ended here.
        if (tool.state() != QProcess::NotRunning) {
            tool.kill();
            tool.waitForFinished(3000);
        }
    }
    // Starts the tool and returns the first line it prints.
    std::string start(const QStringList& arguments) {
        tool.start(QStringLiteral(SUPPLY_EMULATOR_PATH), arguments);
        if (!tool.waitForStarted(5000))
            return {};
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        // Data may arrive as part of a line, so one waitForReadyRead is not enough. After five
        // seconds readLine returns whatever is there, perhaps nothing, and the callers' checks
        // fail on the empty text.
        while (!tool.canReadLine() && std::chrono::steady_clock::now() < deadline)
            tool.waitForReadyRead(100);
        return tool.readLine().trimmed().toStdString();
    }
    std::string nextLine() {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!tool.canReadLine() && std::chrono::steady_clock::now() < deadline)
            tool.waitForReadyRead(100);
        return tool.readLine().trimmed().toStdString();
    }

    // Members are destroyed in reverse order, so the process object goes before the directory that
    // holds its links and logs.
    QTemporaryDir dir;
    QString link;
    QProcess tool;
};

TEST_F(EmulatorTool, ServesOnALinkTakesCommandsAndCleansUpOnSigterm) {
    const std::string device = start({"--supply", "00:20V/10A,v=5,i=1", "--supply", "05:60V/3.3A",
                                      "--fault", "05:truncate=4", "--link", link, "--no-pace"});
    ASSERT_FALSE(device.empty());
    EXPECT_EQ(QFileInfo(link).symLinkTarget().toStdString(), device);

    RawLine client(link.toStdString());
    // 5 V travels as 050 in tenths and 1 A as 100 in hundredths.
    EXPECT_EQ(client.exchange("GETS00", 10).text, "050100,OK\r");
    // The fault cuts 600330,OK down to four characters, so the ten awaited never come and the
    // exchange runs to its 100 ms time-out.
    EXPECT_EQ(client.exchange("GMAX05", 10, 100ms).text, "6003");

    // Both commands go out in one write. Their printed lines are awaited in order before the next
    // request, so that the new settings are in force when it is sent.
    tool.write("set 00 v=12.3\nclear 05\n");
    EXPECT_NE(nextLine().find("set 12.3V"), std::string::npos);
    EXPECT_NE(nextLine().find("faults none"), std::string::npos);
    EXPECT_EQ(client.exchange("GETS00", 10).text, "123100,OK\r");
    EXPECT_EQ(client.exchange("GMAX05", 10).text, "600330,OK\r");

    tool.terminate();
    ASSERT_TRUE(tool.waitForFinished(5000));
    // A process that dies of the signal itself would report CrashExit; a normal exit with code 0
    // shows that the tool handled SIGTERM.
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

TEST_F(EmulatorTool, RefusesBadArguments) {
    // In turn: no arguments, address 40, a fault for an address without a supply, one address
    // given twice, and an unknown option.
    const QStringList bad[] = {{},
                               {"--supply", "40:20V/10A"},
                               {"--supply", "00:20V/10A", "--fault", "05:silence"},
                               {"--supply", "00:20V/10A", "--supply", "00:40V/5A"},
                               {"--supply", "00:20V/10A", "--bogus"}};
    for (const QStringList& arguments : bad) {
        tool.start(QStringLiteral(SUPPLY_EMULATOR_PATH), arguments);
        // A tool that accepted the arguments would go on serving and fail here. The wait also lets
        // the same QProcess be started again in the next round.
        ASSERT_TRUE(tool.waitForFinished(5000));
        EXPECT_NE(tool.exitCode(), 0) << arguments.join(' ').toStdString();
    }
}

TEST_F(EmulatorTool, ServesTheMeterAndTakesTheTerminalAndMeterCommands) {
    const QString meterLink = dir.filePath("com2");
    const QString meterLog = dir.filePath("meter.jsonl");
    const std::string device =
        start({"--supply", "00:20V/10A,v=5,i=1.6,out=on", "--link", link, "--meter-link", meterLink,
               "--meter-log", meterLog, "--meter-fault", "zero,times=1", "--no-pace"});
    ASSERT_FALSE(device.empty());
    // The supply line's device is printed first and the meter's second, so this call must follow
    // start().
    const std::string meterDevice = nextLine();
    ASSERT_FALSE(meterDevice.empty());
    EXPECT_NE(meterDevice, device);
    EXPECT_EQ(QFileInfo(meterLink).symLinkTarget().toStdString(), meterDevice);

    RawLine meter(meterLink.toStdString());
    auto read = [&] {
        meter.flush();
        // send() is used because exchange() would add a carriage return. The 17 awaited characters
        // are 15 of number plus CR and LF.
        meter.send(":READ?\n");
        return meter.collect(17, 2s, RawLine::Clock::now()).text;
    };
    // The zero fault was given times=1, so it spoils this reading only and the next shows the 5 V
    // of the open terminals.
    EXPECT_EQ(read(), "+0.00000000E+00\r\n");
    EXPECT_EQ(read(), "+5.00000000E+00\r\n");

    // "short" puts the terminals on the shunt, "open" opens them again.
    const struct {
        // The steps build on each other: 1.6 A through the shunt reads 1.6 mV, the negative fault
        // outlasts "open" and turns 5 V into -5 V, and "meter none" ends it.
        const char* command;
        const char* printed;
        const char* answer;
    } steps[] = {{"short", "load shunt", "+1.60000000E-03\r\n"},
                 {"meter negative", "faults negative", "-1.60000000E-03\r\n"},
                 {"open", "load open", "-5.00000000E+00\r\n"},
                 {"meter none", "faults none", "+5.00000000E+00\r\n"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        tool.write(QByteArray(step.command) + "\n");
        EXPECT_NE(nextLine().find(step.printed), std::string::npos);
        EXPECT_EQ(read(), step.answer);
    }

    tool.terminate();
    ASSERT_TRUE(tool.waitForFinished(5000));
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(meterLink).isSymLink());
    QFile file(meterLog);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // Two readings before the steps and four within them make six, each logged as a request and a
    // reply.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_TRUE(
        lines[0].contains(R"("dir":"rx","addr":-1,"text":":READ?\n","note":"fault: zero,times=1")"))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(R"("text":"+0.00000000E+00\r\n")")) << lines[1].toStdString();
}

} // namespace

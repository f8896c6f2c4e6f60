#include "platform/serial_line.h"

#include "tests/support/pty_pair.h"
#include "tests/support/slowed_clock.h"
#include "tests/support/stopped_clock.h"
#include "tests/support/wait_until.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <termios.h>
#include <time.h>

namespace {

using namespace std::chrono_literals;
using platform::LineSettings;
using platform::SerialLine;
using test_support::PtyPair;
using test_support::PtyResponder;
using test_support::runTask;
using test_support::waitUntil;
using Reply = PtyResponder::Reply;

constexpr auto kCharacter = PtyResponder::kCharacterAt9600;

// Processor time this thread has used, in milliseconds.
double threadCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Sets or unsets an environment variable for one scope and restores it afterwards.
class EnvironmentGuard {
public:
    EnvironmentGuard(const QByteArray& name, const char* value)
        : name_(name), old_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name)) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvironmentGuard() {
        if (wasSet_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    QByteArray name_;
    QByteArray old_;
    bool wasSet_;
};

TEST(ComDevicePath, TakesTheEnvironmentElseTheTtySDevice) {
    struct Case {
        int com;
        const char* environment; // value of COM<com>; nullptr: unset
        std::optional<QString> path;
    };
    const Case cases[] = {
        {1, nullptr, "/dev/ttyS0"},
        {16, nullptr, "/dev/ttyS15"},
        {3, "/tmp/emulated-supply", "/tmp/emulated-supply"},
        {16, "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {2, "", "/dev/ttyS1"},
        {0, nullptr, std::nullopt},
        {17, nullptr, std::nullopt},
        {-1, nullptr, std::nullopt},
        {17, "/dev/ttyUSB3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "COM" << c.com << "=" << (c.environment ? c.environment : "(unset)"));
        const EnvironmentGuard guard("COM" + QByteArray::number(c.com), c.environment);
        QString error;
        EXPECT_EQ(platform::comDevicePath(c.com, &error), c.path);
        if (c.path) {
            EXPECT_TRUE(error.isEmpty());
        } else {
            EXPECT_TRUE(error.contains(QString::number(c.com))) << error.toStdString();
            EXPECT_TRUE(error.contains("16")) << error.toStdString();
        }
    }
}

TEST(SerialLine, RefusesAComNumberOutsideTheRangeAndKeepsItsDevice) {
    const EnvironmentGuard guard("COM2", nullptr);
    SerialLine line;
    line.setDevicePath("/dev/kept");
    QString error;
    EXPECT_FALSE(line.setComNumber(17, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(line.devicePath(), "/dev/kept");
    EXPECT_TRUE(line.setComNumber(2));
    EXPECT_EQ(line.devicePath(), "/dev/ttyS1");
}

// A serial line on a pseudo-terminal whose master side plays the device.
class LineOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.isValid()) << pty.error().toStdString();
        line.setDevicePath(pty.slavePath());
    }

    static PtyResponder::Script always(Reply reply) {
        return [reply](const QByteArray&) { return std::optional<Reply>(reply); };
    }

    PtyPair pty;
    SerialLine line;
};

TEST_F(LineOnPty, OpensClosesAndRefusesAMissingDevice) {
    EXPECT_TRUE(line.open());
    EXPECT_TRUE(line.isOpen());
    line.close();
    EXPECT_FALSE(line.isOpen());
    EXPECT_TRUE(line.open());
    line.setDevicePath("/nonexistent/tty");
    EXPECT_FALSE(line.isOpen()) << "changing the device closes the port";
    EXPECT_FALSE(line.open());
    EXPECT_FALSE(line.isOpen());
    EXPECT_EQ(line.waitingCount(), 0);
    EXPECT_FALSE(line.write("X\r"));
    EXPECT_TRUE(line.readAll().isEmpty());
}

TEST_F(LineOnPty, CarriesEveryByteUnchangedEvenOnACookedTerminal) {
    // Leave the terminal the way a shell would: CR to LF, echo, line editing.
    termios tio{};
    ASSERT_EQ(::tcgetattr(pty.masterFd(), &tio), 0);
    tio.c_iflag |= ICRNL | IXON | ISTRIP;
    tio.c_oflag |= OPOST | ONLCR;
    tio.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    ASSERT_EQ(::tcsetattr(pty.masterFd(), TCSANOW, &tio), 0);

    QByteArray every;
    for (int byte = 0; byte < 256; ++byte)
        every.append(static_cast<char>(byte));
    ASSERT_TRUE(line.open());
    ASSERT_TRUE(line.write(every));
    EXPECT_EQ(pty.receive(every.size(), 2s), every);
    ASSERT_TRUE(pty.send(every));
    EXPECT_TRUE(waitUntil([&] { return line.waitingCount() >= every.size(); }));
    EXPECT_EQ(line.readAll(), every);
    EXPECT_EQ(pty.unread(), 0) << "nothing echoed";
}

TEST_F(LineOnPty, ClearsWhatWaits) {
    ASSERT_TRUE(line.open());
    ASSERT_TRUE(pty.send("stale reply\r"));
    ASSERT_TRUE(waitUntil([&] { return line.waitingCount() > 0; }));
    line.clearBuffers();
    EXPECT_EQ(line.waitingCount(), 0);
    EXPECT_TRUE(line.readAll().isEmpty());
}

TEST(SerialLineBuffers, ReadsAndWritesWithinTheBufferSizes) {
    PtyPair pty;
    ASSERT_TRUE(pty.isValid()) << pty.error().toStdString();
    SerialLine line(LineSettings{.receiveBufferSize = 16, .sendBufferSize = 32});
    line.setDevicePath(pty.slavePath());
    ASSERT_TRUE(line.open());

    EXPECT_FALSE(line.write(QByteArray(33, 'x')));
    EXPECT_TRUE(line.write(QByteArray(32, 'x')));
    EXPECT_EQ(pty.receive(32, 2s).size(), 32);

    ASSERT_TRUE(pty.send(QByteArray(40, 'y')));
    EXPECT_TRUE(waitUntil([&] { return line.waitingCount() >= 16; }));
    EXPECT_EQ(line.readAll(), QByteArray(16, 'y'));
}

// One exchange against a device that answers (or does not), timed from the call. An exchange
// that ends by its count runs on a stopped clock, so it shows that it waited for no time-out;
// one that ends at its time-out runs in real time, at least as long as the time-out.
struct ExchangeCase {
    const char* name;
    std::optional<Reply> reply; // nullopt: nothing answers
    bool deviceExists;
    int awaited;
    std::chrono::milliseconds timeout;
    bool closeAfter;
    QByteArray expected;
    std::chrono::milliseconds atLeast;
    bool byCount; // ends as soon as the awaited characters are there
};

void PrintTo(const ExchangeCase& c, std::ostream* os) {
    *os << c.name;
}

class Exchange : public LineOnPty, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(Exchange, ReturnsWhatArrivedWhenCompleteOrAtTheTimeOut) {
    const ExchangeCase& c = GetParam();
    std::optional<PtyResponder> device;
    if (c.reply)
        device.emplace(pty, always(*c.reply));
    if (!c.deviceExists)
        line.setDevicePath("/nonexistent/tty");

    std::optional<test_support::StoppedClock> stopped;
    if (c.byCount)
        stopped.emplace();
    QElapsedTimer elapsed;
    elapsed.start();
    const QByteArray reply =
        runTask(line.exchange("ASK\r", c.awaited, c.timeout, {c.closeAfter, {}}));
    const auto took = std::chrono::milliseconds(elapsed.elapsed());

    EXPECT_EQ(reply, c.expected);
    EXPECT_GE(took, c.atLeast);
    const bool staysOpen = c.deviceExists && !c.closeAfter;
    // A close after the exchange follows on the next event-loop turn.
    EXPECT_TRUE(waitUntil([&] { return line.isOpen() == staysOpen; }, std::chrono::seconds(1)));
    EXPECT_FALSE(line.busy());
    if (device) {
        EXPECT_EQ(device->frames(), QList<QByteArray>{"ASK\r"});
    }
}

const QByteArray kThirteen = "0123456789AB\r";

INSTANTIATE_TEST_SUITE_P(
    SerialLine, Exchange,
    ::testing::Values(ExchangeCase{"CompleteReplyEndsTheWait", Reply{kThirteen, 20ms}, true, 13,
                                   1000ms, false, kThirteen, 20ms, true},
                      ExchangeCase{"PacedReplyAt9600Baud", Reply{kThirteen, 0ms, kCharacter}, true,
                                   13, 1000ms, true, kThirteen, 12ms, true},
                      ExchangeCase{"ShortReplyAtTheTimeOut", Reply{"OK\r"}, true, 12, 100ms, false,
                                   "OK\r", 100ms, false},
                      ExchangeCase{"NoDeviceEmptyAtTheTimeOut", std::nullopt, true, 13, 100ms, true,
                                   "", 100ms, false},
                      ExchangeCase{"UnopenablePortEmptyAtTheTimeOut", std::nullopt, false, 13,
                                   100ms, false, "", 100ms, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineOnPty, WaitingForAReplyCostsNoProcessorTime) {
    const double cpuBefore = threadCpuMs();
    QElapsedTimer elapsed;
    elapsed.start();
    // Nested event loop without a polling pulse, so only the exchange's own wake-ups count.
    const QByteArray reply =
        QCoro::waitFor(line.exchange("ASK\r", 13, 400ms, {.abandoned = [] { return false; }}));
    const double cpuMs = threadCpuMs() - cpuBefore;
    EXPECT_TRUE(reply.isEmpty());
    EXPECT_GE(elapsed.elapsed(), 400);
    EXPECT_LT(cpuMs, 40.0) << "the wait spins";
}

// The device answers FIRST with 7 characters of which the exchange awaits 4, then SECOND with
// "OK" and CR. The rest of the first reply must not be taken for the second one, also when it
// is still arriving at 9600 baud as the second exchange starts.
struct TailCase {
    const char* name;
    std::chrono::microseconds perCharacter;
    bool closeAfter;
};

void PrintTo(const TailCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplyTail : public LineOnPty, public ::testing::WithParamInterface<TailCase> {};

TEST_P(ReplyTail, NeverLeaksIntoTheNextExchange) {
    const TailCase& c = GetParam();
    PtyResponder device(pty, [c](const QByteArray& frame) -> std::optional<Reply> {
        if (frame == "FIRST\r")
            return Reply{"123456\r", 0us, c.perCharacter};
        return Reply{"OK\r", 0us, c.perCharacter};
    });
    // The responder's thread may be scheduled late on a busy machine; the replies still come
    // within the time-outs.
    const test_support::SlowedClock lenientTimeouts;
    const auto twoExchanges = [](SerialLine& line,
                                 bool closeAfter) -> QCoro::Task<QList<QByteArray>> {
        const QByteArray first = co_await line.exchange("FIRST\r", 4, 1s, {closeAfter, {}});
        const QByteArray second = co_await line.exchange("SECOND\r", 3, 1s, {closeAfter, {}});
        co_return QList<QByteArray>{first, second};
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        SerialLine fresh(LineSettings{.replyEnd = '\r'});
        fresh.setDevicePath(pty.slavePath());
        // Longer than both slowed time-outs, so that a failure shows the replies it got.
        const QList<QByteArray> replies = runTask(twoExchanges(fresh, c.closeAfter), 30s);
        ASSERT_EQ(replies.size(), 2);
        EXPECT_TRUE(replies[0].startsWith("1234")) << replies[0].toStdString();
        EXPECT_EQ(replies[1], "OK\r") << "the tail of a reply was taken for the next reply";
    }
    EXPECT_EQ(device.frameCount(), 6);
}

INSTANTIATE_TEST_SUITE_P(SerialLine, ReplyTail,
                         ::testing::Values(TailCase{"AllAtOnce", 0us, false},
                                           TailCase{"AllAtOnceClosingThePort", 0us, true},
                                           TailCase{"Paced", kCharacter, false},
                                           TailCase{"PacedClosingThePort", kCharacter, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tail that came in long ago lies in the receive buffer when the next exchange empties it; it
// must not count as a character arriving now, or every exchange after a reply read short would
// first wait out the quiet time.
TEST_F(LineOnPty, ATailThatCameLongAgoDoesNotHoldUpTheNextFrame) {
    PtyResponder device(pty, always(Reply{"OK", 0us, kCharacter}));
    EXPECT_EQ(runTask(line.exchange("VOLT\r", 2, 1s)), "OK");
    // The reply's CR comes in after the exchange has taken what it awaited.
    ASSERT_TRUE(pty.send("\r"));
    ASSERT_TRUE(waitUntil([&] { return line.waitingCount() == 1; })) << "the CR";
    ASSERT_TRUE(waitUntil([&] { return line.quietLeft() <= 0ms; }));
    line.clearBuffers();
    EXPECT_EQ(line.waitingCount(), 0);
    EXPECT_LE(line.quietLeft(), 0ms);
}

// The quiet time before a frame counts from the port's opening when what came before is unknown,
// and from the line's own closing of that port otherwise: a port reopened a while after it was
// closed (the single-supply panel's, between two polls) sends at once.
// Each look is bounded by steady-clock readings around it, so that a machine that takes longer
// than the quiet time to close and open a port does not fail the test.
TEST_F(LineOnPty, AReopenedPortWaitsOnlyWhatIsLeftOfTheQuietTimeFromItsClosing) {
    using std::chrono::steady_clock;
    const auto beforeOpening = steady_clock::now();
    ASSERT_TRUE(line.open());
    const auto firstLeft = line.quietLeft(); // at most the quiet time
    const auto quietTime = firstLeft + (steady_clock::now() - beforeOpening); // at least it
    EXPECT_GT(firstLeft, 0ms) << "a first opening";

    const auto beforeClosing = steady_clock::now();
    line.close();
    ASSERT_TRUE(line.open());
    const auto left = line.quietLeft();
    if (steady_clock::now() - beforeClosing < firstLeft) {
        EXPECT_GT(left, 0ms) << "reopened at once";
    }
    const auto closed = steady_clock::now();
    line.close();
    ASSERT_TRUE(waitUntil([&] { return steady_clock::now() >= closed + quietTime; }));
    ASSERT_TRUE(line.open());
    EXPECT_LE(line.quietLeft(), 0ms) << "reopened a quiet time after its closing";
    line.close();

    PtyPair other;
    ASSERT_TRUE(other.isValid());
    line.setDevicePath(other.slavePath());
    ASSERT_TRUE(line.open());
    EXPECT_GT(line.quietLeft(), 0ms) << "another device";
}

// The device is played by hand and the platform clock stands still, so a tail's time never
// passes by itself.
class HeldTail : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.isValid()) << pty.error().toStdString();
        line.setDevicePath(pty.slavePath());
    }
    // Waits until the line has written `frame` and takes it.
    void expectFrame(const QByteArray& frame) {
        ASSERT_TRUE(waitUntil([&] { return pty.unread() >= frame.size(); }));
        EXPECT_EQ(pty.receive(int(frame.size()), 0ms), frame);
    }
    // Waits until the line has looked at the clock a few more times: whatever it was waiting
    // for has been looked at again and found not yet come.
    void letTheLineLookAgain() {
        const int looked = clock.looks();
        ASSERT_TRUE(waitUntil([&] { return clock.looks() > looked + 2; }));
    }

    test_support::StoppedClock clock;
    PtyPair pty;
    SerialLine line{LineSettings{.replyEnd = '\r'}};
};

// The caller has its 4 characters at once; the next frame goes out only after the rest of the
// reply, up to its CR, has come (and is not part of the next reply).
TEST_F(HeldTail, TheCallerHasItsReplyAtOnceAndTheNextFrameWaitsForTheTail) {
    auto first = line.exchange("FIRST\r", 4, 1s);
    expectFrame("FIRST\r");
    ASSERT_TRUE(pty.send("1234"));
    EXPECT_EQ(runTask(std::move(first)), "1234");
    EXPECT_FALSE(line.busy()) << "the exchange has ended for every busy test";

    auto second = line.exchange("SECOND\r", 3, 1s);
    ASSERT_TRUE(pty.send("5"));
    letTheLineLookAgain();
    EXPECT_EQ(pty.unread(), 0) << "written before the tail's CR";
    ASSERT_TRUE(pty.send("6\r"));
    expectFrame("SECOND\r");
    ASSERT_TRUE(pty.send("OK\r"));
    EXPECT_EQ(runTask(std::move(second)), "OK\r");
}

// The tail's times are measured from the caller's reply, never cut by the exchange's deadline:
// a reply whose awaited characters come 8 ms before the time-out and its rest 18 ms later (one
// burst gap of a USB adapter, past the time-out), and one that the time-out itself cuts, have
// their rest read before the next frame goes out, and the next reply is its own.
TEST_F(HeldTail, TheTimeOutDoesNotCutTheTailShort) {
    struct Case {
        const char* name;
        std::chrono::milliseconds firstAt; // of the 100 ms time-out
        QByteArray first;
        QByteArray rest; // 18 ms later
    };
    const Case cases[] = {
        {"the awaited characters 8 ms before the time-out", 92ms, "1234", "567\r"},
        {"the time-out cuts the reply", 100ms, "12", "34567\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = line.exchange("FIRST\r", 4, 100ms);
        expectFrame("FIRST\r");
        clock.advance(c.firstAt);
        ASSERT_TRUE(pty.deliver(c.first));
        EXPECT_EQ(runTask(std::move(first)), c.first);
        clock.advance(18ms);
        auto second = line.exchange("SECOND\r", 3, 1s);
        letTheLineLookAgain();
        EXPECT_EQ(pty.unread(), 0) << "written before the tail's CR";
        ASSERT_TRUE(pty.send(c.rest));
        expectFrame("SECOND\r");
        ASSERT_TRUE(pty.send("OK\r"));
        EXPECT_EQ(runTask(std::move(second)), "OK\r");
    }
}

// A port closed after each exchange stays open until the tail is in, or until the tail's time
// has passed (here: the line has been quiet for the tail's gap).
TEST_F(HeldTail, APortClosedAfterEachExchangeStaysOpenForTheTail) {
    const SerialLine::ExchangeOptions closing{true, {}};
    for (const bool tailComes : {true, false}) {
        SCOPED_TRACE(tailComes ? "the tail comes" : "the tail's time passes");
        auto first = line.exchange("FIRST\r", 4, 1s, closing);
        expectFrame("FIRST\r");
        ASSERT_TRUE(pty.send("1234"));
        EXPECT_EQ(runTask(std::move(first)), "1234");
        letTheLineLookAgain();
        EXPECT_TRUE(line.isOpen());
        if (tailComes)
            ASSERT_TRUE(pty.send("56\r"));
        else
            clock.advance(SerialLine::kTailGap);
        EXPECT_TRUE(waitUntil([&] { return !line.isOpen(); }));
    }
}

// A window that closes while a reply arrives: its exchange ends empty at once, and the port
// closes only once that reply has come to its end, so that the next user of the device (another
// line too) does not take it for its own; on a quiet line it closes at once.
TEST_F(HeldTail, ClosingWhenSettledWaitsForTheReplyThatWasArriving) {
    bool closing = false;
    const SerialLine::ExchangeOptions options{false, [&] { return closing; }};
    auto read = line.exchange("READ\r", 20, 1s, options);
    expectFrame("READ\r");
    ASSERT_TRUE(pty.deliver("12345"));
    closing = true;
    line.closeWhenSettled();
    EXPECT_TRUE(runTask(std::move(read)).isEmpty());
    auto closed = line.waitUntilClosed();
    letTheLineLookAgain();
    EXPECT_TRUE(line.isOpen()) << "closed while the reply still came";
    ASSERT_TRUE(pty.send("67890\r"));
    runTask(std::move(closed));
    EXPECT_FALSE(line.isOpen());

    ASSERT_TRUE(line.open());
    line.closeWhenSettled();
    EXPECT_FALSE(line.isOpen()) << "a quiet line closes at once";
}

// A window that closes before its exchange's reply has begun: the exchange ends empty at once,
// and the reply it awaited holds the next frame, and a close when settled, until it has ended as
// any reply's tail does (its end character; the line quiet for the tail's gap after characters
// came; the tail's limit, counted from its first character), or, when none of it comes, until
// the exchange's own time-out has passed.
TEST_F(HeldTail, AnAbandonedExchangesReplyHoldsTheLineUntilItEnds) {
    struct Case {
        const char* name;
        bool closeWhenSettled;
        std::vector<QByteArray> comes;    // after the abandoning, each 10 ms after the one before
        std::chrono::milliseconds heldAt; // from the last of them (or the abandoning)
        std::chrono::milliseconds goesAt;
    };
    const Case cases[] = {
        {"the reply comes whole", false, {"1234567\r"}, 0ms, 0ms},
        {"the reply comes in bursts", true, {"123", "4567\r"}, 0ms, 0ms},
        {"the reply stops short", false, {"123"}, SerialLine::kTailGap - 1ms, SerialLine::kTailGap},
        {"nothing comes", false, {}, 59ms, 60ms},
        {"nothing comes, closed when settled", true, {}, 59ms, 60ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool closing = false;
        const SerialLine::ExchangeOptions options{false, [&] { return closing; }};
        auto read = line.exchange("READ\r", 8, 60ms, options);
        expectFrame("READ\r");
        closing = true;
        EXPECT_TRUE(runTask(std::move(read)).isEmpty());
        EXPECT_TRUE(line.replyOutstanding());
        std::optional<QCoro::Task<>> closed;
        std::optional<QCoro::Task<QByteArray>> next;
        if (c.closeWhenSettled) {
            line.closeWhenSettled();
            closed = line.waitUntilClosed();
        } else {
            next = line.exchange("NEXT\r", 3, 1s);
        }
        const auto held = [&] { return c.closeWhenSettled ? line.isOpen() : pty.unread() == 0; };
        for (const QByteArray& part : c.comes) {
            letTheLineLookAgain();
            EXPECT_TRUE(held()) << "before " << part.toStdString();
            clock.advance(10ms);
            ASSERT_TRUE(pty.deliver(part));
            ASSERT_TRUE(waitUntil([&] { return pty.waitingAtLine() == 0; }));
        }
        if (c.heldAt > 0ms) {
            clock.advance(c.heldAt);
            letTheLineLookAgain();
            EXPECT_TRUE(held());
        }
        clock.advance(c.goesAt - c.heldAt);
        if (closed) {
            runTask(std::move(*closed));
            EXPECT_FALSE(line.isOpen());
            continue;
        }
        expectFrame("NEXT\r");
        ASSERT_TRUE(pty.send("OK\r"));
        EXPECT_EQ(runTask(std::move(*next)), "OK\r");
        EXPECT_FALSE(line.replyOutstanding());
    }
}

// The rest of a reply read short is read before the first frame of a port reopened on the same
// device, however it was closed: it comes one burst gap of a USB adapter later (16 or 20 ms),
// on a supply's line (ended by CR) and on a meter's (ended by LF). Reopened on another device,
// the port sends at once: nothing of that reply can come there.
TEST(ReopenedPort, ReadsTheRestOfAReplyOfTheSameDeviceBeforeItsFirstFrame) {
    struct Case {
        const char* name;
        LineSettings settings;
        QByteArray frame;
        int awaited;
        QByteArray first, rest;
        std::chrono::milliseconds restAfter;
        bool otherDevice;
    };
    const LineSettings supply{.replyEnd = '\r'};
    const LineSettings meter{.stopBits = 2, .replyEnd = '\n'};
    const Case cases[] = {
        {"supply, the rest 16 ms later", supply, "GMAX00\r", 9, "2001000OK", "\r", 16ms, false},
        {"supply, the rest 20 ms later", supply, "GOVP00\r", 4, "410,", "OK\r", 20ms, false},
        {"meter, the rest 20 ms later", meter, ":READ?\n", 14, "+1.23000000E+0", "1\r\n", 20ms,
         false},
        {"supply, reopened on another device", supply, "GMAX00\r", 9, "2001000OK", "", 0ms, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::StoppedClock clock;
        PtyPair pty;
        PtyPair other;
        ASSERT_TRUE(pty.isValid() && other.isValid());
        SerialLine line(c.settings);
        line.setDevicePath(pty.slavePath());
        auto first = line.exchange(c.frame, c.awaited, 1s);
        ASSERT_TRUE(waitUntil([&] { return pty.unread() >= c.frame.size(); }));
        EXPECT_EQ(pty.receive(int(c.frame.size()), 0ms), c.frame);
        ASSERT_TRUE(pty.deliver(c.first));
        EXPECT_EQ(runTask(std::move(first)), c.first);

        line.close();
        PtyPair& next = c.otherDevice ? other : pty;
        if (c.otherDevice)
            line.setDevicePath(other.slavePath());
        auto second = line.exchange("SECOND\r", 3, 1s);
        if (!c.otherDevice) {
            const int looked = clock.looks();
            ASSERT_TRUE(waitUntil([&] { return clock.looks() > looked + 2; }));
            EXPECT_EQ(pty.unread(), 0) << "written before the rest came";
            clock.advance(c.restAfter);
            ASSERT_TRUE(pty.send(c.rest));
        }
        ASSERT_TRUE(waitUntil([&] { return next.unread() >= 7; }));
        EXPECT_EQ(next.receive(7, 0ms), "SECOND\r");
        ASSERT_TRUE(next.send("OK\r"));
        EXPECT_EQ(runTask(std::move(second)), "OK\r");
    }
}

// A reply that never brings its end character: the line reads and drops what comes and holds
// the next frame while the line is not quiet, each character coming within the tail's gap of
// the one before, but at most until the tail's limit: kMaxTail after the caller had its reply,
// and for a reply the time-out cut, the wire time of the awaited characters that had not come
// on top (16 characters at 9600 baud: 16.7 ms). Once the characters stop, the next frame goes
// when the line has been quiet for the gap. Nothing of the reply reaches the next one.
TEST_F(HeldTail, AReplyWithoutItsEndHoldsTheNextFrameUntilTheLineIsQuietOrTheTailsLimit) {
    struct Case {
        const char* name;
        int awaited;
        std::chrono::milliseconds firstAt; // of the 100 ms time-out; at it, the time-out cuts
        std::vector<std::chrono::milliseconds> more; // after the reply, a character each
        std::chrono::milliseconds heldAt;            // the next frame still waits
        std::chrono::milliseconds goesAt;
    };
    const Case cases[] = {
        {"characters keep coming, the awaited count cut the reply",
         4,
         0ms,
         {20ms, 40ms, 60ms, 80ms},
         99ms,
         SerialLine::kMaxTail},
        {"characters keep coming, the time-out cut the reply",
         20,
         100ms,
         {20ms, 40ms, 60ms, 80ms, 100ms},
         SerialLine::kMaxTail + 10ms,
         SerialLine::kMaxTail + 20ms},
        {"the characters stop",
         4,
         0ms,
         {20ms},
         20ms + SerialLine::kTailGap - 1ms,
         20ms + SerialLine::kTailGap + 1ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = line.exchange("FIRST\r", c.awaited, 100ms);
        expectFrame("FIRST\r");
        clock.advance(c.firstAt);
        ASSERT_TRUE(pty.deliver("1234"));
        EXPECT_EQ(runTask(std::move(first)), "1234");
        auto second = line.exchange("SECOND\r", 3, 1s);
        // Each character is read at the time it comes: it waits for the line before the clock
        // moves on.
        std::chrono::milliseconds now{0};
        for (const auto at : c.more) {
            clock.advance(at - now);
            now = at;
            ASSERT_TRUE(pty.deliver("5"));
            ASSERT_TRUE(waitUntil([&] { return pty.waitingAtLine() == 0; }));
        }
        clock.advance(c.heldAt - now);
        letTheLineLookAgain();
        EXPECT_EQ(pty.unread(), 0) << "written before the tail ended";
        clock.advance(c.goesAt - c.heldAt);
        expectFrame("SECOND\r");
        ASSERT_TRUE(pty.send("OK\r"));
        EXPECT_EQ(runTask(std::move(second)), "OK\r");
    }
}

TEST_F(LineOnPty, ExchangesTakeTheLineInTurn) {
    PtyResponder device(pty, [](const QByteArray& frame) {
        return std::optional<Reply>(Reply{"R:" + frame, 20ms});
    });
    int freed = 0;
    QObject::connect(&line, &SerialLine::freed, [&] { ++freed; });

    auto a = line.exchange("A\r", 4, 1s);
    auto b = line.exchange("B\r", 4, 1s);
    auto c = line.exchange("C\r", 4, 1s);
    EXPECT_TRUE(line.busy());
    EXPECT_FALSE(b.isReady());
    EXPECT_EQ(runTask(std::move(c)), "R:C\r");
    EXPECT_EQ(runTask(std::move(a)), "R:A\r");
    EXPECT_EQ(runTask(std::move(b)), "R:B\r");
    EXPECT_EQ(device.frames(), (QList<QByteArray>{"A\r", "B\r", "C\r"}));
    EXPECT_FALSE(line.busy());
    EXPECT_TRUE(waitUntil([&] { return freed == 1; }));
}

TEST_F(LineOnPty, WaitUntilFreeEndsWithTheExchangeOrAtItsTimeOut) {
    struct Case {
        std::optional<Reply> reply;
        std::chrono::milliseconds freeTimeout;
        bool free;
    };
    const Case cases[] = {{Reply{"OK\r", 20ms}, 1000ms, true}, {std::nullopt, 30ms, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free ? "answering device" : "silent device");
        std::optional<PtyResponder> device;
        if (c.reply)
            device.emplace(pty, always(*c.reply));
        auto exchange = line.exchange("ASK\r", 3, 500ms);
        EXPECT_EQ(runTask(line.waitUntilFree(c.freeTimeout)), c.free);
        EXPECT_EQ(exchange.isReady(), c.free);
        runTask(std::move(exchange));
        EXPECT_TRUE(runTask(line.waitUntilFree(0ms)));
    }
}

TEST_F(LineOnPty, AbandonedExchangeEndsEmptyAtOnce) {
    bool abandoned = true;
    const SerialLine::ExchangeOptions options{false, [&] { return abandoned; }};
    auto before = line.exchange("X\r", 4, 1s, options);
    ASSERT_TRUE(before.isReady()) << "ends without waiting";
    EXPECT_TRUE(runTask(std::move(before)).isEmpty());
    EXPECT_FALSE(line.isOpen()) << "the port was not touched";

    for (const bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "waiting for its turn" : "waiting for its reply");
        // Time-outs never pass by themselves: only the abandoning can end the exchange.
        test_support::StoppedClock clock;
        abandoned = false;
        std::optional<QCoro::Task<QByteArray>> blocker;
        if (queued)
            blocker = line.exchange("BLOCK\r", 4, 400ms);
        auto task = line.exchange("X\r", 4, 1500ms, options);
        const QByteArray written = queued ? "BLOCK\r" : "X\r";
        ASSERT_TRUE(waitUntil([&] { return pty.unread() >= written.size(); }));
        abandoned = true;
        EXPECT_TRUE(runTask(std::move(task)).isEmpty());
        EXPECT_EQ(pty.receive(100, 0ms), written) << "an abandoned exchange writes nothing";
        if (blocker) {
            clock.advance(400ms);
            runTask(std::move(*blocker));
        }
    }
}

// Further reads of one exchange: one write, then reads that each await the count afresh,
// share one deadline and keep the line's turn.
TEST_F(LineOnPty, FurtherReadsShareTheDeadlineAndKeepTheTurn) {
    struct Case {
        const char* name;
        QList<QByteArray> parts; // sent by the device after the frame, 30 ms apart
        int awaited;
        QList<QByteArray> reads; // what each read takes
        std::chrono::milliseconds atLeast;
        bool beforeTheDeadline; // on a stopped clock: the reads end without it
    };
    const Case cases[] = {
        // A reply split in two arrives whole in the first read, before the deadline.
        {"split reply", {"-1.2", "34\n"}, 5, {"-1.234\n"}, 25ms, true},
        // "0" then silence: the second read waits out the deadline, the others take nothing at
        // once.
        {"zero then silence", {"0\n"}, 2, {"0\n", "", "", ""}, 300ms, false},
        // The count cuts the number before its LF: the rest is the next read's, not a tail.
        {"a number cut by the count", {"-1.2", "34\n"}, 4, {"-1.2", "34\n"}, 300ms, false},
    };
    // A meter's line: its lines end with LF.
    SerialLine meter(LineSettings{.stopBits = 2, .replyEnd = '\n'});
    meter.setDevicePath(pty.slavePath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QByteArray> reads;
        int writtenMeanwhile = 0;
        const SerialLine::FurtherReads further{3, [&](const QByteArray& read) {
                                                   reads.append(read);
                                                   writtenMeanwhile += pty.unread();
                                                   // stop at a whole number, as a caller would
                                                   return !read.endsWith("4\n");
                                               }};
        std::optional<test_support::StoppedClock> clock;
        if (c.beforeTheDeadline)
            clock.emplace();
        QElapsedTimer elapsed;
        elapsed.start();
        auto task = meter.exchange(":READ?\n", c.awaited, 300ms, {}, further);
        auto queued = meter.exchange("NEXT\n", 1, 50ms);
        ASSERT_TRUE(waitUntil([&] { return pty.unread() >= 7; }));
        ASSERT_EQ(pty.receive(7, 0ms), ":READ?\n");
        for (const QByteArray& part : c.parts) {
            ASSERT_TRUE(pty.send(part));
            QTimer pause;
            pause.setSingleShot(true);
            pause.start(30ms);
            waitUntil([&] { return !pause.isActive(); });
        }
        const QByteArray last = runTask(std::move(task));
        const auto took = std::chrono::milliseconds(elapsed.elapsed());
        EXPECT_EQ(reads, c.reads);
        EXPECT_EQ(last, c.reads.last());
        EXPECT_GE(took, c.atLeast);
        EXPECT_EQ(writtenMeanwhile, 0) << "no second write while the reads run";
        ASSERT_TRUE(waitUntil([&] { return pty.unread() >= 5; }));
        EXPECT_EQ(pty.receive(5, 0ms), "NEXT\n") << "the next exchange writes after the reads";
        if (clock)
            clock->advance(50ms); // nothing answers the next one
        runTask(std::move(queued));
    }
}

TEST(SerialLineLifetime, DestroyingTheLineEndsWaitingExchanges) {
    struct Case {
        const char* name;
        bool deviceExists;
        int exchanges; // the first waits for its reply, the others for their turn
    };
    const Case cases[] = {{"waiting for a reply", true, 1},
                          {"waiting for the turn", true, 3},
                          {"port unopenable", false, 2}};
    PtyPair pty;
    ASSERT_TRUE(pty.isValid()) << pty.error().toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto line = std::make_unique<SerialLine>();
        line->setDevicePath(c.deviceExists ? pty.slavePath() : "/nonexistent/tty");
        // The time-outs never pass: only the line's end can end the exchanges.
        const test_support::StoppedClock clock;
        std::vector<QCoro::Task<QByteArray>> tasks;
        for (int i = 0; i < c.exchanges; ++i)
            tasks.push_back(line->exchange("ASK\r", 13, 2s));
        QTimer::singleShot(20ms, [&] { line.reset(); });
        for (auto& task : tasks)
            EXPECT_TRUE(runTask(std::move(task)).isEmpty());
        EXPECT_FALSE(line);
        pty.receive(1000, 0ms); // forget what was written
    }
}

TEST(SerialLineLifetime, ADeviceThatGoesAwayClosesThePortInsteadOfSpinning) {
    auto pty = std::make_unique<PtyPair>();
    ASSERT_TRUE(pty->isValid()) << pty->error().toStdString();
    SerialLine line;
    line.setDevicePath(pty->slavePath());
    ASSERT_TRUE(line.open());
    const double cpuBefore = threadCpuMs();
    pty.reset();
    EXPECT_TRUE(waitUntil([&] { return !line.isOpen(); }));
    EXPECT_LT(threadCpuMs() - cpuBefore, 100.0);
    EXPECT_TRUE(runTask(line.exchange("ASK\r", 3, 100ms)).isEmpty());
}

} // namespace

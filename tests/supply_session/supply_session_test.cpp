// The supply session against the emulated supply line: frames at the address of each exchange,
// the opening's rules, the line's gate, how the port is held, and the pause.

#include "supply_session/supply_session.h"

#include "tests/support/emulated_bus.h"
#include "tests/support/phased_clock.h"
#include "tests/support/slowed_clock.h"
#include "tests/support/stopped_clock.h"
#include "tests/support/wait_until.h"

#include "emulators/fault_plan.h"
#include "platform/clock.h"

#include <QElapsedTimer>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;
using protocol::CallSite;
using protocol::Request;
using supply_session::Opening;
using supply_session::OpeningToken;
using supply_session::SessionOptions;
using supply_session::SupplySession;
using test_support::runTask;
using test_support::StoppedClock;
using test_support::waitUntil;

class SessionTest : public ::testing::Test {
protected:
    void start(const std::vector<std::string>& supplies, SessionOptions options = {}) {
        bus = std::make_unique<test_support::EmulatedBus>(supplies);
        session = std::make_unique<SupplySession>(platform::LineSettings{}, std::move(options));
        session->line().setDevicePath(QString::fromStdString(bus->portPath()));
        session->setOpening(opening);
    }
    // The frames the line received, without their CR, oldest first.
    QStringList frames() const {
        QStringList list;
        for (const std::string& text : bus->receivedFrames())
            list << QString::fromStdString(text).chopped(1);
        return list;
    }
    QString exchange(int address, Request request, CallSite site) {
        return runTask(session->exchange(address, std::move(request), site));
    }
    // The exchange with the platform clock standing still: it ends (within the wait's deadline)
    // only if it waits for no time-out, however slow the machine.
    QString exchangeAtOnce(int address, Request request, CallSite site) {
        StoppedClock stopped;
        return exchange(address, std::move(request), site);
    }

    OpeningToken opening = std::make_shared<Opening>();
    std::unique_ptr<test_support::EmulatedBus> bus;
    std::unique_ptr<SupplySession> session;
};

TEST_F(SessionTest, EachExchangeGoesToTheAddressItIsGiven) {
    start({"00:40V/5A", "13:60V/3.3A,v=12.3,i=1.5"});
    EXPECT_EQ(exchange(0, Request::gmax(), CallSite::ConnectGmax), "400500,OK\r");
    EXPECT_EQ(exchange(13, Request::gets(), CallSite::ConnectGets), "123150,OK\r");
    EXPECT_EQ(exchange(13, *Request::volt(50), CallSite::MultiSetVolt), "OK\r");
    EXPECT_EQ(frames(), QStringList({"GMAX00", "GETS0=", "VOLT0=050"}));

    // An address outside 0-31 builds no frame: nothing goes out and the reply is empty at once.
    EXPECT_TRUE(exchangeAtOnce(32, Request::gmax(), CallSite::ConnectGmax).isEmpty());
    EXPECT_EQ(frames().size(), 3);
}

TEST_F(SessionTest, TheOpeningDecidesWhatGoesOut) {
    struct Case {
        const char* name;
        bool noOpening;
        bool unloading;
        bool closed;
        CallSite site;
        bool sent;
    };
    const Case cases[] = {
        {"live opening", false, false, false, CallSite::PollGetd, true},
        {"no opening", true, false, false, CallSite::PollGetd, false},
        {"unloading, ordinary call site", false, true, false, CallSite::PollGetd, false},
        {"unloading, closing call site", false, true, false, CallSite::EndSessionEnds, true},
        {"closed, closing call site", false, true, true, CallSite::EndSessionEnds, false},
    };
    SessionOptions options;
    options.closingSites = {CallSite::EndSessionEnds};
    start({"00:40V/5A,lock=on"}, options);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opening = std::make_shared<Opening>();
        opening->unloading = c.unloading;
        opening->closed = c.closed;
        session->setOpening(c.noOpening ? nullptr : opening);
        bus->clearTraffic();
        const Request request = c.site == CallSite::PollGetd ? Request::getd() : Request::ends();
        // What is not sent is not waited for either.
        const QString reply =
            c.sent ? exchange(0, request, c.site) : exchangeAtOnce(0, request, c.site);
        EXPECT_EQ(reply.isEmpty(), !c.sent) << reply.toStdString();
        EXPECT_EQ(frames().size(), c.sent ? 1 : 0);
    }
}

TEST_F(SessionTest, AnExchangeWaitingWhenItsOpeningStopsEndsEmptyAtOnce) {
    struct Case {
        const char* name;
        void (*stop)(Opening&);
    };
    const Case cases[] = {{"unloading", [](Opening& o) { o.unloading = true; }},
                          {"closed", [](Opening& o) { o.closed = true; }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A line of its own: the silent read's reply stays awaited on it until its time-out.
        opening = std::make_shared<Opening>();
        start({"00:40V/5A"});
        bus->supply(0).setFaults(emulators::parseFaultPlan("silence,only=GETP"));
        // The read's 1.4 s never pass: only the opening's stop can end it.
        StoppedClock stopped;
        auto read = session->exchange(0, Request::getp(), CallSite::ReadProgram);
        ASSERT_TRUE(waitUntil([&] { return frames().size() == 1; }));
        // A new opening of the window does not keep the old one's exchange alive.
        session->setOpening(std::make_shared<Opening>());
        c.stop(*opening);
        EXPECT_TRUE(runTask(std::move(read)).isEmpty());
    }
}

// A window that closes while a reply is on its way: the exchange waiting for it ends empty, and
// the ENDS of the closing goes out only once that reply has come, up to its CR, so it gets its
// own "OK". Either the reply stalls part-way for 200 ms of real time, well beyond the time the
// waiting exchange takes to see the closing, or none of it has come when the exchange has ended
// and it is let go only then. The platform clock stands still, so neither a time-out nor the
// tail's times pass by themselves: the ENDS waits for the reply however late it comes.
TEST_F(SessionTest, TheEndsOfAClosingWindowWaitsForTheReplyStillOnItsWay) {
    struct Case {
        const char* name;
        bool closeAfter;
        CallSite site;
        protocol::Result<Request> request;
        CallSite closing;
        bool paced;
        const char* fault;
    };
    const Case cases[] = {
        {"single-supply panel, program read at 9600 baud, arriving", true, CallSite::ReadProgram,
         Request::getp(), CallSite::EndSessionEnds, true, "split=100/200,times=1"},
        {"recalibration program, EEPROM table read in bursts, arriving", false,
         CallSite::CalDumpGeep, Request::geepDump(), CallSite::CalEnds, false,
         "split=100/200,times=1"},
        {"single-supply panel, program read not begun", true, CallSite::ReadProgram,
         Request::getp(), CallSite::EndSessionEnds, true, "hold,times=1"},
        {"single-supply panel, poll not begun", true, CallSite::PollGetd, Request::getd(),
         CallSite::EndSessionEnds, true, "hold,times=1"},
        {"recalibration program, EEPROM table read not begun", false, CallSite::CalDumpGeep,
         Request::geepDump(), CallSite::CalEnds, true, "hold,times=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionOptions options;
        options.closeAfterExchange = c.closeAfter;
        options.closingSites = {c.closing};
        opening = std::make_shared<Opening>();
        start({"00:40V/5A"}, options);
        ASSERT_TRUE(c.request);
        bus->bus().setPacing(c.paced);
        bus->supply(0).setFaults(emulators::parseFaultPlan(c.fault));
        const bool held = std::string_view(c.fault).starts_with("hold");
        StoppedClock clock;
        auto read = session->exchange(0, *c.request, c.site);
        if (held)
            ASSERT_TRUE(waitUntil([&] { return frames().size() == 1; }));
        else
            ASSERT_TRUE(waitUntil([&] { return bus->waitingAtPort() > 0; })) << "it arrives";
        opening->unloading = true;
        auto ends = session->exchange(0, Request::ends(), c.closing);
        EXPECT_TRUE(runTask(std::move(read)).isEmpty());
        if (held) {
            // The line holds the ENDS for the reply awaited, which has not come: nothing more
            // has gone out, until the reply is let go.
            EXPECT_TRUE(session->line().replyOutstanding());
            ASSERT_TRUE(bus->receiveEverythingWritten());
            EXPECT_EQ(frames().size(), 1);
            EXPECT_FALSE(ends.isReady());
            bus->bus().releaseHeldReply();
        }
        EXPECT_EQ(runTask(std::move(ends)).toStdString(), "OK\r");
        // The supply had sent the whole reply before it took the ENDS frame.
        ASSERT_TRUE(bus->waitForTraffic([](const auto& entries) { return entries.size() >= 4; }));
        EXPECT_TRUE(test_support::takenAfterTheReply(
            bus->traffic(), frames().front().toStdString() + "\r", "ENDS00\r"));
    }
}

// A window that closes with no reply awaited: its ENDS goes out at once, on a clock that stands
// still, so nothing held it back for any time at all. The window's exchange that waited for its
// turn was abandoned before its frame went out, and holds nothing; the one before it, of an
// earlier opening, had its reply whole.
TEST_F(SessionTest, AClosingWithNoReplyAwaitedSendsItsEndsWithoutWaiting) {
    SessionOptions options;
    options.closingSites = {CallSite::EndSessionEnds};
    start({"00:40V/5A"}, options);
    StoppedClock clock;
    bus->supply(0).setFaults(emulators::parseFaultPlan("hold,times=1"));
    auto earlier = session->exchange(0, Request::getd(), CallSite::PollGetd);
    ASSERT_TRUE(waitUntil([&] { return frames().size() == 1; }));
    opening = std::make_shared<Opening>();
    session->setOpening(opening);
    auto queued = session->exchange(0, Request::getd(), CallSite::PollGetd);
    opening->unloading = true;
    EXPECT_TRUE(runTask(std::move(queued)).isEmpty());
    bus->bus().releaseHeldReply();
    EXPECT_EQ(runTask(std::move(earlier)).left(4), "0000");
    EXPECT_FALSE(session->line().replyOutstanding());
    EXPECT_EQ(runTask(session->exchange(0, Request::ends(), CallSite::EndSessionEnds)), "OK\r");
    EXPECT_EQ(frames(), QStringList({"GETD00", "ENDS00"}));
}

TEST_F(SessionTest, ExchangesOfSeveralCallersTakeTheLineInTurn) {
    start({"00:40V/5A,v=12.3,i=1.5", "05:60V/3.3A"});
    // A poll pass and a set-point of another caller, started together: neither clobbers the
    // other's reply, and they go out in the order they were started.
    auto poll = session->exchange(0, Request::gets(), CallSite::ConnectGets);
    auto set = session->exchange(5, *Request::volt(100), CallSite::MultiSetVolt);
    auto limit = session->exchange(0, Request::govp(), CallSite::RosterGovp);
    EXPECT_TRUE(session->busy());
    EXPECT_FALSE(runTask(session->waitUntilFree(0ms))) << "the line is held";
    EXPECT_EQ(runTask(std::move(limit)).left(4), "420,");
    EXPECT_EQ(runTask(std::move(set)), "OK\r");
    EXPECT_EQ(runTask(std::move(poll)), "123150,OK\r");
    EXPECT_EQ(frames(), QStringList({"GETS00", "VOLT05100", "GOVP00"}));
    EXPECT_TRUE(runTask(session->waitUntilFree(1s)));
    EXPECT_FALSE(session->busy());
}

TEST_F(SessionTest, ThePortIsHeldAsTheProgramUsesIt) {
    for (const bool closeAfter : {true, false}) {
        SCOPED_TRACE(closeAfter ? "closed after each exchange" : "kept open");
        SessionOptions options;
        options.closeAfterExchange = closeAfter;
        start({"00:40V/5A"}, options);
        EXPECT_FALSE(exchange(0, Request::getd(), CallSite::PollGetd).isEmpty());
        // A close follows on the next turn of the event loop.
        EXPECT_TRUE(waitUntil([&] { return session->line().isOpen() == !closeAfter; }));
    }
}

TEST_F(SessionTest, AnUnopenablePortAnswersEmptyAtOnceOrAtTheTimeOut) {
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "at once" : "at the time-out");
        SessionOptions options;
        options.emptyAtOnceWhenUnopenable = atOnce;
        start({"00:40V/5A"}, options);
        session->line().setDevicePath("/nonexistent/tty");
        if (atOnce) {
            EXPECT_TRUE(exchangeAtOnce(0, Request::gmax(), CallSite::ConnectGmax).isEmpty());
        } else {
            QElapsedTimer elapsed;
            elapsed.start();
            EXPECT_TRUE(exchange(0, Request::gmax(), CallSite::ConnectGmax).isEmpty()); // 0.2 s
            EXPECT_GE(elapsed.elapsed(), 200);
        }
        EXPECT_TRUE(frames().isEmpty());
    }
}

TEST_F(SessionTest, TheLineWaitsOnlyForTheQuietTimeNotYetPassed) {
    start({"00:40V/5A,v=12.3,i=1.5,uvl=41"}); // the port is kept open
    // Replies of a healthy supply that a loaded machine may deliver late still come in time.
    const test_support::SlowedClock lenientTimeouts;
    platform::SerialLine& line = session->line();
    using Duration = std::chrono::steady_clock::duration;
    ASSERT_TRUE(line.open());
    EXPECT_GT(line.quietLeft(), Duration::zero()) << "what was on the wire is unknown";

    // A reply taken whole, up to its CR: the next frame may go at once.
    EXPECT_EQ(exchange(0, Request::getd(), CallSite::PollGetd).size(), 13);
    EXPECT_LE(line.quietLeft(), Duration::zero());

    // GOVP awaits 4 of its 7 characters; the line reads the rest up to its CR before the next
    // frame. (More than 4 may have come by the time the caller takes its reply.)
    EXPECT_TRUE(exchange(0, Request::govp(), CallSite::RosterGovp).startsWith("410,"));
    EXPECT_EQ(exchange(0, Request::gets(), CallSite::ConnectGets), "123150,OK\r");
    EXPECT_LE(line.quietLeft(), Duration::zero()) << "GETS ended with its CR";

    // Nothing answered: the line has been quiet for the whole time-out.
    EXPECT_TRUE(exchange(7, Request::getd(), CallSite::PollGetd).isEmpty());
    EXPECT_LE(line.quietLeft(), Duration::zero());
}

// The programs whose call sites take a reply only in part, and how each holds its port.
enum class Program { SinglePanel, MultiPanel, Recalibration };

struct ShortReadSite {
    const char* name;
    Program program;
    CallSite site;
    protocol::Result<Request> request;
};

void PrintTo(const ShortReadSite& s, std::ostream* os) {
    *os << s.name;
}

// How the platform clock, on which the exchanges' time-outs and the tail's times run, goes
// while the site's reply comes. The emulated supply answers in real time; the clock is made to
// follow what the supply has done, so that a loaded machine, which may hand the characters on
// late, never turns a reply meant to come in time into a miss.
enum class Timing {
    // Ten times slower than real time: the reply comes well within the time-out.
    Lenient,
    // Stands still: at the site's time-out less 8 ms once the supply has the frame (the
    // awaited characters are then taken within 10 ms of the time-out, however late they come),
    // and `restAfter` later once the caller has its reply, past the time-out. The rest comes in
    // a burst of its own meanwhile; no time passes by itself, so only its CR can end the tail.
    NearTheTimeOut,
    // Stands still: 1 ms before the time-out once the supply has the frame, 1 ms after it once
    // the first part of the reply waits at the port, so the time-out cuts the reply there. The
    // rest follows 150 ms of real time later, long after the exchange has seen its time-out,
    // even on a busy machine (were it seen later, the reply would only come whole).
    CutByTheTimeOut,
};

// How the site's reply reaches the line: at 9600 baud, or in bursts as a USB adapter hands it
// on (all at once after the pause that follows the awaited characters), also with the supply
// answering twice or adding stray characters after its CR, and near or at the time-out.
struct Delivery {
    const char* name;
    bool paced;
    const char* faults; // %1: the awaited count, %2: one more, %3: half of it (at least 1)
    Timing timing = Timing::Lenient;
    std::chrono::milliseconds restAfter{0};
};

const Delivery kDeliveries[] = {
    {"paced at 9600 baud", true, "none"},
    {"in one burst", false, "none"},
    {"bursts 5 ms apart", false, "split=%1/5"},
    {"bursts 10 ms apart", false, "split=%1/10"},
    {"bursts 16 ms apart", false, "split=%1/16"},
    {"bursts 20 ms apart", false, "split=%1/20"},
    {"bursts 20 ms apart, another inside a longer tail", false, "split=%1/20+%2/20"},
    {"answered twice", false, "dup,split=%1/16"},
    {"stray characters after the CR", false, "extra,split=%1/16"},
    {"awaited characters 8 ms before the time-out, the rest 16 ms later", false, "split=%1/16",
     Timing::NearTheTimeOut, 16ms},
    {"awaited characters 8 ms before the time-out, the rest 20 ms later", false, "split=%1/20",
     Timing::NearTheTimeOut, 20ms},
    {"cut by the time-out", false, "split=%3/150", Timing::CutByTheTimeOut},
};

class ShortRead : public SessionTest, public ::testing::WithParamInterface<ShortReadSite> {
protected:
    void startSite() {
        ASSERT_TRUE(GetParam().request);
        SessionOptions options;
        options.closeAfterExchange = GetParam().program == Program::SinglePanel;
        start({"00:40V/5A,v=12.3,i=1.5,uvl=41,serial=ABCDEFGHIJKLMNOP"}, options);
    }
    int awaited() const { return protocol::callSite(GetParam().site).awaited; }
};

// The site's exchange followed at once by another one: the caller gets the characters it
// awaited (and perhaps more of its own reply), or those that came by the time-out, and the next
// reply holds only its own characters, however the first reply's tail was delivered.
TEST_P(ShortRead, TheNextReplyHoldsOnlyItsOwnCharacters) {
    const ShortReadSite& s = GetParam();
    ASSERT_NO_FATAL_FAILURE(startSite());
    const auto timeout = protocol::callSite(s.site).timeout;
    const auto siteThenNext = [](SupplySession& session, const ShortReadSite& s,
                                 bool& firstIn) -> QCoro::Task<QStringList> {
        const QString first = co_await session.exchange(0, *s.request, s.site);
        firstIn = true;
        const QString next = co_await session.exchange(0, Request::gmax(), CallSite::ConnectGmax);
        co_return QStringList{first, next};
    };
    for (const Delivery& d : kDeliveries) {
        SCOPED_TRACE(d.name);
        bus->bus().setPacing(d.paced);
        const QString faults = QString::fromLatin1(d.faults)
                                   .replace("%1", QString::number(awaited()))
                                   .replace("%2", QString::number(awaited() + 1))
                                   .replace("%3", QString::number(std::max(awaited() / 2, 1)));
        // The site's reply alone: the next GMAX is answered as it should be.
        bus->supply(0).setFaults(emulators::parseFaultPlan(faults.toStdString() + ",times=1"));
        bus->clearTraffic();

        bool firstIn = false;
        const auto frameIn = [this] { return !bus->receivedFrames().empty(); };
        std::optional<test_support::SlowedClock> lenient;
        std::optional<test_support::PhasedClock> phased;
        if (d.timing == Timing::Lenient) {
            lenient.emplace();
        } else {
            phased.emplace();
            if (d.timing == Timing::NearTheTimeOut) {
                phased->step(frameIn, timeout - 8ms);
                phased->step([&] { return firstIn; }, timeout - 8ms + d.restAfter);
            } else {
                phased->step(frameIn, timeout - 1ms);
                phased->step([this] { return bus->waitingAtPort() > 0; }, timeout + 1ms);
            }
        }
        // The frames cost their wire time at the supply too, so that the frame is in only some
        // milliseconds after the exchange has taken its time-out's start.
        bus->bus().setRequestPacing(phased.has_value());

        const QStringList replies = runTask(siteThenNext(*session, s, firstIn), 10s);
        ASSERT_EQ(replies.size(), 2);
        ASSERT_TRUE(bus->waitForTraffic([](const auto& entries) { return entries.size() >= 4; }));
        const QString sent = QString::fromStdString(bus->sentReplies().at(0));
        EXPECT_GT(sent.size(), awaited()) << "the site takes its reply only in part";
        if (d.timing == Timing::CutByTheTimeOut)
            EXPECT_FALSE(replies[0].isEmpty());
        else
            EXPECT_GE(replies[0].size(), awaited()) << replies[0].toStdString();
        EXPECT_TRUE(sent.startsWith(replies[0])) << replies[0].toStdString();
        EXPECT_EQ(replies[1].toStdString(), "400500,OK\r");
    }
}

// A reply that never brings its CR (the supply sends only the awaited characters): the next
// frame waits while the line stays quiet for less than the tail's gap and goes out once it has
// been quiet that long, long before the tail's limit (platform clock, standing still between
// the test's steps).
TEST_P(ShortRead, AReplyWithoutItsEndHoldsTheNextFrameOnlyForTheTailsGap) {
    const ShortReadSite& s = GetParam();
    ASSERT_NO_FATAL_FAILURE(startSite());
    bus->supply(0).setFaults(
        emulators::parseFaultPlan("truncate=" + std::to_string(awaited()) + ",times=1"));
    StoppedClock clock;
    EXPECT_EQ(exchange(0, *s.request, s.site).size(), awaited());
    auto next = session->exchange(0, Request::gmax(), CallSite::ConnectGmax);
    clock.advance(platform::SerialLine::kTailGap - 1ms);
    const int looked = clock.looks();
    ASSERT_TRUE(waitUntil([&] { return clock.looks() > looked + 2; }));
    ASSERT_TRUE(bus->receiveEverythingWritten());
    EXPECT_EQ(frames().size(), 1) << "the next frame went out before the line was quiet";
    clock.advance(2ms);
    static_assert(platform::SerialLine::kTailGap + 1ms < platform::SerialLine::kMaxTail);
    EXPECT_EQ(runTask(std::move(next)), "400500,OK\r");
    EXPECT_EQ(frames().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    EveryCallSite, ShortRead,
    ::testing::Values(ShortReadSite{"SinglePanelConnectGovp", Program::SinglePanel,
                                    CallSite::ConnectGovp, Request::govp()},
                      ShortReadSite{"SinglePanelSettingGovp", Program::SinglePanel,
                                    CallSite::SettingGovp, Request::govp()},
                      ShortReadSite{"SinglePanelGeepPowerOn", Program::SinglePanel,
                                    CallSite::ConnectGeepPowerOn, Request::geepRow(4)},
                      ShortReadSite{"MultiPanelRosterGovp", Program::MultiPanel,
                                    CallSite::RosterGovp, Request::govp()},
                      ShortReadSite{"RecalibrationGmax", Program::Recalibration,
                                    CallSite::CalIdentifyGmax, Request::gmax()},
                      ShortReadSite{"RecalibrationSerialGeep", Program::Recalibration,
                                    CallSite::CalSerialGeep, Request::geepRow(156)},
                      ShortReadSite{"RecalibrationRowGeep", Program::Recalibration,
                                    CallSite::CalRowGeep, Request::geepRow(60)},
                      ShortReadSite{"RecalibrationWizardCurr", Program::Recalibration,
                                    CallSite::CalWizardCurr, Request::curr(100)},
                      ShortReadSite{"RecalibrationSetVolt", Program::Recalibration,
                                    CallSite::CalSetVolt, Request::volt(50)},
                      ShortReadSite{"RecalibrationStepVolt", Program::Recalibration,
                                    CallSite::CalStepVolt, Request::volt(49)},
                      ShortReadSite{"RecalibrationGridVolt", Program::Recalibration,
                                    CallSite::CalGridVolt, Request::volt(100)},
                      ShortReadSite{"RecalibrationSetCurr", Program::Recalibration,
                                    CallSite::CalSetCurr, Request::curr(150)},
                      ShortReadSite{"RecalibrationStepCurr", Program::Recalibration,
                                    CallSite::CalStepCurr, Request::curr(149)},
                      ShortReadSite{"RecalibrationGridCurr", Program::Recalibration,
                                    CallSite::CalGridCurr, Request::curr(200)},
                      ShortReadSite{"RecalibrationGetd", Program::Recalibration, CallSite::CalGetd,
                                    Request::getd()},
                      ShortReadSite{"RecalibrationSettleGetd", Program::Recalibration,
                                    CallSite::CalSettleGetd, Request::getd()},
                      ShortReadSite{"RecalibrationCurrentPointGetd", Program::Recalibration,
                                    CallSite::CalCurrentPointGetd, Request::getd()},
                      ShortReadSite{"RecalibrationVerifyCurrentGetd", Program::Recalibration,
                                    CallSite::CalVerifyCurrentGetd, Request::getd()},
                      ShortReadSite{"RecalibrationCorrectSeep", Program::Recalibration,
                                    CallSite::CalCorrectSeep, Request::seep(60, "00000001")},
                      ShortReadSite{"RecalibrationBaseDataSeep", Program::Recalibration,
                                    CallSite::CalBaseDataSeep, Request::seep(1, "00000000")},
                      ShortReadSite{"RecalibrationSerialSeep", Program::Recalibration,
                                    CallSite::CalSerialSeep, Request::seep(156, "41424344")}),
    [](const auto& info) { return std::string(info.param.name); });

// The awaited count is no reply's end: VOLT of an External Timed Program step awaits 12
// characters of the 3 of "OK" CR, and lasts its whole 0.1 s, CR or not.
TEST_F(SessionTest, AnAwaitedCountLongerThanTheReplyLastsTheWholeTimeOut) {
    start({"00:40V/5A"});
    StoppedClock clock;
    auto volt = session->exchange(0, *Request::volt(123), CallSite::ExtStepVolt);
    ASSERT_TRUE(waitUntil([&] { return bus->traffic().size() >= 2; })) << "the reply is out";
    clock.advance(99ms);
    const int looked = clock.looks();
    ASSERT_TRUE(waitUntil([&] { return clock.looks() > looked + 2; }));
    EXPECT_FALSE(volt.isReady()) << "the CR ended the wait early";
    clock.advance(1ms);
    EXPECT_EQ(runTask(std::move(volt)), "OK\r");
}

TEST_F(SessionTest, ThePauseLetsTimeGoByOrReturnsAtOnce) {
    start({"00:40V/5A"});
    auto none = session->delay(0.0f);
    EXPECT_TRUE(none.isReady()) << "a pause of 0 returns without yielding";
    QElapsedTimer elapsed;
    elapsed.start();
    runTask(session->delay(0.1f)); // it ends within the wait's deadline
    EXPECT_GE(elapsed.elapsed(), 100);
}

} // namespace

// The supply session against the emulated supply line: frames at the address of each exchange,
// the opening's rules, the line's gate, how the port is held, and the pause.

#include "supply_session/supply_session.h"

#include "tests/support/emulated_bus.h"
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

    // Installs a clock that moves only when told to, for the scope.
    struct StoppedClock : platform::ManualClock {
        StoppedClock() { platform::setClock(this); }
        ~StoppedClock() override { platform::setClock(nullptr); }
        StoppedClock(const StoppedClock&) = delete;
        StoppedClock& operator=(const StoppedClock&) = delete;
    };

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
    start({"00:40V/5A"});
    bus->supply(0).setFaults(emulators::parseFaultPlan("silence,only=GETP"));
    struct Case {
        const char* name;
        void (*stop)(Opening&);
    };
    const Case cases[] = {{"unloading", [](Opening& o) { o.unloading = true; }},
                          {"closed", [](Opening& o) { o.closed = true; }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opening = std::make_shared<Opening>();
        session->setOpening(opening);
        bus->clearTraffic();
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
        EXPECT_TRUE(waitUntil([&] { return session->line().isOpen() == !closeAfter; }, 1s));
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
    platform::SerialLine& line = session->line();
    using Duration = std::chrono::steady_clock::duration;
    ASSERT_TRUE(line.open());
    EXPECT_GT(line.quietLeft(), Duration::zero()) << "what was on the wire is unknown";

    // A reply taken whole, up to its CR: the next frame may go at once.
    EXPECT_EQ(exchange(0, Request::getd(), CallSite::PollGetd).size(), 13);
    EXPECT_LE(line.quietLeft(), Duration::zero());

    // GOVP awaits 4 of its 7 characters: the rest is still on its way and must not be taken for
    // the next reply. (On a loaded machine a character or two of it may come with the first 4.)
    EXPECT_TRUE(exchange(0, Request::govp(), CallSite::RosterGovp).startsWith("410,"));
    EXPECT_EQ(exchange(0, Request::gets(), CallSite::ConnectGets), "123150,OK\r");

    // Nothing answered: the line has been quiet for the whole time-out.
    EXPECT_TRUE(exchange(7, Request::getd(), CallSite::PollGetd).isEmpty());
    EXPECT_LE(line.quietLeft(), Duration::zero());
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

#include "calibration_records/verification_rules.h"
#include "platform/tty_port.h"
#include "tests/calibration_wizard/meter_device.h"
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/support/phased_clock.h"
#include "tests/support/stopped_clock.h"
#include "tests/support/wait_until.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace calibration_wizard;
using protocol::CallSite;
using protocol::Request;
using test_support::PtyResponder;
using test_support::runTask;
using test_support::waitUntil;
using trimwell_test::MeterDevice;
using trimwell_test::meterLinkOptions;
using trimwell_test::meterLinkReady;
using trimwell_test::RunOptions;
using trimwell_test::TrimwellRun;
using trimwell_test::WindowControls;

RunOptions noWindow(std::optional<std::string> supply) {
    RunOptions options;
    options.supply = std::move(supply);
    options.window = false;
    return options;
}

TEST(SupplyLink, StartUpSendsSessAfterThePortChoiceAndOpensTheMeterOnCom2) {
    TrimwellRun run(StationMode::Wizard);
    ASSERT_FALSE(run.start());
    const std::vector<std::string> expected = {"GEEP00156", "GEEP00157", "GEEP00158", "GEEP00159",
                                               "GMAX00",    "SESS00",    "GMAX00"};
    EXPECT_EQ(run.frames(), expected) << "serial number, identification, SESS, spot count";
    EXPECT_TRUE(run.frm().Comm2().isOpen());
    EXPECT_EQ(run.frm().Comm2().devicePath(), run.comPty(2).slavePath());
    EXPECT_EQ(run.comPty(2).unread(), 0) << "the meter is not addressed";
    EXPECT_TRUE(run.frm().Comm1().line().isOpen()) << "the supply port stays open";
}

// One exchange through FrmMain.SupplyExchange with a device played on COM1. An exchange that
// must end before its time-out runs on a stopped clock, where only that can end it.
struct ExchangeCase {
    const char* name;
    bool portExists;
    std::optional<QByteArray> reply; // nullopt: nothing answers
    Request request;
    CallSite site;
    QByteArray frame;
    QString expected;
    std::chrono::milliseconds atLeast;
    bool beforeTheTimeOut;
};

TEST(SupplyLink, ExchangeCases) {
    const ExchangeCase cases[] = {
        {"SESS's exact bytes", true, QByteArray("OK\r"), Request::sess(), CallSite::CalStartSess,
         "SESS00\r", "OK\r", 0ms, true},
        {"a longer reply is returned whole", true, QByteArray("400500,OK\r"), Request::gmax(),
         CallSite::CalIdentifyGmax, "GMAX00\r", "400500,OK\r", 0ms, true},
        {"no supply: empty after the time-out", true, std::nullopt, Request::sess(),
         CallSite::CalStartSess, "SESS00\r", "", 200ms, false},
        {"missing port: empty at once", false, std::nullopt, Request::sess(),
         CallSite::CalStartSess, "", "", 0ms, true},
    };
    for (const ExchangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TrimwellRun run(StationMode::Wizard,
                        noWindow(c.portExists ? std::optional<std::string>("") : std::nullopt));
        std::optional<PtyResponder> device;
        if (c.portExists) {
            device.emplace(run.comPty(1), [reply = c.reply](const QByteArray&) {
                return reply ? std::optional<PtyResponder::Reply>(PtyResponder::Reply{*reply})
                             : std::nullopt;
            });
        }
        run.frm().Comm1().line().setComNumber(1);
        std::optional<test_support::StoppedClock> stopped;
        if (c.beforeTheTimeOut)
            stopped.emplace();
        QElapsedTimer elapsed;
        elapsed.start();
        const QString reply = runTask(run.frm().SupplyExchange(c.request, c.site));
        const auto took = std::chrono::milliseconds(elapsed.elapsed());
        EXPECT_EQ(reply, c.expected);
        EXPECT_GE(took, c.atLeast);
        if (device) {
            EXPECT_EQ(device->frames(), QList<QByteArray>{c.frame});
        }
    }
}

// A port another program holds (here a second opening of the device, which its exclusive lock
// refuses) leaves the link closed: the exchange is empty at once, on a stopped clock where no
// time-out can end it, and nothing reaches the device.
TEST(SupplyLink, APortAnotherProgramHoldsLeavesTheLinkClosed) {
    TrimwellRun run(StationMode::Wizard, noWindow(""));
    QTemporaryDir locks;
    ASSERT_TRUE(locks.isValid());
    platform::TtyPort otherProgram(nullptr, locks.path());
    ASSERT_TRUE(otherProgram.open(run.comPty(1).slavePath(), 9600, 1, 64));
    run.frm().Comm1().line().setComNumber(1);
    const test_support::StoppedClock stopped;
    EXPECT_EQ(runTask(run.frm().SupplyExchange(Request::sess(), CallSite::CalStartSess)), "");
    EXPECT_FALSE(run.frm().Comm1().line().isOpen());
    EXPECT_EQ(run.comPty(1).unread(), 0);
}

// A query that ends with a reading ends before its time-out: it runs on a stopped clock.
struct MeterCase {
    const char* name;
    std::vector<MeterDevice::Part> parts;
    float result;
    std::chrono::milliseconds atLeast;
    bool beforeTheTimeOut;
};

TEST(MeterLink, QueryCases) {
    const MeterCase cases[] = {
        {"minus 1.234", {{"-1.23400000E+00\n", 10ms}}, 1.234f, 10ms, true},
        {"silence", {}, -1.0f, 200ms, false},
        {"0, then nothing in three more reads", {{"+0.00000000E+00\n", 10ms}}, -1.0f, 200ms, false},
        {"a reply in two parts within the time-out",
         {{"+1.2340", 10ms}, {"0000E+01\n", 60ms}},
         12.34f,
         60ms,
         true},
        {"0, then a reading",
         {{"+0.00000000E+00\n", 10ms}, {"+5.50000000E+00\n", 60ms}},
         5.5f,
         60ms,
         true},
        {"inf", {{"inf\n", 10ms}}, -1.0f, 200ms, false},
        {"nan", {{"nan\n", 10ms}}, -1.0f, 200ms, false},
        {"hexadecimal", {{"0x1p3\n", 10ms}}, -1.0f, 200ms, false},
        {"garbage", {{"#?*\n", 10ms}}, -1.0f, 200ms, false},
    };
    for (const MeterCase& c : cases) {
        SCOPED_TRACE(c.name);
        TrimwellRun run(StationMode::Full, noWindow(""));
        run.frm().Comm2().setComNumber(2);
        run.frm().state.RunFailed = false;
        std::optional<test_support::StoppedClock> stopped;
        if (c.beforeTheTimeOut)
            stopped.emplace();
        MeterDevice meter(run.comPty(2), c.parts);
        QElapsedTimer elapsed;
        elapsed.start();
        const float result = runTask(run.frm().MeterQuery(":READ?", 14, 0.2f));
        const auto took = std::chrono::milliseconds(elapsed.elapsed());
        EXPECT_FLOAT_EQ(result, c.result);
        EXPECT_GE(took, c.atLeast);
        EXPECT_EQ(meter.line(), ":READ?\n") << "one write of the line and LF";
    }
}

TEST(MeterLink, RunFailedStopsAfterTheCurrentRead) {
    TrimwellRun run(StationMode::Full, noWindow(""));
    run.frm().Comm2().setComNumber(2);
    run.frm().state.RunFailed = true;
    // A second read would wait for the "7" that follows and return 7.
    MeterDevice meter(run.comPty(2), {{"0\n", 10ms}, {"7\n", 100ms}});
    EXPECT_EQ(runTask(run.frm().MeterQuery(":READ?", 2, 0.5f)), 0.0f)
        << "no read after the one that found 0";
}

// The emulated multimeter, its leads on the terminals of the supply at 12.3 V.
TEST(MeterLink, AgainstTheEmulatedMeter) {
    const struct {
        const char* name;
        const char* faults;
        float result;
    } cases[] = {
        {"a reading", "", 12.3f},
        {"a negative reading", "negative", 12.3f},
        {"a reading that stalls within the time-out", "split=6/40", 12.3f},
        {"zero, then nothing", "zero", -1.0f},
        {"silence", "silence", -1.0f},
        {"inf", "inf", -1.0f},
        {"nan", "nan", -1.0f},
        {"garbage", "garbage", -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrimwellRun run(StationMode::Full, meterLinkOptions());
        FrmMain& frm = meterLinkReady(run);
        if (*c.faults)
            run.bench().meter().setFaults(emulators::parseMeterFaults(c.faults));
        // The current run's count: the meter's whole 17-character answer. A query that finds
        // no reading waits out its (slowed) time-out four times.
        EXPECT_FLOAT_EQ(runTask(frm.MeterQuery(":READ?", 17, 0.3f), 15s), c.result);
        EXPECT_EQ(run.bench().meterLines(), std::vector<std::string>{":READ?\n"});
    }
}

// A reading followed at once by the next, the meter's answers cut by the 14-character read of
// the voltage run and delivered in bursts: the line reads each answer's rest up to its LF
// before the next line goes out, so each reading is its own, 12.3 V (or, cut after its
// exponent's first digit, the decade below, which the verification puts right).
TEST(MeterLink, AReadingFollowedAtOnceByTheNextIsItsOwn) {
    TrimwellRun run(StationMode::Full, meterLinkOptions());
    FrmMain& frm = meterLinkReady(run);
    const auto twoReadings = [](FrmMain& frm) -> QCoro::Task<std::vector<float>> {
        const float first = co_await frm.MeterQuery(":READ?", 14, 0.2f);
        const float next = co_await frm.MeterQuery(":READ?", 14, 0.2f);
        co_return std::vector<float>{first, next};
    };
    for (const char* faults :
         {"none", "split=14/5", "split=14/10", "split=14/16", "split=14/20", "split=14/20+15/20"}) {
        SCOPED_TRACE(faults);
        run.bench().meter().setFaults(emulators::parseMeterFaults(faults));
        run.bench().clearMeterTraffic();
        for (const float reading : runTask(twoReadings(frm), 10s))
            EXPECT_FLOAT_EQ(calibration_records::decadeCorrected(12.3, reading), 12.3f);
        EXPECT_EQ(run.bench().meterLines(), (std::vector<std::string>(2, ":READ?\n")));
    }
}

TEST(Links, FutComma) {
    EXPECT_EQ(FrmMain::FutComma("1,5"), "1.5");
    EXPECT_EQ(FrmMain::FutComma("1,5,6"), "1.5.6");
    EXPECT_EQ(FrmMain::FutComma("0.05A"), "0.05A");
    EXPECT_EQ(FrmMain::FutComma(""), "");
}

TEST(Delay, EndsWithinOnePassOnceRunFailedIsSet) {
    // The window's clock stands still: only RunFailed can end a wait of 5 s.
    const test_support::StoppedClock clock;
    TrimwellRun run(StationMode::Wizard, noWindow(std::nullopt));
    FrmMain& frm = run.frm();

    frm.state.RunFailed = true;
    auto already = frm.Delay(5.0f);
    EXPECT_FALSE(already.isReady()) << "one pass of events runs";
    runTask(std::move(already));

    frm.state.RunFailed = false;
    auto immediate = frm.Delay(0.0f);
    EXPECT_TRUE(immediate.isReady()) << "no events run when no time is to pass";

    auto stopped = frm.Delay(5.0f);
    QTimer::singleShot(30, [&frm] { frm.state.RunFailed = true; });
    QElapsedTimer elapsed;
    elapsed.start();
    runTask(std::move(stopped));
    EXPECT_GE(elapsed.elapsed(), 25);
}

// A wake sent by a timer that falls due in the same pass as the wait's time-out: whichever is
// delivered first ends the wait, and the other finds it over instead of resuming a coroutine
// that has moved on.
TEST(Delay, AWakeAndTheTimeOutInOnePassEndTheWaitOnce) {
    TrimwellRun run(StationMode::Wizard, noWindow(std::nullopt));
    FrmMain& frm = run.frm();
    frm.state.RunFailed = false;
    for (int round = 0; round < 20; ++round) {
        QTimer waking;
        waking.setSingleShot(true);
        QObject::connect(&waking, &QTimer::timeout, &frm, [&frm] { frm.state.waker.wake(); });
        waking.start(2);
        int resumed = 0;
        auto delay = [](FrmMain& frm, int& resumed) -> QCoro::Task<> {
            co_await frm.Delay(0.002f);
            ++resumed;
        }(frm, resumed);
        // Hold the event loop until both are due.
        QElapsedTimer held;
        held.start();
        while (held.elapsed() < 5) {
        }
        runTask(std::move(delay));
        ASSERT_TRUE(test_support::settleEvents());
        EXPECT_EQ(resumed, 1);
    }
}

TEST(Delay, CountsOnTheInjectedClockAcrossMidnight) {
    test_support::StoppedClock manual;
    {
        trimwell_test::EnvironmentOverride environment;
        supply_session::SupplySession supply(supplyLineSettings(), supplySessionOptions());
        platform::SerialLine meter(meterLineSettings());
        FrmMain frm(StationMode::Wizard, {}, {supply, meter}, manual);
        // Just before midnight of the clock's day.
        manual.advance(std::chrono::hours(23) - std::chrono::milliseconds(100));
        bool done = false;
        // A lambda without captures: its parameters live in the coroutine's frame.
        auto delay = [](FrmMain& frm, bool& done) -> QCoro::Task<> {
            co_await frm.Delay(0.2f);
            done = true;
        }(frm, done);
        // Each time the wait has woken and looked at the clock again, it is still waiting.
        const auto looksAgain = [&] {
            const int looked = manual.looks();
            return waitUntil([&] { return manual.looks() > looked + 1; });
        };
        ASSERT_TRUE(looksAgain());
        EXPECT_FALSE(done) << "real time does not count";
        manual.advance(150ms);
        ASSERT_TRUE(looksAgain());
        EXPECT_FALSE(done);
        manual.advance(60ms);
        EXPECT_TRUE(waitUntil([&] { return done; }));
        runTask(std::move(delay));
    }
}

TEST(PortLists, TheMeterListNeverStaysOnTheSupplyPort) {
    TrimwellRun run(StationMode::Full);
    ASSERT_FALSE(run.start());
    WindowControls& w = run.window();
    FrmMain& frm = run.frm();
    EXPECT_EQ(w.CmbCommPort->currentIndex(), 0);
    EXPECT_EQ(w.CmbEqPort->currentIndex(), 1);
    // The 20 V / 10 A supply on COM1 sets "0.1A"; the current chart's redraw that follows
    // writes the limit back in its own format.
    EXPECT_EQ(w.LC[0]->text(), "0.10A");

    // Supply on COM2 while the meter is on COM2: the meter moves to COM3. COM2 has no supply:
    // nothing answers there, so the time-outs pass in real time.
    run.slowExchanges(1);
    w.CmbCommPort->setCurrentIndex(1);
    runTask(frm.CmbCommPort_Click());
    EXPECT_EQ(w.CmbEqPort->currentIndex(), 2);
    EXPECT_EQ(frm.Comm2().devicePath(), run.comPty(3).slavePath());
    EXPECT_TRUE(frm.Comm2().isOpen());
    EXPECT_EQ(frm.Comm1().line().devicePath(), run.comPty(2).slavePath());
    EXPECT_EQ(w.LC[0]->text(), "0.05A");
    EXPECT_EQ(w.LC[1]->text(), "-0.05A");
    EXPECT_FALSE(frm.state.SupplyConnected);
    EXPECT_TRUE(frm.state.SerialChanged);

    // COM4 against COM4 gives COM1.
    w.CmbEqPort->setCurrentIndex(3);
    runTask(frm.CmbEqPort_Click());
    EXPECT_EQ(frm.Comm2().devicePath(), run.comPty(4).slavePath());
    w.CmbCommPort->setCurrentIndex(3);
    runTask(frm.CmbCommPort_Click());
    EXPECT_EQ(w.CmbEqPort->currentIndex(), 0);
    EXPECT_EQ(frm.Comm2().devicePath(), QString::fromStdString(run.bus().portPath()));
}

TEST(PortLists, LockedWhileAStepRunsAndAChoiceAwaitsTheLine) {
    TrimwellRun run(StationMode::Full);
    ASSERT_FALSE(run.start());
    WindowControls& w = run.window();
    FrmMain& frm = run.frm();
    {
        const FrmMain::ProcedureUnderWay step(frm, FrmMain::SupplyProcedure::Step);
        EXPECT_FALSE(w.CmbCommPort->isEnabled());
        EXPECT_FALSE(w.CmbEqPort->isEnabled());
        { const FrmMain::ProcedureUnderWay nested(frm, FrmMain::SupplyProcedure::Step); }
        EXPECT_FALSE(w.CmbCommPort->isEnabled());
    }
    EXPECT_TRUE(w.CmbCommPort->isEnabled());
    EXPECT_TRUE(w.CmbEqPort->isEnabled());

    // A port choice made while an exchange waits for a late reply does not close the port
    // under it.
    run.bus().supply(0).setFaults(emulators::parseFaultPlan("late=80,only=GMAX,times=1"));
    auto waiting = frm.SupplyExchange(Request::gmax(), CallSite::CalIdentifyGmax);
    auto choice = frm.CmbCommPort_Click();
    EXPECT_TRUE(runTask(std::move(waiting)).startsWith("2001000OK"));
    runTask(std::move(choice));
}

// The serial-number read right after an identification whose GMAX reply came in two bursts: its
// last character, the CR, comes 100 ms (real time) after the nine the identification awaits, and
// the read closes and reopens the port first. The rest is read before the first row's frame, so
// every row's reply is its own and the serial number has all 16 characters. The exchanges' clock
// stands still, so the tail's times never pass however late the CR comes.
TEST(SerialNumberRead, RightAfterAnIdentificationInTwoBurstsReadsEveryRow) {
    RunOptions options;
    options.supply = "00:20V/10A,serial=ABCDEFGHIJKLMNOP";
    options.timeFactor = 25; // the read's pauses
    TrimwellRun run(StationMode::Full, options);
    ASSERT_FALSE(run.start());
    FrmMain& frm = run.frm();
    run.bus().supply(0).setFaults(emulators::parseFaultPlan("split=9/100,only=GMAX,times=1"));
    run.bus().clearTraffic();
    const test_support::PhasedClock standing;
    runTask([](FrmMain& f) -> QCoro::Task<> {
        co_await f.IdentifySupply(2);
        co_await f.ReadSerialNumber();
    }(frm));
    EXPECT_EQ(frm.state.SerialNumber, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(run.frames(), (std::vector<std::string>{"GMAX00", "GEEP00156", "GEEP00157",
                                                      "GEEP00158", "GEEP00159"}));
    EXPECT_TRUE(test_support::takenAfterTheReply(run.bus().traffic(), "GMAX00\r", "GEEP00156\r"));
}

} // namespace

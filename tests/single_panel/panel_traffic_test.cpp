// The single-supply panel against the emulated supply line: the traffic of opening, polling,
// changing the address and closing.

#include "panel_fixture.h"

#include "shell/control_data.h"
#include "shell/m_str.h"

#include "emulators/fault_plan.h"
#include "tests/support/phased_clock.h"
#include "tests/support/wait_until.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace std::chrono_literals;

const QStringList kConnect00 = {"GMAX00", "GOVP00",    "SESS00", "GETP00",
                                "GETM00", "GEEP00004", "GPAL00", "GETS00"};

TEST_F(PanelTest, OpeningIdentifiesTheSupplyEntersRemoteModeAndPolls) {
    start({"00:40V/5A,v=12.3,i=1.5,uvl=41,out=on"});
    openSingle();
    ASSERT_EQ(frames(), kConnect00);

    // The 400 ms ticks, each with one read: GETD three times, then GPAL, every fourth read. (The
    // period's accuracy is measured by bench/single_panel_poll_bench.)
    EXPECT_TRUE(panel->TimerGETD.isActive());
    EXPECT_EQ(panel->TimerGETD.interval(), 400);
    int ticks = 0;
    QObject counting; // the count ends with this test
    QObject::connect(&panel->TimerGETD, &QTimer::timeout, &counting, [&] { ++ticks; });
    const int before = int(frames().size());
    ASSERT_TRUE(waitForFrames(kConnect00.size() + 8));
    EXPECT_EQ(frames().mid(kConnect00.size(), 8),
              QStringList({"GETD00", "GETD00", "GETD00", "GPAL00", "GETD00", "GETD00", "GETD00",
                           "GPAL00"}));
    // No tick sends two reads (a read of a tick counted before it may still be on its way).
    EXPECT_LE(int(frames().size()) - before, ticks + 1);

    PanelControls w(*panel);
    EXPECT_EQ(statusPanel(1), "Address : 00");
    EXPECT_EQ(statusPanel(4), "MaxV : 40V");
    EXPECT_EQ(statusPanel(5), "MaxC : 5A");
    EXPECT_EQ(statusPanel(6), "Now Sampling : 3S");
    EXPECT_EQ(statusPanel(7), "UVL : 41V");
    EXPECT_EQ(w.TextUVL->text(), "41V");
    EXPECT_TRUE(w.OptOutput[0]->isChecked());
    EXPECT_EQ(w.TextSetVC[0]->text(), "12.3V");
    EXPECT_EQ(w.TextSetVC[1]->text(), "1.50A");
    EXPECT_EQ(w.TextSetVC[0]->palette().color(QPalette::Text), QColor(0, 128, 0));
    EXPECT_EQ(panel->state.ImageLock, PictureItem::Locked)
        << "SESS was taken although GOVP left a reply tail on the line";
    EXPECT_TRUE(panel->state.Connected);
    EXPECT_EQ(panel->state.ChartVMax, 40);
    EXPECT_EQ(panel->state.ChartCMax, 5);
    EXPECT_EQ(panel->state.ChartWMax, 200);
    EXPECT_EQ(w.PLabV[1]->text(), "20.0V");
    EXPECT_EQ(w.PLabC[1]->text(), "2.50A");
    EXPECT_EQ(w.PLabT[2]->text(), "120S");
    EXPECT_EQ(panel->state.LiveLog(0, 0), DataLog::kLogEnd);
    EXPECT_EQ(w.gridP.dataRows(), 20) << "the supply's program was read";
    EXPECT_TRUE(test_support::waitUntil([this] { return panel->state.ReadVolt != "-1"; }));
}

TEST_F(PanelTest, NoSupplyAtTheAddressShowsTheNoConnectionScreen) {
    start({"05:60V/3.3A"});
    openSingle();
    EXPECT_EQ(frames(), QStringList({"GMAX00", "GETS00"}))
        << "the due front-panel read is not sent without a supply";
    PanelControls w(*panel);
    EXPECT_EQ(statusPanel(4), "MaxV : 0V");
    EXPECT_EQ(statusPanel(5), "MaxC : 0A");
    EXPECT_EQ(statusPanel(7), "No Connection");
    EXPECT_FALSE(w.LCD->isVisible());
    EXPECT_FALSE(w.OptOutput[0]->isChecked());
    EXPECT_FALSE(w.OptOutput[1]->isChecked());
    EXPECT_FALSE(w.TextSetVC[0]->isEnabled());
    EXPECT_EQ(w.TextSetVC[0]->text(), "0.0V");
    EXPECT_EQ(w.TextSetVC[1]->text(), "0.00A");
    EXPECT_EQ(panel->state.ChartWMax, 200);
    EXPECT_EQ(panel->state.ReadVolt, "-1");
    expectNothingMore(); // the ticks do nothing without a supply
}

TEST_F(PanelTest, ChangingTheAddressEndsTheOldSessionAndConnectsTheNewSupply) {
    start({"00:40V/5A", "13:60V/3.3A"});
    openSingle();
    panel->state.SetPending[0] = true; // a request made for the first supply
    panel->state.OutputTogglePending = true;
    line->clearTraffic();
    chooseAddress(13);
    const QStringList sent = frames();
    const qsizetype ends = sent.indexOf("ENDS00");
    ASSERT_GE(ends, 0);
    EXPECT_EQ(sent.mid(ends + 1, 1), QStringList({"GMAX0="}));
    // The connection's own poll read is the one its phase makes due.
    QStringList connect = sent.mid(ends + 1, 8);
    ASSERT_EQ(connect.size(), 8);
    EXPECT_TRUE(connect[6] == "GETD0=" || connect[6] == "GPAL0=") << connect[6].toStdString();
    connect.removeAt(6);
    EXPECT_EQ(connect, QStringList({"GMAX0=", "GOVP0=", "SESS0=", "GETP0=", "GETM0=", "GEEP0=004",
                                    "GETS0="}))
        << "13 travels as 0 and =; no request for the first supply reaches the second";
    EXPECT_EQ(statusPanel(1), "Address : 13");
    EXPECT_EQ(statusPanel(4), "MaxV : 60V");
    EXPECT_EQ(statusPanel(5), "MaxC : 3.3A");
}

TEST_F(PanelTest, ChangingTheAddressSendsNoEndsWhenTheLockLampWentDark) {
    start({"00:40V/5A", "01:40V/5A"});
    openSingle();
    line->supply(0).apply(emulators::parseSupplySettings("lock=off"));
    // The next front-panel reading shows the lamp dark.
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return panel->state.ImageLock == PictureItem::Unlocked; }, 3s));
    line->clearTraffic();
    chooseAddress(1);
    EXPECT_EQ(frames().front(), "GMAX01");
}

// The ways the operator closes the panel: its own unload, "Supply Connect" > "Multi", and the
// frame's close.
QCoro::Task<> closePanel(MDIFrm& f) {
    return f.singlePanel()->unload();
}
QCoro::Task<> chooseMulti(MDIFrm& f) {
    return f.MnuSC_M_Click();
}
QCoro::Task<> closeFrame(MDIFrm& f) {
    return f.MDIForm_Unload();
}

struct ClosingCase {
    const char* name;
    std::function<QCoro::Task<>(MDIFrm&)> action;
    bool sendsEnds;
};

class PanelClosingTest : public PanelTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(PanelClosingTest, EndsTheSessionBeforeThePanelIsGone) {
    start({"00:40V/5A"});
    openSingle();
    ASSERT_TRUE(waitForFrames(kConnect00.size() + 1));
    // What the line had received when "Single" became enabled again.
    QStringList atClosed;
    QObject::connect(frame->MnuSC_S, &QAction::changed, [&] {
        if (frame->MnuSC_S->isEnabled() && atClosed.isEmpty())
            atClosed = frames();
    });
    line->clearTraffic();
    test_support::runTask(GetParam().action(*frame), 5s);
    if (GetParam().sendsEnds) {
        ASSERT_FALSE(atClosed.isEmpty());
        EXPECT_EQ(atClosed.back(), "ENDS00");
        EXPECT_EQ(frames().count("ENDS00"), 1);
        EXPECT_FALSE(panel->isOpen());
        expectNothingMore();
    } else {
        frame.reset(); // the program ends here: the panel goes without its closing steps
        EXPECT_TRUE(test_support::settleEvents());
        EXPECT_TRUE(line->receiveEverythingWritten());
        EXPECT_FALSE(frames().contains("ENDS00"));
    }
}

INSTANTIATE_TEST_SUITE_P(, PanelClosingTest,
                         ::testing::Values(ClosingCase{"ClosePanel", closePanel, true},
                                           ClosingCase{"Multi", chooseMulti, true},
                                           ClosingCase{"CloseFrame", closeFrame, true},
                                           ClosingCase{"Exit",
                                                       [](MDIFrm& f) -> QCoro::Task<> {
                                                           f.MnuSC_Exit_Click();
                                                           co_return;
                                                       },
                                                       false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Closing while a reply arrives: the program read of the set-up stalls after 100 characters
// for 200 ms (real time), long after the waiting read has seen the close. The ENDS goes out only
// after the rest of the read's reply, up to its CR, and gets its own "OK" (the unlocked
// picture). The platform clock stands still meanwhile, so no time-out or tail time passes by
// itself, however late a busy machine delivers the rest.
TEST_F(PanelTest, ClosingWhileAReplyArrivesSendsEndsAfterThatReply) {
    start({"00:40V/5A"});
    line->supply(0).setFaults(emulators::parseFaultPlan("split=100/200,only=GETP,times=1"));
    const test_support::PhasedClock standing;
    auto opening = frame->MnuSC_S_Click();
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return frames().contains("GETP00") && line->waitingAtPort() > 0; }));
    test_support::runTask(frame->singlePanel()->unload());
    EXPECT_EQ(frames().back(), "ENDS00");
    EXPECT_TRUE(test_support::takenAfterTheReply(line->traffic(), "GETP00\r", "ENDS00\r"));
    EXPECT_EQ(panel->state.ImageLock, PictureItem::Unlocked) << "ENDS had its own reply";
    test_support::runTask(std::move(opening));
}

// Closing while the reply to a frame already sent has not begun: the set-up's program read or a
// poll read is answered late (the emulator holds the reply until the test lets it go). The
// exchange is left at once, but the line holds the ENDS for that reply, so the ENDS gets its own
// "OK" rather than the late reply's first characters. The platform clock stands still, so the
// abandoned read's time-out never passes by itself: the line waits for the reply, not for time.
struct LateReplyCase {
    const char* name;
    const char* word; // the request whose reply is late: GETP of the set-up, or a poll read
    std::function<QCoro::Task<>(MDIFrm&)> close;
};

void PrintTo(const LateReplyCase& c, std::ostream* out) {
    *out << c.name;
}

class ClosingBeforeALateReplyTest : public PanelTest,
                                    public ::testing::WithParamInterface<LateReplyCase> {};

TEST_P(ClosingBeforeALateReplyTest, SendsEndsOnlyAfterTheReplyTo) {
    const LateReplyCase& c = GetParam();
    const bool duringSetUp = std::string_view(c.word) == "GETP";
    const std::string held = std::string("hold,only=") + c.word + ",times=1";
    start({"00:40V/5A"});
    std::optional<QCoro::Task<>> opening;
    std::optional<test_support::PhasedClock> standing;
    if (duringSetUp) {
        line->supply(0).setFaults(emulators::parseFaultPlan(held));
        standing.emplace();
        opening.emplace(frame->MnuSC_S_Click());
    } else {
        openSingle();
        // Between two exchanges, so that every read sent so far has been answered and the next
        // one of this word is the one held.
        ASSERT_TRUE(test_support::waitUntil([&] { return !panel->lineBusy(); }));
        standing.emplace();
        line->supply(0).setFaults(emulators::parseFaultPlan(held));
        line->clearTraffic();
    }
    const QString request = QString(c.word) + "00";
    ASSERT_TRUE(test_support::waitUntil([&] { return frames().contains(request); }));
    ASSERT_EQ(panel->state.ImageLock, PictureItem::Locked);

    auto closing = c.close(*frame);
    EXPECT_TRUE(test_support::waitUntil([&] { return panel->Comm1().replyOutstanding(); }))
        << "the read was left without its reply being awaited";
    ASSERT_TRUE(line->receiveEverythingWritten());
    EXPECT_EQ(frames().back(), request) << "nothing goes out while the reply is awaited";
    EXPECT_FALSE(closing.isReady());
    line->bus().releaseHeldReply();

    test_support::runTask(std::move(closing));
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(frames().back(), "ENDS00");
    EXPECT_EQ(frames().count("ENDS00"), 1);
    EXPECT_EQ(panel->state.ImageLock, PictureItem::Unlocked) << "ENDS had its own reply";
    EXPECT_TRUE(test_support::takenAfterTheReply(line->traffic(), request.toStdString() + "\r",
                                                 "ENDS00\r"));
    EXPECT_FALSE(panel->Comm1().replyOutstanding());
    if (opening)
        test_support::runTask(std::move(*opening));
}

INSTANTIATE_TEST_SUITE_P(
    , ClosingBeforeALateReplyTest,
    ::testing::Values(LateReplyCase{"TheSetUpsProgramReadWhenThePanelCloses", "GETP", closePanel},
                      LateReplyCase{"APollGetdWhenMultiIsChosen", "GETD", chooseMulti},
                      LateReplyCase{"APollGpalWhenTheFrameCloses", "GPAL", closeFrame}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, ClosingClearsThePendingActionsAndTheReadingsAndSendsNothingAfterwards) {
    start({"00:40V/5A"});
    openSingle();
    ASSERT_TRUE(test_support::waitUntil([this] { return panel->state.ReadVolt != "-1"; }));
    panel->state.LcdSetPending[1] = true;
    panel->state.ExtStepDue = true;
    test_support::runTask(frame->singlePanel()->unload());
    EXPECT_FALSE(panel->state.LcdSetPending[1]);
    EXPECT_FALSE(panel->state.ExtStepDue);
    EXPECT_EQ(panel->state.ReadVolt, "-1");
    line->clearTraffic();
    const QString reply = test_support::runTask(
        panel->FutComm(protocol::Request::gmax(), protocol::CallSite::ConnectGmax));
    EXPECT_TRUE(reply.isEmpty());
    expectNothingMore();
}

TEST_F(PanelTest, ProcedureOfAnEarlierOpeningTouchesNothingAfterTheReopening) {
    start({"00:40V/5A"});
    line->supply(0).setFaults(emulators::parseFaultPlan("hold,only=GETP,times=1"));
    // Open, and close while the set-up waits for the program read; its reply comes once the
    // read has ended, and the unload's ENDS after it.
    auto opening = frame->MnuSC_S_Click();
    ASSERT_TRUE(test_support::waitUntil([&] { return frames().contains("GETP00"); }));
    auto unload = frame->singlePanel()->unload();
    ASSERT_TRUE(test_support::waitUntil([&] { return panel->Comm1().replyOutstanding(); }));
    line->bus().releaseHeldReply();
    test_support::runTask(std::move(unload));
    const int closedAt = int(frames().size());
    openSingle();
    EXPECT_EQ(frames().mid(closedAt), kConnect00)
        << "the first opening's set-up sent nothing after it was closed";
    EXPECT_EQ(frames().mid(closedAt - 1, 1), QStringList({"ENDS00"}));
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(statusPanel(4), "MaxV : 40V");
}

} // namespace

// The multi-supply panel's life against the emulated line: the first opening's roster traffic,
// the display mode kept in SYS, switching panels in quick succession, and a port that cannot be
// opened.

#include "multi_fixture.h"

#include "emulators/fault_plan.h"
#include "platform/detached_task.h"

#include "tests/support/named_controls.h"
#include "tests/support/phased_clock.h"
#include "tests/support/slowed_clock.h"
#include "tests/support/wait_until.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace std::chrono_literals;
using test_support::runTask;
using test_support::waitUntil;

QString addressText(int address) {
    return QString::asprintf("%02d", address);
}

TEST_F(MultiPanelTest, FirstOpeningAsksEveryRosterAddressForItsRatingsWhileEventsRun) {
    start({{"00:20V/10A", "05:60V/3.3A", "13:40V/5A,uvl=41.5"}});
    // A timer started before the opening keeps ticking while the roster loads.
    QTimer other;
    int ticks = 0;
    QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
    other.start(50);
    openMulti();
    const int ticksDuringLoad = ticks;
    other.stop();

    QStringList expected;
    for (const char* field : {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "0:",
                              "0;", "0<", "0=", "0>", "0?", "10", "11", "12", "13", "14", "15",
                              "16", "17", "18", "19", "1:", "1;", "1<", "1=", "1>", "1?"}) {
        expected << "GMAX" + QString(field);
        if (QString(field) == "00" || QString(field) == "05" || QString(field) == "0=")
            expected << "GOVP" + QString(field);
    }
    EXPECT_EQ(frames(), expected);
    EXPECT_GT(ticksDuringLoad, 20); // the load lasts about 3.3 s

    struct Rated {
        int address;
        float volts, amps;
        int limit;
    };
    for (const Rated& rated : {Rated{0, 20, 10, 21}, Rated{5, 60, 3.3f, 63}, Rated{13, 40, 5, 42},
                               Rated{1, 0, 0, 0}, Rated{31, 0, 0, 0}}) {
        SCOPED_TRACE(rated.address);
        const multi_panel::SupplySlot& slot = multi->state.Supply[std::size_t(rated.address)];
        EXPECT_EQ(slot.AddressID, addressText(rated.address));
        EXPECT_FLOAT_EQ(slot.RatedV, rated.volts);
        EXPECT_FLOAT_EQ(slot.RatedC, rated.amps);
        EXPECT_EQ(slot.UVL, rated.limit);
    }
    for (const multi_panel::SupplySlot& slot : multi->state.Supply) {
        EXPECT_EQ(slot.Samples[0][0], multi_panel::kEndOfHistory);
        EXPECT_EQ(slot.Samples[1][0], multi_panel::kEndOfHistory);
        EXPECT_FLOAT_EQ(slot.AxisMaxV, 40);
        EXPECT_EQ(slot.AxisMaxT, 180);
    }

    // The window as it opens on a fresh database.
    const MultiWindowControls w = window();
    EXPECT_TRUE(w.form()->isVisible());
    EXPECT_FALSE(frame->MnuSC_M->isEnabled());
    EXPECT_EQ(multi->state.SamplingInterval, 6);
    EXPECT_EQ(w.CmbSample()->currentText(), "  6S");
    EXPECT_EQ(multi->state.DisplayMode, 1);
    for (int b : {2, 3, 4, 6, 7, 9, 10})
        EXPECT_EQ(w.pressed(b), b == 3 || b == 7) << "button " << b;
    EXPECT_EQ(statusPanel(8), "Connect:0");
    EXPECT_EQ(statusPanel(9), "Visible:0");
    EXPECT_EQ(statusPanel(10), "View:Now");
    EXPECT_EQ(settingRows("ShowTandL"), 1);
    EXPECT_EQ(w.LabV(0)->text(), "0.0V");
    EXPECT_EQ(w.LabV(1)->text(), "20.0V");
    EXPECT_EQ(w.LabC(2)->text(), "10.00A");
    EXPECT_EQ(w.LabW(1)->text(), "100W");
    EXPECT_EQ(w.LabT(95)->text(), "180S");
    EXPECT_EQ(w.LabT(94)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(w.LabT(95)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(w.TP(31)->palette().color(QPalette::WindowText), QColor(0x35, 0x35, 0x35));
    EXPECT_TRUE(multi->TimerGETD.isActive());
    EXPECT_TRUE(waitUntil([&] { return frame->cursor().shape() == Qt::ArrowCursor; }))
        << "the busy pointer stays";
    // Nobody is connected: a poll pass asks nothing.
    line->clearTraffic();
    test_support::runTask(multi->TimerGETD_Timer());
    expectNothingMore();
}

TEST_F(MultiPanelTest, TheUnreadTailOfALimitReplyStaysOutOfTheNextAddresssRatings) {
    // GOVP awaits 4 of its 7 characters; the next address is asked while "OK" and CR of that
    // reply are still on the paced line. The line reads that tail while it keeps coming; the
    // time-outs and the tail's times run ten times slower than real time, so that an emulator
    // scheduled late on a busy machine does not look like a line gone quiet.
    const test_support::SlowedClock lenientTimeouts;
    start({{"00:20V/10A", "01:40V/5A,uvl=40.5", "02:60V/3.3A"}});
    keepRosterRows(3);
    openMulti();
    EXPECT_EQ(frames(), QStringList({"GMAX00", "GOVP00", "GMAX01", "GOVP01", "GMAX02", "GOVP02"}));
    const auto& supply = multi->state.Supply;
    EXPECT_FLOAT_EQ(supply[1].RatedV, 40);
    EXPECT_FLOAT_EQ(supply[1].RatedC, 5);
    EXPECT_EQ(supply[1].UVL, 40); // 40.5 V, halves to even
    EXPECT_FLOAT_EQ(supply[2].RatedV, 60);
    EXPECT_FLOAT_EQ(supply[2].RatedC, 3.3f);
    EXPECT_EQ(supply[2].UVL, 63);
}

TEST_F(MultiPanelTest, DisplayModeComesFromSysAndIsStoredOnlyWhenItChanged) {
    struct Case {
        const char* name;
        std::optional<QString> stored; // nullopt: no ShowTandL row
        int pressedAtOpening;
        int clicked; // 0: none
        std::optional<QString> storedAfterClosing;
    };
    const Case cases[] = {
        {"mode 0, button 3 clicked", QString("0"), 2, 3, QString("1")},
        {"mode 2, button 2 clicked", QString("2"), 4, 2, QString("0")},
        {"unchanged mode is not written", QString("01"), 3, 0, QString("01")},
        {"same mode clicked again", QString("1"), 3, 3, QString("1")},
        {"an odd value presses button 4", QString("7"), 4, 0, QString("7")},
        {"missing row is added", std::nullopt, 3, 2, QString("0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        multi = nullptr;
        start({{"00:20V/10A"}}, c.name);
        keepRosterRows(0);
        if (c.stored)
            execute("UPDATE SYS SET Property = ? WHERE Object = 'ShowTandL'", {*c.stored});
        else
            execute("DELETE FROM SYS WHERE Object = 'ShowTandL'");
        requery();
        openMulti();
        const MultiWindowControls w = window();
        for (int b = 2; b <= 4; ++b)
            EXPECT_EQ(w.pressed(b), b == c.pressedAtOpening) << "button " << b;
        EXPECT_EQ(settingRows("ShowTandL"), 1);
        if (c.clicked) {
            w.button(c.clicked)->trigger();
            EXPECT_TRUE(w.pressed(c.clicked));
            EXPECT_EQ(multi->state.DisplayMode, c.clicked - 2);
        }
        runTask(frame->MnuSC_S_Click(), 10s);
        EXPECT_FALSE(multi->isOpen());
        EXPECT_EQ(storedSetting("ShowTandL"), c.storedAfterClosing);
        EXPECT_EQ(settingRows("ShowTandL"), 1);
        frame.reset();
        line.reset();
    }
}

TEST_F(MultiPanelTest, MultiSingleMultiInQuickSuccession) {
    start({{"00:20V/10A", "03:40V/5A"}});
    keepRosterRows(4);

    // The first opening is still asking its roster when "Single" is chosen.
    platform::startDetached("test: Multi", frame->MnuSC_M_Click());
    ASSERT_TRUE(waitForFrames(1));
    ASSERT_TRUE(multi && multi->isOpen());
    multi->state.SamplingInterval = 30;
    multi_panel::SupplySlot& slot = multi->state.Supply[2];
    slot.Samples[0][0] = 7.5f;
    slot.Samples[1][0] = 0.5f;
    slot.Samples[0][1] = 7.25f;
    slot.Samples[1][1] = 0.25f;

    bool unloadBegun = false;
    int framesAtUnload = -1;
    QObject::connect(frame->MnuSC_M, &QAction::changed, [&] {
        if (!unloadBegun && frame->MnuSC_M->isEnabled()) {
            unloadBegun = true;
            framesAtUnload = int(frames().size());
        }
    });
    openSingle();
    ASSERT_TRUE(unloadBegun);
    EXPECT_TRUE(single->state.Connected);
    EXPECT_FALSE(multi->Comm1.isOpen());
    // Whatever came after the unload began is the single panel's, at address 00.
    const QStringList afterUnload = frames().mid(framesAtUnload);
    ASSERT_FALSE(afterUnload.isEmpty());
    EXPECT_EQ(afterUnload.first(), "GMAX00");
    for (const QString& text : afterUnload)
        EXPECT_TRUE(text.mid(4, 2) == "00") << text.toStdString();

    openMulti();
    EXPECT_FALSE(single->isOpen());
    EXPECT_EQ(multi->state.SamplingInterval, 30);
    EXPECT_EQ(window().CmbSample()->currentText(), "30S");
    for (const multi_panel::SupplySlot& each : multi->state.Supply) {
        EXPECT_EQ(each.Samples[0][0], multi_panel::kEndOfHistory);
        EXPECT_EQ(each.Samples[1][0], multi_panel::kEndOfHistory);
    }
    EXPECT_FLOAT_EQ(slot.Samples[0][1], 7.25f);
    EXPECT_FLOAT_EQ(slot.Samples[1][1], 0.25f);
    EXPECT_FLOAT_EQ(multi->state.Supply[3].RatedV, 40);
}

// "Single" while a reply to the multi-supply panel arrives: the first roster GMAX's reply comes
// 5 characters at once and the rest 150 ms (real time) later. The single-supply panel opens
// the port only after that rest has come, so its own GMAX gets its own reply and it connects.
// The platform clock stands still until the single panel's set-up has sent its last frame (GETS,
// which always waits out its time-out), so nothing times out meanwhile however late a busy
// machine delivers the rest; from then on it runs.
TEST_F(MultiPanelTest, SwitchingPanelsWhileAReplyArrivesLeavesItToThePanelThatAsked) {
    start({{"00:20V/10A"}});
    keepRosterRows(1);
    line->bus().setPacing(false);
    line->supply(0).setFaults(emulators::parseFaultPlan("split=5/150,only=GMAX,times=1"));
    test_support::PhasedClock standing;
    standing.step([&] { return frames().contains("GETS00"); }, 1h,
                  test_support::PhasedClock::After::Runs);
    platform::startDetached("test: Multi", frame->MnuSC_M_Click());
    ASSERT_TRUE(waitUntil([&] { return !frames().empty() && line->waitingAtPort() > 0; }));
    openSingle();
    EXPECT_TRUE(single->state.Connected);
    EXPECT_EQ(frames(), QStringList({"GMAX00", "GMAX00", "GOVP00", "SESS00", "GETP00", "GETM00",
                                     "GEEP00004", "GPAL00", "GETS00"}));
    EXPECT_TRUE(test_support::takenAfterTheReply(line->traffic(), "GMAX00\r", "GMAX00\r"));
}

// "Single" while the multi-supply panel waits for a reply that has not begun: the roster load's
// GMAX or a poll pass's GETD to the supply at 20 is answered late (the emulator holds it until
// the test lets it go). The panel closes at once but keeps its port until that reply has come,
// up to its CR; only then does the single-supply panel open the line, so its GMAX00 gets the
// ratings of the 40 V supply at 00, not the late reply of the 20 V one. The platform clock
// stands still until the single panel's set-up has sent GETS, which waits out its time-out, so
// the abandoned exchange's time-out never passes by itself.
struct LateMultiReplyCase {
    const char* name;
    const char* word; // GMAX: the roster load of the opening; GETD: a poll pass
};

void PrintTo(const LateMultiReplyCase& c, std::ostream* out) {
    *out << c.name;
}

class SwitchingBeforeALateReplyTest : public MultiPanelTest,
                                      public ::testing::WithParamInterface<LateMultiReplyCase> {};

TEST_P(SwitchingBeforeALateReplyTest, LeavesTheLineToTheSinglePanelOnlyAfterTheReplyTo) {
    const bool rosterLoad = std::string_view(GetParam().word) == "GMAX";
    const std::string held = std::string("hold,only=") + GetParam().word + ",times=1";
    start({{"00:40V/5A", "20:20V/10A"}});
    std::optional<QCoro::Task<>> opening;
    std::optional<QCoro::Task<>> pass;
    std::optional<test_support::PhasedClock> standing;
    if (rosterLoad) {
        // The roster holds the late supply alone, so its GMAX is the opening's first exchange:
        // every roster GMAX waits out its time-out, which the standing clock would never let
        // pass.
        execute("DELETE FROM MultiPS WHERE AddressID <> '20'");
        requery();
        ASSERT_EQ(frame->controlData().RsMultiPS->recordCount(), 1);
        line->supply(20).setFaults(emulators::parseFaultPlan(held));
        standing.emplace();
        opening.emplace(frame->MnuSC_M_Click());
    } else {
        keepRosterRows(21);
        execute("UPDATE MultiPS SET Connect = 1, Visible = 1 WHERE AddressID = '20'");
        requery();
        openMulti();
        multi->TimerGETD.stop();
        ASSERT_TRUE(waitUntil([&] { return !multi->session.busy(); }));
        standing.emplace();
        line->supply(20).setFaults(emulators::parseFaultPlan(held));
        line->clearTraffic();
        pass.emplace(multi->TimerGETD_Timer());
    }
    standing->step([&] { return frames().contains("GETS00"); }, 1h,
                   test_support::PhasedClock::After::Runs);
    const QString request = QString(GetParam().word) + "14"; // 20 travels as 1 and 4
    ASSERT_TRUE(waitUntil([&] { return frames().contains(request); }));

    auto switching = frame->MnuSC_S_Click();
    EXPECT_TRUE(waitUntil([&] { return multi->Comm1.replyOutstanding(); }))
        << "the exchange was left without its reply being awaited";
    EXPECT_FALSE(multi->isOpen());
    EXPECT_TRUE(multi->Comm1.isOpen()) << "the port closed before the reply came";
    ASSERT_TRUE(line->receiveEverythingWritten());
    EXPECT_EQ(frames().back(), request) << "nothing goes out while the reply is awaited";
    EXPECT_FALSE(switching.isReady());
    line->bus().releaseHeldReply();

    runTask(std::move(switching), 15s);
    ASSERT_TRUE(single && single->isOpen());
    EXPECT_FALSE(multi->Comm1.isOpen());
    EXPECT_FALSE(multi->Comm1.replyOutstanding());
    EXPECT_TRUE(single->state.Connected);
    EXPECT_FLOAT_EQ(single->state.MaxV, 40);
    EXPECT_FLOAT_EQ(single->state.MaxC, 5);
    EXPECT_EQ(test_support::namedControl<QLabel>(*single->openWindow(),
                                                 test_support::elementName("StatusBar1.Panels", 4))
                  ->text(),
              "MaxV : 40V");
    const QStringList sent = frames();
    EXPECT_EQ(sent.mid(sent.indexOf(request) + 1),
              QStringList({"GMAX00", "GOVP00", "SESS00", "GETP00", "GETM00", "GEEP00004", "GPAL00",
                           "GETS00"}));
    EXPECT_TRUE(test_support::takenAfterTheReply(line->traffic(), request.toStdString() + "\r",
                                                 "GMAX00\r"));
    if (opening)
        runTask(std::move(*opening));
    if (pass)
        runTask(std::move(*pass));
}

INSTANTIATE_TEST_SUITE_P(, SwitchingBeforeALateReplyTest,
                         ::testing::Values(LateMultiReplyCase{"TheRosterGmaxOfTheOpening", "GMAX"},
                                           LateMultiReplyCase{"TheGetdOfAPollPass", "GETD"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MultiPanelTest, StoredPortThatCannotBeOpenedStopsTheLoadWithAMessage) {
    const QByteArray saved = qgetenv("COM1");
    const QString missing = folder.filePath("no-such-tty");
    qputenv("COM1", missing.toUtf8());
    start(std::nullopt);
    dialogs.answer(platform::Answer::Ok);
    runTask(frame->MnuSC_M_Click(), 5s);
    qputenv("COM1", saved);

    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].text, "COM1 (" + missing + ") cannot be opened.");
    EXPECT_FALSE(multi->isOpen());
    EXPECT_TRUE(frame->MnuSC_M->isEnabled());
    EXPECT_TRUE(waitUntil([&] { return frame->mdiArea()->subWindowList().isEmpty(); }));
    EXPECT_EQ(frame->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MultiPanelTest, APollPassWaitingWhenTheProgramEndsTouchesNothingAfterwards) {
    start({{"05:60V/3.3A"}});
    keepRosterRows(7);
    execute("UPDATE MultiPS SET Connect = ? WHERE AddressID IN ('05', '06')", {true});
    requery();
    openMulti();
    multi->TimerGETD.stop();
    line->supply(5).setFaults(emulators::parseFaultPlan("late=60,only=GETD"));
    line->clearTraffic();
    platform::startDetached("test poll pass", multi->TimerGETD_Timer());
    ASSERT_TRUE(waitForFrames(1));
    // The form goes with the frame while the GETD of 05 waits; the pass must not go on to 06.
    frame.reset();
    multi = nullptr;
    letRun();
    EXPECT_EQ(frames(), QStringList({"GETD05"}));
}

} // namespace

/*
 * Drives the wizard's Back and Next buttons and checks which step runs, which marks show and which
 * frames reach the supply. Most tests put FakeSteps in place of the real steps, so a press returns
 * quickly and its choice of step can be read from the recorded calls; the last two tests leave the
 * real steps in and watch the written rows. The position in the sequence is held by the three
 * ImgPro marks together with the caption of Command1[1], which the tests therefore set by hand to
 * reach a given point. Durations come from a clock that jumps instead of waiting.
 */
#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/station_view.h"
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/calibration_wizard/window_controls.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/wait_until.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace calibration_wizard;
using trimwell_test::WindowControls;
using namespace std::chrono_literals;
using test_support::runTask;
using test_support::waitUntil;
using trimwell_test::TrimwellRun;

// A clock that runs with steady_clock and jumps forward when a test says so.
class JumpingClock : public platform::Clock {
public:
    // Adds the jump to real time, so waits that go by this clock still make progress between the
    // jumps.
    time_point now() const override { return std::chrono::steady_clock::now() + offset; }
    std::chrono::seconds offset{0};
};

// The steps the buttons run, played by the test: each records its call and may take time on
// the clock, fail, or wait until "Stop" ends it.
class FakeSteps : public StationStepCalls {
public:
    // Registers itself with the form, and the destructor takes it out again through the same
    // reference. Declare it after the TrimwellRun, so that it is destroyed first and the form is
    // still there.
    explicit FakeSteps(FrmMain& frm, JumpingClock* clock = nullptr) : frm_(frm), clock_(clock) {
        frm.setStationStepCalls(this);
    }
    ~FakeSteps() override { frm_.setStationStepCalls(nullptr); }

    QCoro::Task<> VoltageCalibrationStep() override {
        calls.push_back("voltage");
        // The start is read before the jump, so the difference seen by RecordStepDuration is the
        // scripted time: 90 seconds make 1.50 minutes.
        const auto start = frm_.clock().now();
        co_await take(voltageSeconds);
        frm_.RecordStepDuration(FrmMain::StepDuration::Voltage, start);
    }
    QCoro::Task<> CurrentCalibrationStep() override {
        calls.push_back("current");
        const auto start = frm_.clock().now();
        co_await take(currentSeconds);
        frm_.RecordStepDuration(FrmMain::StepDuration::Current, start);
    }
    // Unlike the two calibration steps this one records no duration, so the Define time is left to
    // the code that calls it. A failure is told through the form's state and not by an exception;
    // the caller must look at RunFailed before it goes on to the base data.
    QCoro::Task<> WriteSerialRows() override {
        calls.push_back("serial rows");
        co_await take(defineSeconds);
        if (failSerialRows) {
            frm_.state.RunFailed = true;
            frm_.state.FailureMessage = QStringLiteral("Define failed !");
        }
    }
    // The co_return makes this body a coroutine, one that completes without waiting.
    QCoro::Task<> WriteBaseData() override {
        calls.push_back("base data");
        co_return;
    }

    std::vector<std::string> calls;
    // These seconds take effect just when a clock was passed to the constructor; without one a
    // step takes no scripted time.
    int voltageSeconds = 0, currentSeconds = 0, defineSeconds = 0;
    bool failSerialRows = false;
    bool waitForStop = false; // the calibration steps wait until RunFailed is set
    bool stopped = false;     // a step saw RunFailed

private:
    // The part shared by the steps: first the clock jump, then, if asked for, a wait that a press
    // of "Stop" can end.
    QCoro::Task<> take(int seconds) {
        if (clock_)
            clock_->offset += std::chrono::seconds(seconds);
        if (waitForStop) {
            // Cleared as a running step would have it. Start-up leaves the flag true, and a value
            // left over from before would be taken for a stop.
            frm_.state.RunFailed = false;
            // The step is suspended here while the event loop goes on, which lets the test's next
            // click or close reach the window.
            co_await frm_.Delay(20);
            stopped = frm_.state.RunFailed;
        }
    }

    FrmMain& frm_;
    JumpingClock* clock_;
};

// Which of the three step marks are showing, in step order: {true, false, false} means that Define
// is behind and the voltage step is next.
struct ShownMarks {
    bool define, voltage, current;
    bool operator==(const ShownMarks&) const = default;
};

ShownMarks marksOf(WindowControls& w) {
    // isHidden asks about the label's own state, so the answer does not change when a parent or
    // the whole window is not visible.
    return {!w.ImgPro[0]->isHidden(), !w.ImgPro[1]->isHidden(), !w.ImgPro[2]->isHidden()};
}

// Prints the three marks as digits, so a failure shows {100} for a lone Define mark.
void PrintTo(const ShownMarks& m, std::ostream* os) {
    *os << "{" << m.define << m.voltage << m.current << "}";
}

QString forwardCaption(WindowControls& w) {
    return w.Command1[1]->text();
}

// Mode 2's identification empties the tester box; the tests that are not about the header fill
// it so that "Next   >" starts its step.
void fillTester(TrimwellRun& run) {
    if (run.window().TxtH[3]->text().isEmpty())
        run.window().TxtH[3]->setText(QStringLiteral("K512-031"));
}

// Activation moves the focus to Picture1 once; the tests of the focus let it pass first.
void activate(WindowControls& w) {
    w.widget.activateWindow();
    // Both conditions are needed: the focus moves after the activation, and a late move to
    // Picture1 would take the focus away from the control that a test is about to check.
    EXPECT_TRUE(waitUntil(
        [&] { return w.widget.isActiveWindow() && QApplication::focusWidget() == w.Picture1; }));
}

void pressWizard(TrimwellRun& run, int index) {
    // Calls the handler itself and runs it to its end, for at most 10 seconds. A click() comes
    // back as soon as the handler first suspends, so the tests that act in the middle of a step
    // use that instead. The direct call also goes past Qt's check that the button is enabled.
    runTask(run.frm().Command1_Click(index), 10s);
}

int frameCount(const std::vector<std::string>& frames, const std::string& frame) {
    return static_cast<int>(std::count(frames.begin(), frames.end(), frame));
}

std::vector<std::string> framesSince(TrimwellRun& run, std::size_t from) {
    // Held in a local so that both iterators below come from the same vector.
    const std::vector<std::string> all = run.frames();
    // The lower bound is capped at the size, so a start beyond the end gives an empty list and not
    // an invalid iterator.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}

void doubleClickLabel(QLabel* label) {
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the marks can be read on the next line.
    QApplication::sendEvent(label, &event);
}

// The ambient box always holds a whole number on the window (an emptied box reads "0"), so the
// window shows the next message of the order; the order itself is in the header table.
TEST(StationHeaderCheck, EquipmentAndTesterEmptyShowOnlyTheEquipmentMessageAndFocusIt) {
    TrimwellRun run(StationMode::Full);
    ASSERT_FALSE(run.start());
    FakeSteps steps(run.frm());
    WindowControls& w = run.window();
    w.TxtH[1]->clear();
    w.TxtH[3]->clear();
    activate(w);
    test_support::ScriptedDialogs dialogs;
    test_support::UseDialogs use(dialogs);
    dialogs.answer(platform::Answer::Ok);
    const std::size_t before = run.frames().size();
    pressWizard(run, 1);
    // Two boxes are empty but there is one text, which shows that the check stops at the first box
    // it finds wrong.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Please enter Equipment !")});
    EXPECT_TRUE(waitUntil([&] { return w.TxtH[1]->hasFocus(); }));
    EXPECT_TRUE(framesSince(run, before).empty());
    EXPECT_TRUE(steps.calls.empty());
    EXPECT_EQ(forwardCaption(w), QStringLiteral("Next   >"));
}

TEST(StationHeaderCheck, AnEmptyClientModelIsFilledByTheFirstPressAndTheSecondStartsTheStep) {
    TrimwellRun run(StationMode::Line);
    ASSERT_FALSE(run.start());
    fillTester(run);
    FakeSteps steps(run.frm());
    test_support::ScriptedDialogs dialogs;
    test_support::UseDialogs use(dialogs);
    WindowControls& w = run.window();
    w.TxtH[0]->clear();
    // Taken before both presses, so the last check covers their frames together: nothing from the
    // first and one SOUT000 from the second.
    const std::size_t before = run.frames().size();
    pressWizard(run, 1);
    EXPECT_EQ(w.TxtH[0]->text(), QStringLiteral("0000"));
    EXPECT_TRUE(framesSince(run, before).empty());
    EXPECT_TRUE(steps.calls.empty());
    pressWizard(run, 1);
    EXPECT_EQ(steps.calls, std::vector<std::string>{"voltage"});
    EXPECT_EQ(framesSince(run, before), std::vector<std::string>{"SOUT000"});
}

TEST(StationNextButton, EachPressRunsTheStepAfterTheLastMarkAndRewindsAfterTheCurrentStep) {
    TrimwellRun run(StationMode::VerifyOnly);
    ASSERT_FALSE(run.start());
    FakeSteps steps(run.frm());
    WindowControls& w = run.window();
    // In this mode the Define mark is there from start-up, so the first press goes straight to the
    // voltage step.
    EXPECT_EQ(marksOf(w), (ShownMarks{true, false, false}));
    pressWizard(run, 1);
    EXPECT_EQ(steps.calls, std::vector<std::string>{"voltage"});
    // The fake steps leave the marks as the press left them: mark the voltage step by hand.
    doubleClickLabel(w.LabPro[1]);
    EXPECT_EQ(marksOf(w), (ShownMarks{true, true, false}));
    // The caption decides what a press means. The fake step leaves it at "Stop", and without this
    // line the next press would stop instead of starting the current step.
    w.Command1[1]->setText(QStringLiteral("Next   >"));
    pressWizard(run, 1);
    EXPECT_EQ(steps.calls, (std::vector<std::string>{"voltage", "current"}));
    doubleClickLabel(w.LabPro[2]);
    w.Command1[1]->setText(QStringLiteral("Next   >"));
    // With the third mark showing there is no step left, so this press takes the marks back to
    // {100}. It leaves the caption at "Stop" all the same, and it takes one more press to get
    // "Next   >" back.
    pressWizard(run, 1);
    EXPECT_EQ(steps.calls.size(), 2u) << "after the current step Next runs nothing";
    EXPECT_EQ(marksOf(w), (ShownMarks{true, false, false}));
    EXPECT_EQ(forwardCaption(w), QStringLiteral("Stop"));
    EXPECT_FALSE(w.Command1[0]->isEnabled());
    pressWizard(run, 1);
    EXPECT_EQ(forwardCaption(w), QStringLiteral("Next   >"));
    EXPECT_EQ(steps.calls.size(), 2u);
}

TEST(StationNextButton, CurrMarkedBeforeAnyStepInModeZeroRunsNothingAndLeavesStop) {
    TrimwellRun run(StationMode::Full);
    ASSERT_FALSE(run.start());
    FakeSteps steps(run.frm());
    WindowControls& w = run.window();
    doubleClickLabel(w.LabPro[2]);
    // The last mark alone settles the position: {001} counts as being after the current step
    // although the two marks before it are missing.
    EXPECT_EQ(marksOf(w), (ShownMarks{false, false, true}));
    pressWizard(run, 1);
    EXPECT_TRUE(steps.calls.empty());
    // Mode 0 begins with Define, so its rewind clears all three marks, where mode 1 keeps the
    // first.
    EXPECT_EQ(marksOf(w), (ShownMarks{false, false, false}));
    EXPECT_EQ(forwardCaption(w), QStringLiteral("Stop"));
}

TEST(StationStopButton, StopDuringTheVoltageStepEndsItAndRollsTheMarksBack) {
    TrimwellRun run(StationMode::Full);
    ASSERT_FALSE(run.start());
    FakeSteps steps(run.frm());
    steps.waitForStop = true;
    WindowControls& w = run.window();
    // Puts the window where a finished Define would leave it, with the voltage step next and Back
    // enabled. The check that Back is disabled during the step means something because it was
    // enabled here.
    w.ImgPro[0]->show();
    w.Command1[0]->setEnabled(true);
    // click() returns while the step is still waiting, so the same button can be pressed again as
    // "Stop".
    w.Command1[1]->click();
    ASSERT_TRUE(waitUntil([&] { return !steps.calls.empty(); }));
    EXPECT_EQ(forwardCaption(w), QStringLiteral("Stop"));
    EXPECT_FALSE(w.Command1[0]->isEnabled());
    EXPECT_TRUE(w.Command1[1]->isEnabled());
    w.ImgPro[1]->show(); // as the voltage step shows it
    // A leftover text, to show that the stop clears the message and does not merely leave it
    // empty.
    run.frm().state.FailureMessage = QStringLiteral("old");
    w.Command1[1]->click();
    ASSERT_TRUE(waitUntil([&] { return steps.stopped; }, 3s));
    EXPECT_EQ(marksOf(w), (ShownMarks{true, false, false}));
    EXPECT_EQ(forwardCaption(w), QStringLiteral("Next   >"));
    EXPECT_TRUE(w.Command1[0]->isEnabled()) << "mode 0 may go back to Define";
    EXPECT_TRUE(run.frm().state.FailureMessage.isEmpty());
}

TEST(StationBackButton, BackFromAfterTheCurrentStepShowsItsTextAndFocusesBack) {
    TrimwellRun run(StationMode::Line);
    ASSERT_FALSE(run.start());
    fillTester(run);
    WindowControls& w = run.window();
    for (QLabel* mark : w.ImgPro)
        mark->show();
    w.Command1[1]->setText(QStringLiteral("Fulfill"));
    activate(w);
    pressWizard(run, 0);
    // Back takes one mark away at a time: {111} becomes {110} here and {100} with the next press.
    // The third press finds just the Define mark, which stays in this mode, and Back ends up
    // disabled.
    EXPECT_EQ(marksOf(w), (ShownMarks{true, true, false}));
    EXPECT_EQ(forwardCaption(w), QStringLiteral("Next   >"));
    EXPECT_TRUE(w.Command1[0]->isEnabled());
    EXPECT_EQ(w.StatusPanels[2]->text(), QStringLiteral(" Current (Output voltage must is on)"));
    EXPECT_TRUE(waitUntil([&] { return w.Command1[0]->hasFocus(); }));
    pressWizard(run, 0);
    pressWizard(run, 0);
    EXPECT_EQ(marksOf(w), (ShownMarks{true, false, false}));
    EXPECT_FALSE(w.Command1[0]->isEnabled());
}

TEST(StationFulfill, ReturnsToTheFirstStepClearsTheVerdictsAndReadsTheNextSerialNumber) {
    TrimwellRun run(StationMode::Full);
    ASSERT_FALSE(run.start());
    WindowControls& w = run.window();
    for (QLabel* mark : w.ImgPro)
        mark->show();
    w.Command1[0]->setEnabled(true);
    w.Command1[1]->setText(QStringLiteral("Fulfill"));
    // All three verdicts are set first, so that finding them false afterwards proves the reset.
    run.frm().state.VoltPassed = run.frm().state.CurrPassed = run.frm().state.Passed = true;
    const std::size_t before = run.frames().size();
    pressWizard(run, 1);
    EXPECT_EQ(marksOf(w), (ShownMarks{false, false, false}));
    EXPECT_FALSE(w.Command1[0]->isEnabled());
    EXPECT_EQ(forwardCaption(w), QStringLiteral("Next   >"));
    EXPECT_FALSE(run.frm().state.VoltPassed || run.frm().state.CurrPassed ||
                 run.frm().state.Passed);
    // The serial number is read from rows 156 to 159. The list is compared whole, so a SOUT or an
    // identification sent by this press would fail the test too.
    const std::vector<std::string> expected = {"GEEP00156", "GEEP00157", "GEEP00158", "GEEP00159"};
    EXPECT_EQ(framesSince(run, before), expected);
}

TEST(StationDefine, WritesAfterSoutAndEndsWithTheTickOrTheCross) {
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "the serial write fails" : "the writes succeed");
        TrimwellRun run(StationMode::Full);
        ASSERT_FALSE(run.start());
        FakeSteps steps(run.frm());
        steps.failSerialRows = fail;
        WindowControls& w = run.window();
        const std::size_t before = run.frames().size();
        pressWizard(run, 1);
        // The first SOUT000 belongs to the press and the second comes ahead of the writes; with
        // CekOnlyRead checked, where nothing is written, a single one is sent.
        EXPECT_EQ(framesSince(run, before), (std::vector<std::string>{"SOUT000", "SOUT000"}));
        // A failed serial write ends the step there, and the base data is not attempted.
        const std::vector<std::string> written =
            fail ? std::vector<std::string>{"serial rows"}
                 : std::vector<std::string>{"serial rows", "base data"};
        EXPECT_EQ(steps.calls, written);
        EXPECT_EQ(marksOf(w), (ShownMarks{true, false, false}));
        // The mark shows after a failure as well, so the marks alone cannot tell the two outcomes
        // apart. The picture does: equal cache keys mean that both labels hold the same pixmap,
        // Image1[0] for the tick or Image1[1] for the cross.
        const qint64 shown = w.ImgPro[0]->pixmap().cacheKey();
        EXPECT_EQ(shown, w.Image1[fail ? 1 : 0]->pixmap().cacheKey());
        EXPECT_TRUE(w.Command1[0]->isEnabled());
        EXPECT_EQ(forwardCaption(w), QStringLiteral("Next   >"));
        EXPECT_TRUE(w.CmbCommPort->isEnabled()) << "the port lists come back after the step";
    }
}

TEST(StationDefine, OnlyReadWritesNothingButReadsTheSerialNumberAndIdentifies) {
    TrimwellRun run(StationMode::Full);
    ASSERT_FALSE(run.start());
    FakeSteps steps(run.frm());
    WindowControls& w = run.window();
    w.CekOnlyRead->setChecked(true);
    EXPECT_FALSE(w.CekSmallCal->isEnabled());
    const std::size_t before = run.frames().size();
    pressWizard(run, 1);
    // With nothing to write, the step still switches with one SOUT000, reads the four serial rows
    // and asks for the identification, in this order.
    const std::vector<std::string> expected = {"SOUT000",   "GEEP00156", "GEEP00157",
                                               "GEEP00158", "GEEP00159", "GMAX00"};
    EXPECT_EQ(framesSince(run, before), expected);
    EXPECT_TRUE(steps.calls.empty());
    EXPECT_EQ(marksOf(w), (ShownMarks{true, false, false}));
    EXPECT_EQ(w.ImgPro[0]->pixmap().cacheKey(), w.Image1[0]->pixmap().cacheKey());
    EXPECT_TRUE(w.Command1[0]->isEnabled());
}

TEST(StationDefine, NoModelSelectedGivesTheMessageAndStartsNothing) {
    TrimwellRun run(StationMode::Full);
    ASSERT_FALSE(run.start());
    FakeSteps steps(run.frm());
    // -1 is the index of a combo box with no selection.
    run.frm().setModelIndex(-1);
    test_support::ScriptedDialogs dialogs;
    test_support::UseDialogs use(dialogs);
    dialogs.answer(platform::Answer::Ok);
    pressWizard(run, 1);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Plese select ' Max Output V & I ' .")});
    EXPECT_TRUE(steps.calls.empty());
    EXPECT_EQ(marksOf(run.window()), (ShownMarks{false, false, false}));
    EXPECT_EQ(forwardCaption(run.window()), QStringLiteral("Next   >"));
}

// The durations the SNs record holds for a serial number; empty texts for Null.
std::array<QString, 3> storedDurations(TrimwellRun& run, const QString& serial) {
    platform::db::Error error;
    auto rs =
        run.frm().Db->openQuery(QStringLiteral("SELECT * FROM SNs WHERE SN = ?"), {serial}, &error);
    // A query that fails and one that finds no row give the same answer, with the first text
    // standing for the whole record.
    if (!rs || rs->eof())
        return {QStringLiteral("no record"), {}, {}};
    std::array<QString, 3> out;
    const char* fields[3] = {"CTimeD", "CTimeV", "CTimeC"};
    for (int i = 0; i < 3; ++i) {
        const QVariant v = rs->value(QString::fromLatin1(fields[i]));
        // Null becomes an empty text and so stays apart from a stored zero, which reads "0.00".
        // Two decimals of a minute are steps of 0.6 seconds, so the few milliseconds of real time
        // on top of a jump do not show.
        out[i] = v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2);
    }
    return out;
}

// One way of running the three steps, with the texts that storedDurations must then return.
struct DurationCase {
    const char* name;
    StationMode mode;
    const char* typedSerial; // nullptr: as read
    bool emptySerial;
    std::array<const char*, 3> stored; // CTimeD, CTimeV, CTimeC; "no record"
};

// The minutes follow from the seconds set in the test: Define 15 / 60 = 0.25, voltage 90 / 60 =
// 1.50 and current 45 / 60 = 0.75.
const DurationCase kDurationCases[] = {
    {"mode 0 stores all three", StationMode::Full, nullptr, false, {"0.25", "1.50", "0.75"}},
    {"mode 1 stores none", StationMode::VerifyOnly, nullptr, false, {"no record", "", ""}},
    {"mode 2 stores none", StationMode::Line, nullptr, false, {"no record", "", ""}},
    {"mode 0 without a serial number stores none",
     StationMode::Full,
     nullptr,
     true,
     {"no record", "", ""}},
};

TEST(StationDurations, ModeZeroStoresEachStepsMinutesUnderTheSerialNumberRead) {
    for (const DurationCase& c : kDurationCases) {
        SCOPED_TRACE(c.name);
        JumpingClock clock;
        // The clock is shared by the whole program and is passed as a bare pointer. The inner
        // block makes sure that the run is gone before the clock is taken out and destroyed.
        platform::setClock(&clock);
        {
            TrimwellRun run(c.mode);
            ASSERT_FALSE(run.start());
            fillTester(run);
            FakeSteps steps(run.frm(), &clock);
            steps.defineSeconds = 15;
            steps.voltageSeconds = 90;
            steps.currentSeconds = 45;
            WindowControls& w = run.window();
            if (c.emptySerial)
                run.frm().state.SerialNumber.clear();
            // Mode 0 needs one press more, for Define. The other two modes have the Define mark
            // from the start, so their first press is the voltage step.
            if (c.mode == StationMode::Full)
                pressWizard(run, 1);
            pressWizard(run, 1);
            doubleClickLabel(w.LabPro[1]);
            w.Command1[1]->setText(QStringLiteral("Next   >"));
            pressWizard(run, 1);
            const std::array<QString, 3> got = storedDurations(run, QStringLiteral("ABC123"));
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(got[i], QString::fromLatin1(c.stored[i])) << i;
        }
        platform::setClock(nullptr);
    }
}

TEST(StationDurations, ADefineUnderAnotherTypedSerialEndsWithoutAnErrorAndStoresNoDuration) {
    JumpingClock clock;
    platform::setClock(&clock);
    {
        TrimwellRun run(StationMode::Full);
        ASSERT_FALSE(run.start());
        FakeSteps steps(run.frm(), &clock);
        steps.defineSeconds = 30;
        test_support::ScriptedDialogs dialogs;
        test_support::UseDialogs use(dialogs);
        // The box now differs from the number read from the supply at start-up, ABC123.
        run.window().TxtH[4]->setText(QStringLiteral("NEW-SN-1"));
        pressWizard(run, 1);
        EXPECT_TRUE(dialogs.texts().isEmpty());
        EXPECT_EQ(storedDurations(run, QStringLiteral("ABC123"))[0], QStringLiteral("no record"));
        const std::array<QString, 3> typed = storedDurations(run, QStringLiteral("NEW-SN-1"));
        // An empty text means that the record exists and its CTimeD is Null; a missing record
        // would read "no record". Define has thus added the typed number without a duration.
        EXPECT_EQ(typed[0], QString()) << "the record added keeps no duration";
        EXPECT_EQ(run.window().ImgPro[0]->pixmap().cacheKey(),
                  run.window().Image1[0]->pixmap().cacheKey());
    }
    platform::setClock(nullptr);
}

TEST(StationClose, ClosingTheWindowDuringAStepSendsEndsAndNothingAfterIt) {
    TrimwellRun run(StationMode::Line);
    ASSERT_FALSE(run.start());
    fillTester(run);
    FakeSteps steps(run.frm());
    steps.waitForStop = true;
    run.window().Command1[1]->click();
    ASSERT_TRUE(waitUntil([&] { return !steps.calls.empty(); }));
    run.window().widget.close();
    ASSERT_TRUE(waitUntil([&] { return !run.programEnds().empty(); }));
    // The traffic has to come to rest first, or a frame sent after the end could be missed by the
    // checks below.
    ASSERT_TRUE(run.settled());
    const std::vector<std::string> frames = run.frames();
    ASSERT_FALSE(frames.empty());
    // Being last shows that nothing followed the end frame, and the count of one that it was not
    // sent twice.
    EXPECT_EQ(frames.back(), "ENDS00");
    EXPECT_EQ(frameCount(frames, "ENDS00"), 1);
}

} // namespace

namespace {

bool startsWith(const std::string& frame, const std::string& prefix) {
    // rfind with position 0 can match at the very start and nowhere else, so the rest of the frame
    // is not searched.
    return frame.rfind(prefix, 0) == 0;
}

// No FakeSteps here: the press runs the real writes. Row 156 stands for the serial rows and row 0
// for the base data, and the checks ask that both were written but not in which order.
TEST(StationDefineOnTheSupply, WritesTheSerialRowsAndBaseDataThenIdentifiesAndTicks) {
    TrimwellRun run(StationMode::Full);
    ASSERT_FALSE(run.start());
    test_support::ScriptedDialogs dialogs;
    test_support::UseDialogs use(dialogs);
    WindowControls& w = run.window();
    const std::size_t before = run.frames().size();
    pressWizard(run, 1);
    const std::vector<std::string> frames = framesSince(run, before);
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0], "SOUT000");
    EXPECT_EQ(frames[1], "SOUT000");
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                            [](const std::string& f) { return startsWith(f, "SEEP00156"); }));
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                            [](const std::string& f) { return startsWith(f, "SEEP00000"); }));
    EXPECT_EQ(frameCount(frames, "GMAX00"), 1);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(marksOf(w), (ShownMarks{true, false, false}));
    EXPECT_EQ(w.ImgPro[0]->pixmap().cacheKey(), w.Image1[0]->pixmap().cacheKey());
    EXPECT_TRUE(w.Command1[0]->isEnabled());
    EXPECT_EQ(forwardCaption(w), QStringLiteral("Next   >"));
}

TEST(StationDefineOnTheSupply, StopDuringTheBaseDataEndsItAfterTheRowUnderWay) {
    TrimwellRun run(StationMode::Full);
    ASSERT_FALSE(run.start());
    test_support::ScriptedDialogs dialogs;
    test_support::UseDialogs use(dialogs);
    WindowControls& w = run.window();
    // The count below looks at the whole record of traffic, so it has to begin with this press.
    run.bus().clearTraffic();
    w.Command1[1]->click();
    const auto seepCount = [&] {
        const auto frames = run.frames();
        // The prefix takes in serial rows such as SEEP00156 and base-data rows such as SEEP00000,
        // so both kinds are counted together.
        return std::count_if(frames.begin(), frames.end(),
                             [](const std::string& f) { return startsWith(f, "SEEP00"); });
    };
    // The four serial rows, then the first base-data row.
    ASSERT_TRUE(waitUntil([&] { return seepCount() >= 5; }));
    ASSERT_EQ(forwardCaption(w), QStringLiteral("Stop"));
    // Counted again just before the stop, because more rows may have been written since the wait
    // ended.
    const auto atStop = seepCount();
    w.Command1[1]->click();
    // The port list is disabled during a step, so its return is the sign that the stopped step has
    // ended.
    ASSERT_TRUE(waitUntil([&] { return w.CmbCommPort->isEnabled(); })) << "the step ended";
    // Every wake of the window's waits after the step is harmless.
    run.frm().state.RunFailed = true;
    ASSERT_TRUE(run.settled());
    const auto frames = run.frames();
    // A row already being sent is allowed to finish: a stop at 5 rows may end with 6, but not with
    // 7.
    EXPECT_LE(seepCount(), atStop + 1) << "at most the row under way after the stop";
    EXPECT_EQ(frameCount(frames, "GMAX00"), 0) << "no identification after a stopped write";
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

} // namespace

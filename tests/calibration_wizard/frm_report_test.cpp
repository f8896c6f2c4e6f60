/*
 * Tests the report dialog alone and then the loop that shows it after a test. The dialog works on
 * two variables owned by its caller, reading the verdict from one and writing the pressed button
 * to the other. The loop prints and shows the dialog again on choice 1, resets the wizard for the
 * next unit on choice 2 and simply ends on 0. Loop tests queue their presses in
 * ScriptedReportDialogs before running the loop, and a counting test area takes the place of the
 * printing.
 */
#include "calibration_records/frm_main_test_area.h"
#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/frm_report.h"
#include "tests/calibration_wizard/scripted_report_dialogs.h"
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/calibration_wizard/window_controls.h"
#include "tests/support/named_controls.h"
#include "tests/support/wait_until.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace calibration_wizard;
using test_support::runTask;
using trimwell_test::ReportPress;
using trimwell_test::RunOptions;
using trimwell_test::ScriptedReportDialogs;
using trimwell_test::TrimwellRun;
using trimwell_test::WindowControls;

TEST(FrmReportDialog, ShowsPassInGreenAndFailInRedAtEveryLoad) {
    // The dialog refers to both variables, so they must outlive it, and a changed verdict appears
    // at the next Form_Load without making a new dialog.
    bool passed = true;
    int choice = 2;
    FrmReport dialog(passed, choice);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("TESTED REPORT"));
    EXPECT_EQ(dialog.Command1[0]->text(), QStringLiteral("Print"));
    EXPECT_EQ(dialog.Command1[1]->text(), QStringLiteral("Restart"));
    EXPECT_EQ(dialog.Command1[1]->font().pointSize(), 12);
    EXPECT_EQ(dialog.Label1->font().pointSize(), 48);
    EXPECT_EQ(dialog.Label1->font().weight(), QFont::Normal);

    // PASS comes again after FAIL to show that the colour is set back as well as the text. Red
    // sits in the low byte, so 192 is a pure red and 0x8000 a green of 128.
    const struct {
        bool passed;
        const char* text;
        std::uint32_t colour;
    } cases[] = {{true, "PASS", 0x8000}, {false, "FAIL", 192}, {true, "PASS", 0x8000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        passed = c.passed;
        // A leftover choice is planted before each load, so the 0 expected afterwards proves that
        // loading resets it.
        choice = 2;
        dialog.Form_Load();
        EXPECT_EQ(choice, 0);
        EXPECT_EQ(dialog.Label1->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(platform::colourValue(dialog.Label1->palette().color(QPalette::WindowText)),
                  c.colour);
    }
}

// The verdict's face is one the set-up installs (fonts-dejavu-extra): the face drawn is the
// condensed one asked for, not the font database's substitute for a family it lacks.
TEST(FrmReportDialog, TheVerdictIsDrawnInTheCondensedFaceItAsksFor) {
    const bool passed = true;
    int choice = 0;
    FrmReport dialog(passed, choice);
    // QFontInfo describes the font actually matched, whereas the label's QFont would just repeat
    // the request even if the family were absent.
    const QFontInfo drawn(test_support::namedControl<QLabel>(dialog, "Label1")->font());
    EXPECT_EQ(drawn.family(), QStringLiteral("DejaVu Sans Condensed"));
    EXPECT_TRUE(drawn.styleName().contains(QStringLiteral("Condensed")))
        << drawn.styleName().toStdString();
    EXPECT_FALSE(drawn.bold());
    EXPECT_FALSE(drawn.italic());
    EXPECT_EQ(drawn.pointSize(), 48);
}

TEST(FrmReportDialog, ButtonsGiveTheirChoiceAndTheCloseBoxKeepsNone) {
    const bool passed = false;
    int choice = 0;
    FrmReport dialog(passed, choice);
    const struct {
        const char* name;
        int button; // -1 the close box
        int choice;
    } cases[] = {{"Print", 0, 1}, {"Restart", 1, 2}, {"close box", -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading again clears the choice. Without it the close box case would still see the 2
        // left by Restart, since closing writes nothing.
        dialog.Form_Load();
        dialog.show();
        if (c.button >= 0)
            dialog.Command1[c.button]->click();
        else
            dialog.close();
        EXPECT_EQ(choice, c.choice);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(FrmReportDialog, TheRealShowingWaitsModallyUntilAButtonCloses) {
    const bool passed = true;
    int choice = 0;
    FrmReport dialog(passed, choice);
    // A zero timer fires once an event loop runs, so the click arrives inside the modal wait of
    // showModal. If the button did not close the dialog, that call would not return.
    QTimer::singleShot(0, &dialog, [&] { dialog.Command1[1]->click(); });
    reportDialogs().showModal(dialog);
    EXPECT_EQ(choice, 2);
    EXPECT_FALSE(dialog.isVisible());
}

// The real test area with the report's print counted instead of printed.
class CountingTestArea : public calibration_records::FrmMainTestArea {
public:
    using FrmMainTestArea::FrmMainTestArea;
    // The co_return makes this body a coroutine that finishes without waiting, so the loop can
    // await it like the real print.
    QCoro::Task<> CmdPrint_Click() override {
        ++prints;
        co_return;
    }
    int prints = 0;
};

// The lambdas capture this object's address, so a LoopRun must stay where it was constructed.
struct LoopRun {
    explicit LoopRun(StationMode mode)
        : run(mode, [this] {
              RunOptions options;
              // The form receives ownership of the area through the returned pointer; the raw
              // pointer kept here merely observes it and is valid as long as the form keeps the
              // area.
              options.testArea = [this](FrmMain& frm) {
                  auto area = std::make_unique<CountingTestArea>(frm);
                  testArea = area.get();
                  return area;
              };
              return options;
          }()) {}
    // Declared before the run so that its null initialiser comes first. In the other order it
    // would wipe out a pointer stored by the factory while the run is being constructed.
    CountingTestArea* testArea = nullptr;
    TrimwellRun run;
};

TEST(ReportLoop, PrintTwiceThenRestartShowsThreeTimesAndReturnsToTheFirstStep) {
    for (StationMode mode : {StationMode::Full, StationMode::Line}) {
        SCOPED_TRACE(modeNumber(mode));
        LoopRun loop(mode);
        ASSERT_FALSE(loop.run.start());
        FrmMain& frm = loop.run.frm();
        WindowControls& w = loop.run.window();
        // The marks, the button and its caption are put into the opposite of the expected end
        // state, so the checks below show that Restart changed them.
        for (QLabel* mark : w.ImgPro)
            mark->show();
        w.Command1[0]->setEnabled(true);
        w.Command1[1]->setText(QStringLiteral("Stop"));
        frm.state.ReportPassed = true;
        frm.state.VoltPassed = frm.state.CurrPassed = frm.state.Passed = true;

        // Each press answers one showing: two prints bring the dialog back twice, and Restart ends
        // the loop at the third, giving three showings and two prints.
        ScriptedReportDialogs dialogs;
        dialogs.press(ReportPress::Print);
        dialogs.press(ReportPress::Print);
        dialogs.press(ReportPress::Restart);
        runTask(frm.ReportLoop());

        ASSERT_EQ(dialogs.showings().size(), 3u);
        for (const auto& shown : dialogs.showings())
            EXPECT_EQ(shown.verdict, QStringLiteral("PASS"));
        EXPECT_EQ(loop.testArea->prints, 2);
        EXPECT_EQ(frm.state.ReportChoice, 2);
        // The full mode goes back to the first step and hides its mark, while the line mode keeps
        // that mark and hides just the other two. isHidden reads the widget's own flag, so it does
        // not depend on the parent being shown.
        EXPECT_EQ(w.ImgPro[0]->isHidden(), mode == StationMode::Full);
        EXPECT_TRUE(w.ImgPro[1]->isHidden());
        EXPECT_TRUE(w.ImgPro[2]->isHidden());
        EXPECT_FALSE(w.Command1[0]->isEnabled());
        EXPECT_EQ(w.Command1[1]->text(), QStringLiteral("Next   >"));
        // The next unit starts with no verdict.
        EXPECT_FALSE(frm.state.VoltPassed || frm.state.CurrPassed || frm.state.Passed);
    }
}

TEST(ReportLoop, TheCloseBoxEndsTheLoopWithNoChoiceAndTheMarksKept) {
    LoopRun loop(StationMode::VerifyOnly);
    ASSERT_FALSE(loop.run.start());
    FrmMain& frm = loop.run.frm();
    WindowControls& w = loop.run.window();
    for (QLabel* mark : w.ImgPro)
        mark->show();
    frm.state.ReportPassed = false;
    // This flag disagrees with the failed report on purpose: Restart would clear it, so finding it
    // still true shows that closing resets nothing.
    frm.state.VoltPassed = true;

    ScriptedReportDialogs dialogs;
    dialogs.press(ReportPress::CloseBox);
    runTask(frm.ReportLoop());
    ASSERT_EQ(dialogs.showings().size(), 1u);
    EXPECT_EQ(dialogs.showings()[0].verdict, QStringLiteral("FAIL"));
    EXPECT_EQ(dialogs.showings()[0].colour, 192u);
    EXPECT_EQ(frm.state.ReportChoice, 0);
    EXPECT_EQ(loop.testArea->prints, 0);
    EXPECT_FALSE(w.ImgPro[2]->isHidden());
    EXPECT_TRUE(frm.state.VoltPassed);
}

TEST(ReportLoop, ClosingTheWindowWhileTheDialogIsShownEndsTheLoop) {
    LoopRun loop(StationMode::Line);
    ASSERT_FALSE(loop.run.start());
    FrmMain& frm = loop.run.frm();
    ScriptedReportDialogs dialogs;
    // The close request arrives while the dialog is up, before the queued Print takes effect. The
    // loop must then drop that choice: no print and no second showing.
    dialogs.whileShown = [&] { frm.requestClose(); };
    dialogs.press(ReportPress::Print);
    runTask(frm.ReportLoop());
    EXPECT_EQ(dialogs.showings().size(), 1u);
    EXPECT_EQ(loop.testArea->prints, 0);
    // The unload ends the program once its ENDS is out.
    EXPECT_TRUE(test_support::waitUntil([&] { return !loop.run.programEnds().empty(); }));
}

TEST(ReportLoop, ModeThreeNeverMakesTheDialogAndKeepsBothVariablesZero) {
    TrimwellRun run(StationMode::Wizard);
    ASSERT_FALSE(run.start());
    // Pending events are handled first, so a dialog made by a delayed call would exist by the time
    // the widgets are searched.
    ASSERT_TRUE(test_support::settleEvents());
    // allWidgets also lists hidden widgets, so a dialog made but not yet shown would be found too.
    for (QWidget* top : QApplication::allWidgets())
        EXPECT_EQ(qobject_cast<FrmReport*>(top), nullptr);
    EXPECT_FALSE(run.frm().state.ReportPassed);
    EXPECT_EQ(run.frm().state.ReportChoice, 0);
}

} // namespace

namespace {

TEST(ReportLoop, TheCloseBoxAfterTheCurrentStepLeavesTheWizardOnFulfill) {
    // The current step verifies five spots against the meter, its waits sped up.
    RunOptions options;
    options.meter = true;
    options.pacing = false;
    options.timeFactor = 25;
    TrimwellRun run(StationMode::VerifyOnly, options);
    ASSERT_FALSE(run.start());
    WindowControls& w = run.window();
    w.ImgPro[1]->show(); // the voltage step has run
    w.CmbSpots->setCurrentIndex(0);
    ScriptedReportDialogs dialogs;
    dialogs.press(ReportPress::CloseBox);
    // The press runs the whole verification and then the report loop in one task, hence the longer
    // limit of 20 seconds.
    runTask(run.frm().Command1_Click(1), std::chrono::seconds(20));
    EXPECT_EQ(dialogs.showings().size(), 1u);
    EXPECT_EQ(run.frm().state.ReportChoice, 0);
    // With no choice made, the wizard is not sent back: the caption stays on Fulfill and the first
    // button stays usable, unlike after Restart.
    EXPECT_EQ(w.Command1[1]->text(), QStringLiteral("Fulfill"));
    EXPECT_TRUE(w.Command1[0]->isEnabled());
}

} // namespace

// The mode-3 wizard through the real window on the emulated supply: whole recalibrations per
// model, the screens of each state, REFRESH, CLOSE and closing mid-walk.

#include "tests/calibration_wizard/wizard_run.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/supply_journal.h"
#include "tests/support/wait_until.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace calibration_wizard;
using trimwell_test::WindowControls;
using namespace std::chrono_literals;
using test_support::eepromReads;
using test_support::eepromRows;
using test_support::eepromWrites;
using test_support::runTask;
using test_support::ScriptedDialogs;
using test_support::UseDialogs;
using test_support::waitUntil;
using trimwell_test::fastBench;
using trimwell_test::framesOf;
using trimwell_test::panelTexts;
using trimwell_test::pressWizard;
using trimwell_test::TrimwellRun;

// One model's case: the supply to emulate and the EEPROM rows its walks may change. Both row pairs
// are first and last row, inclusive, so {59, 83} stands for 25 rows.
struct ModelWalk {
    const char* name;
    const char* supply; // every cell low enough to put every point outside its band
    // The ModelIndex the window must arrive at by itself after start. It also picks the
    // calibration points in the second pass and names the test instance.
    int model;
    int voltageRows[2];
    int currentRows[2];
};

// GoogleTest finds this overload through the parameter's namespace and prints the case by its
// name; without it a failure would show the struct as raw bytes.
void PrintTo(const ModelWalk& walk, std::ostream* out) {
    *out << walk.name;
}

class WholeRecalibration : public testing::TestWithParam<ModelWalk> {};

// START with the terminals open, NEXT with them shorted: every calibration point ends inside the
// band, only the walked rows change, each to four equal cells, and the supply is left at 5.0 V
// and 0.50 A with its output on. Walking again finds every point inside: one set command and
// one GETD each, no GEEP, no SEEP.
TEST_P(WholeRecalibration, EndsWithEveryPointInsideAndOnlyTheWalkedRowsChanged) {
    const ModelWalk& walk = GetParam();
    TrimwellRun run(StationMode::Wizard, fastBench(walk.supply));
    ASSERT_FALSE(run.start());
    ASSERT_EQ(run.frm().state.ModelIndex, walk.model);
    emulators::SupplyModel& supply = run.bus().supply(0);
    // Taken before the first press, because the walks write to these rows and the comparison below
    // needs the untouched image.
    const std::vector<std::string> before = eepromRows(run.bus());

    ASSERT_TRUE(pressWizard(run));
    ASSERT_EQ(run.window().Command1[1]->text(), "NEXT  >");
    // The shunt has to go on between the two presses. The voltage walk needs open terminals, and
    // the next press starts the current walk at once, which could measure no current through an
    // open circuit.
    supply.setLoad(emulators::kShuntOhms);
    ASSERT_TRUE(pressWizard(run));
    ASSERT_EQ(run.window().Command1[1]->text(), "CLOSE");
    EXPECT_TRUE(run.frm().state.UnsettledPoints.isEmpty())
        << run.frm().state.UnsettledPoints.join(u' ').toStdString();
    // value(0) gives an empty string for an empty list, so a blank panel fails the comparison
    // instead of crashing the test.
    EXPECT_EQ(panelTexts(run.window()).value(0), "Recalibration completed");

    const std::vector<std::string> after = eepromRows(run.bus());
    ASSERT_EQ(after.size(), before.size());
    // Inclusive at both ends and over both tables: for the 20 V model rows 59 to 83 and 110 to
    // 141, 25 + 32 = 57 rows, count as walked.
    const auto walked = [&](int row) {
        return (row >= walk.voltageRows[0] && row <= walk.voltageRows[1]) ||
               (row >= walk.currentRows[0] && row <= walk.currentRows[1]);
    };
    for (int row = 0; row < static_cast<int>(after.size()); ++row) {
        SCOPED_TRACE(row);
        if (!walked(row)) {
            EXPECT_EQ(after[row], before[row]);
            continue;
        }
        // Holds because the supply starts with its cells so low that no point is inside its band,
        // so each walked row has to be corrected at least once.
        EXPECT_NE(after[row], before[row]);
        // A row is four cells of two characters. Repeating the first cell four times and comparing
        // the whole row checks that the cells are equal and that the row has its eight characters,
        // as in "1;1;1;1;".
        const std::string cell = after[row].substr(0, 2);
        EXPECT_EQ(after[row], cell + cell + cell + cell);
    }
    const emulators::SupplyState state = supply.state();
    EXPECT_DOUBLE_EQ(state.setVolts, 5.0);
    EXPECT_DOUBLE_EQ(state.setAmps, 0.5);
    EXPECT_TRUE(state.outputOn);

    const struct {
        CalTable table;
        double load;
        const char* word;
        int endCommands; // the set commands of the walk's settling and end
    } again[] = {{CalTable::Voltage, emulators::kOpenCircuit, "VOLT", 3},
                 {CalTable::Current, emulators::kShuntOhms, "CURR", 2}};
    // The second pass calls the two table walks directly instead of pressing the button, so each
    // can be counted alone. It relies on the cells the first pass has just written, and each walk
    // again needs its own load: open for voltage, shunt for current.
    for (const auto& a : again) {
        SCOPED_TRACE(a.word);
        supply.setLoad(a.load);
        // Emptied for each table, so the counts below hold the frames of this one walk only.
        run.bus().clearTraffic();
        FrmMain& frm = run.frm();
        // Reset before the task, so that the check after it speaks of this walk and not of an
        // earlier one.
        frm.state.RunFailed = false;
        runTask(a.table == CalTable::Voltage ? frm.CalibrateVoltageTable()
                                             : frm.CalibrateCurrentTable(),
                60s);
        EXPECT_FALSE(frm.state.RunFailed)
            << frm.state.FailureMessage.toStdString() << " after the frames "
            << ::testing::PrintToString(run.frames());
        EXPECT_TRUE(frm.state.UnsettledPoints.isEmpty())
            << frm.state.UnsettledPoints.join(u' ').toStdString();
        const std::size_t points =
            calibrationPoints(walk.model, a.table, supply.ratedVolts()).size();
        // Each point that is already inside takes exactly one GETD. What is left after taking away
        // the points belongs to the settling wait, for which only a lower limit is checked.
        const std::size_t settleReadings =
            test_support::supplyRequests(run.bus().traffic(), "GETD").size() - points;
        EXPECT_GE(settleReadings, 1u) << "the settling wait reads at least once";
        // A point that needed a correction would be set more than once and raise this count. With
        // n points the voltage walk must send n + 3 VOLT frames and the current walk n + 2 CURR
        // frames.
        EXPECT_EQ(framesOf(run, a.word).size(), points + a.endCommands);
        EXPECT_TRUE(eepromReads(run.bus()).empty());
        EXPECT_TRUE(eepromWrites(run.bus()).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    PerModel, WholeRecalibration,
    testing::Values(
        ModelWalk{"the 20 V 10 A model", "00:20V/10A,cells=-30/-10", 0, {59, 83}, {110, 141}},
        ModelWalk{"the 40 V 5 A model", "00:40V/5A,cells=-30/-10", 1, {59, 108}, {110, 141}},
        ModelWalk{"the 60 V 3.3 A model", "00:60V/3.3A,cells=-20/-10", 2, {58, 95}, {110, 131}}),
    [](const testing::TestParamInfo<ModelWalk>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so the index is
        // used and not the case's own name, which has spaces and a point in it.
        return std::string("Model") + std::to_string(info.param.model);
    });

// One screen line as the test expects it: its place, text and style.
struct ExpectedLine {
    // Not looked at when the line has the same y as the one before it: such a line must start
    // where the previous one ends, and the tables below put 0 here.
    double x; // < 0: centred on the panel
    double y;
    const char* text;
    TextStyle style;
};

void expectScreen(WindowControls& window, const IdentificationView& view,
                  const std::vector<ExpectedLine>& expected) {
    const std::vector<PanelLine> lines = window.PC->lines();
    // The loop below indexes both lists together, so different lengths must stop here. An ASSERT
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(lines.size(), expected.size()) << panelTexts(window).join(u'|').toStdString();
    double continuedX = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ExpectedLine& e = expected[i];
        SCOPED_TRACE(e.text);
        EXPECT_EQ(lines[i].text, e.text);
        EXPECT_EQ(lines[i].style, e.style);
        EXPECT_DOUBLE_EQ(lines[i].y, e.y);
        // Two lines at one height are pieces of one sentence in different styles. "NEXT " at y
        // 1260 follows "Click  ", so its place is 200 plus the width of "Click  ".
        const bool continued = i > 0 && lines[i - 1].y == e.y;
        // Continuing a line comes before centring, and centring before a fixed place. A centred
        // text of width 2000 on a panel of width 6000 belongs at (6000 - 2000) / 2 = 2000.
        const double x = continued ? continuedX
                         : e.x < 0 ? (view.instructionPanelWidth() -
                                      view.instructionTextWidth(lines[i].text, lines[i].style)) /
                                         2
                                   : e.x;
        EXPECT_NEAR(lines[i].x, x, 0.5) << "whole twips";
        // Carried on from the place the panel really used, not from the computed one, so rounding
        // differences do not add up along a line of several pieces.
        continuedX = lines[i].x + view.instructionTextWidth(lines[i].text, lines[i].style);
    }
}

// Waits for a step's "WAIT..." state and checks it: the button disabled, the progress line,
// the port lists locked.
void expectRunning(TrimwellRun& run, const char* progressLine) {
    WindowControls& w = run.window();
    // WAIT... is a passing state, so this helper has to be called right after the click, before
    // anything else that waits. The checks that follow look at the window while the step is still
    // running.
    ASSERT_TRUE(waitUntil([&] { return w.Command1[1]->text() == u"WAIT..."; }, 10s));
    EXPECT_FALSE(w.Command1[1]->isEnabled());
    EXPECT_FALSE(w.CmbCommPort->isEnabled());
    // The list has one entry, so the previous screen must be gone completely and not just be
    // overwritten in part.
    expectScreen(w, *run.frm().view(), {{200, 600, progressLine, kPlain}});
}

TEST(Wizard, StartNextCloseWithTheScreensOfEachState) {
    TrimwellRun run(StationMode::Wizard, fastBench("00:20V/10A,cells=-30/-10"));
    ASSERT_FALSE(run.start());
    WindowControls& w = run.window();
    ASSERT_EQ(w.Command1[1]->text(), "START  >");
    // Drops the frames exchanged while starting, so that frames[0] below is the first frame of the
    // walk itself.
    run.bus().clearTraffic();

    w.Command1[1]->click();
    expectRunning(run, "Voltage Recalibration in progress......");
    ASSERT_TRUE(waitUntil([&] { return w.Command1[1]->isEnabled(); }, 60s));
    EXPECT_EQ(w.Command1[1]->text(), "NEXT  >");
    const std::vector<std::string> frames = run.frames();
    // Both elements are read by index next, so a shorter list has to end the test here.
    ASSERT_GE(frames.size(), 2u);
    // The order matters: SOUT goes out before the current is set. CURR00100 is address 00 and 100
    // hundredths, so 1.00 A.
    EXPECT_EQ((std::vector<std::string>{frames[0], frames[1]}),
              (std::vector<std::string>{"SOUT000", "CURR00100"}));
    expectScreen(w, *run.frm().view(),
                 {{-1, 100, "Current Recalibration", kBoldUnderlined},
                  {200, 660, "Voltage Recalibration Completed", kPlain},
                  {200, 960, "Short output terminals  ", kPlain},
                  {0, 960, "FIRST.", kBold},
                  {200, 1260, "Click  ", kPlain},
                  {0, 1260, "NEXT ", kBold},
                  {0, 1260, "to start Current Recalibration.", kPlain}});
    EXPECT_TRUE(w.CmbCommPort->isEnabled());

    run.bus().supply(0).setLoad(emulators::kShuntOhms);
    run.bus().clearTraffic();
    w.Command1[1]->click();
    expectRunning(run, "Current Recalibration in progress......");
    // front() on an empty vector is undefined, so the list is checked first.
    ASSERT_FALSE(run.frames().empty());
    EXPECT_EQ(run.frames().front(), "SOUT000");
    ASSERT_TRUE(waitUntil([&] { return w.Command1[1]->isEnabled(); }, 60s));
    EXPECT_EQ(w.Command1[1]->text(), "CLOSE");
    expectScreen(w, *run.frm().view(),
                 {{-1, 100, "Recalibration completed", kBoldUnderlined},
                  {200, 1000, "Click  ", kPlain},
                  {0, 1000, "CLOSE ", kBold},
                  {0, 1000, "to quit", kPlain}});
    EXPECT_TRUE(w.ProgressBar1->isHidden());
    EXPECT_TRUE(w.Label4[4]->isHidden());
    EXPECT_EQ(w.ProgressBar1->value(), 0);

    run.bus().clearTraffic();
    w.Command1[1]->click();
    ASSERT_TRUE(waitUntil([&] { return !run.programEnds().empty(); }));
    // The frames are compared only after the program has ended and the run has settled, so a frame
    // sent after ENDS00 would be in the list and fail the test.
    ASSERT_TRUE(run.settled());
    EXPECT_EQ(run.frames(), std::vector<std::string>{"ENDS00"});
    EXPECT_EQ(run.programEnds(), std::vector<int>{0});
}

TEST(Wizard, RefreshWithoutASupplySaysConnectionFailed) {
    ScriptedDialogs dialogs;
    UseDialogs use(dialogs);
    trimwell_test::RunOptions options;
    options.supply = std::string(); // a port on which nothing answers
    TrimwellRun run(StationMode::Wizard, options);
    ASSERT_FALSE(run.start());
    ASSERT_EQ(run.window().Command1[1]->text(), "REFRESH");
    // The answer is laid ready before the click, because the dialog is raised as a result of it
    // and there is no user to close it.
    dialogs.answer(platform::Answer::Ok);
    run.window().Command1[1]->click();
    ASSERT_TRUE(waitUntil([&] { return !dialogs.texts().isEmpty(); }, 10s));
    EXPECT_EQ(dialogs.texts(), QStringList{"Connection fial !"});
    EXPECT_EQ(run.window().Command1[1]->text(), "REFRESH");
}

TEST(Wizard, ClosingDuringAWalkSendsOneEndsAndNothingAfterIt) {
    TrimwellRun run(StationMode::Wizard, fastBench("00:20V/10A,cells=-30/-10"));
    ASSERT_FALSE(run.start());
    run.window().Command1[1]->click();
    // The first row write proves that the walk is under way and already changing the EEPROM, which
    // makes this a close in the middle of the work and not before it.
    ASSERT_TRUE(waitUntil([&] { return !eepromWrites(run.bus()).empty(); }, 30s));
    // Emptied just before closing, so that ENDS00 has to be the one frame seen from here on.
    run.bus().clearTraffic();
    run.window().widget.close();
    ASSERT_TRUE(waitUntil([&] { return !run.programEnds().empty(); }));
    ASSERT_TRUE(run.settled());
    EXPECT_EQ(run.frames(), std::vector<std::string>{"ENDS00"});
    EXPECT_EQ(run.programEnds(), std::vector<int>{0});
}

} // namespace

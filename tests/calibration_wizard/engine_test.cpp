/*
 * Runs the calibration engine against an emulated supply, first one point at a time through
 * CalibratePoint, then whole voltage and current walks. A point is set, measured and, if it lies
 * outside its band, corrected by rewriting its EEPROM row until it settles or the passes run out.
 * The walk tests start a step by the wizard button in mode 3 or by calling it directly in the
 * station modes, and judge it by frames, EEPROM rows, dialogs and captions. Faults, loads and
 * model changes go in after start(), so that start-up itself succeeds; traffic is cleared just
 * before the part under test.
 */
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
using test_support::eepromReads;
using test_support::eepromWrites;
using test_support::RowWrite;
using test_support::runTask;
using test_support::ScriptedDialogs;
using test_support::UseDialogs;
using trimwell_test::fastBench;
using trimwell_test::framesOf;
using trimwell_test::panelTexts;
using trimwell_test::pressWizard;
using trimwell_test::TrimwellRun;

using Row = emulators::EepromImage::Row;

// The row and cell locate the correction, cells is what the row holds beforehand, and writes and
// sets are the complete expected traffic in order. A point that is not settled must end up in
// UnsettledPoints.
struct WorkedExample {
    const char* name;
    const char* supply;
    int row;
    int cell;
    Row cells;
    const char* point;
    std::vector<RowWrite> writes;
    std::vector<std::string> sets; // VOLT or CURR frames of the point
    bool settled;
};

// Each worked example set up on the emulated supply (its cell and output error give the
// example's reading) sends exactly the example's SEEP.
TEST(CalibratePoint, TheWorkedExamplesOnTheEmulatedSupply) {
    // Voltage cells count hundredths of a volt, with the top bit as the sign. In the first case
    // 9.6 - 0.25 + 0.05 reads 9.40 V; the new cell "1;" is 0x1B, or +0.27, which brings the output
    // to 9.62 V. In the third, "92" is 0x92, or -0.18, and 9.80 V also becomes 9.62 V. In the
    // second, the limit "43" is 0x43, or +0.67, which reaches only 9.47 V, so the point stays
    // unsettled. Each write fills all four cells of the row.
    const WorkedExample examples[] = {
        {"9.40 V with the cell at 0.05 V",
         "00:20V/10A,out=on,verr=-0.25/0",
         70,
         1,
         Row{0x05, 0x05, 0x05, 0x05},
         "V9.6",
         {{70, "1;1;1;1;"}},
         {"VOLT00096", "VOLT00095", "VOLT00096"},
         true},
        {"9.40 V with the cell at 0.60 V: held at 0.67 V for every pass",
         "00:20V/10A,out=on,verr=-0.8/0",
         70,
         1,
         Row{0x3C, 0x3C, 0x3C, 0x3C},
         "V9.6",
         {{70, "43434343"}, {70, "43434343"}, {70, "43434343"}},
         {"VOLT00096", "VOLT00095", "VOLT00096", "VOLT00095", "VOLT00096", "VOLT00095",
          "VOLT00096"},
         false},
        {"9.80 V with the cell at 0",
         "00:20V/10A,out=on,verr=0.2/0",
         70,
         1,
         Row{},
         "V9.6",
         {{70, "92929292"}},
         {"VOLT00096", "VOLT00095", "VOLT00096"},
         true},
        {"1.580 A on the 40 V model",
         "00:40V/5A,out=on,v=5,load=shunt,ierr=-0.02/0",
         120,
         1,
         Row{},
         "C1.60",
         {{120, "0<0<0<0<"}},
         {"CURR00160", "CURR00159", "CURR00160"},
         true},
    };
    for (const WorkedExample& e : examples) {
        SCOPED_TRACE(e.name);
        TrimwellRun run(StationMode::Wizard, fastBench(e.supply));
        ASSERT_FALSE(run.start());
        FrmMain& frm = run.frm();
        // The row is replaced after start() and before the traffic is cleared, so the cells are
        // exactly the example's and start-up frames do not count.
        run.bus().supply(0).setEepromRow(e.row, e.cells);
        run.bus().clearTraffic();
        frm.state.RunFailed = false;
        // The point's text carries the kind and the set value, while the EEPROM address is handed
        // over separately in state; the two have to belong together.
        frm.state.EepromRow = {static_cast<std::int16_t>(e.row), static_cast<std::int16_t>(e.cell)};
        runTask(frm.CalibratePoint(e.point), std::chrono::seconds(20));

        EXPECT_EQ(eepromWrites(run.bus()), e.writes);
        const std::string word = e.point[0] == 'V' ? "VOLT" : "CURR";
        // The target is sent once, then each write adds a set one unit lower and the target again.
        // One write gives three frames and three writes give seven. The unit is 0.1 V for VOLT and
        // 0.01 A for CURR, so V9.6 is 00096 and C1.60 is 00160.
        EXPECT_EQ(framesOf(run, word), e.sets);
        // There is one reading before the first correction and one more per write: two for a
        // single write, four for three. The row is also read back from the supply once per write
        // rather than remembered between passes.
        EXPECT_EQ(framesOf(run, "GETD").size(), e.writes.size() + 1);
        EXPECT_EQ(eepromReads(run.bus()), std::vector<int>(e.writes.size(), e.row));
        EXPECT_FALSE(frm.state.RunFailed);
        // Running out of passes is not a failure: RunFailed stays false and the point is only
        // listed by name.
        EXPECT_EQ(frm.state.UnsettledPoints,
                  e.settled ? QStringList() : QStringList{QString::fromLatin1(e.point)});
    }
}

// What a step in mode 3 leaves when its walk stops on a failure or on wrong terminals.
struct FailureCase {
    const char* name;
    const char* supply;
    const char* fault;   // set after start-up; empty for none
    bool currentStep;    // the voltage step runs first with the terminals open
    double load;         // the terminals during the failing step (ohms; 0: as the supply says)
    const char* message; // the failure text shown in a box; empty: no box
    const char* caption;
    const char* firstPanelLine;
    int firstUnwrittenRow; // no SEEP to this row or any row after it in the failing walk
    bool rowReads;         // GEEP is sent in the failing walk
};

TEST(CalibrationWalk, FailuresWriteNothingForTheFailingPoint) {
    // The cells start out wrong on purpose, so the walks have corrections to make; a walk over a
    // supply already in its band could show no writes for the wrong reason.
    const char* kMiscalibrated = "00:20V/10A,cells=-30/-10";
    const FailureCase cases[] = {
        {"a silent GETD at a voltage point", kMiscalibrated, "silence,only=GETD,after=1", false, 0,
         "Cal.V failed !", "START  >", "Voltage Recalibration", 59, false},
        {"a dead GEEP", kMiscalibrated, "silence,only=GEEP", false, 0, "Cal.V failed !", "START  >",
         "Voltage Recalibration", 59, true},
        {"a reading of two characters", kMiscalibrated, "truncate=2,only=GETD,after=1", false, 0,
         "Cal.V failed !", "START  >", "Voltage Recalibration", 59, false},
        {"a garbled reading", kMiscalibrated, "put=2::,only=GETD,after=1", false, 0,
         "Cal.V failed !", "START  >", "Voltage Recalibration", 59, false},
        {"a reading cut before its mode", kMiscalibrated, "truncate=8,only=GETD,after=1", false, 0,
         "Cal.V failed !", "START  >", "Voltage Recalibration", 59, false},
        {"the output stays off", kMiscalibrated, "silence,only=SOUT", false, 0, "Cal.V failed !",
         "START  >", "Voltage Recalibration", 59, false},
        {"shorted terminals in the voltage walk", kMiscalibrated, "", false, emulators::kShuntOhms,
         "", "START  >", "Warning !", 59, false},
        {"a 10 ohm load draws the 1.00 A limit above 10 V", "00:20V/10A,cells=-30/0", "", false, 10,
         "", "START  >", "Warning !", 71, true},
        {"open terminals in the current walk", kMiscalibrated, "", true, emulators::kOpenCircuit,
         "", "NEXT  >", "Warning !", 110, false},
        {"a 1 ohm short cannot hold 5 A at 5.0 V", kMiscalibrated, "", true, 1, "Cal.C failed !",
         "NEXT  >", "Current Recalibration in progress......", 126, true},
        {"a silent GETD in the current walk", kMiscalibrated, "silence,only=GETD,after=1", true,
         emulators::kShuntOhms, "Cal.C failed !", "NEXT  >",
         "Current Recalibration in progress......", 110, false},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        UseDialogs use(dialogs);
        TrimwellRun run(StationMode::Wizard, fastBench(c.supply));
        ASSERT_FALSE(run.start());
        emulators::SupplyModel& supply = run.bus().supply(0);
        // The current step follows a completed voltage step, so that one runs first on a healthy
        // supply. The fault and the load are applied only afterwards and so hit the current walk
        // alone.
        if (c.currentStep) {
            ASSERT_TRUE(pressWizard(run));
            ASSERT_EQ(run.window().Command1[1]->text(), "NEXT  >");
        }
        if (*c.fault)
            supply.setFaults(emulators::parseFaultPlan(c.fault));
        if (c.load > 0 || c.load == emulators::kShuntOhms)
            supply.setLoad(c.load);
        // The answer has to be queued before the press, because the box opens while the press is
        // still being processed. The warning cases queue nothing and expect no box.
        if (*c.message)
            dialogs.answer(platform::Answer::Ok);
        // Taken after any preceding voltage step, whose own corrections are legitimate and must
        // not count as changes.
        const auto rowsBefore = test_support::eepromRows(run.bus());
        run.bus().clearTraffic();
        ASSERT_TRUE(pressWizard(run));

        EXPECT_EQ(dialogs.texts(), *c.message ? QStringList{c.message} : QStringList());
        // A failed step does not advance the wizard: the voltage step keeps "START  >" and the
        // current step keeps "NEXT  >".
        EXPECT_EQ(run.window().Command1[1]->text(), c.caption);
        EXPECT_EQ(panelTexts(run.window()).value(0), c.firstPanelLine);
        EXPECT_EQ(run.frm().state.FailureMessage, c.message);
        EXPECT_TRUE(run.frm().state.RunFailed);
        EXPECT_EQ(run.window().ProgressBar1->value(), 0);
        // Points ahead of the failing one may have been corrected already. With a 10 ohm load and
        // the 1.00 A limit the output can hold at most 10 V, so rows up to 70 may be written, but
        // row 71 and later may not.
        for (const RowWrite& write : eepromWrites(run.bus()))
            EXPECT_LT(write.row, c.firstUnwrittenRow) << write;
        // Rows 59 and 110 are where the voltage and current walks begin. A failure there leaves no
        // earlier point to correct, so the entire EEPROM image must match the one taken before.
        if (c.firstUnwrittenRow == (c.currentStep ? 110 : 59)) {
            EXPECT_EQ(test_support::eepromRows(run.bus()), rowsBefore);
        }
        EXPECT_EQ(!eepromReads(run.bus()).empty(), c.rowReads);
        EXPECT_TRUE(run.window().CmbCommPort->isEnabled()) << "the port lists are free again";
    }
}

// A walk whose model index is not the identified rating's fails at once and sends nothing.
TEST(CalibrationWalk, AModelThatIsNotTheSupplysSendsNothing) {
    const struct {
        const char* name;
        const char* supply;
        void (*before)(TrimwellRun&);
    } cases[] = {
        {"a rating of no known model", "00:32V/3A", nullptr},
        {"another model picked in the list", "00:20V/10A",
         [](TrimwellRun& run) { run.frm().setModelIndex(1); }},
        {"a 0 V rating keeps an earlier supply's selection", "00:20V/10A",
         [](TrimwellRun& run) {
             // Overwrites the voltage digits of the GMAX reply with zeros and identifies the
             // supply again, which leaves the model selection from start-up in place. The fault is
             // then cleared, so the supply would answer normally if the walk did send something.
             run.bus().supply(0).setFaults(emulators::parseFaultPlan("put=1:000,only=GMAX"));
             runTask(run.frm().IdentifySupply(0));
             run.bus().supply(0).clearFaults();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        UseDialogs use(dialogs);
        TrimwellRun run(StationMode::Wizard, fastBench(c.supply));
        ASSERT_FALSE(run.start());
        if (c.before)
            c.before(run);
        // None of these changes is noticed before the press: the wizard still offers the start,
        // and the mismatch comes out only when the walk begins.
        ASSERT_EQ(run.window().Command1[1]->text(), "START  >");
        run.bus().clearTraffic();
        dialogs.answer(platform::Answer::Ok);
        ASSERT_TRUE(pressWizard(run));
        EXPECT_EQ(dialogs.texts(), QStringList{"Cal.V failed !"});
        // Only the press's own commands went out: the walk sent nothing, end commands included.
        EXPECT_EQ(run.frames(), (std::vector<std::string>{"SOUT000", "CURR00100"}));
        EXPECT_EQ(run.window().Command1[1]->text(), "START  >");
        EXPECT_EQ(panelTexts(run.window()).value(0), "Voltage Recalibration");
    }
}

// Calibr_Cycle sets the passes per point; a point still outside after them is named on the
// completion screen instead of being reported as done.
TEST(CalibrationWalk, CorrectionPassesAndPointsLeftOutside) {
    // The voltage walk of this supply has 27 points. One pass allows one write for each, 27 in
    // all; zero passes still measure the points but neither read nor write a row. The error of
    // -0.8 V exceeds the largest correction, +0.67 V, so all 27 stay outside either way.
    const struct {
        const char* ini;
        std::size_t writes;
        bool rowReads;
    } cases[] = {{"Calibr_Cycle = 1\r\n", 27, true}, {"Calibr_Cycle = 0\r\n", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        TrimwellRun run(StationMode::Wizard, fastBench("00:20V/10A,verr=-0.8/0"));
        // The settings file is put in place before start(), so the whole run works with it.
        run.writeFile("Calibration.ini", c.ini);
        ASSERT_FALSE(run.start());
        run.bus().clearTraffic();
        ASSERT_TRUE(pressWizard(run));
        const auto writes = eepromWrites(run.bus());
        EXPECT_EQ(writes.size(), c.writes);
        for (const RowWrite& write : writes)
            EXPECT_EQ(write.bytes, "43434343") << "held at +0.67 V";
        EXPECT_EQ(!eepromReads(run.bus()).empty(), c.rowReads);
        EXPECT_EQ(run.frm().state.UnsettledPoints.size(), 27);
        const QStringList panel = panelTexts(run.window());
        ASSERT_EQ(panel.size(), 8);
        EXPECT_EQ(panel[1], "Voltage Recalibration Completed");
        // The line on the panel names only the first points and ends in a count of the rest, while
        // UnsettledPoints keeps the full list.
        EXPECT_TRUE(panel[7].startsWith("Outside the band: V1.0, V1.2, V1.4, V1.6"))
            << panel[7].toStdString();
        EXPECT_TRUE(panel[7].endsWith(" more")) << panel[7].toStdString();
        EXPECT_EQ(run.window().Command1[1]->text(), "NEXT  >");
    }
}

// Modes 0-2 fail where mode 3 warns, and name the points left outside in the status bar.
TEST(CalibrationWalk, StationModesFailOnWrongTerminals) {
    const struct {
        const char* name;
        bool current;
        double load;
        const char* message;
    } cases[] = {{"shorted terminals, voltage", false, emulators::kShuntOhms, "Cal.V failed !"},
                 {"open terminals, current", true, emulators::kOpenCircuit, "Cal.C failed !"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        UseDialogs use(dialogs);
        TrimwellRun run(StationMode::Full, fastBench("00:20V/10A,cells=-30/-10"));
        ASSERT_FALSE(run.start());
        run.bus().supply(0).setLoad(c.load);
        run.bus().clearTraffic();
        dialogs.answer(platform::Answer::Ok);
        FrmMain& frm = run.frm();
        // The step is called directly instead of through the button, and only the chosen one of
        // the two tasks is created. Wrong terminals that gave a warning panel and no box in mode 3
        // must give a message box here, with nothing written.
        runTask(c.current ? frm.CurrentCalibrationStep() : frm.VoltageCalibrationStep(),
                std::chrono::seconds(20));
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_TRUE(eepromWrites(run.bus()).empty());
        EXPECT_EQ(run.window().Command1[1]->text(), "Next   >");
    }
}

TEST(CalibrationWalk, StationModesNamePointsLeftOutsideInTheStatusBar) {
    ScriptedDialogs dialogs;
    UseDialogs use(dialogs);
    TrimwellRun run(StationMode::Full, fastBench("00:20V/10A,out=on,verr=-0.8/0"));
    // With no passes the walk only measures, which leaves each of the 27 points outside its band
    // without spending time on corrections.
    run.writeFile("Calibration.ini", "Calibr_Cycle = 0\r\n");
    ASSERT_FALSE(run.start());
    // The verification after the walk reads a silent meter: five spots, and time-outs slowed
    // only so far that the supply's replies keep half a second, keep it short.
    run.window().CmbSpots->setCurrentIndex(0);
    run.slowExchanges(5);
    runTask(run.frm().VoltageCalibrationStep(), std::chrono::seconds(40));
    // Points left outside are reported without a message box, so no answer is queued. The status
    // bar shows the first names and the complete list stays in state.
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_TRUE(run.window().StatusPanels[2]->text().startsWith("Outside the band: V1.0, V1.2"));
    EXPECT_EQ(run.frm().state.UnsettledPoints.size(), 27);
}

} // namespace

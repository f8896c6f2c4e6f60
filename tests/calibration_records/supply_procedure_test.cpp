// One supply procedure at a time on the recalibration window (mode 0, the EEPROM editor open):
// while a walk, Define or a verification runs, the editor's buttons and CekEEP are disabled and
// its handlers send nothing, so the rows a walk corrects keep what the walk wrote, and the spot
// list, a grid's Setting double click, CmdReadSN and a port choice do nothing either; while an
// editor transfer runs, the step buttons, the grids' Setting double clicks and CmdReadSN do
// nothing. Everything is usable again once the procedure has ended, however it ended.

#include "calibration_records/frm_main_test_area.h"
#include "calibration_records/test_grid.h"
#include "calibration_wizard/header_rules.h"
#include "emulators/fault_plan.h"
#include "emulators/supply_config.h"
#include "tests/calibration_wizard/row_writes.h"
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/support/holdable_clock.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/supply_journal.h"
#include "tests/support/wait_until.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace supply_procedure_test {

using namespace std::chrono_literals;
using namespace calibration_wizard;
using test_support::RowWrite;
using test_support::runTask;
using test_support::waitUntil;
using trimwell_test::RunOptions;
using trimwell_test::TrimwellRun;
using trimwell_test::WindowControls;

// Rows that only the editor writes: no walk, Define or verification touches them. The
// single-row write below goes to one of them.
constexpr int kFirstEditorOnlyRow = 142;
constexpr int kLastEditorOnlyRow = 155;

int framesOfWord(const TrimwellRun& run, const std::string& word) {
    const std::vector<std::string> frames = run.frames();
    return static_cast<int>(std::count_if(
        frames.begin(), frames.end(), [&](const std::string& f) { return f.starts_with(word); }));
}

RunOptions uncalibratedBench() {
    RunOptions options;
    // Cells far off, so that every walk corrects rows.
    options.supply = "00:20V/10A,serial=GRD-0815,cells=-30/-10,out=on";
    options.meter = true;
    options.pacing = false;
    options.timeFactor = 25; // the window's waits; the exchanges keep their time-outs
    return options;
}

// A mode-0 window on the bench with its header filled, five spots, and the EEPROM editor shown
// with the supply's image read, a single row ready in its boxes.
class Station {
public:
    Station() : run(StationMode::Full, uncalibratedBench()) {}

    void open() {
        ASSERT_FALSE(run.start());
        WindowControls& w = run.window();
        w.TxtH[kClientModelBox]->setText(QStringLiteral("CM-7"));
        w.TxtH[kEquipmentBox]->setText(QStringLiteral("34401A"));
        w.TxtH[kAmbientBox]->setText(QStringLiteral("25"));
        w.TxtH[kTesterBox]->setText(QStringLiteral("K512-031"));
        w.CmbSpots->setCurrentIndex(0);
        ASSERT_TRUE(waitUntil([&] { return w.CmbCommPort->isEnabled(); }));
        w.CekEEP->click();
        ASSERT_TRUE(waitUntil([&] { return editorIdle() && w.Grid1->rowCount() == 160; }));
        w.Text1[0]->setText(QStringLiteral("152"));
        for (int box = 1; box <= 4; ++box)
            w.Text1[static_cast<std::size_t>(box)]->setText(QStringLiteral("0%1").arg(box));
        run.bus().clearTraffic();
    }

    std::vector<QWidget*> editorControls() {
        WindowControls& w = run.window();
        return {w.CmdRead, w.CmdWrite, w.CmdClear, w.CmdWrite_a_R, w.CekEEP};
    }
    bool editorIdle() {
        const auto controls = editorControls();
        return std::all_of(controls.begin(), controls.end(),
                           [](QWidget* c) { return c->isEnabled(); });
    }

    // Presses the editor's buttons as the operator would, and runs their handlers as well: none
    // may start a transfer while a procedure holds the supply. Nor may anything else that talks
    // to the supply start: the spot list, a Setting double click, CmdReadSN, and a port choice
    // (which leaving stored-test browsing runs while the lists are disabled).
    void pressTheEditor() {
        WindowControls& w = run.window();
        for (QWidget* control : editorControls())
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        EXPECT_FALSE(w.CmbCommPort->isEnabled());
        EXPECT_FALSE(w.CmbEqPort->isEnabled());
        const bool checked = w.CekEEP->isChecked();
        for (QPushButton* button : {w.CmdWrite, w.CmdClear, w.CmdWrite_a_R, w.CmdRead})
            button->click();
        w.CekEEP->click();
        EXPECT_EQ(w.CekEEP->isChecked(), checked);
        FrmMain& frm = run.frm();
        for (auto handler : {&FrmMain::CmdWrite_Click, &FrmMain::CmdClear_Click,
                             &FrmMain::CmdWrite_a_R_Click, &FrmMain::CmdRead_Click}) {
            auto task = (frm.*handler)();
            EXPECT_TRUE(task.isReady()) << "returns at once";
            runTask(std::move(task));
        }
        EXPECT_FALSE(w.CmbSpots->isEnabled());
        calibration_records::FrmMainTestArea& area = *calibration_records::testAreaOf(frm);
        area.FGridV().setCurrentCell(calibration_records::kFirstDataRow,
                                     int(calibration_records::GridColumn::Setting));
        const std::function<QCoro::Task<>()> others[] = {
            [&] { return frm.CmbSpots_Click(); },
            [&] { return area.FGridV_DblClick(); },
            [&] { return area.records().CmdReadSN_Click(); },
            [&] { return frm.CmbCommPort_Click(); },
        };
        for (const auto& handler : others) {
            auto task = handler();
            EXPECT_TRUE(task.isReady()) << "returns at once";
            runTask(std::move(task));
        }
    }

    // Nothing of the editor reached the supply, and every row written holds what its last
    // write put there.
    void expectNoEditorTraffic() {
        const std::vector<int> reads = test_support::eepromReads(run.bus());
        EXPECT_EQ(std::count(reads.begin(), reads.end(), -1), 0) << "no image read";
        std::map<int, std::string> last;
        for (const RowWrite& write : test_support::eepromWrites(run.bus())) {
            EXPECT_FALSE(write.row >= kFirstEditorOnlyRow && write.row <= kLastEditorOnlyRow)
                << write;
            last[write.row] = write.bytes;
        }
        const std::vector<std::string> rows = test_support::eepromRows(run.bus());
        for (const auto& [row, bytes] : last)
            EXPECT_EQ(rows[static_cast<std::size_t>(row)], bytes) << "row " << row;
    }

    // The editor works again: its buttons are enabled and Read reads the image.
    void expectTheEditorUsable() {
        ASSERT_TRUE(waitUntil([&] { return editorIdle(); }));
        EXPECT_TRUE(run.window().CmbCommPort->isEnabled());
        run.bus().clearTraffic();
        run.window().CmdRead->click();
        EXPECT_TRUE(waitUntil([&] {
            return editorIdle() && test_support::eepromReads(run.bus()) == std::vector<int>{-1};
        }));
    }

    std::size_t seepCount() { return test_support::eepromWrites(run.bus()).size(); }

    TrimwellRun run;
    test_support::ScriptedDialogs dialogs;
    test_support::UseDialogs use{dialogs};
};

struct ProcedureCase {
    const char* name;
    const char* faults; // the supply's during the procedure
    bool shunt;         // the terminals on the shunt (the current walk)
    std::function<QCoro::Task<>(FrmMain&)> start;
    // Shows that the procedure is under way and has gone some way.
    std::function<bool(Station&)> underWay;
    // The exchanges' time-outs stand still until the editor has been pressed: the exchange the
    // supply leaves unanswered holds the procedure until then.
    bool heldUntilPressed = false;
    const char* failure = ""; // the failure text the procedure ends with
};

TEST(SupplyProcedure, TheEditorWaitsForEveryWalkDefineAndVerification) {
    const auto hasWritten = [](Station& s) { return s.seepCount() >= 2; };
    const ProcedureCase cases[] = {
        {"a voltage walk", "", false, [](FrmMain& f) { return f.CalibrateVoltageTable(); },
         hasWritten},
        {"a current walk", "", true, [](FrmMain& f) { return f.CalibrateCurrentTable(); },
         hasWritten},
        {"Define", "", false, [](FrmMain& f) { return f.DefineDut(); }, hasWritten},
        {"a verification", "", false, [](FrmMain& f) { return f.VerifyVoltage(); },
         [](Station& s) { return !s.run.bench().meterLines().empty(); }},
        // Its fourth VOLT gets no answer: the walk ends with "Cal.V failed !".
        {"a walk that fails", "silence,only=VOLT,after=3", false,
         [](FrmMain& f) { return f.CalibrateVoltageTable(); },
         [](Station& s) { return framesOfWord(s.run, "VOLT") >= 4; }, true, "Cal.V failed !"},
    };
    for (const ProcedureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Station station;
        ASSERT_NO_FATAL_FAILURE(station.open());
        FrmMain& frm = station.run.frm();
        frm.state.RunFailed = false;
        if (c.shunt)
            station.run.bus().supply(0).setLoad(emulators::kShuntOhms);
        if (*c.faults)
            station.run.bus().supply(0).setFaults(emulators::parseFaultPlan(c.faults));
        test_support::HoldableClock clock;
        if (c.heldUntilPressed)
            clock.hold();
        auto procedure = c.start(frm);
        ASSERT_FALSE(procedure.isReady());
        ASSERT_TRUE(waitUntil([&] { return c.underWay(station); }, 20s));
        station.pressTheEditor();
        clock.release();
        runTask(std::move(procedure), 60s);
        EXPECT_EQ(frm.state.FailureMessage, QString::fromLatin1(c.failure));
        station.expectNoEditorTraffic();
        station.expectTheEditorUsable();
    }
}

// The forward button runs the voltage step (the walk, then the verification); "Stop" ends it
// after the point under way. The editor is disabled from the press on and usable afterwards.
TEST(SupplyProcedure, TheEditorWaitsForAStepStartedByNextAndUsableAfterStop) {
    Station station;
    ASSERT_NO_FATAL_FAILURE(station.open());
    FrmMain& frm = station.run.frm();
    WindowControls& w = station.run.window();
    frm.LabPro_DblClick(0); // Define marked done: "Next   >" runs the voltage step
    auto press = frm.Command1_Click(1);
    for (QWidget* control : station.editorControls())
        EXPECT_FALSE(control->isEnabled()) << "from the press on";
    ASSERT_TRUE(waitUntil([&] { return station.seepCount() >= 2; }, 20s));
    ASSERT_EQ(w.Command1[1]->text(), QStringLiteral("Stop"));
    station.pressTheEditor();
    w.Command1[1]->click();
    runTask(std::move(press), 60s);
    EXPECT_TRUE(station.run.bench().meterLines().empty()) << "no verification after the stop";
    station.expectNoEditorTraffic();
    station.expectTheEditorUsable();
}

// While the editor writes its table, the wizard's buttons, a Setting double click and the serial
// number's read send nothing and move nothing; afterwards the forward button works again.
TEST(SupplyProcedure, TheStepsWaitForAnEditorTransfer) {
    Station station;
    ASSERT_NO_FATAL_FAILURE(station.open());
    FrmMain& frm = station.run.frm();
    WindowControls& w = station.run.window();
    calibration_records::FrmMainTestArea* area = calibration_records::testAreaOf(frm);
    ASSERT_TRUE(area);
    frm.LabPro_DblClick(0);
    const WizardPosition before = frm.stationView()->wizardPosition();

    auto write = frm.CmdWrite_Click();
    ASSERT_TRUE(waitUntil([&] { return station.seepCount() >= 2; }));
    ASSERT_FALSE(write.isReady());
    EXPECT_FALSE(w.CmdWrite->isEnabled()) << "the editor is busy";
    for (int index : {1, 0}) {
        auto press = frm.Command1_Click(index);
        EXPECT_TRUE(press.isReady()) << "button " << index << " does nothing";
        runTask(std::move(press));
    }
    area->FGridV().setCurrentCell(calibration_records::kFirstDataRow,
                                  int(calibration_records::GridColumn::Setting));
    auto dblClick = area->FGridV_DblClick();
    EXPECT_TRUE(dblClick.isReady());
    runTask(std::move(dblClick));
    auto readSn = area->records().CmdReadSN_Click();
    EXPECT_TRUE(readSn.isReady());
    runTask(std::move(readSn));
    runTask(std::move(write), 60s);

    const WizardPosition after = frm.stationView()->wizardPosition();
    EXPECT_EQ(after.caption, before.caption);
    EXPECT_EQ(after.marks, before.marks);
    for (const auto& request : test_support::supplyRequests(station.run.bus().traffic()))
        EXPECT_TRUE(request.word == "SEEP" || (request.word == "GEEP" && request.parameter.empty()))
            << request.word << request.parameter << ": only the editor's own traffic";

    // Afterwards the forward button starts its step again: SOUT, then the walk, which "Stop"
    // ends.
    station.run.bus().clearTraffic();
    auto press = frm.Command1_Click(1);
    EXPECT_FALSE(press.isReady());
    ASSERT_TRUE(waitUntil([&] { return framesOfWord(station.run, "VOLT") >= 2; }, 20s));
    EXPECT_EQ(station.run.frames().front(), "SOUT000");
    w.Command1[1]->click(); // "Stop"
    runTask(std::move(press), 60s);
}

} // namespace supply_procedure_test

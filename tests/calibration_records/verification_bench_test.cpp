// The verification runs of the recalibration window against the emulated bench: the supply on
// COM1, the multimeter on COM2 with its leads on the supply's terminals.
#include "calibration_records/frm_main_test_area.h"
#include "calibration_records/verification_rules.h"
#include "emulators/fault_plan.h"
#include "platform/number_text.h"
#include "tests/calibration_records/qt_printing.h"
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/calibration_wizard/window_controls.h"
#include "tests/support/wait_until.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <algorithm>

namespace calibration_records {
namespace {

using calibration_wizard::StationMode;
using test_support::runTask;
using test_support::waitUntil;
using trimwell_test::RunOptions;
using trimwell_test::TrimwellRun;
using Lines = std::vector<std::string>;

// Upper limit for one whole run, so that a run that hangs fails its test instead of blocking the
// suite.
constexpr auto kRunDeadline = std::chrono::seconds(90);

// The output on at 5 V, as the calibration walk leaves it.
RunOptions benchOptions(std::string supply = "00:20V/10A,serial=ABC123,v=5,out=on") {
    RunOptions options;
    options.supply = std::move(supply);
    options.meter = true;
    return options;
}

// A started station run on the bench with five spots, ready for a step's verification.
class VerificationOnBench : public ::testing::Test {
protected:
    // The options go to the run at construction, so a derived fixture picks its station mode here
    // and not in SetUp.
    explicit VerificationOnBench(StationMode mode = StationMode::Full,
                                 RunOptions options = benchOptions())
        : run(mode, std::move(options)) {}

    void SetUp() override {
        ASSERT_FALSE(run.start());
        area = testAreaOf(run.frm());
        ASSERT_TRUE(area);
        // The counts in the tests rest on this choice: five spots mean five data rows in each grid
        // and, with an answering meter, 5 * 3 spot reads.
        run.window().CmbSpots->setCurrentIndex(0); // "05"
    }

    // As a wizard step does before it verifies.
    void beginStep() {
        // RunFailed is also the stop signal, and a voltage run ends with it set, so a current run
        // started after one needs it cleared. Emptying both traffic logs makes the frames and
        // meter lines seen later belong to this step alone.
        run.frm().state.RunFailed = false;
        run.bus().clearTraffic();
        run.bench().clearMeterTraffic();
    }

    void verifyVoltage() {
        beginStep();
        runTask(area->VerifyVoltage(), kRunDeadline);
    }

    void verifyCurrent() {
        beginStep();
        // The current run measures across a shunt, so the terminals are joined before it starts.
        // Nothing here opens them again, so a test that needs both runs does the voltage run
        // first.
        run.bench().shortTerminals();
        runTask(area->VerifyCurrent(), kRunDeadline);
    }

    Lines meterLines() { return run.bench().meterLines(); }

    // Builds the expected meter traffic: the set-up lines, then the given number of read commands,
    // then the closing lines. `head` is taken by value, so the caller's list stays as it was.
    static Lines withReads(Lines head, int reads, Lines tail) {
        head.insert(head.end(), std::size_t(reads), ":READ?\n");
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    }

    QStringList column(GridKind kind, GridColumn col) {
        const TestGrid& grid = kind == GridKind::Voltage ? area->FGridV() : area->FGridC();
        QStringList texts;
        for (int row = kFirstDataRow; row < grid.rows(); ++row)
            texts << grid.text(row, col);
        return texts;
    }

    // Both the display and the output cell of each data row must be green. A grid without data
    // rows would pass the loop unchecked, so it counts as not green.
    bool allGreen(GridKind kind) {
        const TestGrid& grid = kind == GridKind::Voltage ? area->FGridV() : area->FGridC();
        for (int row = kFirstDataRow; row < grid.rows(); ++row)
            for (GridColumn col : {GridColumn::Display, GridColumn::Output})
                if (grid.colour(row, col) != kVerdictGreen)
                    return false;
        return grid.dataRows() > 0;
    }

    TrimwellRun run;
    // Null until SetUp has looked it up from the started run's form.
    FrmMainTestArea* area = nullptr;
};

TEST_F(VerificationOnBench, BothRunsPassAFaithfulSupplyWithTheirLinesInOrder) {
    verifyVoltage();
    const auto& state = run.frm().state;
    // The first reading shows the results: every spot gets three reads.
    EXPECT_EQ(meterLines(),
              withReads({":SYST:REM\n", ":CONF:VOLT:DC 20,0.01\n"}, 1 + 5 * 3, {":SYST:LOCal\n"}));
    // The low output settled (VOLT "010", a GETD) before the spots.
    Lines frames = {"GMAX00", "VOLT00050", "VOLT00010", "GETD00"};
    const QStringList settings = column(GridKind::Voltage, GridColumn::Setting);
    ASSERT_EQ(settings.size(), 5);
    for (const QString& setting : settings) {
        // The supply takes voltages in tenths of a volt, padded to three digits: a setting of
        // "1.0" becomes 10 and is sent as "VOLT00" + "010". Rounding rather than truncating keeps
        // a product just below a whole number from losing a tenth.
        const int tenths = platform::roundToInt32(platform::leadingNumber(setting) * 10);
        frames.push_back("VOLT00" +
                         QStringLiteral("%1").arg(tenths, 3, 10, QLatin1Char('0')).toStdString());
        frames.push_back("GETD00");
    }
    // The run leaves the supply at 5 V again, the level it was at before the run.
    frames.push_back("VOLT00050");
    EXPECT_EQ(run.frames(), frames);
    EXPECT_EQ(column(GridKind::Voltage, GridColumn::Output),
              column(GridKind::Voltage, GridColumn::Display));
    EXPECT_TRUE(allGreen(GridKind::Voltage));
    EXPECT_TRUE(state.VoltPassed);
    EXPECT_TRUE(state.ResultsShown);
    EXPECT_TRUE(state.RunFailed) << "the voltage run ends with RunFailed set";
    EXPECT_TRUE(run.window().ImgPro[1]->isVisibleTo(&run.window().widget));

    // Runs second on purpose: the overall Passed needs the voltage run's VoltPassed, which is
    // still in the state. The meter now gets a 1 V range with microvolt resolution because the
    // shunt gives only millivolts, and there is no extra reading before the spots, hence 15 reads
    // and not 16.
    verifyCurrent();
    EXPECT_EQ(meterLines(),
              withReads({":SYST:REM\n", ":CONF:VOLT:DC 1,0.000001\n"}, 5 * 3, {":SYST:LOCal\n"}));
    frames = {"VOLT00050", "GMAX00", "CURR00100", "GETD00"};
    for (const QString& setting : column(GridKind::Current, GridColumn::Setting)) {
        // Current settings are sent in hundredths of an ampere, so "1.00" becomes "100", where the
        // voltage run counts in tenths.
        const int hundredths = platform::roundToInt32(platform::leadingNumber(setting) * 100);
        frames.push_back(
            "CURR00" + QStringLiteral("%1").arg(hundredths, 3, 10, QLatin1Char('0')).toStdString());
        frames.push_back("GETD00");
    }
    EXPECT_EQ(run.frames(), frames);
    // The shunt's millivolts read as amperes.
    EXPECT_EQ(column(GridKind::Current, GridColumn::Output),
              column(GridKind::Current, GridColumn::Display));
    EXPECT_TRUE(allGreen(GridKind::Current));
    EXPECT_TRUE(state.CurrPassed);
    EXPECT_TRUE(state.Passed);
    EXPECT_TRUE(state.ReportPassed);
    EXPECT_FALSE(state.RunFailed);
    EXPECT_EQ(run.window().Command1[1]->text(), QStringLiteral("Fulfill"));
}

TEST_F(VerificationOnBench, OutputReadingsOffTheBandFailTheRunsReport) {
    // The meter reads 2 % high: the Output leaves the band at the upper spots.
    run.bench().meter().setFaults(emulators::parseMeterFaults("gain=0.02"));
    verifyVoltage();
    verifyCurrent();
    const auto& state = run.frm().state;
    EXPECT_FALSE(state.VoltPassed);
    EXPECT_FALSE(state.CurrPassed);
    EXPECT_FALSE(state.ReportPassed);
    for (const TestGrid* grid : {&area->FGridV(), &area->FGridC()})
        EXPECT_EQ(grid->colour(grid->rows() - 1, GridColumn::Output), kVerdictRed);
}

TEST_F(VerificationOnBench, ASupplySilentToGmaxSendsNoMeterLine) {
    auto& state = run.frm().state;
    // Set to true beforehand so that the checks below can tell a run that leaves the earlier
    // verdicts alone from one that clears them.
    state.VoltPassed = state.Passed = true;
    run.bus().supply(0).setFaults(emulators::parseFaultPlan("silence,only=GMAX"));
    verifyVoltage();
    EXPECT_TRUE(meterLines().empty());
    EXPECT_EQ(run.frames(), Lines{"GMAX00"});
    EXPECT_TRUE(state.VoltPassed);
    EXPECT_TRUE(state.Passed);
    // The grid is filled even without an answer to GMAX, but not from the supply's real rating:
    // its last setting is 30.0 although the bench supply is a 20 V one. The display cells stay
    // empty because no spot was measured.
    EXPECT_EQ(column(GridKind::Voltage, GridColumn::Setting).last(), QStringLiteral("30.0"));
    EXPECT_EQ(column(GridKind::Voltage, GridColumn::Display), QStringList(5, QString()));
}

TEST_F(VerificationOnBench, AStopDuringASpotEndsTheRunBeforeItIsJudged) {
    beginStep();
    // The task is started without waiting for it, so that the test can step in halfway. It is kept
    // in a variable because it still has to be run to its end after the stop.
    auto task = area->VerifyVoltage();
    // Stopped during the third spot's reads (after the first read and two full spots).
    ASSERT_TRUE(waitUntil([&] { return meterLines().size() >= 2 + 1 + 2 * 3 + 1; },
                          std::chrono::seconds(20)));
    run.frm().state.RunFailed = true;
    runTask(std::move(task), kRunDeadline);
    const Lines lines = meterLines();
    // Even a stopped run puts the bench back: the meter returns to local control and the supply to
    // 5 V.
    EXPECT_EQ(lines.back(), ":SYST:LOCal\n");
    EXPECT_EQ(run.frames().back(), "VOLT00050");
    const QStringList displays = column(GridKind::Voltage, GridColumn::Display);
    // Index 1 is the second spot, finished before the stop, so its display value stays in the
    // grid.
    EXPECT_FALSE(displays[1].isEmpty());
    EXPECT_TRUE(displays[2].isEmpty()) << "the stopped spot is not judged";
    EXPECT_FALSE(run.window().ImgPro[1]->isVisibleTo(&run.window().widget));
    EXPECT_FALSE(run.frm().state.Passed);
}

class SilentMeterOnBench : public VerificationOnBench {
protected:
    SilentMeterOnBench() : VerificationOnBench(StationMode::Line) {}
};

TEST_F(SilentMeterOnBench, EveryOutputStaysEmptyAndTheResultsStayHidden) {
    // A spot whose first read times out is not read again, so the voltage run sends 1 + 5 reads
    // where an answering meter gets 1 + 5 * 3.
    run.bench().meter().setFaults(emulators::parseMeterFaults("silence"));
    // Every read waits out its time-out: slowed only so far that the supply's replies keep half
    // a second.
    run.slowExchanges(5);
    verifyVoltage();
    EXPECT_EQ(meterLines(),
              withReads({":SYST:REM\n", ":CONF:VOLT:DC 20,0.01\n"}, 1 + 5, {":SYST:LOCal\n"}))
        << "one read a spot";
    verifyCurrent();
    const auto& state = run.frm().state;
    for (GridKind kind : {GridKind::Voltage, GridKind::Current})
        EXPECT_EQ(column(kind, GridColumn::Output), QStringList(5, QString()));
    EXPECT_FALSE(state.VoltPassed);
    EXPECT_FALSE(state.CurrPassed);
    EXPECT_FALSE(state.Passed);
    // No reading ever arrived to bring the results up, so both grids are still hidden after two
    // complete runs.
    EXPECT_FALSE(state.ResultsShown);
    EXPECT_FALSE(run.window().FGridV->isVisibleTo(&run.window().widget));
    EXPECT_FALSE(run.window().FGridC->isVisibleTo(&run.window().widget));
}

// A paced answer read at 14 characters, or more when the rest came in time, is the same
// reading once the decade correction has put it right. The reads are 0.1 s apart, as in the run.
TEST(MeterOnBench, APacedReadingVerifiesAsTheSameOutputWhereverTheReadStopped) {
    TrimwellRun run(StationMode::Full, benchOptions("00:20V/10A,v=12.3,i=1,out=on"));
    ASSERT_FALSE(run.start());
    auto& frm = run.frm();
    frm.state.RunFailed = false;
    for (const char* fault : {"none", "split=14/20", "split=15/20", "split=16/20"}) {
        SCOPED_TRACE(fault);
        run.bench().meter().setFaults(emulators::parseMeterFaults(fault));
        // Two reads for each fault: the second also covers the effect of characters the first may
        // have left unread.
        for (int read = 0; read < 2; ++read) {
            runTask(frm.Delay(0.1f));
            const float reading =
                runTask(frm.MeterQuery(QString::fromLatin1(kMeterRead), 14, 0.3f));
            // At 14 characters an answer for 12.3 V can end in "E+0" instead of "E+01" and read as
            // 1.23. With a setting of 12.3 the correction multiplies that by ten, while a complete
            // 12.3 passes unchanged, so both format as 12.30.
            const float corrected = decadeCorrected(12.3, reading);
            EXPECT_EQ(platform::formatSingle(outputValue(GridKind::Voltage, corrected), "0.00"),
                      QStringLiteral("12.30"))
                << "read " << read << " gave " << reading;
        }
    }
}

} // namespace
} // namespace calibration_records

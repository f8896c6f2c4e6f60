// The verification runs over a scripted window: the order of their exchanges, waits and grid
// writes, the judgements of every spot and the verdicts.
#include "calibration_records/verification.h"
#include "tests/calibration_records/qt_printing.h"
#include "tests/calibration_records/verification_fake_host.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

namespace calibration_records {
namespace {

using calibration_wizard::StationMode;
using test_support::runTask;
using verification_test::FakeHost;
using Journal = std::vector<std::string>;

// The journal and the grids can be read as soon as this returns, since runTask sees the run
// through to its end.
void runVoltage(FakeHost& host) {
    runTask(verifyVoltage(host));
}

// The shunt flag is set here because one host can serve both runs in turn. A voltage run reads the
// output itself, while a current run reads the drop across the shunt, where 0.0016 V stands for
// 1.6 A.
void runCurrent(FakeHost& host) {
    host.shunt = true;
    runTask(verifyCurrent(host));
}

// The journal is compared whole, so an added wait, a swapped exchange or a second grid write fails
// the test just as a missing one does. The set commands carry tenths of a volt in three digits:
// 1.0 V goes out as VOLT010, 5.0 V as VOLT050 and 20.0 V as VOLT200.
TEST(VerificationRun, VoltageRunFollowsTheOrderOfExchangesWaitsAndWrites) {
    FakeHost host;
    host.spots = 2;   // 1.0 V and 20.0 V
    host.volts = 5.0; // as the walk left it
    runVoltage(host);
    // One read of a spot waits first and then asks. Its line ends in 0.3 where the run's opening
    // read ends in 0.2, so counting the 0.3 lines counts the spot reads alone.
    const Journal spot = {"delay:0.1", "meter::READ?,14,0.3"};
    Journal expected = {
        "busy:1",
        "status:Verify Voltage (Output terminals must be open)",
        "delay:0.2",
        "delay:0.1",
        "identify:0",
        "fill:V",
        "meter::SYST:REM,2,0.1",
        "delay:0.1",
        "meter::CONF:VOLT:DC 20,0.01,2,0.1",
        "delay:0.1",
        "meter::READ?,14,0.2",
        "results", // the first reading brings the results on screen: three reads a spot
        "delay:0.2",
        "supply:VOLT050",
        "top:V:2",
        "delay:0.6",
        "settle:0",
    };
    // GETD is asked once a spot and before the reads, so all three readings are held against a
    // single display value. Both cells are written before the chart is drawn from them.
    for (const char* volt : {"supply:VOLT010", "supply:VOLT200"}) {
        expected.insert(expected.end(), {volt, "delay:0.3", "delay:0.2", "supply:GETD"});
        for (int read = 0; read < 3; ++read)
            expected.insert(expected.end(), spot.begin(), spot.end());
        expected.insert(expected.end(), {"grid:V:0", "grid:V:1", "draw:V"});
        // Both sides are compared as text: volt is a plain char pointer, and == between two of
        // those would compare addresses. Progress counts finished spots, so it comes after the
        // spot's last grid write.
        expected.push_back(volt == std::string("supply:VOLT010") ? "progress:1" : "progress:2");
    }
    // The meter goes back to local before the supply is set to 5.0 V again. busy:0 comes last,
    // when the caption and the status text already speak for the next step.
    expected.insert(expected.end(),
                    {"meter::SYST:LOCal,2,0.2", "delay:0.1", "supply:VOLT050", "delay:0.1",
                     "mark:1:1", "caption:Next   >",
                     "status:Verify Current (Output terminals must be short)", "busy:0"});
    EXPECT_EQ(host.journal, expected);

    const TestGrid& grid = host.gridV;
    // Rows 0 and 1 are headers, so the two spots stand in rows 2 and 3.
    EXPECT_EQ(grid.text(2, GridColumn::Display), "1.00");
    EXPECT_EQ(grid.text(2, GridColumn::Output), "1.00");
    EXPECT_EQ(grid.text(3, GridColumn::Display), "20.00");
    EXPECT_EQ(grid.text(3, GridColumn::Output), "20.00");
    for (int row : {2, 3})
        for (GridColumn column : {GridColumn::Display, GridColumn::Output})
            EXPECT_EQ(grid.colour(row, column), kVerdictGreen) << row;
    // The current cell ends on the last cell written, the Output of the second spot.
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.column(), int(GridColumn::Output));
    const auto& state = host.state();
    // Passing the voltage run sets VoltPassed alone; Passed waits for both runs. RunFailed stays
    // set afterwards, so the tests that go on to a current run clear it in between.
    EXPECT_TRUE(state.VoltPassed);
    EXPECT_FALSE(state.Passed) << "the current run has not passed yet";
    EXPECT_TRUE(state.RunFailed) << "the voltage run ends with RunFailed set";
}

// Settings go out in hundredths of an ampere: 5.00 A as CURR500 and 9.99 A as CURR999. Unlike the
// voltage run, this one takes no reading before its first spot, so the results are still hidden
// when that spot is read.
TEST(VerificationRun, CurrentRunFollowsTheOrderOfExchangesWaitsAndWrites) {
    FakeHost host(StationMode::Line);
    host.spots = 2; // 5.00 A and 9.99 A
    runCurrent(host);
    // Here the wait follows the read, the reverse of the voltage run's order.
    const Journal read = {"meter::READ?,17,0.7", "delay:0.2"};
    Journal expected = {
        "busy:1",
        "status:Verify Current (Output voltage must is on)",
        "supply:VOLT050",
        "delay:0.1",
        "identify:1",
        "fill:C",
        "top:C:2",
        "delay:0.5",
        "meter::SYST:REM,2,0.2",
        "meter::CONF:VOLT:DC 1,0.000001,2,0.2",
        "delay:0.5",
        "settle:1",
        // The first spot gets one read; its reading brings the results on screen.
        "supply:CURR500",
        "delay:0.4",
        "supply:GETD",
    };
    expected.insert(expected.end(), read.begin(), read.end());
    expected.insert(expected.end(), {"results", "grid:C:0", "grid:C:1", "draw:C", "progress:1",
                                     "supply:CURR999", "delay:0.4", "supply:GETD"});
    // The results are on screen by the second spot, so it takes three reads; with the single read
    // of the first spot the run makes four.
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), read.begin(), read.end());
    // The step mark is put up before busy:0, but its tick comes at the very end, after the
    // progress bar is back at 0 and one more wait has passed.
    expected.insert(expected.end(), {"grid:C:0", "grid:C:1", "draw:C", "progress:2",
                                     "meter::SYST:LOCal,2,0.2", "delay:0.2", "caption:Fulfill",
                                     "mark:2:1", "busy:0", "progress:0", "delay:0.1", "tick:2:1"});
    EXPECT_EQ(host.journal, expected);

    EXPECT_EQ(host.gridC.text(2, GridColumn::Display), "5.000");
    EXPECT_EQ(host.gridC.text(2, GridColumn::Output), "5.000");
    EXPECT_EQ(host.gridC.text(3, GridColumn::Output), "9.990");
    const auto& state = host.state();
    EXPECT_TRUE(state.CurrPassed);
    EXPECT_FALSE(state.RunFailed) << "the current run leaves RunFailed as it found it";
}

// One spot of either run: the supply's GETD reply and the meter's readings (volts; three reads
// with the results already on screen) against what the grid shows and the run's verdict.
struct SpotCase {
    const char* name;
    GridKind kind;
    float setting;
    // The first four characters are the voltage in hundredths and the next four the current in
    // thousandths: "100500001" shows 10.05 V and "000216000" shows 1.600 A. A reply counts only
    // with its OK.
    const char* getd;
    // A reading of 0 or below counts as none: -1, 0 and -1 together leave Output empty and without
    // a colour. Current cases give the volts across the shunt, so 0.00102 shows as 1.020 A.
    std::vector<float> readings;
    const char* display;
    CellColour displayColour;
    const char* output;
    CellColour outputColour;
    // True needs both cells green; one red or uncoloured cell fails the run.
    bool passed;
};

TEST(VerificationRun, EachSpotIsJudgedByItsDisplayAndOutput) {
    constexpr auto red = kVerdictRed;
    constexpr auto green = kVerdictGreen;
    // The cases stand on either side of a limit. For voltage, an output of 10.15 against a display
    // of 10.05 is green and 10.20 is red; for current, 0.259 against 0.250 is green and 0.261 red.
    // With a display of 0 a voltage output only 0.01 away is red, while a current output keeps its
    // band. Readings a decade off are scaled: 1.2 at 12 V becomes 12.00, and 8.05 at 2 V becomes
    // 0.805, shown as 0.81.
    const SpotCase cases[] = {
        {"10 V: display 10.05, output 10.15 inside both",
         GridKind::Voltage,
         10.0f,
         "100500001,OK\r",
         {10.15f, 10.15f, 10.15f},
         "10.05",
         green,
         "10.15",
         green,
         true},
        {"10 V: output 10.20 outside the band",
         GridKind::Voltage,
         10.0f,
         "100500001,OK\r",
         {10.2f, 10.2f, 10.2f},
         "10.05",
         green,
         "10.20",
         red,
         false},
        {"10 V: display 10.35 red though the output agrees",
         GridKind::Voltage,
         10.0f,
         "103500001,OK\r",
         {10.35f, 10.35f, 10.35f},
         "10.35",
         red,
         "10.35",
         green,
         false},
        {"12 V: a reading caught a decade off",
         GridKind::Voltage,
         12.0f,
         "120000001,OK\r",
         {1.2f, 1.2f, 1.2f},
         "12.00",
         green,
         "12.00",
         green,
         true},
        {"2 V: 8.05 read as 0.805",
         GridKind::Voltage,
         2.0f,
         "020000001,OK\r",
         {8.05f, 8.05f, 8.05f},
         "2.00",
         green,
         "0.81",
         red,
         false},
        {"voltage display 0: output red",
         GridKind::Voltage,
         1.0f,
         "000000001,OK\r",
         {0.01f, 0.01f, 0.01f},
         "0.00",
         red,
         "0.01",
         red,
         false},
        {"a garbled voltage field reads 0",
         GridKind::Voltage,
         5.0f,
         "5:0000001,OK\r",
         {5.0f, 5.0f, 5.0f},
         "0.00",
         red,
         "5.00",
         red,
         false},
        {"no reading: Output empty",
         GridKind::Voltage,
         5.0f,
         "050000001,OK\r",
         {-1.0f, 0.0f, -1.0f},
         "5.00",
         green,
         "",
         std::nullopt,
         false},
        {"shunt reading times 1000",
         GridKind::Current,
         1.6f,
         "000216000,OK\r",
         {0.0016f, 0.0016f, 0.0016f},
         "1.600",
         green,
         "1.600",
         green,
         true},
        {"current display 0 has the 0.01 A band",
         GridKind::Current,
         0.25f,
         "000000000,OK\r",
         {0.00001f, 0.00001f, 0.00001f},
         "0.000",
         red,
         "0.010",
         green,
         false},
        {"0.25 A: 0.259 inside",
         GridKind::Current,
         0.25f,
         "000002500,OK\r",
         {0.000259f, 0.000259f, 0.000259f},
         "0.250",
         green,
         "0.259",
         green,
         true},
        {"0.25 A: 0.261 outside",
         GridKind::Current,
         0.25f,
         "000002500,OK\r",
         {0.000261f, 0.000261f, 0.000261f},
         "0.250",
         green,
         "0.261",
         red,
         false},
        {"1 A: display 1.020 on the upper limit",
         GridKind::Current,
         1.0f,
         "000010200,OK\r",
         {0.00102f, 0.00102f, 0.00102f},
         "1.020",
         green,
         "1.020",
         green,
         true},
        {"1 A: display 1.021 beyond it",
         GridKind::Current,
         1.0f,
         "000010210,OK\r",
         {0.001021f, 0.001021f, 0.001021f},
         "1.021",
         red,
         "1.021",
         green,
         false},
        {"GETD without OK: no display, both red",
         GridKind::Current,
         1.0f,
         "000010000,XX\r",
         {0.001f, 0.001f, 0.001f},
         "",
         red,
         "1.000",
         red,
         false},
    };
    for (const SpotCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new host, since grids, flags and unused replies would otherwise carry
        // over into the next one.
        FakeHost host;
        host.settings = std::vector<float>{c.setting};
        host.getdReplies = {QString::fromLatin1(c.getd)};
        // With the results already on screen the first spot takes three reads. Otherwise a current
        // case would take one and leave two readings unused.
        host.state().ResultsShown = true;
        // The voltage run's first reading, then the spot's.
        if (c.kind == GridKind::Voltage)
            host.readings.push_back(c.setting);
        host.readings.insert(host.readings.end(), c.readings.begin(), c.readings.end());
        const bool volts = c.kind == GridKind::Voltage;
        volts ? runVoltage(host) : runCurrent(host);
        const TestGrid& grid = volts ? host.gridV : host.gridC;
        EXPECT_EQ(grid.text(2, GridColumn::Display), c.display);
        EXPECT_EQ(grid.colour(2, GridColumn::Display), c.displayColour);
        EXPECT_EQ(grid.text(2, GridColumn::Output), c.output);
        EXPECT_EQ(grid.colour(2, GridColumn::Output), c.outputColour);
        EXPECT_EQ(volts ? host.state().VoltPassed : host.state().CurrPassed, c.passed);
        // The script must be used up exactly: four readings in a voltage case, three in a current
        // one.
        EXPECT_TRUE(host.readings.empty()) << "three reads a spot";
    }
}

// The mean is (5.01 + 4.99) / 2 = 5.00. Adding in the -1 would give 3.00, and dividing the two
// good readings by three would give 3.33, both far outside the band.
TEST(VerificationRun, ThreeReadsAreAveragedOverThoseThatGaveAReading) {
    FakeHost host;
    host.settings = std::vector<float>{5.0f};
    host.readings = {5.0f, 5.01f, -1.0f, 4.99f}; // the first read, then the spot's three
    runVoltage(host);
    // The read that gave nothing is not repeated: three requests go out and two of them count.
    EXPECT_EQ(host.count("meter::READ?,14,0.3"), 3);
    EXPECT_EQ(host.gridV.text(2, GridColumn::Output), "5.00");
    EXPECT_EQ(host.gridV.colour(2, GridColumn::Output), kVerdictGreen);
}

// The second GETD lacks its OK while the meter still reads 5 A. That output would match the first
// spot's display of 5.000, so a display value carried over would show up here as a green Output in
// row 3.
TEST(VerificationRun, TheCurrentSpotIsNeverJudgedAgainstAnEarlierDisplay) {
    FakeHost host;
    host.settings = std::vector<float>{5.0f, 5.0f};
    host.getdReplies = {"000050000,OK\r", "000050000,??\r"};
    host.state().ResultsShown = true;
    runCurrent(host); // the shunt reads 5 A at both spots
    EXPECT_EQ(host.gridC.colour(2, GridColumn::Output), kVerdictGreen);
    EXPECT_EQ(host.gridC.text(3, GridColumn::Display), "");
    EXPECT_EQ(host.gridC.colour(3, GridColumn::Display), kVerdictRed);
    EXPECT_EQ(host.gridC.text(3, GridColumn::Output), "5.000");
    EXPECT_EQ(host.gridC.colour(3, GridColumn::Output), kVerdictRed);
    // One red spot fails the run although the spot before it was green.
    EXPECT_FALSE(host.state().CurrPassed);
}

TEST(VerificationRun, ASupplySilentToGmaxStopsTheVoltageRunBeforeAnyMeterLine) {
    FakeHost host;
    host.rating.reset();
    auto& state = host.state();
    // Both flags start out true so that a run that cleared them would be noticed. A run that ends
    // this early gives no verdict and leaves the earlier one standing.
    state.VoltPassed = true;
    state.Passed = true;
    runVoltage(host);
    EXPECT_EQ(host.journal,
              (Journal{"busy:1", "status:Verify Voltage (Output terminals must be open)",
                       "delay:0.2", "delay:0.1", "identify:0"}))
        << "no meter line, no further command, and the busy pointer stays";
    EXPECT_TRUE(state.VoltPassed);
    EXPECT_TRUE(state.Passed);
    EXPECT_FALSE(state.RunFailed);
    // The five spots of a default host fill rows 2 to 6, so row 6 holds the last setting.
    EXPECT_EQ(host.gridV.text(6, GridColumn::Setting), "30.0") << "refilled for 30 V";
}

// Without a meter reading nothing brings the results on screen, so each spot keeps to a single
// read and no Output cell gets a text. Display is still filled, because it comes from the supply's
// reply.
TEST(VerificationRun, ASilentMeterLeavesEveryOutputEmptyAndBothRunsFailed) {
    FakeHost host(StationMode::Line);
    host.meterSilent = true;
    runVoltage(host);
    host.state().RunFailed = false; // as the current step does
    runCurrent(host);
    for (const TestGrid* grid : {&host.gridV, &host.gridC}) {
        // Two header rows and five spots.
        ASSERT_EQ(grid->rows(), 7);
        for (int row = kFirstDataRow; row < grid->rows(); ++row) {
            EXPECT_EQ(grid->text(row, GridColumn::Output), "");
            EXPECT_FALSE(grid->text(row, GridColumn::Display).isEmpty());
        }
    }
    EXPECT_EQ(host.count("meter::READ?,14,0.3"), 5) << "one read a spot";
    EXPECT_EQ(host.count("meter::READ?,17,0.7"), 5);
    EXPECT_EQ(host.count("results"), 0);
    EXPECT_EQ(host.count("grid:V:1") + host.count("grid:C:1"), 0) << "mode 2 keeps them hidden";
    const auto& state = host.state();
    EXPECT_FALSE(state.VoltPassed);
    EXPECT_FALSE(state.CurrPassed);
    EXPECT_FALSE(state.Passed);
    EXPECT_FALSE(state.ReportPassed);
}

// ReportPassed and Passed need both runs to pass and FailureMessage to be empty, while CurrPassed
// judges the current run alone. That is why CurrPassed is expected true in all three cases and the
// other two follow the table.
TEST(VerificationRun, BothRunsPassingReportPassedUnlessAFailureTextStands) {
    const struct {
        const char* name;
        const char* failureText; // set between the runs
        // Shifts the supply's display during the voltage run; 0.3 V is enough to fail that run.
        float voltageDisplayError;
        bool reportPassed;
    } cases[] = {
        {"every spot green", "", 0.0f, true},
        {"a failure text from the walk", "Cal.C failed !", 0.0f, false},
        {"a voltage display 0.3 V high", "", 0.3f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        host.displayError = c.voltageDisplayError;
        runVoltage(host);
        // The voltage run ended with RunFailed set, and the current run would take that for a
        // stop.
        host.state().RunFailed = false;
        host.state().FailureMessage = QString::fromLatin1(c.failureText);
        // Cleared so that the voltage run alone decides the third case.
        host.displayError = 0;
        runCurrent(host);
        EXPECT_TRUE(host.state().CurrPassed);
        EXPECT_EQ(host.state().ReportPassed, c.reportPassed);
        EXPECT_EQ(host.state().Passed, c.reportPassed);
        // The closing tick shows the current run's own result, so it stays at 1 even where the
        // report fails.
        EXPECT_EQ(host.journal.back(), "tick:2:1");
    }
}

// A stop (RunFailed set by another handler) during one of a spot's waits, or a set command or
// GETD without reply: the run leaves its loop before the spot is judged and sends its end lines.
struct StopCase {
    const char* name;
    GridKind kind;
    std::string at; // the journal entry after which RunFailed is set, counted...
    int occurrence; // ...at this occurrence
    // The set command that gets no answer, such as VOLT010; empty in the cases that test a stop.
    const char* unanswered;
    // What FailureMessage must hold afterwards: a stop leaves it empty, an unanswered command puts
    // a text there.
    QString failure;
    Journal lastSent; // the supply and meter lines from the stopped spot on
};

// Where the stop falls decides what still goes out. Set in the wait before GETD, it lets GETD and
// one read through; set in the wait after VOLT, it lets neither through. A voltage run sends
// VOLT050 at its end even when stopped, while a current run ends with the meter's line.
TEST(VerificationRun, AStopOrAMissingReplyEndsTheRunBeforeTheSpotIsJudged) {
    const StopCase cases[] = {
        {"stop in the wait before GETD",
         GridKind::Voltage,
         "delay:0.2",
         3, // the first two are the run's own, before the spots
         "",
         "",
         {"supply:GETD", "meter::READ?,14,0.3", "meter::SYST:LOCal,2,0.2", "supply:VOLT050"}},
        {"stop in the wait after VOLT",
         GridKind::Voltage,
         "delay:0.3",
         1,
         "",
         "",
         {"meter::SYST:LOCal,2,0.2", "supply:VOLT050"}},
        {"VOLT unanswered",
         GridKind::Voltage,
         "",
         0,
         "VOLT010",
         "Cal.V failed !",
         {"meter::SYST:LOCal,2,0.2", "supply:VOLT050"}},
        {"stop in the wait after CURR",
         GridKind::Current,
         "delay:0.4",
         1,
         "",
         "",
         {"meter::SYST:LOCal,2,0.2"}},
        {"stop in the wait after the read",
         GridKind::Current,
         "delay:0.2",
         1,
         "",
         "",
         {"meter::SYST:LOCal,2,0.2"}},
        {"CURR unanswered",
         GridKind::Current,
         "",
         0,
         "CURR200",
         "Cal.C failed !",
         {"meter::SYST:LOCal,2,0.2"}},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        host.state().ResultsShown = true;
        // The first character of an empty string is its terminator, so a stop case adds nothing
        // here.
        if (*c.unanswered)
            host.unansweredSets.push_back(c.unanswered);
        int seen = 0;
        // The flag is set while the run is still going, at the chosen entry. seen grows on
        // matching entries alone, because && skips the increment for the others. Where at is empty
        // no entry matches, and the run is stopped by the missing reply instead.
        host.onEntry = [&](const std::string& entry) {
            if (entry == c.at && ++seen == c.occurrence)
                host.state().RunFailed = true;
        };
        const bool volts = c.kind == GridKind::Voltage;
        volts ? runVoltage(host) : runCurrent(host);
        const TestGrid& grid = volts ? host.gridV : host.gridC;
        EXPECT_EQ(grid.text(2, GridColumn::Display), "") << "the first spot is not judged";
        EXPECT_EQ(grid.colour(2, GridColumn::Display), std::nullopt);
        EXPECT_EQ(host.state().FailureMessage, c.failure);
        EXPECT_FALSE(host.state().Passed);
        EXPECT_EQ(host.count(volts ? "mark:1:0" : "mark:2:0"), 1) << "the step mark is hidden";
        const Journal lines = host.only({"supply:", "meter:"});
        // Takes as many lines from the end as the case lists, so the exchanges before the stopped
        // spot play no part.
        const Journal tail(lines.end() - std::ptrdiff_t(c.lastSent.size()), lines.end());
        EXPECT_EQ(tail, c.lastSent);
        // The stopped spot is the first one: its own set command went out last before the tail.
        const std::string set = volts ? "supply:VOLT010" : "supply:CURR200";
        // A count of one also shows that an unanswered set command is not sent again.
        EXPECT_EQ(host.count(set), 1);
    }
}

// The null reply stands for a supply that does not answer. A reply without OK leaves the spot to
// be judged red, but no reply at all ends the run: one read still goes out instead of three, and
// the Display cell stays empty.
TEST(VerificationRun, AnUnansweredGetdFailsTheCurrentRunAfterACutShortRead) {
    FakeHost host;
    host.state().ResultsShown = true;
    host.getdReplies = {QString()};
    runCurrent(host);
    EXPECT_EQ(host.state().FailureMessage, "Cal.V failed !");
    EXPECT_EQ(host.count("meter::READ?,17,0.7"), 1);
    EXPECT_EQ(host.gridC.text(2, GridColumn::Display), "");
    EXPECT_EQ(host.journal.back(), "tick:2:1") << "the mark takes the run's pass flag";
    EXPECT_EQ(host.count("mark:2:0"), 1);
    EXPECT_EQ(host.count("caption:Fulfill"), 0);
}

// The window closes in the middle of an exchange, while the run is busy with GETD. From there on
// not even the end lines go out: neither the meter's return to local nor busy:0 may follow.
TEST(VerificationRun, TheRunStopsTouchingTheWindowOnceItCloses) {
    FakeHost host;
    host.onEntry = [&](const std::string& entry) {
        if (entry == "supply:GETD")
            host.open = false;
    };
    runVoltage(host);
    EXPECT_EQ(host.journal.back(), "supply:GETD");
    EXPECT_EQ(host.gridV.text(2, GridColumn::Display), "");
}

// With row 2 on top, row 4 starts at 240 * (4 - 2 + 2) = 960 and ends at 1200, so it still fits.
// Row 5 would start at 1200, so the top moves to 3, which brings it back to 960. Rows 6 to 9 need
// one move each in the same way, ending at top row 7.
TEST(VerificationRun, TheSpotScrollsIntoViewBeforeItsReading) {
    FakeHost host;
    host.spots = 8;
    int top = kFirstDataRow;
    // Cells 240 twips high under the two header rows in a control 1200 high.
    host.scroll = [&](GridKind) {
        return GridScroll{1200, 240.0 * (host.gridV.row() - top + 2), 240, top};
    };
    // Feeds the run's own scrolling back into the fake grid; without it row 6 would still be
    // measured from top row 2. The number starts at index 6, after "top:V:".
    host.onEntry = [&](const std::string& entry) {
        if (entry.rfind("top:V:", 0) == 0)
            top = std::stoi(entry.substr(6));
    };
    runVoltage(host);
    EXPECT_EQ(host.only({"top:"}),
              (Journal{"top:V:2", "top:V:3", "top:V:4", "top:V:5", "top:V:6", "top:V:7"}));
    // Each move comes between the spot's set command and its GETD.
    const auto at = std::find(host.journal.begin(), host.journal.end(), "top:V:3");
    // Two entries back lies past the 0.3 wait, and two entries on lies past the 0.2 wait.
    EXPECT_EQ(*(at - 2), "supply:VOLT091") << "the fourth spot, 9.1 V";
    EXPECT_EQ(*(at + 2), "supply:GETD");
}

// The maximum becomes the spot count, 5 here, with onlyRead set or in the two modes other than
// Full. A Full run without onlyRead has 100.
TEST(VerificationRun, ProgressMaximumIsTheSpotCountOnlyWhenReadingOnly) {
    const struct {
        StationMode mode;
        bool onlyRead;
        int maximum;
    } cases[] = {{StationMode::Full, false, 100},
                 {StationMode::Full, true, 5},
                 {StationMode::VerifyOnly, false, 5},
                 {StationMode::Line, true, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << (c.onlyRead ? " only read" : ""));
        FakeHost host(c.mode);
        host.onlyRead = c.onlyRead;
        host.progress = 0;
        runVoltage(host);
        EXPECT_EQ(host.progressMax, c.maximum);
        EXPECT_EQ(host.progress, 5);
        // From 3, the five current spots would take the bar to 8. With a maximum of 5 neither
        // progress:6 nor progress:8 is journalled; with 100 each appears once, which gives the 2
        // expected below.
        host.progress = 3;
        host.state().RunFailed = false;
        runCurrent(host);
        EXPECT_EQ(host.progress, 0) << "the current run ends with the bar at 0";
        EXPECT_EQ(host.count("progress:6") + host.count("progress:8"), c.maximum == 5 ? 0 : 2)
            << "an advance beyond the maximum is ignored";
    }
}

} // namespace
} // namespace calibration_records

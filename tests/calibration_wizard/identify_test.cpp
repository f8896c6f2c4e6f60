/*
 * Identifies a supply through the whole program, from the serial line to the window's controls. An
 * emulated supply plays the ordinary cases and some faults, and a scripted one gives replies
 * chosen by the test. Starting the program already identifies the supply, so replies and faults
 * are set up before start(), after which state and controls are compared. Later tests call
 * IdentifySupply again to see what a second identification changes and what it leaves.
 */
#include "calibration_wizard/identification.h"
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/support/wait_until.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using namespace calibration_wizard;
using test_support::PtyResponder;
using test_support::runTask;
using trimwell_test::RunOptions;
using trimwell_test::TrimwellRun;
using trimwell_test::WindowControls;

// Expected in the status panel when the supply answers but its reply cannot be used; a silent
// supply shows "No Connection" instead.
const char* const kVoltageStepText = "Calibration Voltage (Output voltage must is off)";

// A supply played on COM1 whose GMAX reply the test sets; other commands get "OK" or an empty
// EEPROM row.
class ScriptedSupply {
public:
    explicit ScriptedSupply(test_support::PtyPair& pty)
        : responder_(pty, [this](const QByteArray& frame) { return answer(frame); }) {}
    void setGmax(const QByteArray& reply) {
        std::lock_guard lock(mutex_);
        gmax_ = reply;
    }

private:
    // Frames are told apart by how they begin, and anything unknown gets a plain OK, so the
    // procedures do not stall on commands the test does not care about.
    std::optional<PtyResponder::Reply> answer(const QByteArray& frame) {
        std::lock_guard lock(mutex_);
        if (frame.startsWith("GMAX"))
            return PtyResponder::Reply{gmax_};
        if (frame.startsWith("GEEP"))
            return PtyResponder::Reply{"00000000,OK\r"};
        return PtyResponder::Reply{"OK\r"};
    }

    // Guards the reply, which the test may replace while the responder is answering a frame.
    std::mutex mutex_;
    QByteArray gmax_;
    // Declared last, so the mutex and the reply exist before the first frame can be answered and
    // are destroyed after the responder.
    PtyResponder responder_;
};

struct IdentifyCase {
    const char* name;
    // A null supply selects the scripted one, and then the scripted reply must be set, while the
    // faults are ignored.
    const char* supply;   // the emulated supply; nullptr: the scripted one
    const char* faults;   // on the emulated supply
    const char* scripted; // the scripted supply's GMAX reply
    bool replied, connected;
    float volts, amps;
    int model;
    const char* rating;
    const char* status;
    const char* upperCurrentLimit;
};

// Makes GoogleTest show the case name instead of the raw bytes of the struct.
void PrintTo(const IdentifyCase& c, std::ostream* os) {
    *os << c.name;
}

class SupplyIdentification : public ::testing::TestWithParam<IdentifyCase> {};

TEST_P(SupplyIdentification, RatingsModelScreenAndStatus) {
    const IdentifyCase& c = GetParam();
    RunOptions options;
    options.supply = c.supply ? std::string(c.supply) : std::string();
    TrimwellRun run(StationMode::Wizard, options);
    // Made just for the cases that need it, and declared after the run because it works on the
    // run's pseudo-terminal and must go first.
    std::optional<ScriptedSupply> scripted;
    if (!c.supply) {
        scripted.emplace(run.comPty(1));
        scripted->setGmax(c.scripted);
    } else if (c.faults) {
        run.bus().supply(0).setFaults(emulators::parseFaultPlan(c.faults));
    }
    ASSERT_FALSE(run.start()); // the port choice and the spot count identify the supply
    const FrmMainState& s = run.frm().state;
    WindowControls& w = run.window();
    EXPECT_EQ(s.SupplyConnected, c.connected);
    EXPECT_EQ(s.RatedVolt, c.volts);
    EXPECT_EQ(s.RatedCurr, c.amps);
    EXPECT_EQ(s.ModelIndex, c.model);
    EXPECT_EQ(w.CmbModel->currentIndex(), c.model);
    EXPECT_EQ(s.RatingText, QString::fromLatin1(c.rating));
    EXPECT_EQ(w.StatusPanels[2]->text(), QString::fromLatin1(c.status));
    EXPECT_EQ(w.LC[0]->text(), QString::fromLatin1(c.upperCurrentLimit));
    EXPECT_EQ(w.LC[1]->text(), "-" + QString::fromLatin1(c.upperCurrentLimit));
    // The caption depends on whether a reply came, not on its being valid: a reply without OK
    // still offers START, and silence offers REFRESH.
    EXPECT_EQ(w.Command1[1]->text(), c.replied ? "START  >" : "REFRESH");
    // The expected screen is built with the window's own text measurement, so the comparison holds
    // for whatever fonts are installed.
    const TextWidth width = [&run](const QString& text, TextStyle style) {
        return run.frm().view()->instructionTextWidth(text, style);
    };
    EXPECT_EQ(w.PC->lines(), identificationScreen(c.replied, 5545, width));
    // The first line is also checked as a literal, since the comparison above relies on the same
    // function that the program may use for its screen.
    EXPECT_EQ(w.PC->lines().front().text,
              c.replied ? "Voltage Recalibration" : "Check RS-232 Connection.");
    EXPECT_EQ(s.VoltSpotStep, 0.0f) << "mode 3 computes no spot steps";
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits. At 20.5 V the rating text keeps the measured 20.5 while the status panel names the 20V
// model.
INSTANTIATE_TEST_SUITE_P(
    Trimwell, SupplyIdentification,
    ::testing::Values(IdentifyCase{"TwentyVoltsTenAmpsFourDigits", "00:20V/10A", nullptr, nullptr,
                                   true, true, 20, 10, 0, "20V/10A", "20V/10A", "0.1A"},
                      IdentifyCase{"TwentyVoltsTenAmpsThreeDigits", "00:20V/10A,gmax10=100",
                                   nullptr, nullptr, true, true, 20, 10, 0, "20V/10A", "20V/10A",
                                   "0.1A"},
                      IdentifyCase{"FortyVoltsFiveAmps", "00:40V/5A", nullptr, nullptr, true, true,
                                   40, 5, 1, "40V/5A", "40V/5A", "0.05A"},
                      IdentifyCase{"SixtyVoltsThreePointThreeAmps", "00:60V/3.3A", nullptr, nullptr,
                                   true, true, 60, 3.3f, 2, "60V/3.3A", "60V/3.3A", "0.05A"},
                      IdentifyCase{"TwentyPointFiveVolts", "00:20.5V/10A", nullptr, nullptr, true,
                                   true, 20.5f, 10, 0, "20.5V/10A", "20V/10A", "0.1A"},
                      IdentifyCase{"NoReply", "00:40V/5A", "silence,only=GMAX", nullptr, false,
                                   false, 30, 3, -1, "30V/3A", "No Connection", "0.05A"},
                      IdentifyCase{"ReplyWithoutOk", "00:40V/5A", "okshift=1,only=GMAX", nullptr,
                                   true, false, 30, 3, -1, "30V/3A", kVoltageStepText, "0.05A"},
                      IdentifyCase{"RatingsNotDigits", nullptr, nullptr, "4a0500,OK\r", true, false,
                                   30, 3, -1, "30V/3A", kVoltageStepText, "0.05A"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IdentificationZeroVolts, LeavesTheModelAndThePanel) {
    RunOptions options;
    options.supply = std::string();
    TrimwellRun run(StationMode::Wizard, options);
    ScriptedSupply supply(run.comPty(1));
    supply.setGmax("400500,OK\r");
    ASSERT_FALSE(run.start());
    // The model must be 1 beforehand, otherwise finding 1 after the second reply would prove
    // nothing.
    ASSERT_EQ(run.frm().state.ModelIndex, 1);
    // A reply of 0 V is valid, so the supply stays connected and the rated voltage becomes 0, but
    // it selects no new model: index, list and status panel keep the 40 V supply.
    supply.setGmax("000100,OK\r");
    runTask(run.frm().IdentifySupply(0));
    EXPECT_TRUE(run.frm().state.SupplyConnected);
    EXPECT_EQ(run.frm().state.RatedVolt, 0.0f);
    EXPECT_EQ(run.frm().state.ModelIndex, 1);
    EXPECT_EQ(run.window().CmbModel->currentIndex(), 1);
    EXPECT_EQ(run.window().StatusPanels[2]->text(), "40V/5A");
    EXPECT_EQ(run.window().Command1[1]->text(), "START  >");
}

TEST(IdentificationRecordModes, CaptionSpotStepsAndTheLineStationClearsItsBoxesForANewSupply) {
    // These three modes compute the spot steps, unlike the wizard mode tested above.
    for (StationMode mode : {StationMode::Full, StationMode::VerifyOnly, StationMode::Line}) {
        SCOPED_TRACE(modeNumber(mode));
        TrimwellRun run(mode);
        ASSERT_FALSE(run.start());
        FrmMain& frm = run.frm();
        WindowControls& w = run.window();
        EXPECT_EQ(w.widget.windowTitle(), "Calibration 20V/10A (Equipment HP-34401A) V1.0.0");
        EXPECT_EQ(frm.state.VoltSpotStep, 19.0f / 39.0f) << "40 spots";
        EXPECT_EQ(frm.state.CurrSpotStep, 0.25f);

        // The verifications' identifications of one grid keep the boxes in every mode.
        w.TxtH[0]->setText("1234");
        w.TxtH[3]->setText("Tester");
        // Arguments 0 and 1 stand for one grid each and come up in the middle of a unit's test,
        // when clearing the boxes would lose what the operator has typed.
        for (int which : {0, 1}) {
            runTask(frm.IdentifySupply(which));
            EXPECT_EQ(w.TxtH[0]->text(), "1234");
            EXPECT_EQ(w.TxtH[3]->text(), "Tester");
        }
        // Both grids, as a new supply begins: the line station clears them.
        runTask(frm.IdentifySupply(2));
        const bool line = mode == StationMode::Line;
        // A cleared first box goes back to "0000" rather than to empty, while the tester box
        // becomes empty.
        EXPECT_EQ(w.TxtH[0]->text(), line ? "0000" : "1234");
        EXPECT_EQ(w.TxtH[3]->text(), line ? "" : "Tester");
        // The form's copy is checked too, as a cleared box with the old tester still in the state
        // would carry that name over to the next supply.
        EXPECT_EQ(frm.state.TesterText, line ? "" : "Tester");
    }
}

} // namespace

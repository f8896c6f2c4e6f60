// The wizard button and the two calibration steps: the mode-3 wizard ("REFRESH", "START  >",
// "NEXT  >", "CLOSE") and the voltage and current steps of every mode.

#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/frm_main_window.h"
#include "calibration_wizard/identification.h"
#include "calibration_wizard/instruction_screens.h"
#include "calibration_wizard/wizard_screens.h"
#include "platform/dialogs.h"

namespace calibration_wizard {

namespace {

using protocol::CallSite;
using protocol::Request;

// These three index the step marks passed to showStepMark and setStepMarkPicture.
constexpr int kDefineMark = 0;
constexpr int kVoltageMark = 1;
constexpr int kCurrentMark = 2;
constexpr int kRestart = 2;         // ReportChoice after "Restart"
constexpr int kWizardCurrent = 100; // CURR "100": 1.00 A while the voltage table is walked

const QString kTitle = QStringLiteral("Trimwell");

// The points left outside the band, for the status bar of modes 0-2 (no width to fit).
QString unsettledStatus(const QStringList& points) {
    return unsettledText(
        points, 0, [](const QString&, TextStyle) { return 0.0; }, kPlain);
}

} // namespace

// Without a view the lines are dropped, not kept for later.
void FrmMain::showInstructionLines(const std::vector<PanelLine>& lines) {
    if (FrmMainView* v = view())
        v->showInstructions(lines);
}

QCoro::Task<> FrmMain::Command1_Click(int index) {
    // While an EEPROM editor transfer or a brief procedure has the supply, the wizard's buttons do
    // nothing: a step started now would send its frames between that procedure's. Under a step
    // they act as the step allows ("Stop", Back).
    if (editorTransferUnderWay() || underWay(SupplyProcedure::Brief))
        co_return;
    // The steps judge failure by whether this text is empty and do not clear it themselves, so a
    // message left from an earlier press would make a good run read as failed.
    state.FailureMessage.clear();
    if (state.Mode != StationMode::Wizard) {
        co_await StationCommand1_Click(index);
        co_return;
    }
    // The index is not passed on: in wizard mode the caption alone decides what a press does.
    co_await wizardCommand();
}

// The caption works as the wizard's state. Each step leaves the caption that the next press reads,
// from "START  >" through "NEXT  >" to "CLOSE", and a text such as "WAIT..." matches no branch, so
// the press does nothing.
QCoro::Task<> FrmMain::wizardCommand() {
    // Copied before the first co_await, so that live() keeps asking about the opening this command
    // began under, even if opening_ has changed since.
    const supply_session::OpeningToken opening = opening_;
    FrmMainView* v = view();
    if (!v)
        co_return;
    const QString caption = v->wizardCaption();
    if (caption == u"REFRESH") {
        {
            // The inner block ends this guard before the message box below, so the identification
            // no longer counts as under way while the operator reads it.
            const ProcedureUnderWay identification(*this, SupplyProcedure::Brief);
            co_await IdentifySupply(0);
        }
        if (!opening->live())
            co_return;
        if (!state.SupplyConnected)
            platform::dialogs().message(window(), QStringLiteral("Connection fial !"), kTitle);
        co_return;
    }
    if (caption == u"START  >" || caption == u"NEXT  >") {
        // The step owns the button from the press on: a second press or a port choice while the
        // preparing commands go out would start a second walk on the same line.
        const ProcedureUnderWay step(*this, SupplyProcedure::Step);
        v->setWizardEnabled(false);
        const bool voltage = caption == u"START  >";
        // The output is switched on before either step; only the voltage step also sets the
        // current first.
        co_await SupplyExchange(Request::sout(protocol::Output::On), CallSite::CalWizardSout);
        co_await Delay(0.1f);
        if (voltage) {
            co_await SupplyExchange(Request::curr(kWizardCurrent), CallSite::CalWizardCurr);
            co_await Delay(0.1f);
        }
        // Time has passed in the awaited exchanges. If the opening has ended, the step must not
        // start.
        if (!opening->live())
            co_return;
        // The step takes a Step guard of its own inside the one held here, so ProcedureUnderWay
        // has to allow nesting.
        if (voltage)
            co_await VoltageCalibrationStep();
        else
            co_await CurrentCalibrationStep();
        co_return;
    }
    if (caption == u"CLOSE") {
        // ENDS goes out once: a close request from here on sends nothing more.
        unloadStarted_ = true;
        co_await SupplyExchange(Request::ends(), CallSite::CalEnds);
        endProgram(0);
    }
}

// Walks the voltage table unless only reading is wanted, then either shows the wizard's completion
// screen or, in the other modes, verifies the voltage. The ending is shared: it reports a failure,
// sets the buttons and caption and marks the step. After each wait the opening is tested again
// before anything is touched.
QCoro::Task<> FrmMain::VoltageCalibrationStep() {
    const supply_session::OpeningToken opening = opening_;
    const ProcedureUnderWay step(*this, SupplyProcedure::Step);
    const auto start = clock_.now();
    const bool wizard = state.Mode == StationMode::Wizard;
    // Nothing in this method sets it to true, so the tick at the end depends on the table walk or
    // the verification having done so.
    state.VoltPassed = false;
    bool onlyRead = false;
    if (FrmMainView* v = view()) {
        if (wizard) {
            v->setWizardCaption(QStringLiteral("WAIT..."));
            v->setWizardEnabled(false);
            v->showInstructions(progressScreen(CalTable::Voltage));
        }
        v->showStepMark(kDefineMark, true);
        v->setStepMarkPicture(kVoltageMark, StepPicture::Hourglass);
        v->showStepMark(kVoltageMark, true);
        v->showStepMark(kCurrentMark, false);
        onlyRead = v->onlyReadChecked();
    }
    // These results belong to one walk and are cleared before it; the completion screen and the
    // caption below read what the walk leaves in them.
    state.RunFailed = false;
    state.UnsettledPoints.clear();
    state.TerminalWarning = false;
    // With the read-only box ticked, or in VerifyOnly mode, the table is not written and the step
    // goes straight on to its ending or verification.
    if (!onlyRead && state.Mode != StationMode::VerifyOnly)
        co_await CalibrateVoltageTable();
    if (!opening->live())
        co_return;

    if (wizard) {
        FrmMainView* v = view();
        // After a terminal warning the panel is left as it stands, so the completion screen does
        // not replace the warning.
        if (v && !state.TerminalWarning) {
            // The lambda holds the bare view pointer, which is sound only because it is used up
            // before the next wait.
            const TextWidth width = [v](const QString& text, TextStyle style) {
                return v->instructionTextWidth(text, style);
            };
            // A failed walk offers the voltage step again; it never reads as completed.
            v->showInstructions(
                state.FailureMessage.isEmpty()
                    ? voltageCompletionScreen(v->instructionPanelWidth(), width,
                                              state.UnsettledPoints)
                    : identificationScreen(true, v->instructionPanelWidth(), width));
        }
        if (v)
            v->setWizardEnabled(true);
    } else if (!state.RunFailed) {
        co_await VerifyVoltage();
        if (!opening->live())
            co_return;
    }

    // Kept in a local so that the message, the Back button and the caption all act on the same
    // outcome.
    const bool failed = !state.FailureMessage.isEmpty();
    if (failed) {
        platform::dialogs().message(window(), state.FailureMessage, kTitle);
        if (!opening->live())
            co_return;
    }
    // Fetched again because the verification and the message box may have outlasted the earlier
    // view.
    FrmMainView* v = view();
    if (!v)
        co_return;
    if (failed) {
        // After a failure Back is offered only in Full mode, while a step without failure enables
        // it in every mode.
        v->setBackEnabled(state.Mode == StationMode::Full);
        v->setProgressValue(0);
        v->setBusyCursor(false);
    } else {
        v->setBackEnabled(true);
    }
    if (wizard) {
        // Unsettled points alone do not hold the wizard back: with two points outside the band but
        // no failure message or terminal warning, the caption becomes "NEXT  >".
        v->setWizardCaption(failed || state.TerminalWarning ? QStringLiteral("START  >")
                                                            : QStringLiteral("NEXT  >"));
        v->setWizardEnabled(true);
    } else {
        // This caption differs from the wizard's "NEXT  >" in capitals and spaces, so
        // wizardCommand would not recognise it.
        v->setWizardCaption(QStringLiteral("Next   >"));
        if (!state.UnsettledPoints.isEmpty())
            v->setStatusPanel(2, unsettledStatus(state.UnsettledPoints));
        RecordStepDuration(StepDuration::Voltage, start);
    }
    if (FrmMainView* after = view()) {
        // The mark follows VoltPassed, not the failure message, so a step can end without a
        // message and still show a cross.
        after->setStepMarkPicture(kVoltageMark,
                                  state.VoltPassed ? StepPicture::Tick : StepPicture::Cross);
        after->setProgressValue(0);
        after->setBusyCursor(false);
    }
}

// Follows the pattern of the voltage step, but as the last step it also saves the record and runs
// the report outside the wizard, then acts on the choice made there.
QCoro::Task<> FrmMain::CurrentCalibrationStep() {
    const supply_session::OpeningToken opening = opening_;
    const ProcedureUnderWay step(*this, SupplyProcedure::Step);
    const auto start = clock_.now();
    const bool wizard = state.Mode == StationMode::Wizard;
    bool onlyRead = false;
    if (FrmMainView* v = view()) {
        if (wizard) {
            v->setWizardCaption(QStringLiteral("WAIT..."));
            v->setWizardEnabled(false);
            v->showInstructions(progressScreen(CalTable::Current));
        }
        v->showStepMark(kDefineMark, true);
        v->showStepMark(kVoltageMark, true);
        v->setStepMarkPicture(kCurrentMark, StepPicture::Hourglass);
        v->showStepMark(kCurrentMark, true);
        onlyRead = v->onlyReadChecked();
    }
    state.RunFailed = false;
    state.UnsettledPoints.clear();
    state.TerminalWarning = false;
    if (!onlyRead && state.Mode != StationMode::VerifyOnly)
        co_await CalibrateCurrentTable();
    if (!opening->live())
        co_return;

    if (wizard) {
        FrmMainView* v = view();
        if (!v)
            co_return;
        // A failed wizard run leaves here, past the shared ending. The button is made usable
        // before the message box, and nothing is touched after the box, so no further test of the
        // opening is needed.
        if (state.RunFailed) {
            // The panel keeps the in-progress line or the terminal warning; NEXT tries again.
            v->setWizardCaption(QStringLiteral("NEXT  >"));
            v->setWizardEnabled(true);
            v->setProgressValue(0);
            v->setBusyCursor(false);
            if (!state.FailureMessage.isEmpty())
                platform::dialogs().message(window(), state.FailureMessage, kTitle);
            co_return;
        }
        const TextWidth width = [v](const QString& text, TextStyle style) {
            return v->instructionTextWidth(text, style);
        };
        v->showInstructions(
            currentCompletionScreen(v->instructionPanelWidth(), width, state.UnsettledPoints));
        v->setWizardCaption(QStringLiteral("CLOSE"));
        v->setProgressVisible(false);
        v->setWizardEnabled(true);
    } else {
        // Tested before the verification, so a failed walk is not verified, and again after it, so
        // a failure recorded there skips the saving and the report.
        if (!state.RunFailed) {
            co_await VerifyCurrent();
            if (!opening->live())
                co_return;
        }
        RecordStepDuration(StepDuration::Current, start);
        if (FrmMainView* v = view(); v && !state.UnsettledPoints.isEmpty())
            v->setStatusPanel(2, unsettledStatus(state.UnsettledPoints));
        if (!state.RunFailed) {
            // The record is saved before the report is shown, so the operator's choice there
            // cannot affect it. A save error is reported but does not stop the report.
            if (state.RecordPending) {
                if (const std::optional<QString> error = SaveSnRecord())
                    platform::dialogs().message(window(), *error, kTitle);
            }
            co_await ReportLoop();
            if (!opening->live())
                co_return;
        }
        // Reached after a failed run too, so a pending record does not carry over into the next
        // one.
        state.RecordPending = false;
        if (!state.FailureMessage.isEmpty()) {
            platform::dialogs().message(window(), state.FailureMessage, kTitle);
            if (!opening->live())
                co_return;
            if (FrmMainView* v = view())
                v->setWizardCaption(QStringLiteral("Next   >"));
        }
    }

    // The report dialog stores the button index plus one, so "Restart", index 1, arrives as 2. A
    // restart fills the spots again, redraws the charts if either is showing and reads the next
    // serial number; the Back button and caption are left alone.
    if (state.ReportChoice == kRestart) {
        if (!state.RunFailed) {
            FillVoltageSpots();
            FillCurrentSpots();
            if (FrmMainView* v = view(); v && v->chartsVisible()) {
                DrawVoltageChart();
                DrawCurrentChart();
            }
            co_await ReadSerialNumber();
            if (!opening->live())
                co_return;
        }
    } else if (FrmMainView* v = view()) {
        v->setBackEnabled(true);
        if (!state.RunFailed && !wizard)
            v->setWizardCaption(QStringLiteral("Fulfill"));
    }
    // The restart path may have waited since the last look at the view, so it is fetched once
    // more.
    if (FrmMainView* v = view()) {
        v->focusWizardButton();
        v->setProgressValue(0);
    }
}

} // namespace calibration_wizard

#pragma once

#include "calibration_wizard/station_mode.h"

#include <QString>

#include <array>
#include <optional>

// The wizard of station modes 0-2 as data: the three step marks, the forward button's caption
// and whether Back is enabled, with the transitions of a press. Widget-free; the window shows a
// position and reads it back, so the controls stay the one record of where the wizard stands.
namespace calibration_wizard {

// A step mark's picture: Image1(0) a tick, Image1(1) a cross, Image1(2) an hourglass.
enum class MarkPicture { Tick = 0, Cross = 1, Hourglass = 2 };

// The marks ImgPro(0), ImgPro(1), ImgPro(2): Define, Voltage, Current.
inline constexpr int kDefineStep = 0;
inline constexpr int kVoltageStep = 1;
inline constexpr int kCurrentStep = 2;

// Captions of the forward button Command1(1), compared exactly, blanks included.
inline const QString kNextCaption = QStringLiteral("Next   >");
inline const QString kStopCaption = QStringLiteral("Stop");
inline const QString kFulfillCaption = QStringLiteral("Fulfill");

struct WizardPosition {
    std::array<bool, 3> marks{};           // ImgPro(i) visible
    std::array<MarkPicture, 3> pictures{}; // what each mark shows
    QString caption;                       // Command1(1)
    bool backEnabled = false;              // Command1(0)
    bool operator==(const WizardPosition&) const = default;
};

// Where start-up leaves the wizard: mode 0 before Define, modes 1 and 2 before Voltage with the
// Define mark's design picture (a tick).
WizardPosition startPosition(StationMode mode);

// Back: one step back. statusText is the second status-bar panel's new text.
struct BackOutcome {
    WizardPosition position;
    std::optional<QString> statusText;
    bool focusBack = false; // Command1(0) gets the focus
};
BackOutcome backPress(WizardPosition position, StationMode mode,
                      const std::array<QString, 6>& stepTexts);

// "Next   >" once the header is complete: Back disabled, caption "Stop", and what runs next.
enum class NextAction {
    Rewind,  // the current mark was shown: the marks go back to the first step, nothing runs
    Current, // FrmMain.CurrentCalibrationStep
    Voltage, // FrmMain.VoltageCalibrationStep
    Define,  // the Define step (mode 0)
    None,    // modes 1 and 2 with no mark shown
};
struct NextOutcome {
    WizardPosition position;
    NextAction action = NextAction::None;
    bool focusForward = false; // Command1(1) gets the focus
};
NextOutcome nextPress(WizardPosition position, StationMode mode);

// "Stop" while a step runs: the marks roll back, caption "Next   >"; the caller sets RunFailed.
WizardPosition stopPress(WizardPosition position, StationMode mode);

// Restart in the PASS/FAIL dialog and "Fulfill": the marks back at the mode's first step, Back
// disabled, caption "Next   >". Pictures are kept.
WizardPosition firstStep(WizardPosition position, StationMode mode);

// A double click on LabPro(index): a hidden mark is shown with the tick; a shown one is kept.
WizardPosition labelDoubleClick(WizardPosition position, int index);

// What a press on the forward button does, by its caption.
enum class ForwardPress { Next, Stop, Fulfill, Nothing };
ForwardPress forwardPress(const QString& caption);

// The header check before "Next   >" starts anything: the first empty box of TxtH(2), TxtH(1),
// TxtH(3), TxtH(0), TxtH(4) either gets a message and the focus, or a default text.
struct HeaderGap {
    int box = -1;
    QString message;     // shown with the focus to the box; empty when a default is filled in
    QString defaultText; // written into the box without a message
};
std::optional<HeaderGap> headerGap(const std::array<QString, 5>& headerTexts);

// The status-bar texts of the steps (FrmMain.StepTexts as start-up fills it): 0 and 1 Define,
// 2 and 3 the voltage step, 4 and 5 the current step; the odd ones are mode 2's.
const std::array<QString, 6>& stationStepTexts();

} // namespace calibration_wizard

#pragma once

#include "calibration_wizard/station_steps.h"

#include <QCoro/QCoroTask>

// What the station-mode steps of modes 0-2 use beyond FrmMainView: the wizard's position on
// screen and the procedures of the steps they run.
namespace calibration_wizard {

class FrmMain;
class FrmMainWindow;

// The wizard controls of modes 0-2: the marks ImgPro(0..2), Command1(0), Command1(1), the
// "Only read" box, the progress bar and the focus.
class StationView {
public:
    virtual ~StationView() = default;
    virtual WizardPosition wizardPosition() const = 0;
    virtual void showWizardPosition(const WizardPosition& position) = 0;
    virtual bool onlyReadChecked() const = 0;     // CekOnlyRead
    virtual void setProgressValue(int value) = 0; // ProgressBar1
    virtual void focusBack() = 0;                 // Command1(0)
    virtual void focusForward() = 0;              // Command1(1)
    virtual void focusHeader(int box) = 0;        // TxtH(box)
};

// The procedures the station steps run that other parts of the window carry out: the two
// calibration steps and the Define step's writes. FrmMain runs its own unless a test gives
// others.
class StationStepCalls {
public:
    virtual ~StationStepCalls() = default;
    virtual QCoro::Task<> VoltageCalibrationStep() = 0;
    virtual QCoro::Task<> CurrentCalibrationStep() = 0;
    // On failure they set RunFailed and FailureMessage "Define failed !".
    virtual QCoro::Task<> WriteSerialRows() = 0;
    virtual QCoro::Task<> WriteBaseData() = 0;
};

// Connects what the window raises for the station steps beyond its own handlers: the double
// clicks on the step labels LabPro(0..2).
void connectStationControls(FrmMain& frm, FrmMainWindow& window);

} // namespace calibration_wizard

#pragma once

#include "calibration_records/test_grid.h"
#include "calibration_records/verification_rules.h"
#include "calibration_wizard/frm_main_state.h"
#include "protocol/call_sites.h"
#include "protocol/command_frame.h"
#include "protocol/result.h"

#include <QCoro/QCoroTask>
#include <QString>

// The verification of a recalibrated supply against the multimeter (station modes 0 to 2): the
// voltage run over FGridV and the current run over FGridC, widget-free over what they use of the
// recalibration window. FrmMainTestArea runs them over the window; tests over a script.
namespace calibration_records {

// What the runs use of the window: its state and grids, its links and procedures by their
// names, and the few controls they set. A run asks live() after every wait and stops when the
// window is closing.
class VerificationHost {
public:
    virtual ~VerificationHost() = default;

    virtual calibration_wizard::FrmMainState& state() = 0;
    virtual TestGrid& grid(GridKind kind) = 0;
    virtual bool live() const = 0;

    // Links and waits (the window's SupplyExchange, MeterQuery and Delay).
    virtual QCoro::Task<QString> SupplyExchange(protocol::Result<protocol::Request> request,
                                                protocol::CallSite site) = 0;
    virtual QCoro::Task<float> MeterQuery(QString command, int count, float timeoutSeconds) = 0;
    virtual QCoro::Task<> Delay(float seconds) = 0;

    // Procedures of the window.
    virtual QCoro::Task<> IdentifySupply(int which) = 0;
    virtual void FillVoltageSpots() = 0;
    virtual void FillCurrentSpots() = 0;
    virtual QCoro::Task<> SettleLowOutput(int which) = 0;
    virtual void FailCalV() = 0;
    virtual void FailCalC() = 0;
    virtual void DrawVoltageChart() = 0;
    virtual void DrawCurrentChart() = 0;
    virtual void ShowResultGrids() = 0;

    // Controls.
    virtual void setBusyCursor(bool busy) = 0;
    virtual void setStatusText(const QString& text) = 0;       // StatusBar1, panel 2
    virtual void setWizardCaption(const QString& caption) = 0; // Command1(1)
    virtual bool onlyReadChecked() const = 0;                  // CekOnlyRead
    virtual int spotCount() const = 0;                         // CmbSpots
    virtual int progressValue() const = 0;                     // ProgressBar1
    virtual int progressMaximum() const = 0;
    virtual void setProgressValue(int value) = 0;
    virtual void setProgressMaximum(int maximum) = 0;
    // ImgPro(step): shown or hidden, and its picture, the tick of Image1(0) or the cross of
    // Image1(1).
    virtual void showStepMark(int step, bool visible) = 0;
    virtual void setStepMarkTick(int step, bool tick) = 0;
    virtual void setGridVisible(GridKind kind, bool visible) = 0;
    // FGridC's left edge lies left of the left edges of both chart panels PB(0) and PB(1).
    virtual bool gridsLeftOfPanels() const = 0;
    virtual GridScroll gridScroll(GridKind kind) const = 0;
    virtual void setTopRow(GridKind kind, int row) = 0;
};

// FrmMain.VerifyVoltage: refills FGridV, verifies every voltage spot against the meter and sets
// VoltPassed and Passed; ends with RunFailed set.
QCoro::Task<> verifyVoltage(VerificationHost& host);
// FrmMain.VerifyCurrent: the same for the current spots of FGridC over the shunt; sets
// CurrPassed, Passed and ReportPassed, and leaves RunFailed as it found it.
QCoro::Task<> verifyCurrent(VerificationHost& host);

} // namespace calibration_records

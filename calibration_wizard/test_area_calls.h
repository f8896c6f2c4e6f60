#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// What the recalibration window calls of its test area and records (calibration_records): the
// spot grids, the panel arrangement, the deviation charts, the test records and the report. The
// window is built with an implementation from calibration_records; FrmMain's procedures of the
// same names forward to it, so the dependency points from records to the window only.
namespace calibration_wizard {

class TestAreaCalls {
public:
    virtual ~TestAreaCalls() = default;

    // Start-up: the header rows of FGridV and FGridC, no data rows.
    virtual void setUpTestGrids() = 0;
    // FrmMain.CmbSpots_Click: a spot count chosen (also by start-up).
    virtual QCoro::Task<> CmbSpots_Click() = 0;
    // What the spot list shows after its identification, from the ratings now known: the first
    // and last spot labels, and outside mode 3 both deviation charts. A supply-port choice that
    // took over the spot list's identification shows them after its own.
    virtual void ShowSpotLabelsAndCharts() = 0;
    virtual void FillVoltageSpots() = 0;
    virtual void FillCurrentSpots() = 0;
    virtual void ArrangeTestPanels() = 0;
    virtual void DrawVoltageChart() = 0;
    virtual void DrawCurrentChart() = 0;
    // TxtH(0) := the stored client model of the serial number in TxtH(4), or "0000". A database
    // error leaves TxtH(0) as it was and gives its message; without a database (mode 3) the
    // lookup changes nothing and gives none.
    virtual std::optional<QString> LookupClientModel() = 0;
    // After a calibration run (modes 0-2): the serial number's SNs record created or updated.
    // The database's message when it failed.
    virtual std::optional<QString> SaveSnRecord() = 0;
    // FrmMain.CmdPrint_Click: the calibration report, also asked for by the PASS/FAIL loop.
    virtual QCoro::Task<> CmdPrint_Click() = 0;
    // The verification against the meter after each walk (modes 0-2).
    virtual QCoro::Task<> VerifyVoltage() = 0;
    virtual QCoro::Task<> VerifyCurrent() = 0;

    // The handlers of the records' and the charts' controls, which the window's events run:
    // stored-test browsing, the statistics panel and the charts' limit boxes LV and LC.
    virtual QCoro::Task<> Check_SNs_Click() = 0;
    virtual void Cmb_SNs_Click() = 0;
    virtual void Cmb_SNs_KeyUp(int key) = 0;
    virtual QCoro::Task<> CmdReadSN_Click() = 0;
    virtual void CekReport_Click() = 0;
    virtual void Cmd3_Click() = 0;
    virtual void TxtDate_GotFocus(int index) = 0;
    virtual void TxtDate_KeyUp(int index, int key) = 0;
    virtual void LV_GotFocus(int index) = 0;
    virtual void LC_GotFocus(int index) = 0;
    virtual void LV_KeyUp(int index, int key) = 0;
    virtual void LC_KeyUp(int index, int key) = 0;
    virtual void LV_LostFocus(int index) = 0;
    virtual void LC_LostFocus(int index) = 0;
};

} // namespace calibration_wizard

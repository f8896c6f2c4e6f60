#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// What the recalibration window calls of its test area and records (calibration_records): the
// spot grids, the panel arrangement, the deviation charts, the test records and the report. The
// window is built with an implementation from calibration_records; FrmMain's procedures of the
// same names forward to it, so the dependency points from records to the window only.
namespace calibration_wizard {

class FrmMainWindow;

class TestAreaCalls {
public:
    virtual ~TestAreaCalls() = default;

    // The window's controls exist: the test area connects the handlers of the controls it owns
    // (records browsing, statistics, the print button).
    virtual void windowCreated(FrmMainWindow& window) = 0;

    // Start-up: the header rows of FGridV and FGridC, no data rows.
    virtual void setUpTestGrids() = 0;
    // FrmMain.CmbSpots_Click: a spot count chosen (also by start-up).
    virtual QCoro::Task<> CmbSpots_Click() = 0;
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
};

} // namespace calibration_wizard

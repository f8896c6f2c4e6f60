#pragma once

#include <QCoro/QCoroTask>

// What the recalibration window calls of its test area and records (calibration_records): the
// spot grids, the panel arrangement, the deviation charts and the client-model lookup. The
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
    virtual void FillVoltageSpots() = 0;
    virtual void FillCurrentSpots() = 0;
    virtual void ArrangeTestPanels() = 0;
    virtual void DrawVoltageChart() = 0;
    virtual void DrawCurrentChart() = 0;
    // TxtH(0) := the stored client model of the serial number in TxtH(4), or "0000".
    virtual void LookupClientModel() = 0;
};

} // namespace calibration_wizard

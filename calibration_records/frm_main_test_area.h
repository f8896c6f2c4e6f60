#pragma once

#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/test_area_calls.h"

#include <memory>

namespace calibration_records {

// The recalibration window's test area and records: the spot grids, the panel arrangement, the
// deviation charts and the client-model lookup, working on FrmMain's state and controls.
class FrmMainTestArea : public calibration_wizard::TestAreaCalls {
public:
    explicit FrmMainTestArea(calibration_wizard::FrmMain& frm) : frm_(frm) {}

    void setUpTestGrids() override;
    QCoro::Task<> CmbSpots_Click() override;
    void FillVoltageSpots() override;
    void FillCurrentSpots() override;
    void ArrangeTestPanels() override;
    void DrawVoltageChart() override;
    void DrawCurrentChart() override;
    void LookupClientModel() override;

private:
    calibration_wizard::FrmMain& frm_;
};

// The factory the window is built with.
std::unique_ptr<calibration_wizard::TestAreaCalls> makeTestArea(calibration_wizard::FrmMain& frm);

} // namespace calibration_records

#pragma once

#include "calibration_records/frm_main_records.h"
#include "calibration_records/test_grid.h"
#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/test_area_calls.h"

#include <memory>

namespace calibration_records {

// The recalibration window's test area and records: the spot grids, the panel arrangement, the
// deviation charts and the client-model lookup, working on FrmMain's state and controls.
class FrmMainTestArea : public calibration_wizard::TestAreaCalls {
public:
    explicit FrmMainTestArea(calibration_wizard::FrmMain& frm);
    ~FrmMainTestArea() override;

    // The test grids FGridV and FGridC as data.
    TestGrid& gridV() { return gridV_; }
    TestGrid& gridC() { return gridC_; }
    FrmMainRecords& records() { return records_; }

    void windowCreated(calibration_wizard::FrmMainWindow& window) override;
    void setUpTestGrids() override;
    QCoro::Task<> CmbSpots_Click() override;
    void FillVoltageSpots() override;
    void FillCurrentSpots() override;
    void ArrangeTestPanels() override;
    void DrawVoltageChart() override;
    void DrawCurrentChart() override;
    std::optional<QString> LookupClientModel() override;
    std::optional<QString> SaveSnRecord() override;
    QCoro::Task<> CmdPrint_Click() override;

private:
    calibration_wizard::FrmMain& frm_;
    TestGrid gridV_{GridKind::Voltage};
    TestGrid gridC_{GridKind::Current};
    FrmMainRecords records_;
};

// The factory the window is built with.
std::unique_ptr<calibration_wizard::TestAreaCalls> makeTestArea(calibration_wizard::FrmMain& frm);

} // namespace calibration_records

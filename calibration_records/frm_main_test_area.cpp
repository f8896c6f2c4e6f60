// The window's test area as far as it is wired: the spot-count choice identifies the supply; the
// records, browsing, statistics and the report are FrmMainRecords' (frm_main_records.cpp). The
// grid set-up, the fills, the arrangement and the chart redraws do nothing yet.

#include "calibration_records/frm_main_test_area.h"

#include "calibration_wizard/frm_main_window.h"
#include "calibration_wizard/header_rules.h"

#include <QCheckBox>

namespace calibration_records {

using calibration_wizard::FrmMain;

std::unique_ptr<calibration_wizard::TestAreaCalls> makeTestArea(FrmMain& frm) {
    return std::make_unique<FrmMainTestArea>(frm);
}

FrmMainTestArea::FrmMainTestArea(FrmMain& frm) : frm_(frm), records_(frm, gridV_, gridC_) {}

FrmMainTestArea::~FrmMainTestArea() = default;

void FrmMainTestArea::windowCreated(calibration_wizard::FrmMainWindow& window) {
    records_.connectWindow(window);
}

void FrmMainTestArea::setUpTestGrids() {}

QCoro::Task<> FrmMainTestArea::CmbSpots_Click() {
    if (calibration_wizard::FrmMainWindow* w = frm_.window(); w && w->Check_SNs->isChecked())
        co_return; // browsing stored tests
    co_await frm_.IdentifySupply(2);
}

void FrmMainTestArea::FillVoltageSpots() {}

void FrmMainTestArea::FillCurrentSpots() {}

void FrmMainTestArea::ArrangeTestPanels() {}

void FrmMainTestArea::DrawVoltageChart() {}

void FrmMainTestArea::DrawCurrentChart() {}

} // namespace calibration_records

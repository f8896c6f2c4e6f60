// The test area as far as it is built: the spot-count choice identifies the supply, and the
// client-model lookup finds no stored model. The grids, the arrangement and the charts do
// nothing yet.

#include "calibration_records/test_area.h"

#include "calibration_wizard/frm_main_window.h"
#include "calibration_wizard/header_rules.h"

#include <QCheckBox>

namespace calibration_records {

using calibration_wizard::FrmMain;

std::unique_ptr<calibration_wizard::TestAreaCalls> makeTestArea(FrmMain& frm) {
    return std::make_unique<TestArea>(frm);
}

void TestArea::setUpTestGrids() {}

QCoro::Task<> TestArea::CmbSpots_Click() {
    if (calibration_wizard::FrmMainWindow* w = frm_.window(); w && w->Check_SNs->isChecked())
        co_return; // browsing stored tests
    co_await frm_.IdentifySupply(2);
}

void TestArea::FillVoltageSpots() {}

void TestArea::FillCurrentSpots() {}

void TestArea::ArrangeTestPanels() {}

void TestArea::DrawVoltageChart() {}

void TestArea::DrawCurrentChart() {}

void TestArea::LookupClientModel() {
    // Without a database (mode 3) the lookup fails at its first step and changes nothing.
    if (!frm_.Db)
        return;
    if (calibration_wizard::HeaderView* v = frm_.view())
        v->setHeaderText(calibration_wizard::kClientModelBox,
                         QString::fromLatin1(calibration_wizard::kNoClientModel));
}

} // namespace calibration_records

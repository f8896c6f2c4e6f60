// The window's test area as far as it is wired: the spot-count choice identifies the supply and
// the client-model lookup reads SNs. The grid set-up, the fills, the arrangement and the chart
// redraws do nothing yet.

#include "calibration_records/frm_main_test_area.h"

#include "calibration_records/test_records.h"
#include "calibration_wizard/frm_main_window.h"
#include "calibration_wizard/header_rules.h"

#include <QCheckBox>

namespace calibration_records {

using calibration_wizard::FrmMain;

std::unique_ptr<calibration_wizard::TestAreaCalls> makeTestArea(FrmMain& frm) {
    return std::make_unique<FrmMainTestArea>(frm);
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

void FrmMainTestArea::LookupClientModel() {
    calibration_wizard::HeaderView* v = frm_.view();
    if (!v)
        return;
    // Without a database (mode 3) the lookup fails at its first step and changes nothing.
    platform::db::Error error;
    const std::optional<QString> model =
        lookupClientModel(frm_.Db.get(), v->headerText(calibration_wizard::kSerialBox), &error);
    if (model)
        v->setHeaderText(calibration_wizard::kClientModelBox, *model);
}

} // namespace calibration_records

// Station-mode steps of modes 0-2.

#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/frm_main_window.h"

#include <QCheckBox>

namespace calibration_wizard {

void FrmMain::CekOnlyRead_Click() {
    if (FrmMainWindow* w = window())
        w->CekSmallCal->setEnabled(!w->CekOnlyRead->isChecked());
}

// The wizard button of modes 0-2 (Back, "Next   >", "Stop", "Fulfill") is not built yet: a
// press does nothing beyond what every press does.
QCoro::Task<> FrmMain::StationCommand1_Click(int) {
    co_return;
}

// Mode 0 keeps each step's duration in the supply's test record; not built yet.
void FrmMain::RecordStepDuration(StepDuration, platform::Clock::time_point) {}

// The PASS/FAIL dialog is not built yet: the loop ends as when the dialog is closed.
QCoro::Task<> FrmMain::ReportLoop() {
    state.ReportChoice = 0;
    co_return;
}

} // namespace calibration_wizard

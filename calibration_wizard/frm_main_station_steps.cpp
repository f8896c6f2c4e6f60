// Station-mode steps of modes 0-2.

#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/frm_main_window.h"

#include <QCheckBox>

namespace calibration_wizard {

void FrmMain::CekOnlyRead_Click() {
    if (FrmMainWindow* w = window())
        w->CekSmallCal->setEnabled(!w->CekOnlyRead->isChecked());
}

} // namespace calibration_wizard

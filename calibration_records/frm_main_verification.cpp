// Verification of a recalibrated supply against the multimeter (modes 0-2).

#include "calibration_records/frm_main_test_area.h"

namespace calibration_records {

// Not built yet: the steps go on as after a verification that sent nothing.
QCoro::Task<> FrmMainTestArea::VerifyVoltage() {
    co_return;
}

QCoro::Task<> FrmMainTestArea::VerifyCurrent() {
    co_return;
}

} // namespace calibration_records

#pragma once

#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/station_mode.h"
#include "calibration_wizard/trimwell_settings.h"

namespace calibration_wizard {

// One run of Trimwell in a station mode, inside a running QApplication: builds the two links and
// the window, runs start-up, shows the window and returns the program's exit code once the
// window has closed. A start-up that fails shows its message and returns 1.
int runTrimwell(StationMode mode, const TrimwellSettings& settings,
                const FrmMain::TestAreaFactory& makeTestArea);

} // namespace calibration_wizard

#pragma once

#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/station_mode.h"
#include "calibration_wizard/trimwell_settings.h"

namespace calibration_wizard {

// Trimwell inside a running QApplication: its two links and its window, as every Trimwell
// executable builds them.
class TrimwellProgram {
public:
    TrimwellProgram(StationMode mode, const TrimwellSettings& settings,
                    const FrmMain::TestAreaFactory& makeTestArea,
                    platform::Clock& clock = platform::clock());
    TrimwellProgram(const TrimwellProgram&) = delete;
    TrimwellProgram& operator=(const TrimwellProgram&) = delete;

    FrmMain& frm() { return frm_; }

    // Creates the window and runs start-up once the event loop runs: the window shows when
    // start-up succeeds; otherwise its message is shown and the event loop ends with 1.
    void launch();

private:
    supply_session::SupplySession supply_;
    platform::SerialLine meter_;
    FrmMain frm_;
};

// One run of Trimwell in a station mode, inside a running QApplication: launches the program and
// returns its exit code once the window has closed.
int runTrimwell(StationMode mode, const TrimwellSettings& settings,
                const FrmMain::TestAreaFactory& makeTestArea);

} // namespace calibration_wizard

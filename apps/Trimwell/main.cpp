/*
 * Runs the calibration wizard in the station mode fixed at build time, with settings from the
 * environment and makeTestArea passed in.
 */
#include "calibration_records/frm_main_test_area.h"
#include "calibration_wizard/trimwell_program.h"

#include <QApplication>

static_assert(TRIMWELL_STATION_MODE >= 0 && TRIMWELL_STATION_MODE <= 3,
              "TRIMWELL_STATION_MODE must be a station mode 0-3");

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    constexpr auto mode = calibration_wizard::stationModeFromInt(TRIMWELL_STATION_MODE);
    // mode is dereferenced unchecked, relying on the assertion above that keeps the number within
    // 0-3.
    return calibration_wizard::runTrimwell(*mode,
                                           calibration_wizard::TrimwellSettings::fromEnvironment(),
                                           calibration_records::makeTestArea);
}

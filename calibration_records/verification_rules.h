#pragma once

#include "calibration_records/test_grid.h"
#include "calibration_wizard/calibration_ini.h"

#include <QString>

#include <optional>
#include <vector>

// The arithmetic of the verification against the multimeter: the supply's display value in a
// GETD reply, the correction of a voltage reading caught a decade off, the meter average and the
// Output value, the judgements of the Display and Output cells, the overall verdict and the
// scroll rule that keeps the spot being verified in view. Widget-free.
namespace calibration_records {

// The meter lines of the runs, each sent with LF after it.
inline constexpr const char* kMeterRemote = ":SYST:REM";
inline constexpr const char* kMeterLocal = ":SYST:LOCal";
inline constexpr const char* kMeterRead = ":READ?";
inline constexpr const char* kMeterShuntRange = ":CONF:VOLT:DC 1,0.000001";
// ":CONF:VOLT:DC " with the rated voltage as its shortest decimal text, then ",0.01".
QString meterVoltageRange(float ratedVolt);

// The status text of a run: "Verify" and the step text without its leading word "Calibration".
QString verifyStatusText(const QString& stepText);

// The supply's display value in a GETD reply. Volts: characters 1-4 / 100. Amperes: characters
// 5-8 / 1000, but only when characters 11-12 are "OK" (nullopt otherwise: no display value).
// A field that does not hold digits at every place, a short reply included, reads 0.
double displayVolts(const QString& getdReply);
std::optional<double> displayAmps(const QString& getdReply);

// A voltage reading caught a decade off (the first 14 characters of "+1.23000000E+01" read
// 1.23): at a setting from 1 up to 3 V a reading between 7 and 10 is divided by 10; above 9 V a
// reading from 1 up to 7 is multiplied by 10, in this order.
float decadeCorrected(double setting, float reading);

// The average of the readings above 0; 0 when there is none (the spot has no reading).
double averageOfPositive(const std::vector<double>& readings);
// The Output value of an average: rounded to the grid's decimals (two for volts, three for
// amperes) and held in single precision.
float outputValue(GridKind kind, double average);

// The Display judgement: Display - Setting from the two cell texts (an empty or non-numeric
// text counts 0), rounded to the grid's decimals and held in single precision, inside the "Out"
// limits with both bounds included.
bool displayInsideLimits(GridKind kind, const QString& setting, const QString& display,
                         const calibration_wizard::AcceptanceLimits& limits);

// The Output judgement of the runs: voltage by VoltageOutputTolerance with a display of 0
// always outside; current by 0.01 A for every display up to 0.5 A (0 included) and
// CurrentOutputTolerance above.
bool verifiedOutputInside(GridKind kind, double display, float output);

// FrmMain.Passed: no failure text, not stopped, and both runs passed.
bool overallPassed(const QString& failureMessage, bool runFailed, bool voltPassed, bool currPassed);

// Where a grid shows its current cell, in the control's twips, and its first scrolled row.
struct GridScroll {
    double height = 0;     // the control
    double cellTop = 0;    // the current cell's top within the control
    double cellHeight = 0; // the current cell's height
    int topRow = kFirstDataRow;
};
// The spot in view: the top row moves down by one when the current cell reaches into the
// control's last two cell heights and the top row is not yet the last row.
bool scrollsDown(const GridScroll& scroll, int rows);

} // namespace calibration_records

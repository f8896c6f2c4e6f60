#pragma once

#include "calibration_records/test_grid.h"

#include <QString>

#include <vector>

// The test spots of the grids: the spot count of the list, the spot spacings, the settings of
// every spot and the refill of a grid with them, and the texts under the charts' first and last
// spot. Settings are held in single precision, as the supply's ratings are.
namespace calibration_records {

// The items of the spot-count list CmbSpots; start-up selects "40".
inline constexpr const char* kSpotCountItems[] = {"05", "10", "20", "40", "100", "200"};
inline constexpr int kStartSpotItem = 3;

// The numeric value of the list's text as a whole number; an empty text counts as 0.
int spotCount(const QString& text);

// Spacing of the voltage spots, (rated - 1) / (spots - 1) volts, and of the current spots,
// rated / spots amperes (0 without spots). The list never offers one spot.
float voltSpotStep(float ratedVolt, int spots);
float currSpotStep(float ratedCurr, int spots);

// The settings of spots 1 to `spots`. Voltage: 1 + (spot - 1) x step, at most the rated voltage.
// Current: spot x step; 10 or more becomes 9.99, and then at most the rated current.
std::vector<float> voltageSpotSettings(int spots, float step, float ratedVolt);
std::vector<float> currentSpotSettings(int spots, float step, float ratedCurr);

// The Setting column's text of a setting: "0.0" (volts) or "0.00" (amperes).
QString settingText(GridKind kind, float setting);

// Rebuilds the data rows: one per spot, Step and Setting written, Display and Output emptied.
// Text colours stay as they were (rows added start in the grid's own colour).
void fillSpots(TestGrid& grid, const std::vector<float>& settings);

// The captions of LVT (format "0.0V") or LCT ("0.00A"): index 0 the rating divided by the spot
// count ("0.0V" / "0.00A" without spots), index 1 the rating.
QString firstSpotLabel(GridKind kind, float rating, int spots);
QString lastSpotLabel(GridKind kind, float rating);

} // namespace calibration_records

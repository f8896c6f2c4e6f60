#pragma once

#include "calibration_records/test_grid.h"

// The accuracy bands of a spot's Output (what the reference meter measured) around its Display
// (what the supply shows), and the judgement of an Output against them.
namespace calibration_records {

// 1 % of the display value plus 0.05 V up to and including 5 V, plus 0.02 V above 5 V, computed
// as (k / (100 x D) + 0.01) x D. D = 0 has no band (the leave-cell rule judges it red).
double voltageOutputTolerance(double display);
// 0 for D = 0; 0.01 A for D up to 0.5 A (negative D included); above, 1 % of D plus 0.002 A,
// computed as (2 / (1000 x D) + 0.01) x D.
double currentOutputTolerance(double display);

// The band the deviation charts draw, and the verification's current run uses: the voltage
// band with 0.05 V at D = 0; the current band with 0.01 A for every D up to 0.5 A, 0 included.
double voltageChartBand(double display);
double currentChartBand(double display);

// output lies inside [display - tolerance, display + tolerance], both bounds and the output
// rounded to single precision first; a value on a bound is inside.
bool insideBand(double display, double tolerance, double output);

// The colour an Output cell gets when it is left: red for a voltage display of 0, otherwise
// green inside the grid's tolerance and red outside.
std::uint32_t outputVerdict(GridKind kind, double display, double output);

} // namespace calibration_records

/*
 * Turns a Display value into the deviation allowed for its Output and judges an Output against it.
 * outputVerdict picks the tolerance by grid kind and hands it to insideBand, while the chart bands
 * reuse the same formulas with fixed values near 0.
 */
#include "calibration_records/output_bands.h"

#include "calibration_records/single_precision.h"

namespace calibration_records {

// 5 V gives (5 / 500 + 0.01) x 5 = 0.1 V; 10 V gives (2 / 1000 + 0.01) x 10 = 0.12 V.
double voltageOutputTolerance(double display) {
    const double k = display <= 5.0 ? 5.0 : 2.0;
    return (k / (100.0 * display) + 0.01) * display;
}

double currentOutputTolerance(double display) {
    if (display == 0.0)
        return 0.0;
    if (display <= 0.5)
        return 0.01;
    return (2.0 / (1000.0 * display) + 0.01) * display;
}

double voltageChartBand(double display) {
    return display == 0.0 ? 0.05 : voltageOutputTolerance(display);
}

double currentChartBand(double display) {
    return display <= 0.5 ? 0.01 : currentOutputTolerance(display);
}

bool insideBand(double display, double tolerance, double output) {
    const float low = toSingle(display - tolerance);
    const float high = toSingle(display + tolerance);
    const float value = toSingle(output);
    return !(low > value || high < value);
}

std::uint32_t outputVerdict(GridKind kind, double display, double output) {
    // Needed because the tolerance at 0 is infinity times 0, a NaN; both comparisons in insideBand
    // would then be false and the cell would turn green.
    if (kind == GridKind::Voltage && display == 0.0)
        return kVerdictRed;
    const double tolerance = kind == GridKind::Voltage ? voltageOutputTolerance(display)
                                                       : currentOutputTolerance(display);
    return insideBand(display, tolerance, output) ? kVerdictGreen : kVerdictRed;
}

} // namespace calibration_records

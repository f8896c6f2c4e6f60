/*
 * Turns supply replies and meter readings into the values and verdicts of a verification spot. The
 * display value comes from fixed places in the GETD reply; meter readings are corrected by a
 * decade where needed, averaged, then rounded by way of text into the output value. The display is
 * judged by its deviation from the setting, the output by a band that depends on the display. The
 * functions keep no state between calls.
 */
#include "calibration_records/verification_rules.h"

#include "calibration_records/grid_cell_rules.h"
#include "calibration_records/output_bands.h"
#include "calibration_records/single_precision.h"
#include "platform/number_text.h"
#include "protocol/number_fields.h"

namespace calibration_records {

namespace {

// The text the step texts start with, dropped from the verification's status text.
constexpr qsizetype kStepWordLength = 11; // "Calibration"

double fieldValue(const QString& reply, std::size_t first, double unitsPerValue) {
    const QByteArray bytes = reply.toLatin1();
    const auto units =
        protocol::readNumber(std::string_view(bytes.constData(), bytes.size()), first, 4);
    return units ? *units / unitsPerValue : 0.0;
}

int decimalsOf(GridKind kind) {
    return kind == GridKind::Voltage ? 2 : 3;
}

} // namespace

QString meterVoltageRange(float ratedVolt) {
    return QStringLiteral(":CONF:VOLT:DC ") + platform::shortestText(ratedVolt) +
           QStringLiteral(",0.01");
}

QString verifyStatusText(const QString& stepText) {
    // The cut goes by length alone, so "Calibration voltage" gives "Verify voltage" and a text of
    // 11 characters or fewer gives just "Verify".
    return QStringLiteral("Verify") + stepText.mid(kStepWordLength);
}

double displayVolts(const QString& getdReply) {
    return fieldValue(getdReply, 1, 100.0);
}

std::optional<double> displayAmps(const QString& getdReply) {
    // On a reply too short to reach these places mid() returns less than "OK", so it also ends as
    // nullopt.
    if (getdReply.mid(10, 2) != QStringLiteral("OK"))
        return std::nullopt;
    return fieldValue(getdReply, 5, 1000.0);
}

float decadeCorrected(double setting, float reading) {
    // At a setting of 2 a reading of 9.8 becomes 0.98; at 12 a reading of 1.2 becomes 12. The
    // setting ranges do not overlap, so at most one correction applies.
    if (setting >= 1 && setting < 3 && reading > 7 && reading < 10)
        reading /= 10;
    if (setting > 9 && reading >= 1 && reading < 7)
        reading *= 10;
    return reading;
}

double averageOfPositive(const std::vector<double>& readings) {
    double sum = 0;
    int count = 0;
    for (const double reading : readings) {
        if (reading > 0) {
            sum += reading;
            ++count;
        }
    }
    // Readings 12.0, 0 and 12.2 give 24.2 / 2 = 12.1. The test on count avoids dividing by zero.
    return count ? sum / count : 0.0;
}

float outputValue(GridKind kind, double average) {
    return toSingle(platform::leadingNumber(platform::formatNumber(average, outputPattern(kind))));
}

bool displayInsideLimits(GridKind kind, const QString& setting, const QString& display,
                         const calibration_wizard::AcceptanceLimits& limits) {
    // In binary, 5.03 - 5.00 is not exactly 0.03, hence the rounding before the bounds are
    // compared.
    const double difference = platform::leadingNumber(display) - platform::leadingNumber(setting);
    // Held in single precision like the limits, so a deviation on a bound is inside.
    const float deviation = toSingle(platform::roundHalfAway(difference, decimalsOf(kind)));
    const bool volts = kind == GridKind::Voltage;
    const float down = volts ? limits.VLimitOutDn : limits.CLimitOutDn;
    const float up = volts ? limits.VLimitOutUp : limits.CLimitOutUp;
    return !(deviation < down || deviation > up);
}

bool verifiedOutputInside(GridKind kind, double display, float output) {
    if (kind == GridKind::Voltage)
        return display != 0.0 && insideBand(display, voltageOutputTolerance(display), output);
    return insideBand(display, currentChartBand(display), output);
}

bool overallPassed(const QString& failureMessage, bool runFailed, bool voltPassed,
                   bool currPassed) {
    // The voltage run must ask for this verdict before it sets RunFailed at its end, which would
    // turn it false.
    return failureMessage.isEmpty() && !runFailed && currPassed && voltPassed;
}

bool scrollsDown(const GridScroll& scroll, int rows) {
    // With a height of 3000 and cells of 240, a cell top of 2521 scrolls and 2520 does not.
    return scroll.height - 2 * scroll.cellHeight < scroll.cellTop && scroll.topRow < rows - 1;
}

} // namespace calibration_records

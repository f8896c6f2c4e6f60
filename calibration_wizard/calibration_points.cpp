/*
 * Lays out the points of a calibration table and does the arithmetic for one of them. A linear
 * rule per model and table gives the row range and the set values; pointText decides which cells
 * count, and calibrationPoints collects them in walk order. judgeReading turns a device reply into
 * a reading, an error and a verdict, and the two correction functions compute a new cell value
 * from such figures. Nothing is kept between calls, so the caller carries the old cell value and
 * the verdict from step to step.
 */
#include "calibration_wizard/calibration_points.h"

#include "platform/number_text.h"
#include "protocol/number_fields.h"

#include <algorithm>

namespace calibration_wizard {

namespace {

constexpr int kRatedVoltModel = 2;     // model 2's table ends with a point at the rated voltage
constexpr int kRatedVoltCell = 3;      // on row 95 cell 3
constexpr double kSetFloorVolts = 1.0; // a point from here on cannot read 0 V on a live output
constexpr double kSetFloorAmps = 0.1;
constexpr double kOpenTerminalVolts = 4.5; // 0 A above this: the output terminals are open
constexpr char kConstantCurrent = '0';     // GETD character 9

// One table of one model: its rows, the first calibrated cell of its first row and its rule
// set = perRow x row + perCell x cell + offset.
struct TableRule {
    int firstRow;
    int lastRow;
    int firstCell;
    double perRow;
    double perCell;
    double offset;
};

// In each rule perRow is four times perCell, so the set value rises evenly from cell 4 of one row
// to cell 1 of the next. Model 0's voltage table starts at row 59, cell 2: 0.8 x 59 + 0.2 x 2 -
// 46.6 = 1.0 V.
std::optional<TableRule> ruleOf(int model, CalTable table) {
    if (table == CalTable::Voltage) {
        switch (model) {
        case 0:
            return TableRule{59, 83, 2, 0.8, 0.2, -46.6};
        case 1:
            return TableRule{59, 108, 2, 0.8, 0.2, -46.6};
        case 2:
            return TableRule{58, 95, 3, 1.6, 0.4, -93.0};
        default:
            return std::nullopt;
        }
    }
    switch (model) {
    case 0:
        return TableRule{110, 141, 2, 0.32, 0.08, -35.28};
    case 1:
        return TableRule{110, 141, 2, 0.16, 0.04, -17.64};
    case 2:
        return TableRule{110, 131, 2, 0.16, 0.04, -17.64};
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<TableRows> tableRows(int model, CalTable table) {
    const auto rule = ruleOf(model, table);
    if (!rule)
        return std::nullopt;
    return TableRows{rule->firstRow, rule->lastRow};
}

// Neither row nor cell is checked against the table here; pointText does that. Row 70, cell 1 of
// model 0's voltage table gives 56 + 0.2 - 46.6 = 9.6 V.
double cellSetValue(int model, CalTable table, int row, int cell) {
    const auto rule = ruleOf(model, table);
    if (!rule)
        return 0;
    return rule->perRow * row + rule->perCell * cell + rule->offset;
}

std::optional<QString> pointText(int model, CalTable table, int row, int cell, float ratedVolt) {
    const auto rule = ruleOf(model, table);
    if (!rule || row < rule->firstRow || row > rule->lastRow || cell < 1 || cell > kCellsPerRow)
        return std::nullopt;
    // This must precede the general test, which would skip cell 3 of the last row. The linear rule
    // would give 60.2 V there, so the rated voltage replaces it.
    if (table == CalTable::Voltage && model == kRatedVoltModel && row == rule->lastRow &&
        cell == kRatedVoltCell)
        return QStringLiteral("V") + platform::shortestText(ratedVolt);
    // The first row counts from its first calibrated cell to cell 4, later rows with cell 1 only.
    // Model 0's voltage points thus run 1.0, 1.2, 1.4 V in row 59, then 1.6 V in row 60 and 2.4 V
    // in row 61.
    const bool calibrated = row == rule->firstRow ? cell >= rule->firstCell : cell == 1;
    if (!calibrated)
        return std::nullopt;
    // Formatting to fixed decimals also drops the binary residue of the sum.
    const double set = cellSetValue(model, table, row, cell);
    return table == CalTable::Voltage
               ? QStringLiteral("V") + platform::formatNumber(set, QStringLiteral("0.0"))
               : QStringLiteral("C") + platform::formatNumber(set, QStringLiteral("0.00"));
}

std::vector<CalibrationPoint> calibrationPoints(int model, CalTable table, float ratedVolt) {
    std::vector<CalibrationPoint> points;
    const auto rows = tableRows(model, table);
    if (!rows)
        return points;
    for (int row = rows->first; row <= rows->last; ++row) {
        for (int cell = 1; cell <= kCellsPerRow; ++cell) {
            if (auto text = pointText(model, table, row, cell, ratedVolt))
                points.push_back({row, cell, std::move(*text)});
        }
    }
    return points;
}

// The leading letter is dropped unchecked, so the caller must know which table the text belongs
// to.
std::optional<double> pointSetValue(const QString& text) {
    if (text.size() <= 1)
        return std::nullopt;
    // FrmMain.FutComma's rule: a decimal comma reads as a point.
    return platform::leadingNumber(text.mid(1).replace(u',', u'.'));
}

// A lower limit above the upper one accepts no reading at all.
bool insideBand(float error, float lower, float upper) {
    return lower <= error && error <= upper;
}

Judgement judgeReading(CalTable table, std::string_view reply, double set,
                       const AcceptanceLimits& limits, bool openTerminalTest) {
    // The verdict starts as NoReading, which is what the early returns below report.
    Judgement j;
    const bool voltage = table == CalTable::Voltage;
    // Current readings need the Part's 8 characters; a voltage reading its 4 digits.
    if (!voltage && reply.size() < 8)
        return j;
    const auto units =
        voltage ? protocol::readNumber(reply, 1, 4) : protocol::readNumber(reply, 5, 4);
    if (!units)
        return j;
    j.reading = voltage ? *units / 100.0 : *units / 1000.0;
    // This test comes before the two below, because the same 0 A reply could otherwise end as
    // WrongMode or NoReading.
    if (openTerminalTest && !voltage && *units == 0) {
        const auto volts = protocol::readNumber(reply, 1, 4);
        if (volts && *volts / 100.0 > kOpenTerminalVolts) {
            j.verdict = ReadingVerdict::OpenTerminals;
            return j;
        }
    }
    // A reading taken in the other regulation mode says nothing about this table, whatever
    // its value (shorted terminals read 0 V).
    const bool modeKnown = reply.size() >= 9;
    // The comparison covers both walks: constant current is wrong for voltage, and anything else
    // is wrong for current.
    if (modeKnown && (reply[8] == kConstantCurrent) == voltage) {
        j.verdict = ReadingVerdict::WrongMode;
        return j;
    }
    // An output that is off, or does not follow, reads nothing at all.
    if (*units == 0 && set >= (voltage ? kSetFloorVolts : kSetFloorAmps))
        return j;
    const int decimals = voltage ? 2 : 3;
    // Without rounding, 12.12 - 12.00 comes out slightly off 0.12; rounded, it equals a limit of
    // 0.12 and counts as inside.
    j.error = static_cast<float>(platform::roundHalfAway(j.reading - set, decimals));
    const bool inside = voltage ? insideBand(j.error, limits.VLimitInDn, limits.VLimitInUp)
                                : insideBand(j.error, limits.CLimitInDn, limits.CLimitInUp);
    if (inside)
        j.verdict = ReadingVerdict::Inside;
    else
        j.verdict = modeKnown ? ReadingVerdict::Outside : ReadingVerdict::ModeUnknown;
    return j;
}

float voltageCorrection(const CorrectionInput& in) {
    const double old = in.old;
    if (in.fine) {
        // Anything not below the band is lowered, even an error inside it, so a correction should
        // be requested only for a reading outside.
        if (in.error < in.lowerLimit)
            return static_cast<float>(old + (in.oldText.mid(1, 1) == u">" ? 0.02 : 0.01));
        return static_cast<float>(old - 0.01);
    }
    const double factor = in.model == 2 ? 0.25 : 1.0;
    // With set 10.00, reading 9.70 and old 0.05, models 0 and 1 get 0.30 + 0.05 + 0.02 = 0.37 V,
    // model 2 gets 0.075 + 0.05 + 0.005 = 0.13 V.
    const double value =
        platform::roundHalfAway(factor * (in.set - in.reading) + old + 0.02 * factor, 2);
    constexpr double kClampVolts = 0.67;
    return static_cast<float>(std::clamp(value, -kClampVolts, kClampVolts));
}

float currentCorrection(const CorrectionInput& in) {
    const double old = in.old;
    if (in.fine) {
        if (in.error < in.lowerLimit)
            return static_cast<float>(old + (in.oldText.mid(1, 1) == u">" ? 0.002 : 0.001));
        return static_cast<float>(old - 0.001);
    }
    const double factor = in.model == 0 ? 0.2 : 0.5;
    // The last term is added after rounding, so the result can hold a fraction of a milliampere.
    // For model 0, a shortfall of 0.010 A with old 0.005 gives 0.007 + 0.0008 = 0.0078 A.
    const double value =
        platform::roundHalfAway(factor * (in.set - in.reading) + old, 3) + 0.004 * factor;
    // The caller must fill in the clamp: its default of 0 forces the result to 0, and a negative
    // one breaks std::clamp's precondition.
    const double clamp = in.clamp;
    return static_cast<float>(std::clamp(value, -clamp, clamp));
}

float currentClamp(int model) {
    return model == 0 ? 0.05f : 0.067f;
}

} // namespace calibration_wizard

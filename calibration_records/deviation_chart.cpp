/*
 * Turns a test grid and two limit texts into the lines and label positions of a deviation chart,
 * without painting anything. chartLimits comes first, since its limits set the vertical scale in
 * deviationChart and place the zero label in chartLabels. The last two must get the same spot
 * count, because both derive the horizontal scale from it through scaleSpots.
 */
#include "calibration_records/deviation_chart.h"

#include "calibration_records/output_bands.h"
#include "platform/number_text.h"

#include <cmath>

namespace calibration_records {

namespace {

// The number a limit box begins with, a decimal comma read as a point; a number too large to
// hold counts as no number.
double limitValue(const QString& text, int decimals) {
    QString points = text;
    points.replace(u',', u'.');
    const double value = platform::leadingNumber(points);
    return std::isfinite(value) ? platform::roundHalfAway(value, decimals) : 0.0;
}

// The scale's width in spots: a count of 1 or less is drawn as 2.
double scaleSpots(double spotCountValue) {
    return spotCountValue <= 1 ? 2 : spotCountValue;
}

struct GridValues {
    double first;
    double step;
};

// Each first value is minus five steps, so the eleven lines lie evenly around zero, for example
// from -0.5 to 0.5 V.
GridValues horizontalGrid(GridKind kind, int modelIndex) {
    if (kind == GridKind::Voltage)
        return {-0.5, 0.1};
    return modelIndex == 0 ? GridValues{-0.1, 0.02} : GridValues{-0.05, 0.01};
}

double band(GridKind kind, double display) {
    return kind == GridKind::Voltage ? voltageChartBand(display) : currentChartBand(display);
}

constexpr int kHorizontalLines = 11; // the zero line is the sixth

} // namespace

ChartLimits chartLimits(GridKind kind, const QString& upperBoxText, const QString& lowerBoxText) {
    const bool volts = kind == GridKind::Voltage;
    const int decimals = volts ? 1 : 2;
    ChartLimits limits;
    limits.upper = limitValue(upperBoxText, decimals);
    limits.lower = limitValue(lowerBoxText, decimals);
    // Equal limits would leave a scale of no height and a division by zero in chartLabels. Limits
    // of 0.5 and 0.5 become 0.5 and 0.4. An upper limit below the lower one is kept.
    if (limits.lower == limits.upper)
        limits.lower = limits.upper - 0.1;
    const QString pattern = volts ? QStringLiteral("0.0V") : QStringLiteral("0.00A");
    // Formatted after the adjustment, so the texts show the limits the chart really uses.
    limits.upperText = platform::formatNumber(limits.upper, pattern);
    limits.lowerText = platform::formatNumber(limits.lower, pattern);
    return limits;
}

DeviationChart deviationChart(const TestGrid& grid, const ChartLimits& limits,
                              double spotCountValue, int modelIndex) {
    DeviationChart chart;
    // Leaves one spot of room after the last: 40 spots give a scale from 0 to 41.
    const double right = scaleSpots(spotCountValue) + 1;
    chart.scale = {0, limits.upper, right, limits.lower};

    const int lastVertical = platform::roundToInt32(spotCountValue);
    for (int x = 0; x <= lastVertical; ++x)
        chart.lines.push_back(
            {ChartInk::Grid, QLineF(x, limits.upper, x, limits.lower), x == 0 ? 2 : 1});

    const GridValues values = horizontalGrid(grid.kind(), modelIndex);
    // The lines keep their fixed values whatever the limits are, so some may lie outside the
    // scale.
    for (int k = 0; k < kHorizontalLines; ++k) {
        const double y = values.first + values.step * k;
        chart.lines.push_back(
            {ChartInk::Grid, QLineF(0, y, right, y), k == kHorizontalLines / 2 ? 2 : 1});
    }

    const auto number = [&](int row, GridColumn column) {
        return platform::leadingNumber(grid.text(row, column));
    };
    // Starts at the second data row because each pass joins a row to the one before it.
    for (int row = kFirstDataRow + 1; row < grid.rows(); ++row) {
        // A spot without an Output breaks the curves on both sides, as both pairs it belongs to
        // are skipped.
        if (grid.text(row - 1, GridColumn::Output).isEmpty() ||
            grid.text(row, GridColumn::Output).isEmpty())
            continue;
        // A row's spot number is its index less one: row 5 is spot 4, joined to spot 3.
        const double a = row - 2;
        const double b = row - 1;
        const double displayA = number(row - 1, GridColumn::Display);
        const double displayB = number(row, GridColumn::Display);
        const double outputA = number(row - 1, GridColumn::Output);
        const double outputB = number(row, GridColumn::Output);
        // The band depends on the displayed value and is drawn mirrored around zero.
        const double bandA = band(grid.kind(), displayA);
        const double bandB = band(grid.kind(), displayB);
        chart.lines.push_back({ChartInk::Band, QLineF(a, bandA, b, bandB)});
        chart.lines.push_back({ChartInk::Band, QLineF(a, -bandA, b, -bandB)});
        chart.lines.push_back(
            {ChartInk::Deviation, QLineF(a, outputA - displayA, b, outputB - displayB)});
    }
    return chart;
}

ChartLabels chartLabels(const QRectF& chartBox, const ChartLimits& limits, double spotCountValue,
                        double zeroTextHeight, double firstLabelWidth) {
    ChartLabels labels;
    const double top = chartBox.top();
    const double height = chartBox.height();
    // Finds zero by proportion: with limits 0.3 and -0.1 it lies at 0.3 / 0.4, three quarters of
    // the way down.
    labels.zeroTop =
        top + height * limits.upper / (limits.upper - limits.lower) - zeroTextHeight / 2;
    // Compares the label's top, already raised by half the text height.
    labels.zeroVisible = top + height / 8 < labels.zeroTop && labels.zeroTop < top + height * 7 / 8;

    // Uses the same spots + 1 division as the chart's scale, which puts spot 1 one spacing from
    // the left edge and the last spot one from the right.
    const double spacing = chartBox.width() / (scaleSpots(spotCountValue) + 1);
    const double labelTop = top + height + 60;
    labels.firstSpot = {chartBox.left() + spacing - firstLabelWidth / 2, labelTop};
    labels.lastSpot = {chartBox.left() + chartBox.width() - spacing - firstLabelWidth / 2,
                       labelTop};
    return labels;
}

} // namespace calibration_records

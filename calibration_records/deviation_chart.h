#pragma once

#include "calibration_records/test_grid.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

// A deviation chart (PVV for the voltage grid, PCV for the current grid) as data: the limits
// from the limit boxes, the user scale, and the lines in the chart's user coordinates (x the
// spot, y Output - Display), with the placement of the zero label and the spot labels. One
// routine makes both charts; painting is deviation_chart_painter.h.
namespace calibration_records {

// The user coordinates at the chart box's left, top, right and bottom edges.
struct ChartScale {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ChartScale&) const = default;
};

enum class ChartInk {
    Grid,      // green 16384 (RGB 0, 64, 0), solid
    Band,      // grey 5263440 (RGB 80, 80, 80), dotted: the accuracy band of each spot
    Deviation, // yellow 65535 (voltage) or red 240 (current), solid
};

struct ChartLine {
    ChartInk ink;
    QLineF line;
    int width = 1; // pixels
    bool operator==(const ChartLine&) const = default;
};

// The two limits of a chart: the number each limit box begins with (a decimal comma read as a
// point, 0 when there is none), rounded to one decimal (volts) or two (amperes), halves away
// from zero; equal limits pull the lower one 0.1 down. The texts are what the boxes then show.
struct ChartLimits {
    double upper = 0; // U, the value at the chart's top edge
    double lower = 0; // L, at its bottom edge
    QString upperText;
    QString lowerText;
};
ChartLimits chartLimits(GridKind kind, const QString& upperBoxText, const QString& lowerBoxText);

// Which current grid a chart uses: 0.02 A apart for the 20 V / 10 A model (model index 0),
// 0.01 A for any other index, none (-1) included. The voltage chart has one grid of 0.1 V.
struct DeviationChart {
    ChartScale scale;
    std::vector<ChartLine> lines; // in drawing order: grid, then per spot pair band and deviation
};

// The chart of a grid: spotCountValue is the numeric value of the spot-count list's text (the
// scale treats 1 or less as 2; the vertical grid lines run from 0 to it, rounded). Each pair
// of neighbouring spots that both have an Output gives an upper and a lower band line and a
// deviation segment.
DeviationChart deviationChart(const TestGrid& grid, const ChartLimits& limits,
                              double spotCountValue, int modelIndex);

// Label placement, in twips in the chart panel's coordinates.
struct ChartLabels {
    double zeroTop = 0;       // top of the zero label (LVA / LCA), centred on the zero line
    bool zeroVisible = false; // the zero line lies strictly between the top and bottom eighths
    QPointF firstSpot;        // left and top of the label under spot 1 (LVT(0) / LCT(0))
    QPointF lastSpot;         // of the label under the last spot (LVT(1) / LCT(1))
};
// chartBox is the chart box's rectangle; zeroTextHeight the height of the zero label's text;
// firstLabelWidth the width of the first spot label, which also places the last one.
ChartLabels chartLabels(const QRectF& chartBox, const ChartLimits& limits, double spotCountValue,
                        double zeroTextHeight, double firstLabelWidth);

} // namespace calibration_records

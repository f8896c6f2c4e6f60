#pragma once

#include "program_tables/trend_chart.h"

#include <QColor>
#include <QPen>
#include <QRectF>
#include <QTransform>

#include <array>

class QPainter;

namespace program_tables {

// How a chart is painted: the background (an invalid colour leaves the target as it is) and one
// pen per ink. Pen widths are in the painter's own units unless the pen is cosmetic.
struct ChartStyle {
    QColor background;
    std::array<QPen, kChartInks> pens;
};

// The on-screen chart: dark grey background, dark blue grid, yellow voltage, red current, green
// power, lines one pixel wide.
ChartStyle screenChartStyle();

// Maps a user scale onto a rectangle of the painter's coordinates.
QTransform userScaleTransform(const UserScale& scale, const QRectF& target);

// Paints the chart into `target` (in the painter's current coordinates, so a page in millimetres
// works as well as a widget in pixels): fills the background, then draws the grid and the trace
// segments mapped from the chart's user scale, every line cut at the target's edges. The
// painter's state is restored afterwards.
void paintChart(QPainter& painter, const QRectF& target, const ChartGeometry& chart,
                const ChartStyle& style);

} // namespace program_tables

#pragma once

#include "program_tables/axis_ranges.h"
#include "program_tables/data_log.h"

#include <QLineF>

#include <array>
#include <vector>

// The trend chart as data: grid lines and trace segments in the chart's user scale (x seconds of
// sample age, y tenths of the height). Painting is a separate step (trend_chart_painter.h), so
// the screen and the printed chart share it and tests can check the geometry itself.
namespace program_tables {

// The user coordinates at a target's left, top, right and bottom edges.
struct UserScale {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const UserScale&) const = default;
};

// What a line is drawn with; the style gives each its pen.
enum class ChartInk { Grid, MiddleGrid, Voltage, Current, Power };
inline constexpr int kChartInks = 5;

struct ChartStroke {
    ChartInk ink;
    QLineF line;
};

// The segment from sample `index` to sample index + 1: voltage, current and power, drawn in that
// order. The newer sample is each line's first point.
struct TraceSegment {
    int index = 0;
    std::array<QLineF, 3> lines;
};

struct ChartGeometry {
    UserScale scale;
    std::vector<ChartStroke> grid;
    std::vector<TraceSegment> segments;
};

// x from ChartTEnd at the left edge to ChartTStart at the right, y from 10 at the top to 0 at
// the bottom. A window of zero or negative length is shown kDefaultTimeSpan long.
UserScale chartScale(const ChartRanges& ranges);

// Nine horizontal and nine vertical lines at tenths of the scale; the fifth of each in the
// middle-grid ink.
std::vector<ChartStroke> chartGrid(const UserScale& scale);

// The height of a value on an axis from min (0) to max (10). A span that is zero or negative
// (a supply that reports a rating of 0, or a range squeezed by single precision) is taken as
// defaultSpan, so the scaling never divides by zero.
double levelY(double value, float min, float max, double defaultSpan);

// The segments of a log sampled every `interval` seconds: from sample 0 up to the end mark, the
// ones whose newer sample's age lies from one interval before ChartTStart up to ChartTEnd and
// whose two voltages are 0 or more (a sample without a reading leaves a gap on every trace).
// Segments crossing the window's or an axis's edge are kept whole; painting cuts them.
std::vector<TraceSegment> chartSegments(const LogValues& log, int interval,
                                        const ChartRanges& ranges);

// The whole chart: the grid, and the traces of `log` when there is one to show (a view chosen
// and the Data Log page current).
ChartGeometry chartGeometry(const LogValues* log, int interval, const ChartRanges& ranges);

} // namespace program_tables

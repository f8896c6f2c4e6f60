/*
 * Turns a sample log and the axis ranges into grid lines and trace segments without painting
 * anything. chartGeometry fixes the scale first, lays the grid over it, then lets a walk pick the
 * drawable segments and scales the voltage, current and power of each. x stays in seconds of
 * sample age and grows towards the left, while y runs from 0 to 10 for every quantity, so the
 * three traces share one scale.
 */
#include "program_tables/trend_chart.h"

#include <cmath>

namespace program_tables {

namespace {

constexpr int kGridLines = 9;
constexpr int kMiddleLine = 5;
constexpr double kTop = 10; // y at the top edge

} // namespace

UserScale chartScale(const ChartRanges& r) {
    // Double arithmetic keeps the addition of kDefaultTimeSpan below from overflowing near the top
    // of the integer range.
    const double start = r.ChartTStart;
    double end = r.ChartTEnd;
    if (!(end > start))
        end = start + kDefaultTimeSpan;
    return {end, kTop, start, 0};
}

std::vector<ChartStroke> chartGrid(const UserScale& s) {
    std::vector<ChartStroke> grid;
    grid.reserve(2 * kGridLines);
    // Age grows leftwards, so left minus right is positive: a window of 0 to 600 s gives dx = 60
    // and puts the middle line at 300.
    const double dx = (s.left - s.right) / 10;
    const double dy = (s.top - s.bottom) / 10;
    for (int k = 1; k <= kGridLines; ++k) {
        const ChartInk ink = k == kMiddleLine ? ChartInk::MiddleGrid : ChartInk::Grid;
        const double y = s.bottom + k * dy;
        const double x = s.right + k * dx;
        grid.push_back({ink, QLineF(s.right, y, s.left, y)});
        grid.push_back({ink, QLineF(x, s.bottom, x, s.top)});
    }
    return grid;
}

double levelY(double value, float min, float max, double defaultSpan) {
    double span = double(max) - double(min);
    if (!(span > 0))
        span = defaultSpan;
    // The result is not clamped: on an axis of 0 to 30, a value of 15 gives 5 and 36 gives 12,
    // above the top edge, which painting cuts.
    return (value - double(min)) * kTop / span;
}

SegmentWalk screenWalk(int interval, const ChartRanges& r) {
    return {interval, r.ChartTStart, r.ChartTEnd, SegmentWindow::Screen, true, std::nullopt};
}

SegmentWalk printedWalk(int interval, std::int32_t start, std::int32_t end) {
    // The last field is a segment index, not an age. It is widened before the subtraction so that
    // the lowest 32-bit end cannot overflow.
    return {interval, start, end, SegmentWindow::Printed, true, std::int64_t(end) - 1};
}

SegmentWalk overlapWalk(int interval, std::int32_t start, std::int32_t end) {
    return {interval, start, end, SegmentWindow::Overlap, true, std::nullopt};
}

std::vector<int> walkSegments(const LogValues& log, const SegmentWalk& walk) {
    std::vector<int> drawn;
    forEachSegment(log, walk, [&](int i) { drawn.push_back(i); });
    return drawn;
}

std::vector<TraceSegment> chartSegments(const LogValues& log, int interval, const ChartRanges& r) {
    std::vector<TraceSegment> segments;
    const auto& volts = log[0];
    const auto& amps = log[1];
    const std::int64_t step = interval;
    for (const int i : walkSegments(log, screenWalk(interval, r))) {
        const int j = i + 1;
        const double x1 = double(step * i);
        const double x2 = double(step * j);
        const auto line = [&](double v1, double v2, float min, float max, double span) {
            return QLineF(x1, levelY(v1, min, max, span), x2, levelY(v2, min, max, span));
        };
        // Power is worked out at each sample and joined by a straight line, so 12 V at 2 A gives
        // an end point of 24 W.
        const double w1 = double(volts[i]) * amps[i];
        const double w2 = double(volts[j]) * amps[j];
        segments.push_back({i,
                            {line(volts[i], volts[j], r.ChartVMin, r.ChartVMax, kDefaultVoltSpan),
                             line(amps[i], amps[j], r.ChartCMin, r.ChartCMax, kDefaultAmpSpan),
                             line(w1, w2, r.ChartWMin, r.ChartWMax, kDefaultWattSpan)}});
    }
    return segments;
}

ChartGeometry chartGeometry(const LogValues* log, int interval, const ChartRanges& ranges) {
    ChartGeometry g;
    g.scale = chartScale(ranges);
    g.grid = chartGrid(g.scale);
    if (log)
        g.segments = chartSegments(*log, interval, ranges);
    return g;
}

} // namespace program_tables

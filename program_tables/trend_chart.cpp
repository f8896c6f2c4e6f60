#include "program_tables/trend_chart.h"

#include <cmath>

namespace program_tables {

namespace {

constexpr int kGridLines = 9;
constexpr int kMiddleLine = 5;
constexpr double kTop = 10; // y at the top edge

} // namespace

UserScale chartScale(const ChartRanges& r) {
    const double start = r.ChartTStart;
    double end = r.ChartTEnd;
    if (!(end > start))
        end = start + kDefaultTimeSpan;
    return {end, kTop, start, 0};
}

std::vector<ChartStroke> chartGrid(const UserScale& s) {
    std::vector<ChartStroke> grid;
    grid.reserve(2 * kGridLines);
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
    return (value - double(min)) * kTop / span;
}

SegmentWalk screenWalk(int interval, const ChartRanges& r) {
    return {interval, r.ChartTStart, r.ChartTEnd, SegmentWindow::Screen, true, std::nullopt};
}

SegmentWalk printedWalk(int interval, std::int32_t start, std::int32_t end) {
    return {interval, start, end, SegmentWindow::Printed, true, std::int64_t(end) - 1};
}

SegmentWalk overlapWalk(int interval, std::int32_t start, std::int32_t end) {
    return {interval, start, end, SegmentWindow::Overlap, true, std::nullopt};
}

std::vector<int> walkSegments(const LogValues& log, const SegmentWalk& walk) {
    std::vector<int> drawn;
    const auto& volts = log[0];
    // Ages in 64 bits: the window's ends may lie anywhere in 32-bit seconds.
    const std::int64_t step = walk.interval;
    std::int64_t newestFrom = 0; // the newer sample's age is at least this
    std::int64_t olderTo = 0;    // the segment's far end (newer or older sample) at most this
    std::int64_t farEnd = 0;     // 0: the newer sample is tested against olderTo, 1: the older
    if (walk.window == SegmentWindow::Overlap) {
        for (int i = 0; i + 1 < kLogSamples; ++i) {
            if (walk.stopAtEndMark && volts[i] == kLogEnd)
                break;
            const std::int64_t newer = step * i;
            if (step > 0 && newer >= walk.end)
                break; // every later segment starts older still
            if (newer < walk.end && newer + step > walk.start && volts[i] >= 0 && volts[i + 1] >= 0)
                drawn.push_back(i);
            if (walk.lastSegment && i >= *walk.lastSegment)
                break;
        }
        return drawn;
    }
    if (walk.window == SegmentWindow::Screen) {
        newestFrom = std::int64_t(walk.start) - step;
        olderTo = walk.end;
    } else {
        // Nothing can be placed without a time per sample and a window to spread it over.
        if (step <= 0 || walk.end <= walk.start)
            return drawn;
        newestFrom = walk.start % step == 0 ? walk.start : std::int64_t(walk.start) - step;
        olderTo = walk.end % step == 0 ? walk.end : std::int64_t(walk.end) + step;
        farEnd = 1;
    }
    for (int i = 0; i + 1 < kLogSamples; ++i) {
        if (walk.stopAtEndMark && volts[i] == kLogEnd)
            break;
        const int j = i + 1;
        const std::int64_t newer = step * i;
        const std::int64_t far = step * (i + farEnd);
        if (step > 0 && far > olderTo)
            break; // every later segment is older still
        if (far <= olderTo && newer >= newestFrom && volts[i] >= 0 && volts[j] >= 0)
            drawn.push_back(i);
        if (walk.lastSegment && i >= *walk.lastSegment)
            break;
    }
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

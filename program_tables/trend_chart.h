#pragma once

#include "program_tables/axis_ranges.h"
#include "program_tables/data_log.h"

#include <QLineF>

#include <array>
#include <cstdint>
#include <optional>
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

// Which segments of a log a chart draws and where its walk over the log ends. Segment i joins
// sample i (the newer, i x interval seconds old) and sample i + 1; the walk goes from segment 0
// towards segment 1799. A segment is drawn when the voltages of both its samples are 0 or more (a
// sample without a reading or the end mark leaves a gap on every trace) and it lies in the time
// window by the rule of the chart's use.
enum class SegmentWindow {
    // The screen chart: the newer sample's age from one interval before the window's start up to
    // its end.
    Screen,
    // The printed charts: with a = start, or start - interval when the start falls between two
    // samples, and b = end, or end + interval likewise, the segment lies from a to b. So a
    // segment crossing an end of the window is drawn when that end falls between two samples,
    // and the clipping cuts it at the frame.
    Printed,
    // The multi-supply panel's plots: the segment overlaps the window, its newer end younger than
    // the end (age < end) and its older end older than the start (age + interval > start), both
    // strictly; a segment crossing either end is drawn whole and cut by the box's border.
    Overlap,
};

struct SegmentWalk {
    std::int32_t interval = 0; // s between samples
    std::int32_t start = 0;    // s of sample age, the window's newer end (ChartTStart)
    std::int32_t end = 0;      // s of sample age, its older end (ChartTEnd)
    SegmentWindow window = SegmentWindow::Screen;
    // The walk ends at the first sample whose voltage is the end mark.
    bool stopAtEndMark = true;
    // The walk ends after this segment when it has one (the printed chart's TE - 1).
    std::optional<std::int64_t> lastSegment;
};

// The screen chart's walk over a log sampled every `interval` seconds.
SegmentWalk screenWalk(int interval, const ChartRanges& ranges);
// The printed chart's walk: the printed window, the end mark, and the last segment TE - 1. A
// log that cannot be placed on the page (an interval of 0 or less, a window of zero or negative
// length) gives a walk that draws nothing.
SegmentWalk printedWalk(int interval, std::int32_t start, std::int32_t end);

// The multi-supply panel's walk over a slot's history sampled every `interval` seconds, for the
// window from `start` to `end` (its time axis): the overlap rule and the end mark.
SegmentWalk overlapWalk(int interval, std::int32_t start, std::int32_t end);

// Calls drawn(i) with the index of each segment the walk draws, in walking order.
template <class Drawn>
void forEachSegment(const LogValues& log, const SegmentWalk& walk, Drawn&& drawn);
// The indices of the segments the walk draws, in walking order.
std::vector<int> walkSegments(const LogValues& log, const SegmentWalk& walk);

// The segments of a log sampled every `interval` seconds: from sample 0 up to the end mark, the
// ones whose newer sample's age lies from one interval before ChartTStart up to ChartTEnd and
// whose two voltages are 0 or more (a sample without a reading leaves a gap on every trace).
// Segments crossing the window's or an axis's edge are kept whole; painting cuts them.
std::vector<TraceSegment> chartSegments(const LogValues& log, int interval,
                                        const ChartRanges& ranges);

// The whole chart: the grid, and the traces of `log` when there is one to show (a view chosen
// and the Data Log page current).
ChartGeometry chartGeometry(const LogValues* log, int interval, const ChartRanges& ranges);

template <class Drawn>
void forEachSegment(const LogValues& log, const SegmentWalk& walk, Drawn&& drawn) {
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
                drawn(i);
            if (walk.lastSegment && i >= *walk.lastSegment)
                break;
        }
        return;
    }
    if (walk.window == SegmentWindow::Screen) {
        newestFrom = std::int64_t(walk.start) - step;
        olderTo = walk.end;
    } else {
        // Nothing can be placed without a time per sample and a window to spread it over.
        if (step <= 0 || walk.end <= walk.start)
            return;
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
            drawn(i);
        if (walk.lastSegment && i >= *walk.lastSegment)
            break;
    }
}

} // namespace program_tables

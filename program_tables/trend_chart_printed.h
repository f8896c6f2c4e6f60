#pragma once

#include "program_tables/trend_chart.h"

#include <QLineF>

#include <vector>

// The trend chart on paper: the traces of a log mapped into a framed chart on a page in
// millimetres (y grows downwards), kept or dropped by the printed visibility test and clipped at
// the frame. The page around the chart (heading, scales, legend) belongs to each print; the
// single panel's data-log chart and the multi panel's group-log pages share these rules.
namespace program_tables {

// The chart frame on the page, millimetres.
struct PlotFrame {
    double PlotLeft = 0;
    double PlotTop = 0;
    double PlotRight = 0;
    double PlotBottom = 0;

    double PlotWidth() const { return PlotRight - PlotLeft; }
    double PlotHeight() const { return PlotBottom - PlotTop; }
    // Spacing of the 10 x 10 grid.
    double PlotStepX() const { return PlotWidth() / 10; }
    double PlotStepY() const { return PlotHeight() / 10; }
};

// The height on the page of a value on an axis from min to max: min on PlotBottom, max on
// PlotTop, linear between them (as the printed scale numbers stand). A span that is zero or
// negative is taken as defaultSpan.
double printedY(double value, float min, float max, double defaultSpan, const PlotFrame& frame);

// The x of a sample `age` seconds old in a window from `start` (at PlotRight) to `end` (at
// PlotLeft). The window has to be at least 1 s long.
double printedX(double age, std::int32_t start, std::int32_t end, const PlotFrame& frame);

// Whether a trace segment with ends at heights y1 and y2 is drawn. The voltage trace is left out
// when both ends lie on or above the frame's top, or both on or below its bottom; the current and
// power traces only when both lie strictly beyond the same edge.
enum class EdgeTest { Inclusive, Strict };
bool segmentVisible(double y1, double y2, const PlotFrame& frame, EdgeTest test);

// The part of a segment drawn inside the frame. p1 is the newer sample's end and p2 the older
// one's, so p1.x >= p2.x. Seven steps in this order, each test including its range's ends, a
// later step overwriting what an earlier one set, and a point no step sets staying the segment's
// own end:
// 1. both ends inside the frame: the segment unchanged;
// 2. p1 beyond the right edge and the crossing with it inside the frame's height: p1 there;
// 3. p2 beyond the left edge, crossing inside: p2 there;
// 4. entry at the bottom: p1 below and p2 above the bottom, crossing inside the width: p1 there;
// 5. entry at the top: p1 above and p2 below the top: p1 there;
// 6. exit at the bottom: p1 above and p2 below the bottom: p2 there;
// 7. exit at the top: p1 below and p2 above the top: p2 there.
QLineF ClipSegment(const QLineF& segment, const PlotFrame& frame);

// One clipped trace line, in drawing order (voltage, current, power of each segment).
struct PrintedStroke {
    ChartInk ink;
    QLineF line;
};

// The traces of a log on a printed chart: for every segment the walk draws, the three traces
// mapped into the frame (the window from walk.start at the right edge to walk.end at the left),
// those the visibility test keeps, each clipped at the frame.
std::vector<PrintedStroke> printedTraces(const LogValues& log, const SegmentWalk& walk,
                                         const ChartRanges& levels, const PlotFrame& frame);

} // namespace program_tables

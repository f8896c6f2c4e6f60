/*
 * Turns a log into strokes already placed and cut in the page's coordinates, where y grows
 * downwards. For each segment the walk picks, printedTraces maps both samples through printedX and
 * printedY, drops a trace that segmentVisible finds wholly above or below the frame, and passes
 * the rest to ClipSegment. The visibility test has to come first, because ClipSegment returns a
 * segment lying wholly above the frame uncut rather than rejecting it.
 */
#include "program_tables/trend_chart_printed.h"

namespace program_tables {

namespace {

constexpr double kTenths = 10; // levelY's height of an axis

bool within(double v, double lo, double hi) {
    return v >= lo && v <= hi;
}

} // namespace

double printedY(double value, float min, float max, double defaultSpan, const PlotFrame& frame) {
    // With PlotBottom 100 and a height of 80, the value 15 on an axis of 0 to 30 is half way up,
    // at y = 60.
    return frame.PlotBottom - levelY(value, min, max, defaultSpan) / kTenths * frame.PlotHeight();
}

double printedX(double age, std::int32_t start, std::int32_t end, const PlotFrame& frame) {
    // The two ends must differ or this divides by zero; a walk from printedWalk draws nothing for
    // such a window, so printedTraces does not get here with one. A width of 100 over 0 to 50 s
    // gives k = 2, putting age 10 at 20 left of PlotRight.
    const double k = frame.PlotWidth() / (double(end) - double(start));
    return frame.PlotRight - k * (age - double(start));
}

bool segmentVisible(double y1, double y2, const PlotFrame& f, EdgeTest test) {
    // The tests differ only for a segment lying along an edge: Inclusive drops it, Strict keeps
    // it, so a steady current at the axis minimum is drawn on the bottom line.
    if (test == EdgeTest::Inclusive)
        return !((y1 <= f.PlotTop && y2 <= f.PlotTop) ||
                 (y1 >= f.PlotBottom && y2 >= f.PlotBottom));
    return !((y1 < f.PlotTop && y2 < f.PlotTop) || (y1 > f.PlotBottom && y2 > f.PlotBottom));
}

QLineF ClipSegment(const QLineF& segment, const PlotFrame& f) {
    const double x1 = segment.x1(), y1 = segment.y1();
    const double x2 = segment.x2(), y2 = segment.y2();
    const double L = f.PlotLeft, T = f.PlotTop, R = f.PlotRight, B = f.PlotBottom;
    QLineF clip = segment;
    if (within(y1, T, B) && within(y2, T, B) && x1 <= R && x2 >= L)
        return clip;
    // The crossings with a vertical and a horizontal line. A segment parallel to the line has
    // none; its tests below then fail.
    const auto yAt = [&](double X, double* y) {
        // Returning before the division leaves *y unset, which is harmless because callers read it
        // only after a true result.
        if (x2 == x1)
            return false;
        *y = ((X - x1) * y2 + (x2 - X) * y1) / (x2 - x1);
        return true;
    };
    const auto xAt = [&](double Y, double* x) {
        if (y2 == y1)
            return false;
        *x = ((y2 - Y) * x1 + (Y - y1) * x2) / (y2 - y1);
        return true;
    };
    // Every test below uses the original end points, not the partly cut ones, and the within check
    // picks the edge really crossed. With R = B = 100 and L = T = 0, a segment from (110, 120) to
    // (90, 60) meets R at y = 90 and is cut there; it meets B at x = 103.3, outside the frame, so
    // that crossing is ignored.
    double at = 0;
    if (x1 > R && yAt(R, &at) && within(at, T, B))
        clip.setP1({R, at});
    if (x2 < L && yAt(L, &at) && within(at, T, B))
        clip.setP2({L, at});
    if (y1 > B && y2 < B && xAt(B, &at) && within(at, L, R))
        clip.setP1({at, B});
    if (y1 < T && y2 > T && xAt(T, &at) && within(at, L, R))
        clip.setP1({at, T});
    if (y1 < B && y2 > B && xAt(B, &at) && within(at, L, R))
        clip.setP2({at, B});
    if (y1 > T && y2 < T && xAt(T, &at) && within(at, L, R))
        clip.setP2({at, T});
    return clip;
}

std::vector<PrintedStroke> printedTraces(const LogValues& log, const SegmentWalk& walk,
                                         const ChartRanges& r, const PlotFrame& frame) {
    std::vector<PrintedStroke> strokes;
    const auto& volts = log[0];
    const auto& amps = log[1];
    const std::int64_t step = walk.interval;
    for (const int i : walkSegments(log, walk)) {
        const int j = i + 1;
        const double x1 = printedX(double(step * i), walk.start, walk.end, frame);
        const double x2 = printedX(double(step * j), walk.start, walk.end, frame);
        const auto trace = [&](ChartInk ink, double v1, double v2, float min, float max,
                               double span, EdgeTest test) {
            const double y1 = printedY(v1, min, max, span, frame);
            const double y2 = printedY(v2, min, max, span, frame);
            if (segmentVisible(y1, y2, frame, test))
                strokes.push_back({ink, ClipSegment(QLineF(x1, y1, x2, y2), frame)});
        };
        trace(ChartInk::Voltage, volts[i], volts[j], r.ChartVMin, r.ChartVMax, kDefaultVoltSpan,
              EdgeTest::Inclusive);
        trace(ChartInk::Current, amps[i], amps[j], r.ChartCMin, r.ChartCMax, kDefaultAmpSpan,
              EdgeTest::Strict);
        trace(ChartInk::Power, double(volts[i]) * amps[i], double(volts[j]) * amps[j], r.ChartWMin,
              r.ChartWMax, kDefaultWattSpan, EdgeTest::Strict);
    }
    return strokes;
}

} // namespace program_tables

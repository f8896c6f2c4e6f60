// The printed chart's walk, mapping, visibility test and clipping.

#include "program_tables/trend_chart_printed.h"
#include "tests/support/sample_logs.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace program_tables {
namespace {

// A log of `samples` readings of 10 V and 1 A, -1 at `gaps`, the end mark after the last sample
// unless the log is full.
LogValues printedLog(int samples, const std::set<int>& gaps = {}) {
    const auto gap = [&](int i) { return gaps.count(i) > 0; };
    return test_support::sampleLog(
        samples, [&](int i) { return gap(i) ? kNoReading : 10.0f; },
        [&](int i) { return gap(i) ? kNoReading : 1.0f; });
}

using test_support::indexRange;

// The data-log chart's frame on a landscape page 266.7 mm wide.
const PlotFrame kFrame{30, 40, 216.7, 165};

TEST(PrintedChart, TheWalkDrawsTheSegmentsOfThePrintedWindow) {
    struct Case {
        const char* name;
        LogValues log;
        SegmentWalk walk;
        std::vector<int> segments;
    };
    const Case cases[] = {
        {"50 samples, 0-600 s at 3 s: up to the end mark", printedLog(50), printedWalk(3, 0, 600),
         indexRange(0, 48)},
        {"a sample without reading at 5", printedLog(50, {5}), printedWalk(3, 0, 600),
         indexRange(0, 48, {4, 5})},
        {"ends on samples: 0-120 s at 3 s", printedLog(kLogSamples), printedWalk(3, 0, 120),
         indexRange(0, 39)},
        // 10 and 70 fall between samples: the window widens to 7-73 s.
        {"ends between samples: 10-70 s at 3 s", printedLog(kLogSamples), printedWalk(3, 10, 70),
         indexRange(3, 23)},
        {"a negative start on a sample", printedLog(kLogSamples), printedWalk(3, -30, 30),
         indexRange(0, 9)},
        {"a negative start between samples", printedLog(kLogSamples), printedWalk(3, -10, 30),
         indexRange(0, 9)},
        {"full log over its whole age", printedLog(kLogSamples), printedWalk(1, 0, 100000),
         indexRange(0, 1799)},
        {"the walk ends after TE - 1", printedLog(kLogSamples), printedWalk(1, 0, 2),
         indexRange(0, 1)},
        {"an interval of 0", printedLog(kLogSamples), printedWalk(0, 0, 120), {}},
        {"a window of zero length", printedLog(kLogSamples), printedWalk(3, 60, 60), {}},
        {"an empty log", printedLog(0), printedWalk(3, 0, 120), {}},
        {"screen rule: one interval before the start", printedLog(kLogSamples),
         screenWalk(3,
                    [] {
                        ChartRanges r;
                        r.ChartTStart = 60;
                        r.ChartTEnd = 180;
                        return r;
                    }()),
         indexRange(19, 60)},
        // The multi-supply panel's plots: a segment overlapping the window, ends excluded.
        {"overlap rule: 30-90 s at 20 s", printedLog(kLogSamples), overlapWalk(20, 30, 90),
         indexRange(1, 4)},
        {"overlap rule: 30-90 s at 10 s", printedLog(kLogSamples), overlapWalk(10, 30, 90),
         indexRange(3, 8)},
        {"overlap rule: a 60 s window at 60 s", printedLog(kLogSamples), overlapWalk(60, 0, 60),
         indexRange(0, 0)},
        {"overlap rule: up to the end mark", printedLog(50, {5}), overlapWalk(1, 0, 100000),
         indexRange(0, 48, {4, 5})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walkSegments(c.log, c.walk), c.segments);
    }
}

TEST(PrintedChart, ValuesMapLinearlyOntoTheFrameAndAgesFromRightToLeft) {
    // Minimum on the bottom edge, maximum on the top edge, whatever the page's height.
    EXPECT_DOUBLE_EQ(printedY(0, 0, 40, 40, kFrame), 165);
    EXPECT_DOUBLE_EQ(printedY(40, 0, 40, 40, kFrame), 40);
    EXPECT_DOUBLE_EQ(printedY(10, 0, 40, 40, kFrame), 133.75);
    EXPECT_DOUBLE_EQ(printedY(2, 2, 2, 5, kFrame), 165); // a flat range takes its default span
    EXPECT_DOUBLE_EQ(printedX(10, 10, 70, kFrame), 216.7);
    EXPECT_DOUBLE_EQ(printedX(70, 10, 70, kFrame), 30);
    EXPECT_DOUBLE_EQ(printedX(40, 10, 70, kFrame), (216.7 + 30) / 2);
}

TEST(PrintedChart, VoltageIsLeftOutAtTheEdgesCurrentAndPowerOnlyBeyondThem) {
    struct Case {
        double y1, y2;
        bool voltage, others;
    };
    const Case cases[] = {
        {40, 40, false, true},    {165, 165, false, true}, {30, 39, false, false},
        {170, 166, false, false}, {30, 170, true, true},   {40, 100, true, true},
        {100, 120, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y1) + " to " + std::to_string(c.y2));
        EXPECT_EQ(segmentVisible(c.y1, c.y2, kFrame, EdgeTest::Inclusive), c.voltage);
        EXPECT_EQ(segmentVisible(c.y1, c.y2, kFrame, EdgeTest::Strict), c.others);
    }
}

TEST(PrintedChart, ClipSegmentRunsItsSevenStepsInOrder) {
    const PlotFrame f{30, 40, 250, 165};
    struct Case {
        const char* name;
        QLineF segment;
        QLineF clipped;
    };
    // Through the corner (250, 165): step 2 puts the newer end at (250, y(250)) with y(250)
    // rounding to 165, step 4 at (x(165), 165) with x(165) just left of 250; step 4 holds.
    const QLineF corner(252.3, 172.7, 248.85, 161.15);
    const double xAt165 = ((161.15 - 165) * 252.3 + (165 - 172.7) * 248.85) / (161.15 - 172.7);
    ASSERT_NE(xAt165, 250.0);
    const Case cases[] = {
        {"1 both ends inside", QLineF(200, 100, 100, 120), QLineF(200, 100, 100, 120)},
        {"1 both ends on the edges", QLineF(250, 40, 30, 165), QLineF(250, 40, 30, 165)},
        {"2 entry at the right edge", QLineF(260, 100, 240, 110), QLineF(250, 105, 240, 110)},
        {"3 exit at the left edge", QLineF(40, 100, 20, 120), QLineF(40, 100, 30, 110)},
        {"2 and 3 across the whole width", QLineF(270, 60, 10, 60), QLineF(250, 60, 30, 60)},
        {"4 entry at the bottom", QLineF(100, 175, 90, 155), QLineF(95, 165, 90, 155)},
        {"5 entry at the top", QLineF(100, 30, 90, 50), QLineF(95, 40, 90, 50)},
        {"6 exit at the bottom", QLineF(100, 155, 90, 175), QLineF(100, 155, 95, 165)},
        {"7 exit at the top", QLineF(100, 50, 90, 30), QLineF(100, 50, 95, 40)},
        {"5 and 6 through top and bottom", QLineF(100, 15, 90, 190),
         QLineF(98.571428571428569, 40, 91.428571428571431, 165)},
        {"2 then 4 through the corner", corner, QLineF(xAt165, 165, 248.85, 161.15)},
        {"no crossing on the frame stays whole", QLineF(300, 10, 260, 20),
         QLineF(300, 10, 260, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QLineF got = ClipSegment(c.segment, f);
        EXPECT_DOUBLE_EQ(got.x1(), c.clipped.x1());
        EXPECT_DOUBLE_EQ(got.y1(), c.clipped.y1());
        EXPECT_DOUBLE_EQ(got.x2(), c.clipped.x2());
        EXPECT_DOUBLE_EQ(got.y2(), c.clipped.y2());
    }
}

TEST(PrintedChart, TracesComeClippedInVoltageCurrentPowerOrder) {
    LogValues log = printedLog(5);
    log[0][1] = 50; // above the 0-40 V range: its two segments are cut at the top edge
    ChartRanges levels;
    levels.ChartCMax = 5;
    const auto strokes = printedTraces(log, printedWalk(3, 0, 12), levels, kFrame);
    ASSERT_EQ(strokes.size(), 12u);
    EXPECT_EQ(strokes[0].ink, ChartInk::Voltage);
    EXPECT_EQ(strokes[1].ink, ChartInk::Current);
    EXPECT_EQ(strokes[2].ink, ChartInk::Power);
    // Segment 0 from age 0 (the right edge) to age 3, rising from 10 V to 50 V: cut where it
    // leaves through the top edge.
    const QLineF up = strokes[0].line;
    EXPECT_DOUBLE_EQ(up.x1(), 216.7);
    EXPECT_DOUBLE_EQ(up.y1(), 133.75);
    EXPECT_DOUBLE_EQ(up.y2(), 40);
    EXPECT_NEAR(up.x2(), 216.7 - 186.7 / 12 * 3 * (93.75 / 125), 1e-9);
    // Segment 1 comes back from 50 V: it enters through the top edge.
    EXPECT_DOUBLE_EQ(strokes[3].line.y1(), 40);
    EXPECT_DOUBLE_EQ(strokes[3].line.y2(), 133.75);
    // The current traces stay where 1 A of 5 stands.
    EXPECT_DOUBLE_EQ(strokes[4].line.y1(), 140);
}

} // namespace
} // namespace program_tables

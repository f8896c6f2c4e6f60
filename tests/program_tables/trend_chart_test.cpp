#include "program_tables/data_log_sampler.h"
#include "program_tables/trend_chart_painter.h"
#include "program_tables/trend_chart_view.h"
#include "tests/support/sample_logs.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace program_tables {
namespace {

// A log of `samples` readings (volts = 10 + i % 7, amperes = 1), gaps of -1 at `gaps`, the end
// mark after the last sample unless the log is full.
LogValues chartLog(int samples, const std::set<int>& gaps = {}) {
    const auto gap = [&](int i) { return gaps.count(i) > 0; };
    return test_support::sampleLog(
        samples, [&](int i) { return gap(i) ? kNoReading : float(10 + i % 7); },
        [&](int i) { return gap(i) ? kNoReading : 1.0f; });
}

ChartRanges window(int start, int end) {
    ChartRanges r;
    r.ChartTStart = start;
    r.ChartTEnd = end;
    return r;
}

std::vector<int> indicesOf(const std::vector<TraceSegment>& segments) {
    std::vector<int> indices;
    for (const auto& s : segments)
        indices.push_back(s.index);
    return indices;
}

using test_support::indexRange;

struct SegmentCase {
    const char* name;
    LogValues log;
    int interval;
    ChartRanges ranges;
    std::vector<int> indices;
};

TEST(TrendChart, SegmentsInsideTheTimeWindow) {
    const SegmentCase cases[] = {
        // The segment from 120 s to 123 s is kept and cut at the left edge.
        {"window 0-120 s at 3 s", chartLog(kLogSamples), 3, window(0, 120), indexRange(0, 40)},
        // From age 57 s (cut at the right edge) to age 180 s.
        {"window 60-180 s", chartLog(kLogSamples), 3, window(60, 180), indexRange(19, 60)},
        {"gap at sample 5", chartLog(kLogSamples, {5}), 3, window(0, 120),
         indexRange(0, 40, {4, 5})},
        {"empty log", chartLog(0), 3, window(0, 120), {}},
        {"end mark after 50 samples", chartLog(50), 3, window(0, 600), indexRange(0, 48)},
        {"first sample without reading", chartLog(10, {0}), 1, window(0, 120), indexRange(1, 8)},
        {"negative start", chartLog(kLogSamples), 10, window(-30, 50), indexRange(0, 5)},
        {"full log, window over all", chartLog(kLogSamples), 3, window(0, 5400),
         indexRange(0, 1799)},
        {"window past the log's age", chartLog(kLogSamples), 60, window(200000, 300000), {}},
        {"extreme window ends", chartLog(kLogSamples), 60, window(INT32_MIN, INT32_MAX),
         indexRange(0, 1799)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(indicesOf(chartSegments(c.log, c.interval, c.ranges)), c.indices) << c.name;
}

TEST(TrendChart, SegmentLinesScaleEachTraceIntoItsRange) {
    LogValues log = chartLog(3);
    log[0][0] = 12.0f, log[1][0] = 1.5f; // 18 W
    log[0][1] = 40.0f, log[1][1] = 5.0f; // every axis's maximum
    ChartRanges r = window(0, 120);
    r.ChartWMax = 200;
    const auto segments = chartSegments(log, 10, r);
    ASSERT_EQ(segments.size(), 2u);
    const auto& first = segments[0].lines;
    EXPECT_EQ(first[0], QLineF(0, 3, 10, 10));    // 12 V of 40, then 40 V
    EXPECT_EQ(first[1], QLineF(0, 3, 10, 10));    // 1.5 A of 5, then 5 A
    EXPECT_EQ(first[2], QLineF(0, 0.9, 10, 10));  // 18 W of 200, then 200 W
    EXPECT_EQ(segments[1].lines[0].p2().x(), 20); // the x positions step by the interval
}

TEST(TrendChart, ZeroOrNegativeSpansFallBackToTheDefaults) {
    // A supply that reports a rating of 0 gives a maximum equal to the minimum.
    EXPECT_DOUBLE_EQ(levelY(20, 0, 0, kDefaultVoltSpan), 5);
    EXPECT_DOUBLE_EQ(levelY(12, 10, 2, kDefaultVoltSpan), 0.5);
    EXPECT_DOUBLE_EQ(levelY(2.5, 0, 0, kDefaultAmpSpan), 5);
    EXPECT_DOUBLE_EQ(levelY(double(1e30f), 1e30f, 1e30f, kDefaultWattSpan), 0);
    EXPECT_DOUBLE_EQ(levelY(0, -3.4e38f, 3.4e38f, kDefaultVoltSpan), 5);
    EXPECT_EQ(chartScale(window(50, 50)), (UserScale{170, 10, 50, 0}));
    EXPECT_EQ(chartScale(window(60, 180)), (UserScale{180, 10, 60, 0}));
    ChartRanges flat = window(0, 120);
    flat.ChartVMax = flat.ChartCMax = flat.ChartWMax = 0;
    for (const auto& s : chartSegments(chartLog(5), 3, flat))
        for (const QLineF& line : s.lines)
            EXPECT_TRUE(std::isfinite(line.y1()) && std::isfinite(line.y2()));
}

TEST(TrendChart, GridHasNineLinesEachWayWithTheFifthInTheMiddleInk) {
    const auto grid = chartGrid(chartScale(window(60, 180)));
    ASSERT_EQ(grid.size(), 18u);
    int middle = 0;
    for (const auto& stroke : grid) {
        const bool vertical = stroke.line.x1() == stroke.line.x2();
        const double at = vertical ? stroke.line.x1() : stroke.line.y1();
        const bool isMiddle = vertical ? at == 120 : at == 5;
        EXPECT_EQ(stroke.ink == ChartInk::MiddleGrid, isMiddle) << at;
        middle += isMiddle;
        if (vertical)
            EXPECT_EQ(std::pair(stroke.line.y1(), stroke.line.y2()), std::pair(0.0, 10.0));
        else
            EXPECT_EQ(std::pair(stroke.line.x1(), stroke.line.x2()), std::pair(60.0, 180.0));
    }
    EXPECT_EQ(middle, 2);
    EXPECT_TRUE(chartGeometry(nullptr, 3, window(0, 120)).segments.empty());
}

// Where a colour is in one column of an image, as the rows that carry it.
std::vector<int> rowsOf(const QImage& image, int x, QColor colour) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) == colour)
            rows.push_back(y);
    return rows;
}

TEST(TrendChart, RenderedTracesStandWhereTheReadingsPutThem) {
    // A supply read through the sampler's callback at 30 V, 1 A (30 W) for every tick.
    LogValues log{};
    markLogEmpty(log);
    std::int32_t interval = 1, startTime = 0, count = 0;
    platform::ManualClock clock;
    SupplyReading reading{true, QStringLiteral("30.00"), QStringLiteral("1.000")};
    DataLogSampler sampler(
        LiveSampling{log, interval, startTime, count}, [&] { return reading; }, clock);
    sampler.restartSchedule();
    for (int k = 0; k < 60; ++k) {
        clock.advance(std::chrono::milliseconds(sampler.timerInterval()));
        sampler.TimerPVC_Timer();
    }
    ASSERT_EQ(logLength(log), 60);

    // 0-40 V, 0-5 A, 0-200 W over 0-100 s, on a 201 x 101 pixel chart whose edges are its
    // first and last pixels: 2 px per second, 10 px per tenth of the height.
    ChartRanges r = window(0, 100);
    TrendChartView view;
    view.resize(201, 101);
    view.setChart(chartGeometry(&log, interval, r));
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QColor yellow(255, 255, 0), red(255, 0, 0), green(0, 255, 0), grey(64, 64, 64);
    const auto near = [](const std::vector<int>& rows, int expected) {
        return !rows.empty() && std::abs(rows.front() - expected) <= 1 && rows.size() <= 2;
    };
    // Age 21 s is 42 px left of the right edge; age 80 s (no samples) has no trace.
    const int x21 = 200 - 42;
    EXPECT_TRUE(near(rowsOf(image, x21, yellow), 100 - 75)) << "30 V of 40 at 7.5 tenths";
    EXPECT_TRUE(near(rowsOf(image, x21, red), 100 - 20)) << "1 A of 5 at 2 tenths";
    EXPECT_TRUE(near(rowsOf(image, x21, green), 100 - 15)) << "30 W of 200 at 1.5 tenths";
    EXPECT_TRUE(rowsOf(image, 200 - 160, yellow).empty());
    EXPECT_EQ(image.pixelColor(3, 3), grey);
}

TEST(TrendChart, PaintingCutsLinesAtTheTargetsEdges) {
    LogValues log = chartLog(kLogSamples);
    for (int i = 0; i < kLogSamples; ++i)
        log[0][i] = i % 2 ? 100.0f : 0.0f; // far above and at the bottom of 0-40 V
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRect target(50, 40, 200, 100);
    {
        QPainter painter(&image);
        ChartRanges r = window(0, 120);
        r.ChartWMin = -200; // keeps 0 W off the bottom row, which 0 V should reach
        paintChart(painter, target, chartGeometry(&log, 3, r), screenChartStyle());
    }
    int yellowInside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (!target.contains(x, y))
                ASSERT_EQ(c, QColor(Qt::white)) << x << "," << y;
            else
                yellowInside += c == QColor(255, 255, 0);
        }
    }
    EXPECT_GT(yellowInside, 100);
    // 0 V lies on the axis's minimum: its segments reach the target's last pixel row.
    int yellowAtBottom = 0;
    for (int x = target.left(); x <= target.right(); ++x)
        yellowAtBottom += image.pixelColor(x, target.bottom()) == QColor(255, 255, 0);
    EXPECT_GT(yellowAtBottom, 0);
}

} // namespace
} // namespace program_tables

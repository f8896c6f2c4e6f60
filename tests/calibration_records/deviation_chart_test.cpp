/*
 * Checks the deviation chart first as data and then as painted pixels. chartLimits turns two limit
 * texts into rounded numbers; deviationChart combines them with a TestGrid, a spot count and a
 * model number into a list of lines, where x is the spot number and y the deviation. The helpers
 * filter that list by ink and direction, so the tests can count lines and index them by position.
 * The last test paints a chart into an image and looks up chart points there through
 * chartTransform.
 */
#include "calibration_records/deviation_chart.h"
#include "calibration_records/deviation_chart_painter.h"
#include "calibration_records/spot_settings.h"
#include "tests/calibration_records/qt_printing.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace calibration_records {
namespace {

std::vector<ChartLine> linesOf(const DeviationChart& chart, ChartInk ink) {
    std::vector<ChartLine> out;
    std::copy_if(chart.lines.begin(), chart.lines.end(), std::back_inserter(out),
                 [&](const ChartLine& l) { return l.ink == ink; });
    return out;
}

// A line counts as horizontal when both ends have exactly the same y. The vertical lines run from
// the upper to the lower limit, so they stay out only as long as those two differ.
std::vector<ChartLine> horizontalGrid(const DeviationChart& chart) {
    std::vector<ChartLine> out;
    for (const ChartLine& l : linesOf(chart, ChartInk::Grid))
        if (l.line.y1() == l.line.y2())
            out.push_back(l);
    return out;
}

std::vector<double> gridValues(const DeviationChart& chart) {
    std::vector<double> ys;
    for (const ChartLine& l : horizontalGrid(chart))
        ys.push_back(l.line.y1());
    return ys;
}

// A grid of `spots` spots with Display and Output texts per spot ("" leaves a cell empty).
std::unique_ptr<TestGrid> gridOf(GridKind kind, int spots,
                                 std::vector<std::pair<const char*, const char*>> readings = {}) {
    auto grid = std::make_unique<TestGrid>(kind);
    fillSpots(*grid, std::vector<float>(std::size_t(spots), 1.0f));
    // Readings may be fewer than spots, but not more: entry i goes to row kFirstDataRow + i, and
    // the grid was filled for `spots` spots only.
    for (std::size_t i = 0; i < readings.size(); ++i) {
        grid->setText(kFirstDataRow + int(i), GridColumn::Display, readings[i].first);
        grid->setText(kFirstDataRow + int(i), GridColumn::Output, readings[i].second);
    }
    return grid;
}

struct LimitCase {
    const char* name;
    GridKind kind;
    const char* upper;
    const char* lower;
    double u, l;
    const char* upperText;
    const char* lowerText;
};

TEST(DeviationChartLimits, BoxTextsAreReadRoundedAndWrittenBack) {
    // Equal limits are set 0.1 apart by lowering the lower one, so the chart keeps some height: 1
    // and 1 give 1.0 and 0.9. 0.25 is exact in binary and therefore a true half, which shows that
    // rounding goes to 0.3 and not to the even 0.2.
    const LimitCase cases[] = {
        {"defaults", GridKind::Voltage, "0.5V", "-0.5V", 0.5, -0.5, "0.5V", "-0.5V"},
        {"equal limits pull the lower down", GridKind::Voltage, "1", "1", 1, 0.9, "1.0V", "0.9V"},
        {"one decimal for volts", GridKind::Voltage, "0.43", "-0.5", 0.4, -0.5, "0.4V", "-0.5V"},
        {"halves away from zero", GridKind::Voltage, "0.25", "-0.25", 0.3, -0.3, "0.3V", "-0.3V"},
        {"a decimal comma", GridKind::Voltage, "0,3", "-0,3", 0.3, -0.3, "0.3V", "-0.3V"},
        {"no number is 0", GridKind::Voltage, "V", "-0.5", 0, -0.5, "0.0V", "-0.5V"},
        {"two decimals for amperes", GridKind::Current, "0.1", "-0.05A", 0.1, -0.05, "0.10A",
         "-0.05A"},
        {"equal currents are 0.1 apart too", GridKind::Current, "0.1", "0.1", 0.1, 0, "0.10A",
         "0.00A"},
        {"upper below lower is kept", GridKind::Current, "-0.05", "0.05", -0.05, 0.05, "-0.05A",
         "0.05A"},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartLimits limits = chartLimits(c.kind, c.upper, c.lower);
        EXPECT_DOUBLE_EQ(limits.upper, c.u);
        EXPECT_DOUBLE_EQ(limits.lower, c.l);
        EXPECT_EQ(limits.upperText, QString::fromLatin1(c.upperText));
        EXPECT_EQ(limits.lowerText, QString::fromLatin1(c.lowerText));
    }
}

TEST(DeviationChart, DefaultVoltageChartOfFortySpots) {
    const auto grid = gridOf(GridKind::Voltage, 40);
    const ChartLimits limits = chartLimits(GridKind::Voltage, "0.5V", "-0.5V");
    const DeviationChart chart = deviationChart(*grid, limits, 40, -1);
    EXPECT_EQ(chart.scale, (ChartScale{0, 0.5, 41, -0.5}));
    const auto grids = linesOf(chart, ChartInk::Grid);
    // One vertical line for each x from 0 to 40, none at the right edge 41, then the horizontals
    // from -0.5 to 0.5 in steps of 0.1. The verticals come first, which is why grids[x] is the
    // line at x.
    ASSERT_EQ(grids.size(), 41u + 11u);
    for (int x = 0; x <= 40; ++x) {
        EXPECT_EQ(grids[x].line, QLineF(x, 0.5, x, -0.5));
        EXPECT_EQ(grids[x].width, x == 0 ? 2 : 1);
    }
    const auto horizontal = horizontalGrid(chart);
    for (int k = 0; k < 11; ++k) {
        EXPECT_NEAR(horizontal[k].line.y1(), -0.5 + 0.1 * k, 1e-12);
        EXPECT_EQ(horizontal[k].line.x2(), 41);
        EXPECT_EQ(horizontal[k].width, k == 5 ? 2 : 1);
    }
    EXPECT_EQ(horizontal[5].line.y1(), 0.0);
    EXPECT_TRUE(linesOf(chart, ChartInk::Band).empty());

    // The zero label is centred on the middle line and shows.
    const QRectF box(630, 90, 2925, 2115);
    // 195 is the zero label's height and 90 the first spot label's width. The zero label's top is
    // then 90 + 1057.5 - 97.5 = 1050, and one spot takes 2925 / 41, about 71.3, so the first label
    // starts near 656.3.
    const ChartLabels labels = chartLabels(box, limits, 40, 195, 90);
    EXPECT_DOUBLE_EQ(labels.zeroTop, 90 + 2115 / 2.0 - 195 / 2.0);
    EXPECT_TRUE(labels.zeroVisible);
    // Under spot 1 and under spot 40, both offset by half the first label's width.
    EXPECT_DOUBLE_EQ(labels.firstSpot.x(), 630 + 2925 / 41.0 - 45);
    EXPECT_DOUBLE_EQ(labels.lastSpot.x(), 630 + 2925 - 2925 / 41.0 - 45);
    EXPECT_DOUBLE_EQ(labels.firstSpot.y(), 90 + 2115 + 60);
    EXPECT_DOUBLE_EQ(labels.lastSpot.y(), labels.firstSpot.y());
}

TEST(DeviationChart, NarrowLimitsLeaveGridLinesAndTheZeroLabelOutside) {
    const auto grid = gridOf(GridKind::Voltage, 40);
    const QRectF box(630, 90, 2925, 2115);

    const ChartLimits ones = chartLimits(GridKind::Voltage, "1", "1");
    for (double y : gridValues(deviationChart(*grid, ones, 40, -1)))
        EXPECT_FALSE(y >= ones.lower && y <= ones.upper) << y;
    EXPECT_FALSE(chartLabels(box, ones, 40, 195, 90).zeroVisible);

    const ChartLimits third = chartLimits(GridKind::Voltage, "0.3", "-0.3");
    int inside = 0;
    for (double y : gridValues(deviationChart(*grid, third, 40, -1)))
        inside += y >= -0.3 - 1e-9 && y <= 0.3 + 1e-9;
    EXPECT_EQ(inside, 7); // -0.3 to 0.3

    // A zero line in the top or bottom eighth hides the label.
    EXPECT_FALSE(
        chartLabels(box, chartLimits(GridKind::Voltage, "0.1", "-1"), 40, 195, 90).zeroVisible);
    // With 0.3 over -1 the zero line lies 0.3 / 1.3, about 23 %, below the top and so clear of the
    // eighth (12.5 %); with 0.1 over -1 it was 0.1 / 1.1, about 9 %.
    EXPECT_TRUE(
        chartLabels(box, chartLimits(GridKind::Voltage, "0.3", "-1"), 40, 195, 90).zeroVisible);
}

TEST(DeviationChart, CurrentGridFollowsTheModel) {
    const auto grid = gridOf(GridKind::Current, 40);
    const ChartLimits limits = chartLimits(GridKind::Current, "0.1", "-0.1");
    // The limits are the same for all four charts, so a difference can come only from the model:
    // model 0 spans -0.1 to 0.1 in steps of 0.02, the others, -1 included, -0.05 to 0.05 in steps
    // of 0.01.
    for (int model : {0, 1, 2, -1}) {
        SCOPED_TRACE(model);
        const auto ys = gridValues(deviationChart(*grid, limits, 40, model));
        ASSERT_EQ(ys.size(), 11u);
        const double first = model == 0 ? -0.1 : -0.05;
        const double step = model == 0 ? 0.02 : 0.01;
        for (int k = 0; k < 11; ++k)
            EXPECT_NEAR(ys[k], first + step * k, 1e-12);
    }
}

TEST(DeviationChart, SegmentsJoinNeighbouringSpotsWithOutputs) {
    // Outputs at spots 1, 2 and 4: one segment, between spots 1 and 2.
    const auto grid = gridOf(
        GridKind::Voltage, 5,
        {{"12.40", "12.50"}, {"12.50", "12.55"}, {"12.60", ""}, {"12.70", "12.71"}, {"12.80", ""}});
    const DeviationChart chart =
        deviationChart(*grid, chartLimits(GridKind::Voltage, "0.5V", "-0.5V"), 5, -1);
    const auto bands = linesOf(chart, ChartInk::Band);
    const auto deviation = linesOf(chart, ChartInk::Deviation);
    ASSERT_EQ(bands.size(), 2u);
    ASSERT_EQ(deviation.size(), 1u);
    // The worked example: bands from +-0.144 to +-0.145, deviation from 0.10 to 0.05.
    const auto near = [](const QLineF& a, const QLineF& b) {
        return std::abs(a.x1() - b.x1()) < 1e-9 && std::abs(a.y1() - b.y1()) < 1e-9 &&
               std::abs(a.x2() - b.x2()) < 1e-9 && std::abs(a.y2() - b.y2()) < 1e-9;
    };
    // The band is 1 % of the Display plus 0.02 V: 12.40 gives 0.124 + 0.02 = 0.144, 12.50 gives
    // 0.145. The deviation is Output minus Display, 12.50 - 12.40 = 0.10 and 12.55 - 12.50 = 0.05.
    EXPECT_TRUE(near(bands[0].line, QLineF(1, 0.144, 2, 0.145))) << bands[0].line.y1();
    EXPECT_TRUE(near(bands[1].line, QLineF(1, -0.144, 2, -0.145)));
    EXPECT_TRUE(near(deviation[0].line, QLineF(1, 0.10, 2, 0.05)));
}

TEST(DeviationChart, BandsAtTheSpotsDisplays) {
    // The fixed part of the voltage band is larger at 5 V, 0.05 + 0.05 = 0.10, than at 6 V, 0.06 +
    // 0.02 = 0.08. An empty Display counts as 0 and leaves the fixed 0.05.
    struct Case {
        GridKind kind;
        const char* display;
        double band;
    } const cases[] = {
        {GridKind::Voltage, "5.00", 0.10},  {GridKind::Voltage, "6.00", 0.08},
        {GridKind::Voltage, "", 0.05},      {GridKind::Voltage, "0.00", 0.05},
        {GridKind::Current, "0.300", 0.01}, {GridKind::Current, "0.600", 0.008},
        {GridKind::Current, "0", 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        // Equal Displays make the band level, so either end of a line gives its value. The Output
        // matters only by being there, as a spot without one gets no segment.
        const auto grid = gridOf(c.kind, 2, {{c.display, "1"}, {c.display, "1"}});
        const auto bands =
            linesOf(deviationChart(*grid, chartLimits(c.kind, "1", "-1"), 2, 0), ChartInk::Band);
        ASSERT_EQ(bands.size(), 2u);
        EXPECT_NEAR(bands[0].line.y1(), c.band, 1e-12);
        EXPECT_NEAR(bands[1].line.y2(), -c.band, 1e-12);
    }
}

TEST(DeviationChart, FewSpotsDrawOnlyTheGrid) {
    const ChartLimits limits = chartLimits(GridKind::Voltage, "0.5V", "-0.5V");
    // No spot count: the scale of two spots and only the line at x = 0.
    const DeviationChart none = deviationChart(*gridOf(GridKind::Voltage, 0), limits, 0, -1);
    EXPECT_EQ(none.scale.right, 3);
    EXPECT_EQ(none.lines.size(), 1u + 11u);
    const DeviationChart one =
        deviationChart(*gridOf(GridKind::Voltage, 1, {{"5", "5"}}), limits, 1, -1);
    EXPECT_EQ(one.scale.right, 3);
    EXPECT_EQ(linesOf(one, ChartInk::Grid).size(), 2u + 11u);
    EXPECT_TRUE(linesOf(one, ChartInk::Deviation).empty());
}

// Where a chart point lands in a painted image.
QPoint pixelOf(const DeviationChart& chart, const QRectF& target, QPointF user) {
    return chartTransform(chart.scale, target).map(user).toPoint();
}

TEST(DeviationChartPainter, BlackBoxAndDeviationWhereTheModelPutsThem) {
    for (GridKind kind : {GridKind::Voltage, GridKind::Current}) {
        SCOPED_TRACE(kind == GridKind::Voltage ? "voltage" : "current");
        // A flat deviation of +0.2 between spots 1 and 2 of 4.
        const auto grid = gridOf(kind, 4, {{"1", "1.2"}, {"1", "1.2"}});
        const DeviationChart chart = deviationChart(*grid, chartLimits(kind, "0.5", "-0.5"), 4, 1);
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QRectF target(20, 10, 250, 180);
        {
            // The painter's destructor at the end of the block finishes the painting before the
            // image is read.
            QPainter painter(&image);
            paintDeviationChart(painter, target, chart, kind);
        }
        EXPECT_EQ(image.pixelColor(10, 100), QColor(Qt::white)); // outside the box
        // Spots 3 and 4 have no readings, and 3.5 and -0.35 fall between grid lines, so only the
        // background is left here.
        EXPECT_EQ(image.pixelColor(pixelOf(chart, target, {3.5, -0.35})), QColor(Qt::black));
        const QColor deviation =
            kind == GridKind::Voltage ? QColor(255, 255, 0) : QColor(240, 0, 0);
        // The voltage grid has a line at 0.2 too, so the deviation must be painted over the grid
        // for this colour to show; x = 1.5 keeps clear of the vertical lines.
        EXPECT_EQ(image.pixelColor(pixelOf(chart, target, {1.5, 0.2})), deviation);
        // The zero line is grid green.
        EXPECT_EQ(image.pixelColor(pixelOf(chart, target, {3.5, 0.0})), QColor(0, 64, 0));
    }
}

} // namespace
} // namespace calibration_records

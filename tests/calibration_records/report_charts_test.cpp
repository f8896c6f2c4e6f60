/*
 * Checks the two accuracy charts of the calibration report, first through the functions that scale
 * and clip, then on a whole printed report. The report is drawn on a page that records its
 * operations, and a helper sorts those of one chart into grid lines, limit band, trace and texts
 * by height, colour and pen width. The expected positions are in millimetres from the top left of
 * the page, so a greater y lies lower. Tests alter the sample input and print again, and each
 * print clears the earlier operations.
 */
#include "report_fixture.h"

#include "calibration_records/report_charts.h"
#include "platform/twips_colour.h"

#include <gtest/gtest.h>

using namespace calibration_records;
using platform::PageOperation;
using platform::RecordingPage;
using records_test::findText;
using records_test::fortySpotReport;
using records_test::recordedHeight;
using records_test::recordedWidth;
using Kind = PageOperation::Kind;

namespace {

constexpr double kWidth = 203.2;

// The chart frame of the report on a 203.2 mm page: x 18 to 177.2, y 147 to 187.
ReportGeometry voltageFrame() {
    // The values have to agree with one another: the width is right minus left, 159.2, and the
    // base is the top plus the height, 147 + 40 = 187. The deviation range of ±0.2 is that of a 20
    // V unit.
    ReportGeometry g;
    g.pageLeft = 18;
    g.pageRight = 177.2f;
    g.plotWidth = g.pageRight - g.pageLeft;
    g.plotHeight = 40;
    g.plotTopY = 147;
    g.plotBaseY = 187;
    g.dataXMin = 1;
    g.dataXMax = 40;
    g.dataYMin = -0.2f;
    g.dataYMax = 0.2f;
    return g;
}

TEST(ChartScaleTest, SpotsAndDeviationsMapOntoTheFrame) {
    const ReportGeometry g = voltageFrame();
    // Spot 1 lies on the left edge and spot 40 on the right, with 39 equal steps between. Spot
    // 20.5 is halfway: 18 + 159.2 / 2 = 97.6.
    EXPECT_FLOAT_EQ(ChartX(g, 1), 18);
    EXPECT_FLOAT_EQ(ChartX(g, 40), 177.2f);
    EXPECT_FLOAT_EQ(ChartX(g, 20.5f), 97.6f);
    // A range of 0.4 V over 40 mm makes 100 mm a volt, counted upwards from the base at 187. A
    // deviation of 0.1 gives 187 - 0.3 × 100 = 157. Values outside the range are not limited here,
    // as that is left to the clipping.
    EXPECT_FLOAT_EQ(ChartY(g, -0.2f), 187);
    EXPECT_FLOAT_EQ(ChartY(g, 0.2f), 147);
    EXPECT_FLOAT_EQ(ChartY(g, 0), 167);
    EXPECT_FLOAT_EQ(ChartY(g, 0.1f), 157);
    EXPECT_FLOAT_EQ(ChartY(g, 0.4f), 127); // beyond the range, above the frame
}

TEST(ChartClipTest, SegmentsAreCutOrDroppedByTheFixedRules) {
    const ReportGeometry g = voltageFrame(); // L 18, R 177.2, top 147, bottom 187
    // The direction of a segment matters, since its two ends are treated differently. One that
    // starts above the frame is dropped, while one that ends above it is cut: from (20, 157) to
    // (30, 137) it meets y 147 halfway, at x 25. Coming in from below is cut with falling x but
    // dropped with growing x, and a vertical segment that leaves the frame is dropped whole.
    const struct {
        const char* name;
        ChartSegment in;
        bool visible;
        ChartSegment out;
    } cases[] = {
        {"inside", {20, 150, 30, 180}, true, {20, 150, 30, 180}},
        {"on the edges", {18, 147, 177.2f, 187}, true, {18, 147, 177.2f, 187}},
        {"leaving through the top", {20, 157, 30, 137}, true, {20, 157, 25, 147}},
        {"leaving through the bottom", {20, 177, 30, 197}, true, {20, 177, 25, 187}},
        {"leaving through the right", {170, 160, 180, 170}, true, {170, 160, 177.2f, 167.2f}},
        {"leaving through the left, x falling", {20, 160, 10, 170}, true, {20, 160, 18, 162}},
        {"leaving through the top, x falling", {30, 157, 20, 137}, true, {30, 157, 25, 147}},
        {"coming in through the top", {20, 137, 30, 157}, false, {20, 137, 30, 157}},
        {"coming in from below, x growing", {20, 197, 30, 177}, false, {20, 197, 30, 177}},
        {"coming in from below, x falling", {30, 197, 20, 177}, true, {25, 187, 20, 177}},
        {"coming in through the left", {10, 160, 20, 170}, true, {18, 168, 20, 170}},
        {"vertical, inside", {50, 150, 50, 180}, true, {50, 150, 50, 180}},
        {"vertical, leaving", {50, 150, 50, 190}, false, {50, 150, 50, 190}},
        {"wholly above", {20, 100, 30, 110}, false, {20, 100, 30, 110}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The coordinates are compared for dropped segments as well, which must come back
        // unchanged.
        const ClippedSegment clipped = ClipChartSegment(c.in, g);
        EXPECT_EQ(clipped.visible, c.visible);
        EXPECT_NEAR(clipped.segment.x1, c.out.x1, 1e-3);
        EXPECT_NEAR(clipped.segment.y1, c.out.y1, 1e-3);
        EXPECT_NEAR(clipped.segment.x2, c.out.x2, 1e-3);
        EXPECT_NEAR(clipped.segment.y2, c.out.y2, 1e-3);
    }
}

// The lines are copies, but the texts point into the recorded page. They become invalid when the
// page is cleared, so read them before the next print.
struct Chart {
    std::vector<PageOperation> gridVertical;
    std::vector<PageOperation> gridHorizontal;
    std::vector<PageOperation> band;  // pen 1
    std::vector<PageOperation> trace; // pen 6, inside the frame
    std::vector<const PageOperation*> texts;
};

// The operations drawn between two page heights (a chart with its title and labels, its frame
// 7 mm below top).
Chart chartBetween(const RecordingPage& page, double top, double bottom) {
    const QColor grid = platform::colourFromValue(0x808080);
    const QColor zero = platform::colourFromValue(0x404040);
    Chart chart;
    for (const PageOperation& op : page.operations()) {
        // An operation belongs to the chart by the height of its first point alone; a line may end
        // outside the limits.
        if (op.y1 < top || op.y1 > bottom)
            continue;
        if (op.kind == Kind::Text) {
            chart.texts.push_back(&op);
        } else if (op.kind == Kind::Line && (op.colour == grid || op.colour == zero)) {
            (op.x1 == op.x2 ? chart.gridVertical : chart.gridHorizontal).push_back(op);
        } else if (op.kind == Kind::Line && op.penWidth == 1) {
            // Grid lines are sorted out by colour before this, so the pen width is enough to tell
            // the band.
            chart.band.push_back(op);
        } else if (op.kind == Kind::Line && op.penWidth == 6 && op.x1 != op.x2 && op.x1 >= 18 &&
                   op.x2 <= 177.2 && std::min(op.y1, op.y2) >= top + 7 - 1e-3) {
            // Thick lines also occur outside the plot, so the position is checked too. The frame
            // starts 7 mm below top, which fits the calls for both charts: 140 gives 147 and 195
            // gives 202.
            chart.trace.push_back(op);
        }
    }
    return chart;
}

class ReportChartsTest : public ::testing::Test {
protected:
    RecordingPage page{kWidth, 266.7};
    ReportInputs in = fortySpotReport();

    void print() {
        // Without this a second print would add to the first, and the counts and the positions
        // from the end would be wrong.
        page.clear();
        printCalibrationReport(page, in);
    }
    // Finds the 7 point texts that end at the given x, in drawing order. Scale labels are aligned
    // to the right, so their left ends differ with the length of the text and cannot be used.
    QStringList labels(const Chart& chart, double right) const {
        QStringList found;
        for (const PageOperation* op : chart.texts) {
            if (std::abs(op->x1 + recordedWidth(op->text, 7) - right) < 1e-3 && op->font.size == 7)
                found << op->text;
        }
        return found;
    }
};

TEST_F(ReportChartsTest, BothChartsSitBelowTheTableWithTitlesAndLegend) {
    print();
    const PageOperation* voltage = findText(page, u"Output voltage accuracy"_qs);
    EXPECT_NEAR(voltage->y1, 142, 1e-4);
    // Centred on the page, not on the frame, whose middle lies at 97.6 instead of 101.6.
    EXPECT_NEAR(voltage->x1, (kWidth - recordedWidth(voltage->text, 8)) / 2, 1e-4);
    EXPECT_NEAR(findText(page, u"Output current accuracy"_qs)->y1, 197, 1e-4);
    std::vector<const PageOperation*> frames;
    for (const PageOperation& op : page.operations()) {
        if (op.kind == Kind::Rectangle)
            frames.push_back(&op);
    }
    // The order of drawing identifies the frames: the table first, then voltage, then current. The
    // chart frames run from the bottom edge to the top one, so y1 is the greater value.
    ASSERT_EQ(frames.size(), 3u); // the table and the two charts
    EXPECT_NEAR(frames[1]->x1, 18, 1e-4);
    EXPECT_NEAR(frames[1]->y1, 187, 1e-4);
    EXPECT_NEAR(frames[1]->x2, 177.2, 1e-4);
    EXPECT_NEAR(frames[1]->y2, 147, 1e-4);
    EXPECT_NEAR(frames[2]->y1, 242, 1e-4);
    EXPECT_NEAR(frames[2]->y2, 202, 1e-4);
    EXPECT_EQ(frames[2]->penWidth, 6);

    // The axis title starts 1.5 mm right of the frame's left edge and 3.5 mm above its top. The
    // current chart keeps the same distance: 202 - 3.5 = 198.5.
    const PageOperation* axis = findText(page, u"\u25B3 V = Output - Display"_qs);
    EXPECT_NEAR(axis->x1, 19.5, 1e-4);
    EXPECT_NEAR(axis->y1, 143.5, 1e-4);
    EXPECT_EQ(axis->font.size, 7);
    EXPECT_NEAR(findText(page, u"\u25B3 A = Output - Display"_qs)->y1, 198.5, 1e-4);

    // Positions are the top left corners of the texts. The last entry is aligned to the right
    // instead, ending 10 mm before the page edge, at 193.2.
    const struct {
        QString text;
        double points, x, y;
    } legend[] = {
        {u"Limiting Values"_qs, 9, 34, 252},
        {u"\u25B3 = Output - Display"_qs, 9, 126, 252},
        {u"Setting = Set Value , Display = LCD Value , Output = Measured Value"_qs, 9, 10, 258},
        {report_text::kDocumentNumber, 8, 150, 258},
        {report_text::kFormCode, 8, 193.2 - recordedWidth(report_text::kFormCode, 8), 258},
    };
    for (const auto& e : legend) {
        SCOPED_TRACE(e.text.toStdString());
        const PageOperation* op = findText(page, e.text);
        EXPECT_NEAR(op->x1, e.x, 1e-4);
        EXPECT_NEAR(op->y1, e.y, 1e-4);
        EXPECT_EQ(op->font.size, e.points);
        EXPECT_FALSE(op->font.bold);
    }
    // The two line samples of the legend.
    const auto& ops = page.operations();
    // The samples are found by counting from the last operation, so anything drawn after them, or
    // a change in their order, moves these indexes.
    const PageOperation& traceSample = ops[ops.size() - 5];
    const PageOperation& bandSample = ops[ops.size() - 7];
    EXPECT_EQ(bandSample.penWidth, 1);
    EXPECT_NEAR(bandSample.x1, 58, 1e-4);
    EXPECT_NEAR(bandSample.x2, 68, 1e-4);
    EXPECT_NEAR(bandSample.y1, 254, 1e-4);
    EXPECT_EQ(traceSample.penWidth, 6);
    EXPECT_NEAR(traceSample.x1, 158, 1e-4);
    EXPECT_NEAR(traceSample.x2, 168, 1e-4);
}

TEST_F(ReportChartsTest, GridLinesAndScaleLabelsFollowTheRating) {
    // The rated voltage sets the voltage scale and the model index the current scale. The last
    // case has no label lists, so it covers the number and position of the lines but not the full
    // set of texts.
    const struct {
        const char* name;
        float ratedVolt;
        int modelIndex;
        QStringList voltageLabels;
        QStringList currentLabels;
    } cases[] = {
        {"20 V, model 0",
         20,
         0,
         {u"0.2V"_qs, u"0.1V"_qs, u"0.0V"_qs, u"-0.1V"_qs, u"-0.2V"_qs},
         {u"0.10A"_qs, u"0.08A"_qs, u"0.06A"_qs, u"0.04A"_qs, u"0.02A"_qs, u"0.00A"_qs,
          u"-0.02A"_qs, u"-0.04A"_qs, u"-0.06A"_qs, u"-0.08A"_qs, u"-0.10A"_qs}},
        {"40 V, model 1",
         40,
         1,
         {u"0.4V"_qs, u"0.3V"_qs, u"0.2V"_qs, u"0.1V"_qs, u"0.0V"_qs, u"-0.1V"_qs, u"-0.2V"_qs,
          u"-0.3V"_qs, u"-0.4V"_qs},
         {u"0.05A"_qs, u"0.04A"_qs, u"0.03A"_qs, u"0.02A"_qs, u"0.01A"_qs, u"0.00A"_qs,
          u"-0.01A"_qs, u"-0.02A"_qs, u"-0.03A"_qs, u"-0.04A"_qs, u"-0.05A"_qs}},
        {"60 V, model 2", 60, 2, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        in.ratedVolt = c.ratedVolt;
        in.modelIndex = c.modelIndex;
        print();
        // The height limits take in a chart's title, frame and spot labels, and end before the
        // legend at 252.
        const Chart volt = chartBetween(page, 140, 192);
        const Chart curr = chartBetween(page, 195, 247);
        EXPECT_EQ(volt.gridVertical.size(), 40u);
        EXPECT_EQ(curr.gridVertical.size(), 40u);
        EXPECT_NEAR(volt.gridVertical.front().x1, 18, 1e-4);
        EXPECT_NEAR(volt.gridVertical.back().x1, 177.2, 1e-4);
        // One line for each 0.1 V on both sides of zero, and the zero line itself: 20 V gives 2 ×
        // 2 + 1 = 5 lines, 40 V gives 9 and 60 V gives 13.
        const int voltLines = int(std::lround(c.ratedVolt / 10)) * 2 + 1;
        ASSERT_EQ(int(volt.gridHorizontal.size()), voltLines);
        ASSERT_EQ(curr.gridHorizontal.size(), 11u);
        const QColor darker = platform::colourFromValue(0x404040);
        // The lines are drawn from top to bottom and their number is odd, so the middle index is
        // the zero line: 5 / 2 = 2 for 20 V. It lies halfway between 147 and 187.
        EXPECT_EQ(volt.gridHorizontal[size_t(voltLines / 2)].colour, darker);
        EXPECT_NEAR(volt.gridHorizontal[size_t(voltLines / 2)].y1, 167, 1e-4);
        EXPECT_EQ(curr.gridHorizontal[5].colour, darker);
        EXPECT_NEAR(curr.gridHorizontal[5].y1, 222, 1e-4);
        EXPECT_EQ(volt.gridHorizontal.front().colour, platform::colourFromValue(0x808080));
        EXPECT_NEAR(volt.gridHorizontal.front().y1, 147, 1e-4);
        EXPECT_NEAR(volt.gridHorizontal.back().y1, 187, 1e-4);
        if (!c.voltageLabels.isEmpty()) {
            EXPECT_EQ(labels(volt, 15), c.voltageLabels);
            EXPECT_EQ(labels(curr, 16), c.currentLabels);
        }
        // Labels centred on their lines.
        const PageOperation* zero = findText(page, u"0.0V"_qs);
        // A text is placed by its top, so half its height is taken off to centre it on the line.
        EXPECT_NEAR(zero->y1, 167 - recordedHeight(7) / 2, 1e-4);
    }
}

TEST_F(ReportChartsTest, DisplayLabelsAtTheEvenSpots) {
    print();
    const Chart volt = chartBetween(page, 140, 192);
    std::vector<const PageOperation*> spotLabels;
    for (const PageOperation* op : volt.texts) {
        // The spot labels share one row 2 mm below the frame, and that height sets them apart from
        // the chart's other texts.
        if (std::abs(op->y1 - 189) < 1e-4)
            spotLabels.push_back(op);
    }
    ASSERT_EQ(spotLabels.size(), 20u);
    const ReportGeometry g = voltageFrame();
    for (size_t i = 0; i < spotLabels.size(); ++i) {
        // Index 0 is spot 2 and index 19 is spot 40. The input rows count from 0, so the text of a
        // spot is in row spot - 1.
        const int spot = int(2 * (i + 1));
        SCOPED_TRACE(spot);
        const QString& text = in.voltage[size_t(spot - 1)].display;
        EXPECT_EQ(spotLabels[i]->text, text);
        EXPECT_NEAR(spotLabels[i]->x1, ChartX(g, float(spot)) - recordedWidth(text, 7) / 2, 1e-3);
    }
    EXPECT_NEAR(findText(page, u"Display Value"_qs)->x1, 178.7, 1e-4);
    EXPECT_NEAR(findText(page, u"Display Value"_qs)->y1, 183, 1e-4);
}

TEST_F(ReportChartsTest, BandAndTraceSkipSpotsWithoutOutput) {
    in.ratedVolt = 40; // ±0.4 V: 50 mm a volt, the whole band inside the frame
    print();
    Chart volt = chartBetween(page, 140, 192);
    // Forty spots have 39 gaps. The trace has one segment for each gap and the band two, for its
    // lower and upper edges.
    EXPECT_EQ(volt.band.size(), 2u * 39);
    ASSERT_EQ(volt.trace.size(), 39u);
    // Output 0.01 above Display: the trace runs above the zero line.
    for (const PageOperation& op : volt.trace)
        EXPECT_NEAR(op.y1, 167 - 0.01 * 50, 1e-3);
    // The band of the first spot (Display 1.02 V) is ±(0.01 × 1.02 + 0.05) V.
    EXPECT_NEAR(volt.band[0].y1, 167 + 0.0602 * 50, 1e-3);
    // The edges alternate, the lower one first. The limit of 0.0602 V is 3.01 mm, so the two start
    // at 170.01 and 163.99.
    EXPECT_NEAR(volt.band[1].y1, 167 - 0.0602 * 50, 1e-3);

    // Row 9 is spot 10. Without its output the segments from spot 9 and to spot 11 both go, which
    // takes 39 down to 37; the gap is not bridged.
    in.voltage[9].output.clear();
    print();
    volt = chartBetween(page, 140, 192);
    EXPECT_EQ(volt.trace.size(), 37u);
    EXPECT_EQ(volt.band.size(), 2u * 37);

    // A deviation far above the range: the segment to it is cut at the top edge, the one back
    // into the frame through the top is not drawn.
    in.voltage[9].output = u"9.99"_qs;
    print();
    volt = chartBetween(page, 140, 192);
    // One of the two segments returns. Index 8 is the one from spot 9 to spot 10, and as the way
    // back is dropped, index 9 already starts at spot 11.
    ASSERT_EQ(volt.trace.size(), 38u);
    EXPECT_NEAR(volt.trace[8].y2, 147, 1e-3);
    EXPECT_NEAR(volt.trace[9].x1, ChartX(voltageFrame(), 11), 1e-3);

    // At 20 V the band of the top spots lies beyond ±0.2 V and is not drawn.
    in = fortySpotReport();
    print();
    volt = chartBetween(page, 140, 192);
    // The limit 0.01 × Display + 0.05 passes 0.2 V once Display is above 15 V, so the band leaves
    // the frame there. The exact count depends on the clipping, so just the loss is checked.
    EXPECT_LT(volt.band.size(), 2u * 39);
    EXPECT_EQ(volt.trace.size(), 39u);
}

TEST_F(ReportChartsTest, AChartCellThatIsNoNumberEndsTheReport) {
    // An unreadable number throws, unlike an empty Output, which merely leaves a gap. The input is
    // restored between the cases so that one fault at a time is tested.
    in.current[3].display = u"abc"_qs;
    EXPECT_THROW(print(), ReportError);
    in = fortySpotReport();
    // The Output is still there, so the spot is not skipped and its Display is needed for the
    // deviation.
    in.voltage[0].display.clear(); // an empty Display beside an Output
    EXPECT_THROW(print(), ReportError);
    in = fortySpotReport();
    in.voltage[0].display = u"0.00"_qs; // a Display of 0 has the band ±0.05 V
    // The deviation from the unchanged Output is now far beyond the range. That is a matter for
    // the clipping and does not end the report.
    EXPECT_NO_THROW(print());
}

} // namespace

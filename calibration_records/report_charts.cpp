/*
 * Prints the voltage and current accuracy charts of a report, plotting Output minus Display over
 * the spot number. Both print functions describe their chart in a ChartKind and pass it to
 * printChart, which draws grid, tolerance band, trace, frame and labels. printChart first writes
 * the frame and data range into the caller's ReportGeometry, since ChartX, ChartY and
 * ClipChartSegment work from it. That geometry also carries the vertical position from one chart
 * to the next. Unusable cell text or a missing spot leaves by ReportError, with part of the chart
 * already drawn.
 */
#include "calibration_records/report_charts.h"

#include "platform/number_text.h"
#include "platform/twips_colour.h"

#include <cmath>

namespace calibration_records {

using platform::PrintedPage;

namespace {

constexpr float kChartLeft = 18;     // mm
constexpr float kChartRightGap = 26; // mm from the printable width
constexpr float kChartHeight = 40;   // mm
constexpr std::uint32_t kReportGridColour = 0x808080;
constexpr std::uint32_t kZeroLineColour = 0x404040;

// What differs between the voltage and the current chart.
struct ChartKind {
    // Borrowed from the ReportInputs, which must outlive this object.
    const SpotRows* rows;
    QString title;
    float halfRange;     // M: the frame spans -M to +M
    float step;          // grid and label step
    QString labelFormat; // the label's number pattern and unit
    float labelGap;      // the scale labels end this far left of the frame, mm
    float (*tolerance)(float display);
    QString axisTitle;
};

// Written without a division, so a display of 0 simply gives 0.05 V. The fixed part drops above 5
// V: the band is 0.1 V at 5 V but about 0.07 V just above it.
float voltageTolerance(float d) {
    return d > 5 ? 0.01f * d + 0.02f : 0.01f * d + 0.05f;
}

// Flat 0.01 A up to and including 0.5 A; 1 A gives 0.012 A.
float currentTolerance(float d) {
    return d > 0.5f ? 0.01f * d + 0.002f : 0.01f;
}

// A cell converted as a number; a text that is no number ends the report.
double cellNumber(const QString& text) {
    double value = 0;
    if (!platform::parseNumber(text, &value))
        throw ReportError(QStringLiteral("The cell text \"%1\" is not a number.").arg(text));
    return value;
}

// Spots count from 1 and rows from 0. The check turns a spot number beyond the rows into a
// ReportError instead of a read past the end.
const SpotRow& spotRow(const SpotRows& rows, int spot) {
    if (spot < 1 || size_t(spot) > rows.size())
        throw ReportError(
            QStringLiteral("The test grids hold fewer spots than the chart plots (spot %1 is "
                           "missing).")
                .arg(spot));
    return rows[size_t(spot - 1)];
}

// The scale values from +M down to -M: the count follows from the range, so that float steps
// never lose the last line, and the middle one of an even split is exactly 0.
std::vector<float> scaleValues(float halfRange, float step) {
    // A range of 0.1 with step 0.02 gives 10 steps and 11 values. The small addend keeps floor
    // from yielding 9 when the float quotient lands just under 10.
    const int count = int(std::floor(2 * halfRange / step + 1e-4f)) + 1;
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
        float v = halfRange - float(i) * step;
        // Clears the rounding residue of the middle value, because printChart compares with
        // exactly 0 to pick the darker zero line.
        if (std::fabs(v) < step * 1e-3f)
            v = 0;
        values.push_back(v);
    }
    return values;
}

void drawClipped(PrintedPage& page, const ReportGeometry& g, const ChartSegment& segment) {
    const ClippedSegment clipped = ClipChartSegment(segment, g);
    if (clipped.visible) {
        const ChartSegment& s = clipped.segment;
        page.line(s.x1, s.y1, s.x2, s.y2, Qt::black);
    }
}

void printChart(PrintedPage& page, ReportGeometry& g, const ReportInputs& in, const ChartKind& kind,
                float topY) {
    const SpotRows& rows = *kind.rows;
    const float spots = float(platform::leadingNumber(in.spotsText));
    const float m = kind.halfRange;

    // The geometry must be complete before the first ChartX or ChartY call below. Page y grows
    // downwards, so the base is the top plus the height.
    g.pageLeft = kChartLeft;
    g.pageRight = float(page.width()) - kChartRightGap;
    g.plotHeight = kChartHeight;
    g.plotTopY = topY;
    g.plotWidth = g.pageRight - g.pageLeft;
    g.plotBaseY = g.plotTopY + kChartHeight;
    g.dataXMin = 1;
    g.dataXMax = spots;
    g.dataYMin = -m;
    g.dataYMax = m;

    // Set before the title is measured, so that the centring and the printing use the same size.
    page.setFontSize(8);
    page.setPosition((page.width() - page.textWidth(kind.title)) / 2, g.plotTopY - 5);
    page.print(kind.title);

    page.setDrawWidth(2);
    const int n = int(spots);
    for (int i = 1; i <= n; ++i) {
        const float x = ChartX(g, float(i));
        page.line(x, ChartY(g, -m), x, ChartY(g, m), platform::colourFromValue(kReportGridColour));
    }
    const std::vector<float> scale = scaleValues(m, kind.step);
    for (float v : scale) {
        page.line(ChartX(g, 1), ChartY(g, v), ChartX(g, spots), ChartY(g, v),
                  platform::colourFromValue(v == 0 ? kZeroLineColour : kReportGridColour));
    }

    // Band and trace between neighbouring spots whose Output cells both hold a value.
    const int lastRow = int(rows.size()) + 1;
    // r runs one ahead of the second spot's number: r = 3 joins spots 1 and 2 (rows 0 and 1), and
    // with 10 rows the last r, 11, joins spots 9 and 10. With fewer than two rows the loop does
    // not run.
    for (int r = 3; r <= lastRow; ++r) {
        const SpotRow& a = rows[size_t(r - 3)];
        const SpotRow& b = rows[size_t(r - 2)];
        if (a.output.isEmpty() || b.output.isEmpty())
            continue;
        const float x1 = ChartX(g, float(r - 2));
        const float x2 = ChartX(g, float(r - 1));
        const float d1 = float(cellNumber(a.display));
        const float d2 = float(cellNumber(b.display));
        page.setDrawWidth(1);
        // The chart shows deviations, so the band lies around 0 at plus and minus the tolerance,
        // not around the display value.
        drawClipped(page, g,
                    {x1, ChartY(g, -kind.tolerance(d1)), x2, ChartY(g, -kind.tolerance(d2))});
        drawClipped(page, g,
                    {x1, ChartY(g, kind.tolerance(d1)), x2, ChartY(g, kind.tolerance(d2))});
        page.setDrawWidth(6);
        // Subtracted in double and narrowed to float afterwards, so a small difference such as
        // 30.02 - 30.00 is not blurred by rounding both operands first.
        const double dev1 = cellNumber(a.output) - cellNumber(a.display);
        const double dev2 = cellNumber(b.output) - cellNumber(b.display);
        drawClipped(page, g, {x1, ChartY(g, float(dev1)), x2, ChartY(g, float(dev2))});
    }

    page.rectangle(g.pageLeft, g.plotBaseY, g.pageRight, g.plotTopY, Qt::black);
    const float left = g.pageLeft, top = g.plotTopY, right = g.pageRight, base = g.plotBaseY;
    // The vertical axis rises 5 mm above the frame, its arrowhead strokes starting 2 mm above it;
    // the horizontal axis leaves the frame at the base to the right.
    page.line(left, top, left, top - 5, Qt::black);
    page.line(left - 0.5f, top - 2, left, top - 5, Qt::black);
    page.line(left + 0.5f, top - 2, left, top - 5, Qt::black);
    page.line(right, base, right + 6, base, Qt::black);
    page.line(right + 4, base - 0.3f, right + 8, base, Qt::black);
    page.line(right + 4, base + 0.3f, right + 8, base, Qt::black);

    page.setFontSize(7);
    page.setPosition(left + 1.5f, top - 3.5f);
    page.print(kind.axisTitle);
    page.setPosition(right + 1.5f, base - 4);
    page.print(QStringLiteral("Display Value"));

    for (float v : scale) {
        const QString label = platform::formatSingle(v, kind.labelFormat);
        // Right-aligns the label to end labelGap left of the frame and centres it on its grid
        // line.
        page.setPosition(g.pageLeft - kind.labelGap - page.textWidth(label),
                         ChartY(g, v) - page.textHeight(label) / 2);
        page.print(label);
    }
    // Labels the even spots with their display text. The spot count comes from spotsText, not from
    // the rows, so 10 spots over 8 rows end in a ReportError at k = 10.
    for (int k = 2; k <= n; k += 2) {
        const QString& text = spotRow(rows, k).display;
        page.setPosition(ChartX(g, float(k)) - page.textWidth(text) / 2, base + 2);
        page.print(text);
    }
}

} // namespace

// Spot 1 falls on pageLeft and the last spot on pageRight. Needs dataXMax to differ from dataXMin,
// as their difference is the divisor.
float ChartX(const ReportGeometry& g, float x) {
    return (x - g.dataXMin) * g.plotWidth / (g.dataXMax - g.dataXMin) + g.pageLeft;
}

// Subtracting from the base turns the axis upwards: -M lands on plotBaseY, +M on plotTopY, and 0
// halfway, 20 mm above the base of a 40 mm plot.
float ChartY(const ReportGeometry& g, float y) {
    return g.plotBaseY - (y - g.dataYMin) * g.plotHeight / (g.dataYMax - g.dataYMin);
}

ClippedSegment ClipChartSegment(const ChartSegment& s, const ReportGeometry& g) {
    const float left = g.pageLeft, right = g.pageRight, top = g.plotTopY, bottom = g.plotBaseY;
    // yAt and xAt divide by the segment's extent in x or y. The strict comparisons ahead of each
    // use prove that the two ends differ in that direction, so those tests must stay in front.
    const auto yAt = [&](float x) { return s.y1 + (s.y2 - s.y1) * (x - s.x1) / (s.x2 - s.x1); };
    const auto xAt = [&](float y) { return s.x1 + (s.x2 - s.x1) * (y - s.y1) / (s.y2 - s.y1); };
    const auto inY = [&](float y) { return top <= y && y <= bottom; };
    const auto inX = [&](float x) { return left <= x && x <= right; };

    ClippedSegment c{s, false};
    float &sx = c.segment.x1, &sy = c.segment.y1, &ex = c.segment.x2, &ey = c.segment.y2;
    // Crossings are computed from the unchanged s while the cuts go into the copy c, so one cut
    // does not shift the next. Where two cuts set the same end, the later one wins.
    if (s.x1 < s.x2) {
        if (s.x1 < left && left < s.x2 && inY(yAt(left)))
            sx = left, sy = yAt(left);
        if (s.x1 < right && right < s.x2 && inY(yAt(right)))
            ex = right, ey = yAt(right);
        if (s.y2 < top && top < s.y1 && inX(xAt(top)))
            ex = xAt(top), ey = top;
        if (s.y1 < bottom && bottom < s.y2 && inX(xAt(bottom)))
            ex = xAt(bottom), ey = bottom;
    } else if (s.x1 > s.x2) {
        if (s.x2 < left && left < s.x1 && inY(yAt(left)))
            ex = left, ey = yAt(left);
        if (s.x2 < right && right < s.x1 && inY(yAt(right)))
            sx = right, sy = yAt(right);
        if (s.y2 < top && top < s.y1 && inX(xAt(top)))
            ex = xAt(top), ey = top;
        if (s.y2 < bottom && bottom < s.y1 && inX(xAt(bottom)))
            sx = xAt(bottom), sy = bottom;
    }
    // Judged after the cuts: both ends must lie within the frame, borders included, or drawClipped
    // draws nothing of the segment.
    c.visible = inX(sx) && inY(sy) && inX(ex) && inY(ey);
    return c;
}

void printVoltageAccuracyChart(PrintedPage& page, ReportGeometry& g, const ReportInputs& in) {
    // The range follows the rated voltage: 30 V gives a scale from +0.3 V to -0.3 V, seven lines
    // at 0.1 V.
    const ChartKind kind{.rows = &in.voltage,
                         .title = QStringLiteral("Output voltage accuracy"),
                         .halfRange = in.ratedVolt / 100,
                         .step = 0.1f,
                         .labelFormat = QStringLiteral("0.0V"),
                         .labelGap = 3,
                         .tolerance = voltageTolerance,
                         .axisTitle = QStringLiteral("\u25B3 V = Output - Display")};
    // Takes the top from the plotTopY the caller left in g, read before printChart overwrites it.
    printChart(page, g, in, kind, g.plotTopY + 10);
}

void printCurrentAccuracyChart(PrintedPage& page, ReportGeometry& g, const ReportInputs& in) {
    const bool model0 = in.modelIndex == 0;
    // Both cases give 11 scale lines: 0.1 A by 0.02 A for model index 0, 0.05 A by 0.01 A
    // otherwise.
    const ChartKind kind{.rows = &in.current,
                         .title = QStringLiteral("Output current accuracy"),
                         .halfRange = model0 ? 0.1f : 0.05f,
                         .step = model0 ? 0.02f : 0.01f,
                         .labelFormat = QStringLiteral("0.00A"),
                         .labelGap = 2,
                         .tolerance = currentTolerance,
                         .axisTitle = QStringLiteral("\u25B3 A = Output - Display")};
    // Starts 15 mm below the plotBaseY already in g, so the chart meant to stand above must have
    // been printed with the same geometry before.
    printChart(page, g, in, kind, g.plotBaseY + 15);
}

} // namespace calibration_records

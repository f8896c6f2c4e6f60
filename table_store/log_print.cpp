/*
 * Draws the data-log chart page from top to bottom: heading, rules, legend, time stamp, frame and
 * grid, scales, and last the traces over the grid. Positions are in millimetres, and the page
 * keeps its font and pen between calls, so each part sets what it needs before it measures or
 * draws. The choice of live or loaded log steers heading, interval, stamp and traces together.
 * Scales and traces share one frame and one set of ranges, which is what makes them line up.
 */
#include "table_store/log_print.h"

#include "platform/number_text.h"
#include "platform/twips_colour.h"
#include "shell/m_str.h"
#include "table_store/table_print.h"

#include <QLocale>

namespace table_store {

using platform::PrintedPage;
using program_tables::ChartInk;
using program_tables::PlotFrame;

namespace {

constexpr double kLabelSize = 10;        // points
constexpr double kDescriptionSize = 14;  // points
constexpr double kMostDescription = 180; // mm
constexpr int kRulePen = 2;              // dots
constexpr int kLegendPen = 8;
constexpr int kFramePen = 2;
constexpr int kGridPen = 1;
constexpr int kTracePen = 8;

// The date follows the system's short format while timeText is fixed to 24 hours; an invalid date
// or time gives an empty text.
QString dateText(const QDate& date) {
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

QString timeText(const QTime& time) {
    return time.toString(QStringLiteral("HH:mm:ss"));
}

// Prints a text at (x, y) with its right end `margin` mm from the page's right edge.
void printRight(PrintedPage& page, const QString& text, double y, double margin) {
    // The width depends on the font in force, so set size and weight before calling.
    page.setPosition(page.width() - page.textWidth(text) - margin, y);
    page.print(text);
}

} // namespace

QColor printedInk(ChartInk ink) {
    switch (ink) {
    case ChartInk::Voltage:
        return platform::colourFromValue(0xC0C0);
    case ChartInk::Current:
        return platform::colourFromValue(0xFF);
    case ChartInk::Power:
        return platform::colourFromValue(0xC000);
    // Inks without a case of their own print black.
    default:
        return Qt::black;
    }
}

PlotFrame dataLogFrame(double pageWidth) {
    // The 50 mm kept free on the right hold the current and power scales, which reach up to 33 mm
    // past the frame. On a page 297 mm wide the plot runs from 30 to 247.
    return {30, 40, pageWidth - 50, 165};
}

bool PrintDataLog(PrintedPage& page, const DataLogPrint& p) {
    startPrint(page, true);
    const double sw = page.width();
    const PlotFrame frame = dataLogFrame(sw);
    // With neither option chosen the page still prints the loaded log's heading, but no traces.
    const bool live = p.nowChosen;
    const auto& r = p.ranges;

    page.setPosition(8, 13);
    page.setFontSize(kLabelSize);
    const QString label = MStr.Log_Description + QStringLiteral(" : ");
    page.print(label);
    // Measured before the font grows. The label starts at 8, so a label 35 mm wide ends at 43 and
    // the description starts at 45.
    const double d = page.textWidth(label) + 10;
    page.setPosition(d, 10);
    page.setFontSize(kDescriptionSize);
    page.setBold(true);
    QString description = live ? p.supplyDescription : p.loadedLogDescription;
    // Cuts one character at a time, after size and bold are set, because the limit applies to the
    // text as it will be printed.
    while (page.textWidth(description) > kMostDescription)
        description.chop(1);
    page.setDrawWidth(kRulePen);
    if (!description.isEmpty()) {
        page.print(description);
        page.line(d - 1, 17, d + page.textWidth(description) + 1, 17);
    }

    page.setBold(false);
    page.setPosition(8, 24);
    page.setFontSize(kLabelSize);
    if (live) {
        QString line = MStr.Address + QStringLiteral(" : ") + p.address;
        if (!p.supplyLocation.isEmpty())
            line += QStringLiteral("  (") + p.supplyLocation + u')';
        page.print(line);
    } else {
        page.print(MStr.Log_Name + QStringLiteral(" : ") + p.loadedLogName);
    }
    // Serves both the printed sampling time and the walk through the samples below, so the two
    // cannot disagree.
    const std::int32_t interval = live ? p.samplingInterval : p.loadedLogInterval;
    printRight(page, QStringLiteral("Sampling Time: %1S").arg(interval), 24, 10);

    page.setDrawWidth(kRulePen);
    for (const double y : {30.0, 31.0, 180.0, 181.0})
        page.line(8, y, sw - 8, y);

    page.setDrawWidth(kLegendPen);
    const std::pair<ChartInk, QString> legend[] = {{ChartInk::Voltage, MStr.Voltage},
                                                   {ChartInk::Current, MStr.Current},
                                                   {ChartInk::Power, MStr.Watt}};
    // Each entry is a 15 mm stroke with its text 2 mm behind it; the entries start at 8, 48 and 88
    // mm.
    double x = 8;
    for (const auto& [ink, text] : legend) {
        page.line(x, 189, x + 15, 189, printedInk(ink));
        page.setPosition(x + 17, 187);
        page.print(text);
        x += 40;
    }

    QString stamp;
    if (live) {
        stamp =
            QStringLiteral("Now Time: ") + dateText(p.now.date()) + u' ' + timeText(p.now.time());
    } else {
        stamp = QStringLiteral("Log Time: ") + dateText(p.loadedLogDate.date()) + u' ' +
                timeText(p.loadedLogTime.time()) + QStringLiteral("            Print Time: ") +
                dateText(p.now.date()) + u' ' + timeText(p.now.time());
    }
    printRight(page, stamp, 187, 10);

    page.setDrawWidth(kFramePen);
    page.rectangle(frame.PlotLeft, frame.PlotTop, frame.PlotRight, frame.PlotBottom);
    page.setDrawWidth(kGridPen);
    // Only the nine inner lines each way; the outer edges are already drawn with the thicker frame
    // pen.
    for (int k = 1; k <= 9; ++k) {
        const double y = frame.PlotTop + k * frame.PlotStepY();
        const double gx = frame.PlotLeft + k * frame.PlotStepX();
        page.line(frame.PlotLeft, y, frame.PlotRight, y);
        page.line(gx, frame.PlotTop, gx, frame.PlotBottom);
    }

    page.setFontSize(kLabelSize);
    // Sets a text with its right end at xRight and its middle at the height of a grid line.
    const auto scaleAt = [&](const QString& text, double xRight, double yMiddle) {
        page.setPosition(xRight - page.textWidth(text), yMiddle - page.textHeight(text) / 2);
        page.print(text);
    };
    // Widened before the subtraction, so that limits far apart cannot overflow 32 bits, nor can
    // the product with k below.
    const qint64 span = qint64(r.ChartTEnd) - r.ChartTStart;
    for (int k = 0; k <= 10; ++k) {
        const double y = frame.PlotBottom - k * frame.PlotStepY();
        // Level k lies k tenths of the way up from the minimum: for 0 to 30, k = 3 gives 9.0,
        // printed beside the third grid line from the bottom.
        const auto level = [k](float min, float max) { return min + float(k) * (max - min) / 10; };
        scaleAt(platform::formatSingle(level(r.ChartVMin, r.ChartVMax), "0.0") + u'V',
                frame.PlotLeft - 2, y);
        scaleAt(platform::formatSingle(level(r.ChartCMin, r.ChartCMax), "0.00") + u'A',
                frame.PlotRight + 15, y);
        scaleAt(platform::formatSingle(level(r.ChartWMin, r.ChartWMax), "0.0") + u'W',
                frame.PlotRight + 33, y);
        // Ages grow from right to left: k = 0 puts ChartTStart under the right edge, k = 10 puts
        // ChartTEnd under the left. For 0 to 1800 the middle label is 900S.
        const QString age =
            platform::formatNumber(r.ChartTStart + double(span * k) / 10, "0") + u'S';
        page.setPosition(frame.PlotRight - k * frame.PlotStepX() - page.textWidth(age) / 2,
                         frame.PlotBottom + 5);
        page.print(age);
    }

    page.setDrawWidth(kTracePen);
    // Stays null without a choice, and also when the chosen log's pointer is null; the chart is
    // then printed without traces.
    const program_tables::LogValues* log = live ? p.liveLog : (p.logChosen ? p.loadedLog : nullptr);
    if (log) {
        const auto walk = program_tables::printedWalk(interval, r.ChartTStart, r.ChartTEnd);
        for (const auto& stroke : program_tables::printedTraces(*log, walk, r, frame)) {
            page.line(stroke.line.x1(), stroke.line.y1(), stroke.line.x2(), stroke.line.y2(),
                      printedInk(stroke.ink));
        }
    }
    return page.endDoc();
}

} // namespace table_store

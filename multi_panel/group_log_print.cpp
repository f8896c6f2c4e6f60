/*
 * Lays out the printed chart pages in millimetres on a PrintedPage. PrintGroupLog selects the
 * slots and separates the pages, and printSupplyPage draws one slot from top to bottom: heading,
 * rules, legend, grid, axis labels and finally the traces. Font, bold and pen width are state of
 * the page that lasts until changed, so the order of the setters and the drawing calls matters.
 * Labels and traces take their ranges from the same slot axes and the same frame, which keeps them
 * aligned.
 */
#include "multi_panel/group_log_print.h"

#include "platform/number_text.h"
#include "shell/m_str.h"
#include "table_store/log_print.h"
#include "table_store/table_print.h"

#include <QLocale>

namespace multi_panel {

using platform::PrintedPage;
using program_tables::ChartInk;
using program_tables::PlotFrame;

namespace {

constexpr double kLabelSize = 10;        // points
constexpr double kDescriptionSize = 14;  // points
constexpr double kMostDescription = 180; // mm
constexpr double kRuleEnd = 280;         // mm
constexpr int kThinPen = 1;              // dots
constexpr int kFramePen = 2;

void printSupplyPage(PrintedPage& page, const SupplySlot& slot, int address, qint32 interval,
                     const QDateTime& now) {
    const PlotFrame frame = groupLogFrame();
    const double sw = page.width();

    page.setFontSize(kLabelSize);
    const QString label = QStringLiteral("Log Description:");
    page.printAt(8, 13, label);
    // Measured while the label's font is still set; the larger description font would give another
    // width.
    const double d = page.textWidth(label) + 10;
    page.setFontSize(kDescriptionSize);
    page.setBold(true);
    QString description = slot.Description;
    // Bold and size are set before this loop so that the width measured is the width printed.
    // Characters go one at a time from the end until the text fits.
    while (page.textWidth(description) > kMostDescription)
        description.chop(1);
    // Printed and underlined also when empty, with the pen width in force.
    page.printAt(d, 10, description);
    page.line(d - 1, 17, d + page.textWidth(description) + 1, 17);

    page.setBold(false);
    page.setFontSize(kLabelSize);
    // Address 5 at location Lab prints as "Address: 05  (Lab)".
    page.printAt(8, 24,
                 QStringLiteral("Address: ") + QString::asprintf("%02d", address) +
                     QStringLiteral("  (") + slot.Location + u')');
    page.printAt(240, 24, QStringLiteral("Sampling Time: %1S").arg(interval));

    page.setDrawWidth(kThinPen);
    for (const double y : {30.0, 31.0, 180.0, 181.0})
        page.line(8, y, kRuleEnd, y);

    const std::pair<ChartInk, QString> legend[] = {{ChartInk::Voltage, MStr.Voltage},
                                                   {ChartInk::Current, MStr.Current},
                                                   {ChartInk::Power, QStringLiteral("Watt")}};
    // Each entry is a line sample 15 mm long with its text 2 mm after it; the entries start at 8,
    // 48 and 88 mm.
    double x = 8;
    for (const auto& [ink, text] : legend) {
        page.line(x, 189, x + 15, 189, table_store::printedInk(ink));
        page.printAt(x + 17, 187, text);
        x += 40;
    }
    // The date follows the system's locale, while Qt::TextDate gives the time in a fixed 24-hour
    // form.
    page.printAt(220, 187,
                 QStringLiteral("Now Time: ") +
                     QLocale::system().toString(now.date(), QLocale::ShortFormat) + u' ' +
                     now.time().toString(Qt::TextDate));

    page.setDrawWidth(kFramePen);
    page.rectangle(frame.PlotLeft, frame.PlotTop, frame.PlotRight, frame.PlotBottom);
    page.setDrawWidth(kThinPen);
    // Only the nine inner lines in each direction are drawn here, with the thin pen; the thicker
    // rectangle already marks the outer edges.
    for (int k = 1; k <= 9; ++k) {
        const double y = frame.PlotTop + k * frame.PlotStepY();
        const double gx = frame.PlotLeft + k * frame.PlotStepX();
        page.line(frame.PlotLeft, y, frame.PlotRight, y);
        page.line(gx, frame.PlotTop, gx, frame.PlotBottom);
    }

    // Taken in 64 bits so that neither the difference nor span * k below can overflow.
    const qint64 span = qint64(slot.AxisMaxT) - slot.AxisMinT;
    for (int k = 0; k <= 10; ++k) {
        // Runs from the minimum at k = 0 to the maximum at k = 10: for 0 to 60 V, k = 3 gives
        // "18.0V".
        const auto level = [k](float min, float max) { return min + float(k) * (max - min) / 10; };
        const double y = frame.PlotBottom - k * frame.PlotStepY();
        const QString volts =
            platform::formatSingle(level(slot.AxisMinV, slot.AxisMaxV), QStringLiteral("0.0")) +
            u'V';
        const QString amps =
            platform::formatSingle(level(slot.AxisMinC, slot.AxisMaxC), QStringLiteral("0.00")) +
            u'A';
        const QString watts =
            platform::formatSingle(level(slot.AxisMinW, slot.AxisMaxW), QStringLiteral("0")) + u'W';
        // Half the text height is subtracted from y to centre each label on its grid line. One
        // height serves all three columns, as they share a font.
        const double h = page.textHeight(volts);
        page.printAt(frame.PlotLeft - page.textWidth(volts) - 2, y - h / 2, volts);
        page.printAt(frame.PlotRight + 3, y - h / 2, amps);
        // Aligned to the right, ending 6 mm before the page edge however many digits it has.
        page.printAt(sw - 6 - page.textWidth(watts), y - h / 2, watts);
        // Ages grow from right to left, with the smallest at the right edge. In a window of 0 to
        // 1800, k = 4 gives "720S", four steps left of that edge.
        const QString age =
            platform::formatNumber(slot.AxisMinT + double(span * k) / 10, QStringLiteral("0")) +
            u'S';
        page.printAt(frame.PlotRight - k * frame.PlotStepX() - page.textWidth(age) / 2,
                     frame.PlotBottom + 5, age);
    }

    const program_tables::ChartRanges ranges{slot.AxisMinV, slot.AxisMaxV, slot.AxisMinC,
                                             slot.AxisMaxC, slot.AxisMinW, slot.AxisMaxW,
                                             slot.AxisMinT, slot.AxisMaxT};
    // The walk picks the samples from the interval and the time window; printedTraces then turns
    // them into strokes on the frame, already in page coordinates.
    const auto walk = program_tables::printedWalk(interval, slot.AxisMinT, slot.AxisMaxT);
    for (const auto& stroke : program_tables::printedTraces(slot.Samples, walk, ranges, frame))
        page.line(stroke.line.x1(), stroke.line.y1(), stroke.line.x2(), stroke.line.y2(),
                  table_store::printedInk(stroke.ink));
}

} // namespace

// In the order left, top, right, bottom.
PlotFrame groupLogFrame() {
    return {20, 40, 250, 165};
}

bool PrintGroupLog(PrintedPage& page, const GroupLogPrint& print) {
    table_store::startPrint(page, true);
    bool first = true;
    for (int i = 0; i < kSlots; ++i) {
        // Without a supply array every slot is skipped, so the document ends as if none were
        // chosen.
        if (!print.chosen[std::size_t(i)] || !print.supply)
            continue;
        if (!first)
            page.newPage();
        first = false;
        printSupplyPage(page, (*print.supply)[std::size_t(i)], i, print.samplingInterval,
                        print.now);
    }
    return page.endDoc();
}

} // namespace multi_panel

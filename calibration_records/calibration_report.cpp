/*
 * Draws the calibration report on a page in millimetres and holds the checks that run before
 * printing. A report starts with reportGeometry, then printReportPart runs each entry of
 * kReportParts in order on the same ReportGeometry. That object is the shared state: the header
 * part fills its column lines, the tables part reads them, and the charts and legend reuse its
 * plot edges, so the order cannot change. Missing grid rows end the report with a ReportError,
 * while the checks return a refusal to show instead of throwing.
 */
#include "calibration_records/calibration_report.h"

#include "calibration_records/report_charts.h"
#include "platform/number_text.h"

namespace calibration_records {

using platform::PrintedPage;

namespace {

// Column lines drawn 4 dots wide: the edges of the sub-tables.
bool wideColumnLine(int j) {
    return j == 3 || j == 4 || j == 8 || j == 9 || j == 13 || j == 14;
}

// The width is measured in the page's current font, so size and bold must be set before this call,
// as for the other aligned prints.
void printCentred(PrintedPage& page, double y, const QString& text) {
    page.printAt((page.width() - page.textWidth(text)) / 2, y, text);
}

void printRightAligned(PrintedPage& page, double right, double y, const QString& text) {
    page.printAt(right - page.textWidth(text), y, text);
}

// A text centred between two lines a and b.
void printBetween(PrintedPage& page, double a, double b, double y, const QString& text) {
    // A text wider than the space sticks out equally on both sides.
    page.printAt(a + (b - a - page.textWidth(text)) / 2, y, text);
}

void setFont(PrintedPage& page, double points, bool bold) {
    page.setFontSize(points);
    page.setBold(bold);
}

// The column titles of one sub-table between its five lines.
void printColumnTitles(PrintedPage& page, const std::array<float, 5>& lines, double y) {
    static const QString kTitles[] = {QStringLiteral("Step"), QStringLiteral("Setting"),
                                      QStringLiteral("Display"), QStringLiteral("Output")};
    for (int i = 0; i < 4; ++i)
        printBetween(page, lines[i], lines[i + 1], y, kTitles[i]);
}

// Takes the geometry by reference because it stores the column lines that printReportTables needs
// later.
void printEmptyTable(PrintedPage& page, ReportGeometry& g) {
    page.setDrawWidth(4);
    page.rectangle(g.pageLeft, g.plotBaseY, g.pageRight, g.plotTopY);
    g.tableColumnX = tableColumns(g);
    const auto& x = g.tableColumnX;

    page.setDrawWidth(2);
    page.line(g.pageLeft, g.plotBaseY + g.printGap, g.pageRight, g.plotBaseY + g.printGap);
    for (int i = 2; i <= g.rowsPerBlock; ++i) {
        const float y = g.plotBaseY + float(i) * g.printGap;
        page.setDrawWidth(i == 2 ? 4 : 2);
        page.line(g.pageLeft, y, x[3], y);
        page.line(x[4], y, x[8], y);
        page.line(x[9], y, x[13], y);
        page.line(x[14], y, x[18], y);
    }
    for (int j = 0; j <= 2 * g.printColsPerQuantity + 1; ++j) {
        page.setDrawWidth(wideColumnLine(j) ? 4 : 2);
        const float top = j == 8 || j == 9 ? g.plotBaseY : g.plotBaseY + g.printGap;
        page.line(x[j], top, x[j], g.plotTopY);
    }

    setFont(page, 8, false);
    const double titleY = g.plotBaseY + 0.5;
    const double columnTitleY = g.plotBaseY + g.printGap + 0.5;
    printBetween(page, g.pageLeft, x[8], titleY, QStringLiteral("Voltage (V)"));
    printColumnTitles(page, {g.pageLeft, x[0], x[1], x[2], x[3]}, columnTitleY);
    printColumnTitles(page, {x[4], x[5], x[6], x[7], x[8]}, columnTitleY);
    printBetween(page, x[9], x[18], titleY, QStringLiteral("Current (A)"));
    printColumnTitles(page, {x[9], x[10], x[11], x[12], x[13]}, columnTitleY);
    printColumnTitles(page, {x[14], x[15], x[16], x[17], x[18]}, columnTitleY);
}

// A cell without a colour compares unequal to the red value and so stays in normal weight.
bool isRed(const std::optional<std::uint32_t>& colour) {
    return colour == kVerdictRed;
}

// One grid row in one sub-table: Step centred between its lines, the values right-aligned 2 mm
// inside their right lines.
void printSpotCells(PrintedPage& page, const SpotRow& row, const float* x, double y) {
    page.setBold(false);
    printBetween(page, x[0], x[1], y, row.step);
    printRightAligned(page, x[2] - 2, y, row.setting);
    // Bold is set before the width is measured, so a wider bold value still ends at the same right
    // edge.
    page.setBold(isRed(row.displayColour));
    printRightAligned(page, x[3] - 2, y, row.display);
    page.setBold(isRed(row.outputColour));
    printRightAligned(page, x[4] - 2, y, row.output);
}

} // namespace

ReportGeometry reportGeometry(double printableWidth, const QString& spotsText) {
    ReportGeometry g;
    const double spots = platform::leadingNumber(spotsText);
    // Half the spots stand in each sub-table, below two title bands: 40 spots give 40 / 2 + 2 = 22
    // bands.
    g.rowsPerBlock = platform::roundToInt16(spots / 2 + 2);
    g.printColsPerQuantity = 8;
    g.pageLeft = 10;
    g.pageRight = float(printableWidth) - 10;
    g.plotWidth = g.pageRight - g.pageLeft;
    g.plotBaseY = 38;
    g.printGap = 4.5f;
    // 22 bands of 4.5 mm make a table 99 mm high, from 38 to 137 mm down the page.
    g.plotHeight = float(g.rowsPerBlock) * g.printGap;
    g.plotTopY = g.plotHeight + 38;
    // The four sub-tables add up to 16 w, as the - 4 and + 2 corrections cancel out, and the gaps
    // take 2 mm. A printable width of 210 mm leaves a plot width of 190 and w = 188 / 16 = 11.75.
    g.printColWidth = (g.plotWidth - 2) / float(2 * g.printColsPerQuantity);
    return g;
}

std::array<float, 19> tableColumns(const ReportGeometry& g) {
    const float w = g.printColWidth;
    // Each sub-table: Step w - 4, Setting w, Display and Output w + 2; 0.5 mm between the two
    // sub-tables of a quantity and 1 mm between voltage and current.
    const float steps[19] = {w - 4, w, w + 2, w + 2, 0.5f, w - 4, w, w + 2, w + 2, 1,
                             w - 4, w, w + 2, w + 2, 0.5f, w - 4, w, w + 2, w + 2};
    // Running sum from the left margin. With w = 11.75 the first lines are 17.75, 29.5, 43.25 and
    // 57, the next sub-table starts at 57.5, and X18 lands on the right margin at 200.
    std::array<float, 19> x{};
    float at = g.pageLeft;
    for (int j = 0; j < 19; ++j) {
        at += steps[j];
        x[j] = at;
    }
    return x;
}

void printReportHeader(PrintedPage& page, ReportGeometry& g, const ReportInputs& in) {
    page.setLandscape(false);
    // The calibration ranges below read the first and last row of both grids, so an empty grid
    // must stop the report before any text is drawn.
    if (in.voltage.empty() || in.current.empty())
        throw ReportError(QStringLiteral("The test grids hold no spots to print."));

    setFont(page, 14, true);
    printCentred(page, 1, report_text::kTitle);
    setFont(page, 13, true);
    printCentred(page, 9, report_text::kProduct);
    setFont(page, 9, false);
    page.printAt(g.pageLeft, 19, QStringLiteral("Model No. : ") + in.clientModel);
    page.printAt(g.pageLeft, 23, QStringLiteral("Serial No. : ") + in.serial);
    page.printAt(g.pageLeft, 27,
                 QStringLiteral("Cal.V : ") + in.voltage.front().setting + QStringLiteral(" ~ ") +
                     in.voltage.back().setting + QStringLiteral(" Volt"));
    page.printAt(g.pageLeft, 31,
                 QStringLiteral("Cal.I : ") + in.current.front().setting + QStringLiteral(" ~ ") +
                     in.current.back().setting + QStringLiteral(" Amp."));
    printCentred(page, 27,
                 QStringLiteral("Ambient Temp : ") + in.ambientText + QStringLiteral(" Deg C"));
    printCentred(page, 31, QStringLiteral("Test Equipment : ") + in.equipmentText);

    const QString verdict = in.passed ? QStringLiteral("PASS") : QStringLiteral("FAIL");
    const QString tested = QStringLiteral("Tested :");
    setFont(page, 11, true);
    // Both widths are taken in 11 point bold, before the font changes, and place the smaller label
    // to the left of the right-aligned verdict.
    const double verdictWidth = page.textWidth(verdict);
    const double testedWidth = page.textWidth(tested);
    printRightAligned(page, g.pageRight, 18, verdict);
    setFont(page, 9, false);
    page.printAt(g.pageRight - verdictWidth - testedWidth + 2, 18.7, tested);
    printRightAligned(page, g.pageRight, 23, report_text::kInput);
    printRightAligned(page, g.pageRight, 27, QStringLiteral("Date : ") + in.dateText);
    printRightAligned(page, g.pageRight, 31, QStringLiteral("Test By : ") + in.testerText);

    // The header part must therefore run before printReportTables, which finds no column lines
    // otherwise.
    printEmptyTable(page, g);
}

void printReportTables(PrintedPage& page, ReportGeometry& g, const ReportInputs& in) {
    const auto& x = g.tableColumnX;
    // The first sub-table needs its own array because its left edge is the page margin, which is
    // not among the stored column lines.
    const float left[5] = {g.pageLeft, x[0], x[1], x[2], x[3]};
    // Spot rows in each sub-table, 20 for 22 bands. At zero or less the loop prints nothing.
    const int half = g.rowsPerBlock - 2;
    // Checks the index before each access, since the spot count and the grids come in separately.
    // The message counts spots from 1, and rows printed before the throw stay on the page.
    const auto row = [](const SpotRows& rows, int index) -> const SpotRow& {
        if (index < 0 || size_t(index) >= rows.size())
            throw ReportError(QStringLiteral("The test grids hold fewer spots than the report "
                                             "prints (spot %1 is missing).")
                                  .arg(index + 1));
        return rows[size_t(index)];
    };
    page.setFontSize(8);
    // Skips the two title bands, so the first spot row prints at 38 + 2 * 4.5 + 1 = 48 mm.
    g.printRow = 2;
    for (int k = 1; k <= half; ++k) {
        const double y = g.plotBaseY + float(g.printRow) * g.printGap + 1;
        // One printed line holds spots k and k + half of both grids: with 40 spots the first line
        // shows spots 1 and 21.
        printSpotCells(page, row(in.voltage, k - 1), left, y);
        printSpotCells(page, row(in.voltage, k - 1 + half), &x[4], y);
        printSpotCells(page, row(in.current, k - 1), &x[9], y);
        printSpotCells(page, row(in.current, k - 1 + half), &x[14], y);
        ++g.printRow;
    }
    // The last cell may have left bold on, and the page keeps that setting for the next part.
    page.setBold(false);
}

// Measures everything from plotBaseY, which is the table's top edge until a chart makes it its own
// bottom edge, so the legend has to come after the charts.
void printReportLegend(PrintedPage& page, const ReportGeometry& g) {
    const float left = g.pageLeft;
    const float base = g.plotBaseY;
    page.setDrawWidth(1);
    page.line(left + 40, base + 12, left + 50, base + 12);
    setFont(page, 9, false);
    page.printAt(left + 16, base + 10, QStringLiteral("Limiting Values"));
    page.setDrawWidth(6);
    page.line(left + 140, base + 12, left + 150, base + 12);
    page.printAt(left + 108, base + 10, QStringLiteral("\u25B3 = Output - Display"));
    page.printAt(
        10, base + 16,
        QStringLiteral("Setting = Set Value , Display = LCD Value , Output = Measured Value"));
    page.setFontSize(8);
    page.printAt(150, base + 16, report_text::kDocumentNumber);
    printRightAligned(page, kFormCodeRight, base + 16, report_text::kFormCode);
}

// Callers that print part by part must keep one geometry object for the whole report, because
// later parts depend on what earlier ones stored in it.
void printReportPart(PrintedPage& page, ReportGeometry& g, const ReportInputs& in,
                     ReportPart part) {
    switch (part) {
    case ReportPart::Header:
        printReportHeader(page, g, in);
        break;
    case ReportPart::Tables:
        printReportTables(page, g, in);
        break;
    case ReportPart::VoltageChart:
        printVoltageAccuracyChart(page, g, in);
        break;
    case ReportPart::CurrentChart:
        printCurrentAccuracyChart(page, g, in);
        break;
    case ReportPart::Legend:
        printReportLegend(page, g);
        break;
    }
}

void printCalibrationReport(PrintedPage& page, const ReportInputs& in) {
    // Set before the width is read, so that the geometry is worked out for the portrait page.
    page.setLandscape(false);
    ReportGeometry g = reportGeometry(page.width(), in.spotsText);
    for (ReportPart part : kReportParts)
        printReportPart(page, g, in, part);
}

std::optional<PrintRefusal> checkReportHeader(const std::array<QString, 5>& headerBoxes,
                                              const QString& spotsText) {
    // The order of this list decides which message comes first when several boxes are empty; box
    // is the index into headerBoxes and also the box to focus.
    static const struct {
        int box;
        const char* message;
    } kChecks[] = {
        {2, "Please enter Ambient Temp (Deg C) !"},
        {1, "Please enter Equipment !"},
        {3, "Please enter Tested By !"},
        {0, "Please enter Client Model !"},
        {4, "Please enter SN !"},
    };
    for (const auto& check : kChecks) {
        if (headerBoxes[size_t(check.box)].isEmpty())
            return PrintRefusal{QString::fromLatin1(check.message), check.box};
    }
    // Tested only once all boxes are filled. This refusal names no box, so the focus stays where
    // it is.
    if (platform::leadingNumber(spotsText) != 40)
        return PrintRefusal{QStringLiteral("Please set Spots = 40"), std::nullopt};
    return std::nullopt;
}

// Mode 0 passes even without a serial number. In mode 1 a refusal moves the focus to box 4, in
// other modes it leaves the focus alone.
std::optional<PrintRefusal> checkReportSerial(int mode, const QString& serialNumber) {
    if (mode == 0 || !serialNumber.isEmpty())
        return std::nullopt;
    return PrintRefusal{QStringLiteral("S/N = ?"),
                        mode == 1 ? std::optional<int>(4) : std::nullopt};
}

QString reportPrintoutName(const QString& serial) {
    return QStringLiteral("Calibration Report ") + serial;
}

} // namespace calibration_records

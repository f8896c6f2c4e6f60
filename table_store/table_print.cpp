/*
 * Prints a program grid as a ruled table on one portrait page, in three layouts that differ by a
 * small settings struct. Each public print call hands its settings and a row test, possibly empty,
 * to one shared routine, which resets the page, prints the heading, draws the ruling and then
 * fills in the cells. The call itself ends the document and returns that result. Font size, pen
 * width and colour stay set on the page from one drawing call to the next, so the order of the
 * setters matters.
 */
#include "table_store/table_print.h"

#include "platform/number_text.h"
#include "platform/twips_colour.h"
#include "shell/m_str.h"

namespace table_store {

using platform::PrintedPage;
using program_tables::ProgramGrid;

namespace {

constexpr int kMostRows = 21;       // the headings and 20 steps
constexpr int kMostPresetRows = 20; // a preset grid of more than 21 rows prints 20
constexpr double kHeadingSize = 14; // points
constexpr double kCellSize = 12;    // points
constexpr int kDoubleRulePen = 1;   // dots, the external table only
constexpr int kCellPen = 10;        // dots, the external table's boxes and ticks

// How the three tables differ.
struct Sheet {
    int columns;      // N
    // With a page width of 210 and 4 columns, W is 175 / 4 = 43; a shift of -6 centres the text of
    // column 0 on x = 37, close to the middle (36.5) of the ruled column from 15 to 58.
    double textShift; // x of a text in column c: (c + 1) W + shift - w / 2
    bool ownColours;  // each cell in its validity colour
    bool outputBoxes; // a box (and a tick) in the last column of each step row
    bool presetMarks; // "●" or "○" in column 0 of each preset row
};

void printTable(PrintedPage& page, const ProgramGrid& grid, const TableHeading& heading,
                const Sheet& sheet, const std::function<bool(int)>& marked) {
    startPrint(page, false);
    const double sw = page.width();
    const int mostRows = sheet.presetMarks && grid.rows() > kMostRows ? kMostPresetRows : kMostRows;
    // Ruling and cell loop share this count, so they end together: 21 rows take 22 horizontal
    // lines, the last at y = 260.
    const int rows = std::min(grid.rows(), mostRows);

    page.setPosition(10, 25);
    page.setFontSize(kHeadingSize);
    page.setBold(true);
    QString nameLine = MStr.Tabel_Name + QStringLiteral(" : ") + heading.name;
    if (!heading.location.isEmpty())
        nameLine += QStringLiteral("  (Location : ") + heading.location + u')';
    page.print(nameLine);
    page.setPosition(10, 15);
    page.print(MStr.Tabel_Description + QStringLiteral(" : ") + heading.description);
    if (sheet.outputBoxes)
        page.setDrawWidth(kDoubleRulePen);
    page.line(10, 40, sw - 10, 40);
    page.line(10, 41, sw - 10, 41);
    page.setBold(false);

    const double bottom = 50 + 10.0 * rows;
    for (int k = 0; k <= rows; ++k)
        page.line(15, 50 + 10.0 * k, sw - 20, 50 + 10.0 * k);
    // The integer division drops the remainder, so the right border is drawn separately and the
    // last column takes up the rest: with a width of 210 and 6 columns, w is 29 and the last
    // column runs from 160 to 190.
    const int w = platform::roundToInt32(sw - 35) / sheet.columns;
    for (int k = 0; k < sheet.columns; ++k)
        page.line(15 + w * k, 50, 15 + w * k, bottom);
    page.line(sw - 20, 50, sw - 20, bottom);
    if (sheet.outputBoxes)
        page.setDrawWidth(kCellPen);

    // The ruling follows sheet.columns while the texts follow the grid's own count, so the two
    // must agree for the texts to land in their columns.
    const int columns = grid.cols();
    for (int r = 0; r < rows; ++r) {
        const double top = 53 + 10.0 * r;
        for (int c = 0; c < columns; ++c) {
            const bool large = sheet.presetMarks ? r == 0 : r == 0 || c == 0;
            // The size has to be set before textWidth measures the text, or the centring would use
            // the previous cell's font.
            page.setFontSize(large ? kHeadingSize : kCellSize);
            const QString text = grid.text(r, c);
            const double right = (c + 1) * w;
            page.setPosition(right + sheet.textShift - page.textWidth(text) / 2, top);
            if (sheet.ownColours) {
                page.setForeColor(
                    platform::colourFromValue(program_tables::colourValueOf(grid.colour(r, c), 0)));
            }
            if (sheet.presetMarks && c == 0 && r >= 1)
                page.print(marked && marked(r) ? QStringLiteral("●") : QStringLiteral("○"));
            else
                page.print(text);
            // The box spans right - 1 to right + 3, so its middle is right + 1, the same x on
            // which a textShift of 1 centres the column's texts. The heading row gets no box.
            if (sheet.outputBoxes && c == columns - 1 && r >= 1) {
                page.rectangle(right - 1, top, right + 3, top + 4);
                if (marked && marked(r)) {
                    page.line(right - 0.5, top + 1.5, right + 0.5, top + 3);
                    page.lineTo(right + 2.5, top + 1);
                }
            }
        }
    }
    if (sheet.ownColours)
        page.setForeColor(Qt::black);
}

} // namespace

// printTable relies on this for the font face, the upright style and, where a sheet sets no pens
// of its own, the ruling's pen width.
void startPrint(PrintedPage& page, bool landscape) {
    page.setLandscape(landscape);
    page.setFontName(kPrintFontFace);
    page.setFontSize(10);
    page.setBold(false);
    page.setItalic(false);
    page.setForeColor(Qt::black);
    page.setDrawWidth(1);
    page.setPosition(0, 0);
}

bool PrintProgramTable(PrintedPage& page, const ProgramGrid& grid, const TableHeading& heading) {
    // The empty function stands for "no row is marked"; printTable tests it before calling it.
    printTable(page, grid, heading, {5, 0, true, false, false}, {});
    return page.endDoc();
}

bool PrintExternalTable(PrintedPage& page, const ProgramGrid& grid, const TableHeading& heading,
                        const std::function<bool(int)>& outputTicked) {
    printTable(page, grid, heading, {6, 1, true, true, false}, outputTicked);
    return page.endDoc();
}

bool PrintPresetTable(PrintedPage& page, const ProgramGrid& grid, const TableHeading& heading,
                      const std::function<bool(int)>& presetSelected) {
    printTable(page, grid, heading, {4, -6, false, false, true}, presetSelected);
    return page.endDoc();
}

} // namespace table_store

// The printed program tables and data-log chart, on a recording page and into PDF files.

#include "table_store/log_print.h"
#include "table_store/table_print.h"
#include "tests/support/sample_logs.h"

#include "platform/printed_page_printer.h"
#include "platform/printed_page_recording.h"
#include "tests/program_tables/grid_rows.h"
#include "tests/table_store/store_database.h"

#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace table_store {
namespace {

using platform::PageOperation;
using platform::RecordingPage;
using program_tables::CellColour;
using program_tables::GridKind;
using program_tables::LogValues;
using program_tables::ProgramGrid;
using program_tables::test::gridOf;

// An inch is 25.4 mm and 72 points, so a point is about 0.353 mm. Font sizes are in points and
// positions on the page in mm.
constexpr double kMmPerPoint = 25.4 / 72;

// The recording page's width of a text: half the font size a character.
double widthOf(const QString& text, double size) {
    // "0.0V" at 10 points is 0.5 * 10 * 0.353 * 4 = 7.06 mm wide. The expected x of centred and
    // right-aligned texts rests on this, so it must stay equal to the recording page's own
    // measure.
    return 0.5 * size * kMmPerPoint * double(text.size());
}

// Two fixed decimals let positions be compared as text: rounding noise in the doubles disappears,
// and 50 always reads "50.00".
QString n(double v) {
    return QString::number(v, 'f', 2);
}

// One operation as a line of text: kind, points, font or pen, colour, text.
QString describe(const PageOperation& op) {
    const QString colour = op.colour.name();
    switch (op.kind) {
    case PageOperation::Kind::Text:
        // All five values go into one arg() call, which fills the places in a single pass; a "%1"
        // inside the printed text would therefore stay as it is. An empty text leaves the line
        // ending in a space, which the expected lines must have too.
        return QStringLiteral("T %1,%2 %3%4 %5 %6")
            .arg(n(op.x1), n(op.y1), QString::number(op.font.size),
                 op.font.bold ? QStringLiteral("b") : QString(), colour, op.text);
    case PageOperation::Kind::Line:
    case PageOperation::Kind::Rectangle:
        return QStringLiteral("%1 %2,%3 %4,%5 p%6 %7")
            .arg(op.kind == PageOperation::Kind::Line ? QStringLiteral("L") : QStringLiteral("R"))
            .arg(n(op.x1), n(op.y1), n(op.x2), n(op.y2))
            .arg(op.penWidth)
            .arg(colour);
    case PageOperation::Kind::NewPage:
        return QStringLiteral("NewPage");
    case PageOperation::Kind::EndDoc:
        return QStringLiteral("EndDoc");
    case PageOperation::Kind::Abort:
        return QStringLiteral("Abort");
    }
    return {};
}

// Lines keep the drawing order, so tests can address an operation by its index as well as search
// for it.
QStringList describe(const RecordingPage& page) {
    QStringList lines;
    for (const PageOperation& op : page.operations())
        lines << describe(op);
    return lines;
}

// Selects by the beginning of the line and keeps the order. A start such as "L 15.00," ends in the
// comma so that it fixes x1 completely.
QStringList matching(const QStringList& lines, const QString& start) {
    QStringList found;
    for (const QString& line : lines)
        if (line.startsWith(start))
            found << line;
    return found;
}

// Written as QColor::name() returns them, in lower case with six digits, because describe()
// compares colours as text. The numbers beside the next two have red in the low byte: 192 is
// 0x0000c0 and gives #c00000.
const QString kBlack = "#000000";
const QString kValid = "#008000";   // 32768
const QString kInvalid = "#c00000"; // 192

// The grid comes in by value, so the headings go into row 0 of a copy and the caller's grid keeps
// its own.
ProgramGrid withHeaders(ProgramGrid grid, const QStringList& headers) {
    for (int c = 0; c < headers.size(); ++c)
        grid.setText(0, c, headers[c]);
    return grid;
}

// The texts of one row as the program table prints them: x by the table's rule, size 14 in the
// headings row and the step column.
QStringList cellTexts(const ProgramGrid& grid, int r, int w, double shift,
                      const QStringList& colours) {
    QStringList lines;
    for (int c = 0; c < grid.cols(); ++c) {
        const double size = r == 0 || c == 0 ? 14 : 12;
        const QString text = grid.text(r, c);
        // A text is centred on (c + 1) * w + shift and stands 3 mm below its row's upper line.
        // With w = 33, "Step" in column 0 is 9.88 mm wide and starts at 33 - 4.94 = 28.06, y 53.
        // `colours` needs an entry for each column of the grid.
        lines << QStringLiteral("T %1,%2 %3 %4 %5")
                     .arg(n((c + 1) * w + shift - widthOf(text, size) / 2), n(53 + 10.0 * r))
                     .arg(size)
                     .arg(colours[c], text);
    }
    return lines;
}

// Compares the whole sheet in drawing order, so an operation added, dropped or moved in
// PrintProgramTable() fails here even when the sheet would look the same.
TEST(TablePrint, AProgramTableSheetOperationByOperation) {
    ProgramGrid grid = withHeaders(gridOf(GridKind::Program, {{"12.3", "0.07", "00", "30"}}),
                                   {"Step", "Voltage", "Current", "Minute", "Second"});
    // The colours are set on row 1 from column 1 on; the step column keeps its default and is
    // expected in black below.
    grid.setColour(1, 1, CellColour::Invalid);
    for (int c = 2; c <= 4; ++c)
        grid.setColour(1, c, CellColour::Valid);
    RecordingPage page(203, 266.7);
    page.setLandscape(true); // left by an earlier chart print
    // A wide pen left on the page must not reach the table: the rules and cell lines below are
    // expected with pen 1.
    page.setDrawWidth(8);
    EXPECT_TRUE(PrintProgramTable(page, grid, {"Run1", "ramp", ""}));
    EXPECT_FALSE(page.landscape());
    // The rule ends at 193, 10 mm inside the page width of 203. Two rows need three row lines, 50
    // to 70, and five columns need six column lines, 33 mm apart except for the last, which stands
    // at 183 and not at 180.
    QStringList expected{
        "T 10.00,25.00 14b #000000 Tabel Name : Run1",
        "T 10.00,15.00 14b #000000 Tabel Description : ramp",
        "L 10.00,40.00 193.00,40.00 p1 #000000",
        "L 10.00,41.00 193.00,41.00 p1 #000000",
        "L 15.00,50.00 183.00,50.00 p1 #000000",
        "L 15.00,60.00 183.00,60.00 p1 #000000",
        "L 15.00,70.00 183.00,70.00 p1 #000000",
        "L 15.00,50.00 15.00,70.00 p1 #000000",
        "L 48.00,50.00 48.00,70.00 p1 #000000",
        "L 81.00,50.00 81.00,70.00 p1 #000000",
        "L 114.00,50.00 114.00,70.00 p1 #000000",
        "L 147.00,50.00 147.00,70.00 p1 #000000",
        "L 183.00,50.00 183.00,70.00 p1 #000000",
    };
    expected << cellTexts(grid, 0, 33, 0, {kBlack, kBlack, kBlack, kBlack, kBlack})
             << cellTexts(grid, 1, 33, 0, {kBlack, kInvalid, kValid, kValid, kValid}) << "EndDoc";
    EXPECT_EQ(describe(page), expected);
    EXPECT_EQ(page.operations().front().font.name, "DejaVu Sans");
    // The last cell was printed in green, so this shows that the page is handed back with a black
    // pen colour.
    EXPECT_EQ(page.foreColor(), QColor(Qt::black));
}

TEST(TablePrint, AtMost21RowsArePrintedAndTheGridKeepsAll) {
    struct Case {
        const char* name;
        GridKind kind;
        int dataRows;
        int printedRows; // headings included
    };
    // The grids have dataRows + 1 rows with the headings. A preset grid beyond the limit prints 20
    // rows, one fewer than the other kinds, yet one of exactly 21 rows prints whole; the two
    // preset cases hold both sides of that step.
    const Case cases[] = {
        {"program grid of 25 rows", GridKind::Program, 24, 21},
        {"external grid of 25 rows", GridKind::External, 24, 21},
        {"preset grid of 25 rows", GridKind::Preset, 24, 20},
        {"preset grid of 21 rows", GridKind::Preset, 20, 21},
        {"headings only", GridKind::Program, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramGrid grid =
            gridOf(c.kind, c.dataRows,
                   c.kind == GridKind::Preset ? QStringList{"01.0", "1.00"}
                                              : QStringList{"01.0", "1.00", "00", "05"});
        RecordingPage page(203, 266.7);
        if (c.kind == GridKind::Program)
            PrintProgramTable(page, grid, {"n", "d", ""});
        else if (c.kind == GridKind::External)
            PrintExternalTable(page, grid, {"n", "d", ""}, {});
        else
            PrintPresetTable(page, grid, {"n", "d", ""}, {});
        // Printing fewer rows must not shorten the grid itself.
        EXPECT_EQ(grid.rows(), c.dataRows + 1);
        const QStringList ops = describe(page);
        // Row lines from x 15, one more than the rows printed, 10 mm apart.
        QStringList rowLines;
        // The leftmost column line also starts at x 15, so y1 and y2 are compared and only
        // horizontal lines are kept. In "L 15.00,50.00 183.00,50.00 p1 #000000" they are the
        // second halves of words 1 and 2.
        for (const QString& op : matching(ops, "L 15.00,"))
            if (op.split(' ')[1].split(',')[1] == op.split(' ')[2].split(',')[1])
                rowLines << op.split(' ')[1].split(',')[1];
        // An assertion, because front() and back() below need a list that is not empty.
        ASSERT_EQ(rowLines.size(), c.printedRows + 1);
        EXPECT_EQ(rowLines.front(), "50.00");
        // 21 printed rows end at 260, 20 at 250, and the headings alone at 60.
        EXPECT_EQ(rowLines.back(), n(50 + 10.0 * c.printedRows));
        // The two texts taken off are the table's name and description. What remains is one text
        // per printed cell, empty cells included.
        const int texts = int(matching(ops, "T ").size()) - 2;
        EXPECT_EQ(texts, c.printedRows * grid.cols());
    }
}

TEST(TablePrint, PresetMarksAndExternalOutputBoxes) {
    const ProgramGrid presets = gridOf(GridKind::Preset, 3, {"05.0", "1.00"});
    RecordingPage page(203, 266.7);
    // The function is asked by grid row, counted from 1 below the headings: k = 2 puts the filled
    // mark at y 73, the second preset row.
    PrintPresetTable(page, presets, {"Bench", "", "Lab 2"}, [](int k) { return k == 2; });
    const QStringList ops = describe(page);
    // The location is added to the name only when there is one; the program table test passes an
    // empty one and expects the bare name.
    EXPECT_EQ(ops[0], "T 10.00,25.00 14b #000000 Tabel Name : Bench  (Location : Lab 2)");
    // Column 0 of each preset row, at W - 6 = 36 by the width of the empty select cell.
    EXPECT_EQ(matching(ops, "T 36.00,"),
              QStringList({"T 36.00,53.00 14 #000000 ", "T 36.00,63.00 12 #000000 ○",
                           "T 36.00,73.00 12 #000000 ●", "T 36.00,83.00 12 #000000 ○"}));

    ProgramGrid steps = gridOf(GridKind::External, 3, {"05.0", "1.00", "00", "05"});
    // Column 5 holds the output boxes, which take their cell's colour: hence #008000 in the
    // expected rectangles and ticks.
    for (int r = 1; r <= 3; ++r)
        steps.setColour(r, 5, CellColour::Valid);
    // Drops the preset sheet's operations, which matching() and the indexes below would otherwise
    // pick up.
    page.clear();
    PrintExternalTable(page, steps, {"Ext", "", ""}, [](int step) { return step == 3; });
    const QStringList ext = describe(page);
    // Pen 1 for the double rule, 10 from the cells on; W = 28, the last column ends at 168.
    EXPECT_EQ(ext[2], "L 10.00,40.00 193.00,40.00 p1 #000000");
    // A box is 4 mm square and begins 13 mm below y 50 for step 1, then 10 mm further down for
    // each step.
    EXPECT_EQ(matching(ext, "R "), QStringList({"R 167.00,63.00 171.00,67.00 p10 #008000",
                                                "R 167.00,73.00 171.00,77.00 p10 #008000",
                                                "R 167.00,83.00 171.00,87.00 p10 #008000"}));
    // The tick is two strokes meeting at 168.50,86.00. Step 3 alone is switched on, so one line of
    // each stroke proves that steps 1 and 2 stay unticked.
    EXPECT_EQ(matching(ext, "L 167.50,"), QStringList({"L 167.50,84.50 168.50,86.00 p10 #008000"}));
    EXPECT_EQ(matching(ext, "L 168.50,"), QStringList({"L 168.50,86.00 170.50,84.00 p10 #008000"}));
}

// A live log of `samples` readings of 20 V and 2 A (40 W), the end mark after them.
LogValues flatLog(int samples) {
    return test_support::sampleLog(
        samples, [](int) { return 20.0f; }, [](int) { return 2.0f; });
}

// The result keeps the address of `log`, so the log must live until the printing is done. `start`
// and `end` are sample ages in seconds; with the interval of 3, reading i is 3 * i seconds old.
DataLogPrint livePrint(const LogValues& log, std::int32_t start, std::int32_t end) {
    DataLogPrint p;
    p.nowChosen = true;
    p.liveLog = &log;
    p.samplingInterval = 3;
    p.supplyDescription = "bench supply";
    p.address = "07";
    p.ranges.ChartVMax = 40;
    p.ranges.ChartCMax = 5;
    p.ranges.ChartWMax = 200;
    p.ranges.ChartTStart = start;
    p.ranges.ChartTEnd = end;
    // A fixed time makes the printed stamp predictable.
    p.now = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    return p;
}

// The trace lines of a chart print, by colour.
std::vector<PageOperation> traces(const RecordingPage& page, const QColor& colour) {
    std::vector<PageOperation> lines;
    // The legend's samples share the pen width of 8 and the colours of the traces; they lie at y
    // 189, below the frame that ends at 165, and are left out by that.
    for (const PageOperation& op : page.operations())
        if (op.kind == PageOperation::Kind::Line && op.penWidth == 8 && op.y1 != 189 &&
            op.colour == colour)
            lines.push_back(op);
    return lines;
}

const QColor kVoltage(192, 192, 0), kCurrent(255, 0, 0), kPower(0, 192, 0);

TEST(LogPrint, TheLivePageHeadingScalesAndFrame) {
    const LogValues log = flatLog(50);
    DataLogPrint p = livePrint(log, 0, 600);
    p.supplyLocation = "Lab 2";
    RecordingPage page(203.2, 266.7); // landscape: 266.7 x 203.2
    EXPECT_TRUE(PrintDataLog(page, p));
    EXPECT_TRUE(page.landscape());
    const QStringList ops = describe(page);
    const QString label = "Log Description : ";
    // The label has 18 characters and is 31.75 mm wide. It starts at 8 and ends at 39.75, so the
    // description follows 2 mm later at 41.75.
    const double d = widthOf(label, 10) + 10;
    const QString sampling = "Sampling Time: 3S";
    // The date is formatted with the system's locale here as well, so the test does not depend on
    // the machine's date format.
    const QString stamp =
        "Now Time: " + QLocale::system().toString(QDate(2024, 3, 5), QLocale::ShortFormat) +
        " 14:07:09";
    // The frame is 186.7 mm wide and 125 mm high. Tenths of it give the first grid lines, y 40 +
    // 12.5 and x 30 + 18.67; horizontal and vertical lines are drawn in turn, so one of each
    // closes this list.
    const QStringList head{
        "T 8.00,13.00 10 #000000 " + label,
        "T " + n(d) + ",10.00 14b #000000 bench supply",
        "L " + n(d - 1) + ",17.00 " + n(d + widthOf("bench supply", 14) + 1) + ",17.00 p2 #000000",
        "T 8.00,24.00 10 #000000 Address : 07  (Lab 2)",
        "T " + n(266.7 - widthOf(sampling, 10) - 10) + ",24.00 10 #000000 " + sampling,
        "L 8.00,30.00 258.70,30.00 p2 #000000",
        "L 8.00,31.00 258.70,31.00 p2 #000000",
        "L 8.00,180.00 258.70,180.00 p2 #000000",
        "L 8.00,181.00 258.70,181.00 p2 #000000",
        "L 8.00,189.00 23.00,189.00 p8 #c0c000",
        "T 25.00,187.00 10 #000000 Voltage",
        "L 48.00,189.00 63.00,189.00 p8 #ff0000",
        "T 65.00,187.00 10 #000000 Current",
        "L 88.00,189.00 103.00,189.00 p8 #00c000",
        "T 105.00,187.00 10 #000000 Watt",
        "T " + n(266.7 - widthOf(stamp, 10) - 10) + ",187.00 10 #000000 " + stamp,
        "R 30.00,40.00 216.70,165.00 p2 #000000",
        "L 30.00,52.50 216.70,52.50 p1 #000000",
        "L 48.67,40.00 48.67,165.00 p1 #000000",
    };
    ASSERT_GE(ops.size(), head.size());
    EXPECT_EQ(ops.mid(0, head.size()), head);
    // The scales of k = 0 and 10: voltage left of the frame, current and power right of it,
    // the sample age below, from TS at the right edge to TE at the left.
    const double h = 1.2 * 10 * kMmPerPoint;
    // h is the text height, 1.2 times the font size, and half of it centres a label on its scale
    // line. Voltage labels end at 28, 2 mm left of the frame.
    EXPECT_TRUE(ops.contains("T " + n(28 - widthOf("0.0V", 10)) + "," + n(165 - h / 2) +
                             " 10 #000000 0.0V"));
    EXPECT_TRUE(ops.contains("T " + n(28 - widthOf("40.0V", 10)) + "," + n(40 - h / 2) +
                             " 10 #000000 40.0V"));
    // Current labels end 15 mm and power labels 33 mm to the right of the frame, so the two
    // columns stay apart.
    EXPECT_TRUE(ops.contains("T " + n(231.7 - widthOf("5.00A", 10)) + "," + n(40 - h / 2) +
                             " 10 #000000 5.00A"));
    EXPECT_TRUE(ops.contains("T " + n(249.7 - widthOf("200.0W", 10)) + "," + n(40 - h / 2) +
                             " 10 #000000 200.0W"));
    EXPECT_TRUE(ops.contains("T " + n(216.7 - widthOf("0S", 10) / 2) + ",170.00 10 #000000 0S"));
    EXPECT_TRUE(ops.contains("T " + n(30 - widthOf("600S", 10) / 2) + ",170.00 10 #000000 600S"));
    EXPECT_EQ(ops.back(), "EndDoc");

    // Segments 0 to 48 in all three traces, then the end mark stops the walk.
    const auto volts = traces(page, kVoltage);
    ASSERT_EQ(volts.size(), 49u);
    EXPECT_EQ(traces(page, kCurrent).size(), 49u);
    EXPECT_EQ(traces(page, kPower).size(), 49u);
    // Millimetres per second of sample age. The newest reading is at the right edge, and the last
    // one, 49 * 3 = 147 s old, lies 45.74 mm to its left.
    const double k = 186.7 / 600;
    EXPECT_DOUBLE_EQ(volts.front().x1, 216.7);
    EXPECT_NEAR(volts.back().x2, 216.7 - k * 49 * 3, 1e-9);
    EXPECT_DOUBLE_EQ(volts.front().y1, 165 - 20.0 / 40 * 125); // linear: 20 V of 40
    // Power is 20 V * 2 A = 40 W, a fifth of the scale's 200, so the trace runs 25 mm above the
    // bottom edge.
    EXPECT_DOUBLE_EQ(traces(page, kPower).front().y1, 165 - 40.0 / 200 * 125);
}

TEST(LogPrint, GapsClippingAndTheChoiceOfLog) {
    LogValues log = flatLog(50);
    // Row 0 of the log is voltage and row 1 current. Reading 5 ends segment 4 and begins segment
    // 5, so 49 segments become 47, in the power trace as well.
    log[0][5] = program_tables::kNoReading;
    log[1][5] = program_tables::kNoReading;
    RecordingPage page(203.2, 266.7);
    PrintDataLog(page, livePrint(log, 0, 600));
    for (const QColor& ink : {kVoltage, kCurrent, kPower})
        EXPECT_EQ(traces(page, ink).size(), 47u); // segments 4 and 5 are left out

    // 10-70 s at 3 s: segment 3 (9-12 s) is cut at the right edge, segment 23 (69-72 s) at the
    // left edge.
    page.clear();
    // The temporary log lives to the end of this whole statement, so the address kept by
    // livePrint() is still valid while the chart is printed.
    PrintDataLog(page, livePrint(flatLog(100), 10, 70));
    const auto cut = traces(page, kVoltage);
    ASSERT_EQ(cut.size(), 21u);
    EXPECT_DOUBLE_EQ(cut.front().x1, 216.7);
    // The window of 60 s gives 3.11 mm per second. Segment 3 ends at 12 s, 2 s inside the window;
    // segment 23 begins at 69 s, 1 s before its end.
    EXPECT_NEAR(cut.front().x2, 216.7 - 186.7 / 60 * 2, 1e-9);
    EXPECT_DOUBLE_EQ(cut.back().x2, 30);
    EXPECT_NEAR(cut.back().x1, 30 + 186.7 / 60 * 1, 1e-9);

    // A value above the voltage maximum is cut at the top edge.
    LogValues high = flatLog(3);
    // Uncut, 60 V on a scale of 40 would lie at 165 - 187.5 = -22.5, above the page. Both segments
    // that touch reading 1 must end or begin at y 40 instead.
    high[0][1] = 60;
    page.clear();
    PrintDataLog(page, livePrint(high, 0, 600));
    const auto over = traces(page, kVoltage);
    ASSERT_EQ(over.size(), 2u);
    EXPECT_DOUBLE_EQ(over[0].y2, 40);
    EXPECT_DOUBLE_EQ(over[1].y1, 40);

    // "Log" chosen: the loaded log's name, interval and stamp, its traces.
    const LogValues loaded = flatLog(10);
    // The live log stays set beside the loaded one. They differ in length, so the 9 segments
    // counted below can only come from the loaded log; the live one would give 2.
    DataLogPrint p = livePrint(high, 0, 600);
    p.nowChosen = false;
    p.logChosen = true;
    p.loadedLog = &loaded;
    p.loadedLogInterval = 6;
    p.loadedLogName = "Night";
    p.loadedLogDescription = "";
    p.loadedLogDate = QDateTime(QDate(2024, 1, 2), QTime(0, 0));
    // The stamp takes the day from loadedLogDate and the time of day from here; the 1899 date is
    // not printed.
    p.loadedLogTime = QDateTime(QDate(1899, 12, 30), QTime(23, 5, 1));
    page.clear();
    PrintDataLog(page, p);
    QStringList ops = describe(page);
    EXPECT_TRUE(ops.contains("T 8.00,24.00 10 #000000 Log Name : Night"));
    // A single text at this place shows that the log's name replaces the supply's address line.
    EXPECT_EQ(matching(ops, "T 8.00,24").size(), 1);
    const QLocale locale = QLocale::system();
    const QString stamp = "Log Time: " + locale.toString(QDate(2024, 1, 2), QLocale::ShortFormat) +
                          " 23:05:01            Print Time: " +
                          locale.toString(QDate(2024, 3, 5), QLocale::ShortFormat) + " 14:07:09";
    EXPECT_EQ(matching(ops, "T ").filter(stamp).size(), 1);
    EXPECT_EQ(matching(ops, "T ").filter("Sampling Time: 6S").size(), 1);
    EXPECT_EQ(traces(page, kVoltage).size(), 9u);
    // An empty description: neither text nor underline.
    EXPECT_TRUE(matching(ops, "L ").filter(",17.00 ").isEmpty());

    // Neither option: heading, legend, frame, grid and scales, but no trace.
    p.logChosen = false;
    page.clear();
    PrintDataLog(page, p);
    ops = describe(page);
    EXPECT_TRUE(traces(page, kVoltage).empty());
    EXPECT_EQ(matching(ops, "R ").size(), 1);
    // Four heading and footer rules, three legend samples and nine grid lines each way. The
    // description is still empty, so no underline is counted.
    EXPECT_EQ(matching(ops, "L ").size(), 4 + 3 + 18);
    // Seven texts are the description label, the line at y 24, the sampling time, three legend
    // names and the stamp; 44 are the four scales with 11 labels each, k = 0 to 10.
    EXPECT_EQ(matching(ops, "T ").size(), 7 + 44);
}

TEST(LogPrint, ALongDescriptionIsShortenedToFit) {
    const LogValues log = flatLog(3);
    DataLogPrint p = livePrint(log, 0, 600);
    p.supplyDescription = QString(100, u'x'); // 2.47 mm a character at 14 points
    RecordingPage page(203.2, 266.7);
    PrintDataLog(page, p);
    const PageOperation& description = page.operations()[1];
    // 72 characters take 177.8 mm and 73 would take 180.3, so the cut falls at the 180 mm checked
    // next.
    EXPECT_EQ(description.text, QString(72, u'x'));
    EXPECT_GT(widthOf(QString(73, u'x'), 14), 180);

    // A window of zero length or an interval of 0 draws no traces and prints the rest.
    p.ranges.ChartTEnd = p.ranges.ChartTStart;
    page.clear();
    EXPECT_TRUE(PrintDataLog(page, p));
    EXPECT_TRUE(traces(page, kVoltage).empty());
    // Starts again from a valid window, so that the interval of 0 is the one thing left to stop
    // the traces.
    p = livePrint(log, 0, 600);
    p.samplingInterval = 0;
    page.clear();
    PrintDataLog(page, p);
    EXPECT_TRUE(traces(page, kVoltage).empty());
    EXPECT_EQ(page.operations().back().kind, PageOperation::Kind::EndDoc);
}

// Runs a poppler tool on a PDF file and returns its output.
QString poppler(const QString& tool, const QString& pdf) {
    QProcess process;
    process.start(tool, {pdf, "-"});
    // An empty result stands for a tool that did not start or did not end within 20 s; the
    // contains() checks of the caller then fail.
    if (!process.waitForFinished(20000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(PdfPrint, TheSheetsReadBackFromTheirPdfFiles) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    if (pdftotext.isEmpty() || pdfinfo.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    const QString table = folder.filePath("table.pdf");
    {
        // The inner block destroys the page before pdftotext opens the file.
        platform::PrinterPage page(table, platform::PrinterPage::Output::Pdf);
        ASSERT_TRUE(PrintPresetTable(page, gridOf(GridKind::Preset, 9, {"05.0", "1.00"}),
                                     {"Run1", "", ""}, [](int k) { return k == 1; }));
    }
    const QString tableText = poppler(pdftotext, table);
    EXPECT_TRUE(tableText.contains("Tabel Name : Run1")) << tableText.toStdString();
    EXPECT_TRUE(tableText.contains("Tabel Description :"));
    EXPECT_TRUE(tableText.contains("●"));
    EXPECT_TRUE(tableText.contains("○"));

    const QString chart = folder.filePath("chart.pdf");
    {
        platform::PrinterPage page(chart, platform::PrinterPage::Output::Pdf);
        const LogValues log = flatLog(50);
        ASSERT_TRUE(PrintDataLog(page, livePrint(log, 0, 600)));
    }
    const QString chartText = poppler(pdftotext, chart);
    for (const char* text : {"Sampling Time: 3S", "Voltage", "Current", "Watt", "Now Time:"})
        EXPECT_TRUE(chartText.contains(text)) << text;
    QProcess info;
    // Started directly, because poppler() adds a "-" for standard output, which pdfinfo does not
    // take.
    info.start(pdfinfo, {chart});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QString pageSize = QString::fromUtf8(info.readAllStandardOutput())
                                 .split('\n')
                                 .filter(QRegularExpression("^Page size:"))
                                 .value(0);
    // "Page size: 842 x 595 pts" splits into words with the width at 2 and the height at 4.
    // Without such a line value(0) is empty, and the assertion stops the test before the indexes
    // are used.
    const QStringList numbers = pageSize.split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(numbers.size(), 5) << pageSize.toStdString();
    EXPECT_GT(numbers[2].toDouble(), numbers[4].toDouble())
        << "landscape: " << pageSize.toStdString();
}

} // namespace
} // namespace table_store

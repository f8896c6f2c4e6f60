/*
 * Checks the calibration report from the refusals before printing to the name of the printed file.
 * The page tests print on a recording page and compare each operation's text, font and place with
 * millimetres worked out by hand or with recordedWidth. They share a 40-spot input and a geometry
 * g, which is handed to the header first and then to the tables. Many checks go by position in the
 * recorded list, so the drawing order is part of what they fix.
 */
#include "report_fixture.h"

#include "calibration_records/calibration_report.h"
#include "platform/printed_page_printer.h"

#include <gtest/gtest.h>

using namespace calibration_records;
using platform::PageOperation;
using platform::RecordingPage;
using records_test::findText;
using records_test::fortySpotReport;
using records_test::recordedWidth;
using Kind = PageOperation::Kind;

namespace {

constexpr double kLetterWidth = 203.2; // Letter less 6.35 mm margins
// The right text edge: the 203.2 mm width less a 10 mm border, the same border as on the left.
constexpr double kRight = 193.2;

// The order of the checks is not the order of the boxes: ambient (2), equipment (1), tester (3),
// client model (0), then serial number (4). Each case fills the boxes checked earlier and leaves
// the expected one empty.
TEST(ReportChecksTest, TheFirstEmptyHeaderBoxIsReported) {
    const struct {
        std::array<const char*, 5> boxes; // TxtH(0) to TxtH(4)
        const char* message;
        int focus;
    } cases[] = {
        {{"", "", "", "", ""}, "Please enter Ambient Temp (Deg C) !", 2},
        {{"", "", "25", "K", "S"}, "Please enter Equipment !", 1},
        {{"M", "E", "25", "", ""}, "Please enter Tested By !", 3},
        {{"", "E", "25", "K", ""}, "Please enter Client Model !", 0},
        {{"M", "E", "25", "K", ""}, "Please enter SN !", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::array<QString, 5> boxes;
        for (size_t i = 0; i < 5; ++i)
            boxes[i] = QString::fromLatin1(c.boxes[i]);
        const auto refusal = checkReportHeader(boxes, u"40"_qs);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message, QString::fromLatin1(c.message));
        EXPECT_EQ(refusal->focusBox, c.focus);
    }
    // A single blank counts as filled, since only an empty text is refused. These boxes therefore
    // pass, and the loop below sees the refusal for the spot count alone.
    const std::array<QString, 5> blanks{u" "_qs, u" "_qs, u" "_qs, u" "_qs, u" "_qs};
    EXPECT_EQ(checkReportHeader(blanks, u"40"_qs), std::nullopt);
    // Only the exact text "40" passes; "400" shows that a matching beginning is not enough. This
    // refusal names no box to focus.
    for (const char* spots : {"20", "", "05", "400"}) {
        SCOPED_TRACE(spots);
        const auto refusal = checkReportHeader(blanks, QString::fromLatin1(spots));
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message, u"Please set Spots = 40"_qs);
        EXPECT_EQ(refusal->focusBox, std::nullopt);
    }
}

TEST(ReportChecksTest, EveryModeButZeroNeedsTheSerialReadFromTheSupply) {
    EXPECT_EQ(checkReportSerial(0, QString()), std::nullopt);
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(checkReportSerial(mode, u"S1"_qs), std::nullopt);
        const auto refusal = checkReportSerial(mode, QString());
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message, u"S/N = ?"_qs);
        // Only mode 1 sends the operator to the serial-number box; modes 2 and 3 refuse without
        // naming a box.
        EXPECT_EQ(refusal->focusBox, mode == 1 ? std::optional<int>(4) : std::nullopt);
    }
}

TEST(ReportGeometryTest, ColumnLinesOfA203MillimetreWidth) {
    const ReportGeometry g = reportGeometry(kLetterWidth, u"40"_qs);
    EXPECT_FLOAT_EQ(g.pageLeft, 10);
    EXPECT_FLOAT_EQ(g.pageRight, 193.2f);
    EXPECT_FLOAT_EQ(g.plotWidth, 183.2f);
    EXPECT_FLOAT_EQ(g.plotBaseY, 38);
    EXPECT_FLOAT_EQ(g.printGap, 4.5f);
    // One title row, one row of column titles and 20 spot rows make 22; at 4.5 mm each they give
    // the height of 99, and 38 + 99 = 137 is the lower edge.
    EXPECT_EQ(g.rowsPerBlock, 22);
    EXPECT_FLOAT_EQ(g.plotHeight, 99);
    EXPECT_FLOAT_EQ(g.plotTopY, 137);
    EXPECT_EQ(g.printColsPerQuantity, 8);
    // The gaps between sub-tables are 0.5, 1 and 0.5 mm, so 16 columns share 183.2 - 2 = 181.2 mm,
    // or 11.325 each.
    EXPECT_NEAR(g.printColWidth, 11.325, 1e-4);
    // Within a sub-table the step column is 4 mm narrower than 11.325, the setting column has just
    // that width, and the two reading columns are 2 mm wider: 7.325, 11.325, 13.325 and 13.325. X0
    // is thus the right edge of the first column, 10 + 7.325, not the table's left edge.
    const double example[19] = {17.325, 28.65,   41.975, 55.3,    55.8,   63.125,  74.45,
                                87.775, 101.1,   102.1,  109.425, 120.75, 134.075, 147.4,
                                147.9,  155.225, 166.55, 179.875, 193.2};
    const auto x = tableColumns(g);
    for (int j = 0; j < 19; ++j)
        EXPECT_NEAR(x[size_t(j)], example[j], 1e-3) << "X" << j;
}

class ReportPageTest : public ::testing::Test {
protected:
    // GoogleTest builds the fixture anew for each test, so changes to the page, the inputs or the
    // geometry do not reach the next one.
    RecordingPage page{kLetterWidth, 266.7};
    ReportInputs in = fortySpotReport();
    ReportGeometry g = reportGeometry(kLetterWidth, u"40"_qs);
};

TEST_F(ReportPageTest, TheHeaderTextsWithTheirFontsAndPlaces) {
    in.passed = false;
    printReportHeader(page, g, in);
    const auto centred = [](const QString& t, double pt) {
        return (kLetterWidth - recordedWidth(t, pt)) / 2;
    };
    const auto right = [](const QString& t, double pt) { return kRight - recordedWidth(t, pt); };
    const QString ambient = u"Ambient Temp : 25 Deg C"_qs;
    const QString equipment = u"Test Equipment : HP-34401A 6.5DMM SN:US51827304"_qs;
    const QString date = u"Date : 5/17/2024"_qs;
    const QString tester = u"Test By : K512-031"_qs;
    // The entries stand in drawing order, because the loop below pairs them with the recorded
    // texts by index.
    const struct {
        QString text;
        double points;
        bool bold;
        double x, y;
    } expected[] = {
        {report_text::kTitle, 14, true, centred(report_text::kTitle, 14), 1},
        {report_text::kProduct, 13, true, centred(report_text::kProduct, 13), 9},
        {u"Model No. : CM-7"_qs, 9, false, 10, 19},
        {u"Serial No. : SN-0042"_qs, 9, false, 10, 23},
        {u"Cal.V : 1.0 ~ 20.0 Volt"_qs, 9, false, 10, 27},
        {u"Cal.I : 0.25 ~ 9.99 Amp."_qs, 9, false, 10, 31},
        {ambient, 9, false, centred(ambient, 9), 27},
        {equipment, 9, false, centred(equipment, 9), 31},
        {u"FAIL"_qs, 11, true, right(u"FAIL"_qs, 11), 18},
        {u"Tested :"_qs, 9, false,
         kRight - recordedWidth(u"FAIL"_qs, 11) - recordedWidth(u"Tested :"_qs, 11) + 2, 18.7},
        {report_text::kInput, 9, false, right(report_text::kInput, 9), 23},
        {date, 9, false, right(date, 9), 27},
        {tester, 9, false, right(tester, 9), 31},
    };
    const auto printed = records_test::texts(page);
    // The header call also prints the table's titles, so there are more texts than listed here and
    // only the leading ones are compared.
    ASSERT_GE(printed.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& e = expected[i];
        SCOPED_TRACE(e.text.toStdString());
        EXPECT_EQ(printed[i]->text, e.text);
        EXPECT_EQ(printed[i]->font.size, e.points);
        EXPECT_EQ(printed[i]->font.bold, e.bold);
        EXPECT_EQ(printed[i]->font.name, QString());
        EXPECT_NEAR(printed[i]->x1, e.x, 1e-4);
        EXPECT_NEAR(printed[i]->y1, e.y, 1e-4);
    }
    in.passed = true;
    page.clear();
    printReportHeader(page, g, in);
    EXPECT_NEAR(findText(page, u"PASS"_qs)->x1, right(u"PASS"_qs, 11), 1e-4);
}

TEST_F(ReportPageTest, TheEmptyTableIsRuledInFourSubTables) {
    printReportHeader(page, g, in);
    // Lines are collected in drawing order: index 0 is the title rule, 1 to 84 are the row rules
    // in groups of four segments, and 85 to 102 are the column rules.
    std::vector<PageOperation> lines;
    const PageOperation* frame = nullptr;
    for (const PageOperation& op : page.operations()) {
        if (op.kind == Kind::Line)
            lines.push_back(op);
        if (op.kind == Kind::Rectangle)
            frame = &op;
    }
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->penWidth, 4);
    EXPECT_FLOAT_EQ(float(frame->x1), 10);
    EXPECT_FLOAT_EQ(float(frame->y1), 38);
    EXPECT_FLOAT_EQ(float(frame->x2), 193.2f);
    EXPECT_FLOAT_EQ(float(frame->y2), 137);
    // The title rule, 21 row rules of four segments each, 18 column rules.
    ASSERT_EQ(lines.size(), 1u + 21 * 4 + 18);
    EXPECT_FLOAT_EQ(float(lines[0].y1), 42.5f);
    EXPECT_EQ(lines[0].penWidth, 2);
    EXPECT_FLOAT_EQ(float(lines[1].y1), 47);
    EXPECT_EQ(lines[1].penWidth, 4);
    EXPECT_FLOAT_EQ(float(lines[5].y1), 51.5f);
    EXPECT_EQ(lines[5].penWidth, 2);
    // The last segment of the 21st row rule: 47 + 20 * 4.5 = 137, on the frame's lower edge.
    EXPECT_FLOAT_EQ(float(lines[84].y1), 137);
    EXPECT_NEAR(lines[2].x1, 55.8, 1e-3); // the second segment starts at X4
    EXPECT_NEAR(lines[2].x2, 101.1, 1e-3);
    // X18 has no rule of its own, as it lies on the frame's right edge at 193.2.
    for (int j = 0; j < 18; ++j) {
        const PageOperation& rule = lines[size_t(85 + j)];
        SCOPED_TRACE(j);
        EXPECT_FLOAT_EQ(float(rule.x1), g.tableColumnX[size_t(j)]);
        // Rules 8 and 9 part voltage from current, so they run up through the title row; the
        // others start below it at 42.5.
        EXPECT_FLOAT_EQ(float(rule.y1), j == 8 || j == 9 ? 38 : 42.5f);
        EXPECT_FLOAT_EQ(float(rule.y2), 137);
        // The wide rules are those at the inner borders of the sub-tables.
        const bool wide = j == 3 || j == 4 || j == 8 || j == 9 || j == 13 || j == 14;
        EXPECT_EQ(rule.penWidth, wide ? 4 : 2);
    }
    const PageOperation* voltage = findText(page, u"Voltage (V)"_qs);
    // The title is centred over both voltage sub-tables, from the left edge at 10 to X8 at 101.1;
    // the current title below uses X9 to X18 in the same way.
    EXPECT_NEAR(voltage->x1, 10 + (101.1 - 10 - recordedWidth(u"Voltage (V)"_qs, 8)) / 2, 1e-3);
    EXPECT_FLOAT_EQ(float(voltage->y1), 38.5f);
    EXPECT_EQ(voltage->font.size, 8);
    const PageOperation* current = findText(page, u"Current (A)"_qs);
    EXPECT_NEAR(current->x1, 102.1 + (193.2 - 102.1 - recordedWidth(u"Current (A)"_qs, 8)) / 2,
                1e-3);
    int columnTitles = 0;
    for (const PageOperation* op : records_test::texts(page)) {
        if (op->text == u"Output") {
            EXPECT_FLOAT_EQ(float(op->y1), 43);
            ++columnTitles;
        }
    }
    EXPECT_EQ(columnTitles, 4);
}

TEST_F(ReportPageTest, EveryCellInItsPlaceWithRedCellsBold) {
    in.voltage[4].displayColour = kVerdictRed;   // spot 5
    in.current[24].outputColour = kVerdictRed;   // spot 25
    in.current[25].displayColour = std::nullopt; // spot 26, not judged
    printReportHeader(page, g, in);
    // Clearing drops the header's texts, so that the count and the indices below cover table cells
    // only.
    page.clear();
    printReportTables(page, g, in);
    const auto printed = records_test::texts(page);
    ASSERT_EQ(printed.size(), 20u * 4 * 4);
    const auto& x = g.tableColumnX;
    // Five lines bound the four columns of each sub-table: entry c is the left line of column c
    // and entry c + 1 its right line.
    const float firstLine[4][5] = {{10, x[0], x[1], x[2], x[3]},
                                   {x[4], x[5], x[6], x[7], x[8]},
                                   {x[9], x[10], x[11], x[12], x[13]},
                                   {x[14], x[15], x[16], x[17], x[18]}};
    size_t i = 0;
    for (int k = 1; k <= 20; ++k) {
        // Two title rows come before spot 1, and the text sits 1 mm below the row's top: spot 1 is
        // at 38 + 9 + 1 = 48, spot 20 at 133.5.
        const double y = 38 + (k + 1) * 4.5 + 1;
        for (int sub = 0; sub < 4; ++sub) {
            const SpotRows& rows = sub < 2 ? in.voltage : in.current;
            // Odd sub-tables hold the second half: k = 5 in sub-table index 3 is current[24],
            // which is spot 25.
            const SpotRow& row = rows[size_t(k - 1 + (sub % 2) * 20)];
            const float* lines = firstLine[sub];
            const QString cells[4] = {row.step, row.setting, row.display, row.output};
            for (int c = 0; c < 4; ++c, ++i) {
                SCOPED_TRACE(testing::Message()
                             << "spot row " << k << ", sub-table " << sub + 1 << ", column " << c);
                const PageOperation& op = *printed[i];
                EXPECT_EQ(op.text, cells[c]);
                EXPECT_NEAR(op.y1, y, 1e-4);
                EXPECT_EQ(op.font.size, 8);
                const double width = recordedWidth(cells[c], 8);
                // Steps are centred in their column; the other cells end 2 mm before its right
                // line. For spot 1's setting "1.0" that is 28.65 - 2 - 4.233 = 22.417.
                EXPECT_NEAR(op.x1,
                            c == 0 ? lines[0] + (lines[1] - lines[0] - width) / 2
                                   : lines[c + 1] - 2 - width,
                            1e-3);
                // Just the two red cells are bold; spot 26, whose Display has no colour, stays
                // regular like the green ones.
                const bool bold = (sub == 0 && k == 5 && c == 2) || (sub == 3 && k == 5 && c == 3);
                EXPECT_EQ(op.font.bold, bold);
            }
        }
    }
    // Spot 21 shares the line of spot 1.
    EXPECT_EQ(printed[4]->text, u"21"_qs);
    EXPECT_EQ(printed[4]->y1, printed[0]->y1);
    EXPECT_NEAR(printed.back()->y1, 133.5, 1e-4);
    EXPECT_FALSE(page.font().bold);
    EXPECT_EQ(g.printRow, 22);
}

TEST_F(ReportPageTest, AWholeReportEndsInRegularWeightAndKeepsToOnePage) {
    // This is the last cell the tables print, so bold type left switched on after it would show in
    // the texts that follow.
    in.current.back().outputColour = kVerdictRed;
    printCalibrationReport(page, in);
    bool afterTable = false;
    for (const PageOperation* op : records_test::texts(page)) {
        if (op->text == u"Output voltage accuracy")
            afterTable = true;
        if (afterTable) {
            EXPECT_FALSE(op->font.bold) << op->text.toStdString();
        }
    }
    // Without this, a report lacking that line would pass, as the loop would have checked no text.
    EXPECT_TRUE(afterTable);
    for (const PageOperation& op : page.operations()) {
        EXPECT_NE(op.kind, Kind::NewPage);
        EXPECT_NE(op.kind, Kind::EndDoc); // the caller ends the document
        EXPECT_LE(op.y1, 266.7);
    }
}

// Both a short list and an empty one must throw.
TEST_F(ReportPageTest, MissingSpotsEndTheReport) {
    ReportInputs seven = in;
    seven.voltage.resize(7);
    seven.current.resize(7);
    EXPECT_THROW(printCalibrationReport(page, seven), ReportError);
    ReportInputs none = in;
    none.voltage.clear();
    none.current.clear();
    EXPECT_THROW(printCalibrationReport(page, none), ReportError);
}

TEST(ReportPrintoutTest, IsNamedAfterTheReportAndTheSerialWhichNamesNoOtherFolder) {
    const QDateTime time(QDate(2024, 5, 17), QTime(14, 3, 9));
    EXPECT_EQ(platform::printoutFileName(reportPrintoutName(u"SN-0042_a"_qs), time),
              u"Calibration-Report-SN-0042_a_20240517-140309.pdf"_qs);
    // Dots and slashes each become an underscore, so "../../" turns into six of them, while the
    // hyphen and underscore of the serial above are kept.
    EXPECT_EQ(platform::printoutFileName(reportPrintoutName(u"../../etc/passwd"_qs), time),
              u"Calibration-Report-______etc_passwd_20240517-140309.pdf"_qs);
}

} // namespace

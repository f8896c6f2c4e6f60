/*
 * Tests the printed page twice over: RecordingPage keeps drawing calls as a list of operations
 * with exact coordinates, and PrinterPage produces real PDF files. Both are drawn on in
 * millimetres with a current position, font and colour that carry from call to call, until endDoc
 * or abortDoc closes the document. The recording shows what was asked for; the PDF tests look at
 * files, page counts and printable sizes.
 */
#include "platform/printed_page_printer.h"
#include "platform/printed_page_recording.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using Kind = PageOperation::Kind;

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

TEST(PrintedPageTest, PrintPutsTheTextTopLeftAndMovesToTheNextLine) {
    RecordingPage page;
    page.setPosition(10, 25);
    page.setFontSize(14);
    page.setBold(true);
    page.setFontName(QStringLiteral("Serif"));
    page.print(QStringLiteral("Name"));
    // After a print the position goes back to the left edge, not to the 10 where the text began,
    // so a caller that wants a margin must set x again for each line.
    EXPECT_DOUBLE_EQ(page.currentX(), 0);
    EXPECT_DOUBLE_EQ(page.currentY(), 25 + 1.2 * 14 * kMmPerPoint);
    page.setCurrentX(10);
    page.setBold(false);
    page.setForeColor(QColor(192, 0, 0));
    page.print(QStringLiteral("next"));

    ASSERT_EQ(page.operations().size(), 2u);
    const PageOperation& first = page.operations()[0];
    EXPECT_EQ(first.kind, Kind::Text);
    EXPECT_EQ(first.text, QStringLiteral("Name"));
    EXPECT_DOUBLE_EQ(first.x1, 10);
    EXPECT_DOUBLE_EQ(first.y1, 25);
    EXPECT_EQ(first.font.name, QStringLiteral("Serif"));
    EXPECT_EQ(first.font.size, 14);
    EXPECT_TRUE(first.font.bold);
    // Black is the colour of a page on which none was set. The later change to red must not reach
    // back into this operation, as each one keeps the font and colour of its own moment.
    EXPECT_EQ(first.colour, QColor(Qt::black));
    const PageOperation& second = page.operations()[1];
    EXPECT_DOUBLE_EQ(second.y1, 25 + 1.2 * 14 * kMmPerPoint);
    EXPECT_FALSE(second.font.bold);
    EXPECT_EQ(second.colour, QColor(192, 0, 0));

    page.setFontSize(10);
    // The recording doesn't ask a real font: every character counts as half the font size, so four
    // at 10 points make 20 points, about 7.06 mm, on any machine.
    EXPECT_DOUBLE_EQ(page.textWidth(QStringLiteral("abcd")), 4 * 0.5 * 10 * kMmPerPoint);
    EXPECT_DOUBLE_EQ(page.textHeight(QStringLiteral("abcd")), 1.2 * 10 * kMmPerPoint);
    EXPECT_DOUBLE_EQ(page.textWidth(QString()), 0);
}

// lineTo starts where the previous shape ended: the second line begins at (193, 40), and the last
// at (150, 165), the far corner of the rectangle. A draw width of 0 is recorded as a pen of 1.
TEST(PrintedPageTest, LinesAndBoxesLeaveThePositionAtTheirSecondPoint) {
    RecordingPage page;
    page.setForeColor(QColor(0, 128, 0));
    page.setDrawWidth(10);
    page.line(10, 40, 193, 40);
    page.lineTo(193, 50);
    page.line(1, 2, 3, 4, QColor(255, 0, 0));
    page.rectangle(30, 40, 150, 165);
    page.setDrawWidth(0);
    page.lineTo(0, 0);

    const auto& ops = page.operations();
    ASSERT_EQ(ops.size(), 5u);
    const struct {
        Kind kind;
        double x1, y1, x2, y2;
        QColor colour;
        int pen;
    } expected[] = {
        {Kind::Line, 10, 40, 193, 40, QColor(0, 128, 0), 10},
        {Kind::Line, 193, 40, 193, 50, QColor(0, 128, 0), 10},
        {Kind::Line, 1, 2, 3, 4, QColor(255, 0, 0), 10},
        {Kind::Rectangle, 30, 40, 150, 165, QColor(0, 128, 0), 10},
        {Kind::Line, 150, 165, 0, 0, QColor(0, 128, 0), 1},
    };
    for (size_t i = 0; i < ops.size(); ++i) {
        EXPECT_EQ(ops[i].kind, expected[i].kind) << i;
        EXPECT_EQ(ops[i].x1, expected[i].x1) << i;
        EXPECT_EQ(ops[i].y1, expected[i].y1) << i;
        EXPECT_EQ(ops[i].x2, expected[i].x2) << i;
        EXPECT_EQ(ops[i].y2, expected[i].y2) << i;
        EXPECT_EQ(ops[i].colour, expected[i].colour) << i;
        EXPECT_EQ(ops[i].penWidth, expected[i].pen) << i;
    }
    EXPECT_EQ(page.foreColor(), QColor(0, 128, 0)); // a line's own colour does not stick
}

// Landscape swaps width and height. Ending a page, or aborting, puts the position back to the
// origin, while moving and turning the page record nothing, so three operations remain. Aborting
// from code doesn't count as cancelled.
TEST(PrintedPageTest, OrientationPagesAndEndOfDocument) {
    RecordingPage page(203.2, 266.7);
    EXPECT_EQ(page.width(), 203.2);
    EXPECT_EQ(page.height(), 266.7);
    page.setLandscape(true);
    EXPECT_EQ(page.width(), 266.7);
    EXPECT_EQ(page.height(), 203.2);
    page.setPosition(5, 5);
    page.newPage();
    EXPECT_EQ(page.currentX(), 0);
    EXPECT_EQ(page.currentY(), 0);
    EXPECT_TRUE(page.endDoc());
    page.setPosition(5, 5);
    page.abortDoc();
    EXPECT_EQ(page.currentY(), 0);
    ASSERT_EQ(page.operations().size(), 3u);
    EXPECT_EQ(page.operations()[0].kind, Kind::NewPage);
    EXPECT_EQ(page.operations()[1].kind, Kind::EndDoc);
    EXPECT_EQ(page.operations()[2].kind, Kind::Abort);
    EXPECT_FALSE(page.cancelled());
}

class PrinterPageTest : public ::testing::Test {
protected:
    // The folder and what was written in it go away with the fixture. It must be declared before
    // the path below, whose initialiser already uses it.
    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("table.pdf"));

    // Draws two pages and leaves the document open, so the caller decides between endDoc and
    // abortDoc. Widths are taken from the page, which keeps the sample inside it in either
    // orientation.
    static void drawSample(PrintedPage& page) {
        page.setPosition(10, 25);
        page.setFontSize(14);
        page.setBold(true);
        page.print(QStringLiteral("Tabel Name : Run1"));
        page.setDrawWidth(8);
        page.line(10, 40, page.width() - 10, 40, QColor(0, 192, 192));
        page.rectangle(30, 40, page.width() - 50, 165);
        page.newPage();
        page.setPosition(10, 10);
        page.print(QStringLiteral("\u25CF \u25CB"));
    }
};

TEST_F(PrinterPageTest, WritesAPdfWithItsPages) {
    PrinterPage page(pdf, PrinterPage::Output::Pdf);
    EXPECT_EQ(page.pdfPath(), pdf);
    EXPECT_GT(page.width(), 150);
    EXPECT_GT(page.height(), page.width());
    page.setLandscape(true);
    EXPECT_GT(page.width(), page.height());
    drawSample(page);
    EXPECT_TRUE(page.endDoc());

    // The file is read only after endDoc. The Count entry of a PDF's page tree holds the number of
    // pages, so it shows that newPage really began a second one.
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/Count 2")) << "two pages expected";

    // The page can print a second document after the first one ended.
    drawSample(page);
    EXPECT_TRUE(page.endDoc());
}

TEST_F(PrinterPageTest, AnAbortedDocumentLeavesNoFileAndTheNextOneIsWhole) {
    PrinterPage page(pdf, PrinterPage::Output::Pdf);
    drawSample(page);
    page.abortDoc();
    EXPECT_FALSE(QFile::exists(pdf));
    // With nothing drawn since the abort, endDoc succeeds without creating an empty file.
    EXPECT_TRUE(page.endDoc()) << "nothing left to end";
    EXPECT_FALSE(QFile::exists(pdf));

    page.setPosition(10, 10);
    page.print(QStringLiteral("after"));
    EXPECT_TRUE(page.endDoc());
    EXPECT_FALSE(page.cancelled());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One page shows that neither of the two aborted pages was carried into the new document.
    EXPECT_TRUE(file.readAll().contains("/Count 1"));
}

// Letter paper is 215.9 by 279.4 mm; taking 6.35 mm off each side leaves 203.2 by 266.7. A4 is 210
// mm wide, less twice 10 gives 190. The page is turned back to portrait first, as otherwise the
// width would be the long side.
TEST_F(PrinterPageTest, PaperAndMarginsGiveThePrintableArea) {
    PrinterPage page(pdf, PrinterPage::Output::Pdf);
    page.setPaper(QPageSize(QPageSize::Letter), QMarginsF(6.35, 6.35, 6.35, 6.35));
    EXPECT_NEAR(page.width(), 203.2, 0.01);
    EXPECT_NEAR(page.height(), 266.7, 0.01);
    page.setLandscape(true);
    EXPECT_NEAR(page.width(), 266.7, 0.01);
    page.setLandscape(false);
    page.setPaper(QPageSize(QPageSize::A4), QMarginsF(10, 10, 10, 10));
    EXPECT_NEAR(page.width(), 190, 0.01);
}

TEST_F(PrinterPageTest, MeasuresTextsInMillimetres) {
    PrinterPage page(pdf, PrinterPage::Output::Pdf);
    page.setFontSize(10);
    const double narrow = page.textWidth(QStringLiteral("0.00"));
    const double height = page.textHeight(QStringLiteral("0.00"));
    // A 10-point line is about 3.5 mm high; four characters a few millimetres wide.
    EXPECT_GT(height, 3.0);
    EXPECT_LT(height, 6.0);
    EXPECT_GT(narrow, 2.0);
    EXPECT_LT(narrow, 12.0);
    page.setFontSize(20);
    // Real fonts need not scale exactly, so twice the size may miss twice the width by a tenth.
    EXPECT_NEAR(page.textWidth(QStringLiteral("0.00")), 2 * narrow, 0.2 * narrow);
    EXPECT_EQ(page.textWidth(QString()), 0);
}

// The outcome depends on the machine running the test, so the expectation follows the printers it
// has: the path is set only when there are none.
TEST_F(PrinterPageTest, FallsBackToThePdfFileWithoutAPrinter) {
    PrinterPage page(pdf);
    const bool noPrinter = QPrinterInfo::availablePrinters().isEmpty();
    EXPECT_EQ(page.pdfPath(), noPrinter ? pdf : QString());
}

// A run of blanks becomes one hyphen and blanks at the end are dropped. Slashes, colons and the
// like turn into underscores one for one, as do the leading dots, so "../../" gives six of them;
// letters such as é stay. The time is padded, 14:03:09 giving 140309.
TEST(PrintoutFileName, IsWhatWasPrintedAndWhenWithNothingThatNamesAnotherFolder) {
    const QDateTime when(QDate(2024, 5, 17), QTime(14, 3, 9));
    const struct {
        const char* what;
        const char* name;
    } cases[] = {
        {"Group Log", "Group-Log_20240517-140309.pdf"},
        {"Internal Timed Program  Run 1 ", "Internal-Timed-Program-Run-1_20240517-140309.pdf"},
        {"../../etc/passwd", "______etc_passwd_20240517-140309.pdf"},
        {"a\\b:c*é", "a_b_c_é_20240517-140309.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::printoutFileName(QString::fromUtf8(c.what), when),
                  QString::fromUtf8(c.name))
            << c.what;
}

TEST_F(PrinterPageTest, EachPrintoutIsANewFileAndNoneIsWrittenOver) {
    const platform::PdfPrintout printout{dir.filePath(QStringLiteral("printouts")),
                                         QStringLiteral("Group Log")};
    // Three printouts, the first name taken by an earlier file: all kept, the earlier untouched,
    // each named after what was printed (several in one second get a number).
    const QDateTime now = QDateTime::currentDateTime();
    ASSERT_TRUE(QDir().mkpath(printout.folder));
    // Takes the name that a printout made within this second would want. If the clock moves on
    // before the loop prints, the names simply differ and the checks below still hold.
    const QString earlier =
        QDir(printout.folder).filePath(platform::printoutFileName(printout.what, now));
    QFile taken(earlier);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("earlier");
    taken.close();
    QStringList written;
    for (int i = 0; i < 3; ++i) {
        PrinterPage page(printout, PrinterPage::Output::Pdf);
        EXPECT_EQ(page.pdfPath(), QString()) << "the file is chosen when the document ends";
        drawSample(page);
        ASSERT_TRUE(page.endDoc());
        written << page.pdfPath();
        QFile file(page.pdfPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.pdfPath().toStdString();
        EXPECT_TRUE(file.readAll().startsWith("%PDF"));
        EXPECT_TRUE(QFileInfo(page.pdfPath()).fileName().startsWith(QStringLiteral("Group-Log_")));
    }
    // A set drops duplicates, so three entries mean three different paths. With the earlier file
    // that makes the four counted in the folder below.
    EXPECT_EQ(QSet<QString>(written.begin(), written.end()).size(), 3);
    EXPECT_FALSE(written.contains(earlier));
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "earlier");
    EXPECT_EQ(QDir(printout.folder).entryList(QDir::Files).size(), 4);

    // An aborted printout leaves no file.
    PrinterPage aborted(printout, PrinterPage::Output::Pdf);
    drawSample(aborted);
    aborted.abortDoc();
    EXPECT_EQ(QDir(printout.folder).entryList(QDir::Files).size(), 4);
}

// The folders of a plain path aren't created for it. Drawing goes on as usual, and the caller
// learns of the failure only from the false that endDoc returns.
TEST_F(PrinterPageTest, AnUnwritablePdfFailsQuietly) {
    PrinterPage page(dir.filePath(QStringLiteral("missing/folder/out.pdf")),
                     PrinterPage::Output::Pdf);
    drawSample(page);
    EXPECT_FALSE(page.endDoc());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/folder/out.pdf"))));
}

} // namespace

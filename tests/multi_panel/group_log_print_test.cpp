// Printed group logs on a recording page, and once into a PDF file.

#include "multi_panel/group_log_print.h"
#include "platform/printed_page_printer.h"
#include "platform/printed_page_recording.h"

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace multi_panel;
using platform::PageOperation;
using Kind = PageOperation::Kind;

// Slots with the roster's seed axes (0-40 V, 0-10 A, 0-200 W, 0-180 s) and a short history each.
std::array<SupplySlot, kSlots> seededSlots() {
    // Each slot gets ten samples, 10 to 19 V at 1 A. At the 6 s that printOf sets they cover 9 * 6
    // = 54 s and reach 19 W, so all three traces lie within the axes.
    std::array<SupplySlot, kSlots> supply{};
    for (SupplySlot& slot : supply) {
        slot.AxisMaxV = 40;
        slot.AxisMaxC = 10;
        slot.AxisMaxW = 200;
        slot.AxisMaxT = 180;
        for (int j = 0; j < 10; ++j) {
            slot.Samples[0][std::size_t(j)] = 10 + float(j);
            slot.Samples[1][std::size_t(j)] = 1;
        }
        // The end mark at 10 closes the history in both rows; the number of trace segments
        // expected below rests on its position.
        slot.Samples[0][10] = slot.Samples[1][10] = kEndOfHistory;
    }
    return supply;
}

// The print keeps a pointer to the slots, not a copy, so the array must outlive it. The chosen
// addresses become flags, which drops the order in which they were listed.
GroupLogPrint printOf(const std::array<SupplySlot, kSlots>& supply,
                      std::initializer_list<int> chosen) {
    GroupLogPrint print;
    print.supply = &supply;
    for (int i : chosen)
        print.chosen[std::size_t(i)] = true;
    print.samplingInterval = 6;
    // A fixed time makes the printed stamp predictable.
    print.now = QDateTime(QDate(2024, 5, 17), QTime(14, 3, 9));
    return print;
}

// The operations of each page (split at NewPage; EndDoc left out).
std::vector<std::vector<PageOperation>> pagesOf(const platform::RecordingPage& page) {
    // NewPage stands between pages, so the list starts with one page and grows by one at each
    // NewPage. A document with no page therefore also gives one, empty, entry; the test without a
    // choice looks at the raw operations instead.
    std::vector<std::vector<PageOperation>> pages(1);
    for (const PageOperation& op : page.operations()) {
        if (op.kind == Kind::NewPage)
            pages.emplace_back();
        else if (op.kind != Kind::EndDoc)
            pages.back().push_back(op);
    }
    return pages;
}

// Gives the first match in printing order, or nullptr. The pointer leads into the list passed in,
// so a result from a temporary list is good for a comparison with nullptr and nothing more.
const PageOperation* textStarting(const std::vector<PageOperation>& ops, const QString& start) {
    for (const PageOperation& op : ops)
        if (op.kind == Kind::Text && op.text.startsWith(start))
            return &op;
    return nullptr;
}

// The trace lines: lines in one of the three trace colours.
int traceLines(const std::vector<PageOperation>& ops) {
    int count = 0;
    for (const PageOperation& op : ops) {
        // QRgb carries the opacity in its top byte. Masking it off turns an opaque red,
        // 0xFFFF0000, into 0xFF0000, which the comparison below expects.
        const QRgb rgb = op.colour.rgb() & 0xFFFFFF;
        // The legend lines stand at y 189; traces lie inside the frame.
        if (op.kind == Kind::Line && op.y1 < 170 &&
            (rgb == 0xC0C000 || rgb == 0xFF0000 || rgb == 0x00C000))
            ++count;
    }
    return count;
}

TEST(GroupLogPrint, OnePageForEachChosenSupplyInAddressOrder) {
    auto supply = seededSlots();
    supply[5].Location = "Lab";
    supply[17].Description = "Oven";
    platform::RecordingPage page;
    // The choice is listed as 17, 2, 5, yet the pages must come as 2, 5, 17.
    ASSERT_TRUE(PrintGroupLog(page, printOf(supply, {17, 2, 5})));
    EXPECT_TRUE(page.landscape());
    EXPECT_EQ(page.operations().back().kind, Kind::EndDoc);
    const auto pages = pagesOf(page);
    ASSERT_EQ(pages.size(), 3u);
    // The parentheses hold the location and stay when it is empty. Address 17 has just a
    // description, which is not printed on this line.
    const char* lines[] = {"Address: 02  ()", "Address: 05  (Lab)", "Address: 17  ()"};
    for (std::size_t p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const PageOperation* label = textStarting(pages[p], "Log Description:");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->x1, 8);
        EXPECT_EQ(label->y1, 13);
        const PageOperation* address = textStarting(pages[p], "Address: ");
        ASSERT_NE(address, nullptr);
        EXPECT_EQ(address->text, lines[p]);
        EXPECT_EQ(address->x1, 8);
        EXPECT_EQ(address->y1, 24);
        const PageOperation* sampling = textStarting(pages[p], "Sampling Time: ");
        ASSERT_NE(sampling, nullptr);
        EXPECT_EQ(sampling->text, "Sampling Time: 6S");
        EXPECT_EQ(sampling->x1, 240);
        EXPECT_EQ(sampling->y1, 24);
        const PageOperation* stamp = textStarting(pages[p], "Now Time: ");
        ASSERT_NE(stamp, nullptr);
        EXPECT_EQ(stamp->x1, 220);
        // The end of the stamp is compared, which leaves the form of the date open.
        EXPECT_TRUE(stamp->text.endsWith(" 14:03:09")) << stamp->text.toStdString();
        EXPECT_NE(textStarting(pages[p], "Watt"), nullptr);
        EXPECT_GT(traceLines(pages[p]), 0);
    }
    // The third page belongs to address 17, and its description is a text of its own.
    EXPECT_NE(textStarting(pages[2], "Oven"), nullptr);
}

TEST(GroupLogPrint, NoChoiceEndsTheDocumentWithoutAPage) {
    const auto supply = seededSlots();
    platform::RecordingPage page;
    ASSERT_TRUE(PrintGroupLog(page, printOf(supply, {})));
    // The end of the document is the sole operation: no page break, heading or frame comes before
    // it.
    ASSERT_EQ(page.operations().size(), 1u);
    EXPECT_EQ(page.operations().front().kind, Kind::EndDoc);
}

TEST(GroupLogPrint, FrameScalesAndTheEmptyDescriptionsUnderline) {
    auto supply = seededSlots();
    supply[4].AxisMinW = 0;
    supply[4].AxisMaxW = 5; // a span below 10 W still prints whole watts
    platform::RecordingPage page;
    ASSERT_TRUE(PrintGroupLog(page, printOf(supply, {4})));
    const auto ops = pagesOf(page).front();

    // D: the label's printed width at 10 points plus 10 (the recording page: 5 points a letter).
    const double d = 16 * 5 * 25.4 / 72 + 10;
    // The loop keeps the last empty text on the page, and a null pointer afterwards means that
    // none was printed.
    const PageOperation* description = nullptr;
    for (const PageOperation& op : ops)
        if (op.kind == Kind::Text && op.text.isEmpty())
            description = &op;
    ASSERT_NE(description, nullptr) << "an empty description is printed too";
    // The label has 16 letters of 5 points, 80 points or about 28.22 mm, which puts D at about
    // 38.22 mm.
    EXPECT_DOUBLE_EQ(description->x1, d);
    EXPECT_EQ(description->y1, 10);
    EXPECT_EQ(description->font.size, 14);
    EXPECT_TRUE(description->font.bold);
    // The checks in the loop run just for a line at y 17, so this flag makes a missing underline
    // fail as well.
    bool underline = false;
    for (const PageOperation& op : ops)
        if (op.kind == Kind::Line && op.y1 == 17 && op.y2 == 17) {
            EXPECT_DOUBLE_EQ(op.x1, d - 1);
            EXPECT_DOUBLE_EQ(op.x2, d + 1);
            EXPECT_EQ(op.penWidth, 1);
            underline = true;
        }
    EXPECT_TRUE(underline);

    int rectangles = 0;
    for (const PageOperation& op : ops) {
        if (op.kind != Kind::Rectangle)
            continue;
        ++rectangles;
        // The corners are (20, 40) and (250, 165); QRectF takes width and height, hence 230 and
        // 125.
        EXPECT_EQ(QRectF(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2)), QRectF(20, 40, 230, 125));
        EXPECT_EQ(op.penWidth, 2);
    }
    EXPECT_EQ(rectangles, 1);
    // The search matches the start of a text, so "0S" is not satisfied by "180S", nor "0.00A" by
    // "10.00A".
    for (const char* text : {"0.0V", "40.0V", "0.00A", "10.00A", "0W", "3W", "5W", "0S", "180S"})
        EXPECT_NE(textStarting(ops, text), nullptr) << text;
    const PageOperation* amps = textStarting(ops, "10.00A");
    EXPECT_EQ(amps->x1, 253) << "the current scale starts at PlotRight + 3";
    const PageOperation* watts = textStarting(ops, "5W");
    // The watt scale is aligned to the right: the start of "5W" plus its width of 10 points, about
    // 3.53 mm, ends 6 mm before the page's edge.
    EXPECT_DOUBLE_EQ(watts->x1 + 2 * 5 * 25.4 / 72, page.width() - 6);
    for (const PageOperation& op : ops) {
        // The horizontal rules above and below the plot run from 8 to 280, wider than the frame.
        if (op.kind == Kind::Line && op.y1 == op.y2 && (op.y1 == 30 || op.y1 == 181)) {
            EXPECT_EQ(op.x1, 8);
            EXPECT_EQ(op.x2, 280);
            EXPECT_EQ(op.penWidth, 1);
        }
    }
}

TEST(GroupLogPrint, TracesStopAtTheFirstEndMark) {
    auto supply = seededSlots();
    // Nothing sampled yet: all -2.
    for (auto& row : supply[1].Samples)
        row.fill(kEndOfHistory);
    // A restarted history: -2 at 0, the older samples of an earlier run behind it.
    supply[2].startHistoryAfresh();
    // A window of zero length and an interval of 0 draw nothing either.
    supply[3].AxisMaxT = supply[3].AxisMinT = 60;
    platform::RecordingPage page;
    ASSERT_TRUE(PrintGroupLog(page, printOf(supply, {0, 1, 2, 3})));
    const auto pages = pagesOf(page);
    ASSERT_EQ(pages.size(), 4u);
    // Ten samples give nine segments for each of voltage, current and power, 27 in all. Addresses
    // 0 to 3 are all chosen, so a page's index is also its address.
    EXPECT_EQ(traceLines(pages[0]), 9 * 3) << "nine segments before the end mark, three traces";
    EXPECT_EQ(traceLines(pages[1]), 0);
    EXPECT_EQ(traceLines(pages[2]), 0);
    EXPECT_EQ(traceLines(pages[3]), 0);
    platform::RecordingPage noInterval;
    GroupLogPrint print = printOf(supply, {0});
    // Without an interval the samples have no spacing in time. The page and its headings are still
    // printed, with the sampling time as 0S.
    print.samplingInterval = 0;
    ASSERT_TRUE(PrintGroupLog(noInterval, print));
    EXPECT_EQ(traceLines(pagesOf(noInterval).front()), 0);
    EXPECT_NE(textStarting(pagesOf(noInterval).front(), "Sampling Time: 0S"), nullptr);
}

TEST(GroupLogPrint, PdfFileHoldsThePages) {
    // The text is read back by an outside tool; where it is not installed the test is skipped, not
    // failed.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath("group.pdf");
    const auto supply = seededSlots();
    {
        // The inner block ends the page's lifetime before pdftotext opens the file.
        platform::PrinterPage page(pdf, platform::PrinterPage::Output::Pdf);
        ASSERT_TRUE(PrintGroupLog(page, printOf(supply, {2, 5, 17})));
    }
    QProcess process;
    // The "-" sends the text to standard output, which is read below once the process has ended.
    process.start(pdftotext, {pdf, "-"});
    ASSERT_TRUE(process.waitForFinished(20000));
    // pdftotext ends each page with a form feed. Splitting there leaves an empty part after the
    // last page, which is skipped so that three pages give three parts.
    const QStringList pages =
        QString::fromUtf8(process.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << pages.join("|").toStdString();
    // pdftotext reads the two blanks before the parenthesis as one word gap.
    const char* addresses[] = {"Address: 02\\s+\\(", "Address: 05\\s+\\(", "Address: 17\\s+\\("};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(pages[p].contains("Log Description:"));
        EXPECT_TRUE(pages[p].contains(QRegularExpression(addresses[p]))) << pages[p].toStdString();
        EXPECT_TRUE(pages[p].contains("Sampling Time: 6S"));
    }
}

} // namespace

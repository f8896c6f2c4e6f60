/*
 * Prints the forty-spot report to a PDF in a temporary folder and reads it back with the Poppler
 * command-line tools, so the checks rest on the finished page and not on drawing calls. The
 * fixture holds the inputs, which a test may change before render(); words() and word() then
 * search the file that render() wrote. One test compares the texts, their order and the table
 * cells, the other compares positions in millimetres for a passed and a failed report.
 */
#include "report_fixture.h"

#include "calibration_records/calibration_report.h"
#include "platform/printed_page_printer.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace calibration_records;
using records_test::fortySpotReport;
using records_test::popplerOutput;
using records_test::reportTableLines;

namespace {

constexpr double kMargin = 6.35; // mm on every side of the Letter page
// A point is 1/72 inch, so the 6.35 mm margin is 18 points.
constexpr double kMmPerPoint = 25.4 / 72.0;

// A word of the page with its box in millimetres from the printable area's corner.
struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
};

class ReportPdfTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Initialised from dir, so it has to stay declared after it.
    QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ReportInputs in = fortySpotReport();

    void render() {
        platform::PrinterPage page(pdf, platform::PrinterPage::Output::Pdf);
        page.setPaper(QPageSize(QPageSize::Letter), QMarginsF(kMargin, kMargin, kMargin, kMargin));
        printCalibrationReport(page, in);
        ASSERT_TRUE(page.endDoc());
    }

    std::vector<Word> words() const {
        static const QRegularExpression kWord(
            QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" )re"
                           R"re(yMax="([\d.]+)">([^<]*)</word>)re"));
        std::vector<Word> found;
        const QString html =
            popplerOutput(QStringLiteral("pdftotext"), {u"-bbox"_qs, pdf, u"-"_qs});
        for (const auto& m : kWord.globalMatch(html)) {
            // pdftotext measures in points from the page's corner; taking the margin off moves the
            // origin to the printable area. A word at 72 points is 25.4 mm from the edge and
            // becomes 19.05.
            const auto mm = [&](int i) { return m.captured(i).toDouble() * kMmPerPoint - kMargin; };
            found.push_back({m.captured(5), mm(1), mm(2), mm(3), mm(4)});
        }
        return found;
    }

    static const Word& word(const std::vector<Word>& all, const QString& text, int nth = 0) {
        for (const Word& w : all) {
            // nth counts down only on a matching text, because && stops early, so nth = 1 picks
            // the second equal word. The result refers into the caller's vector, which must
            // outlive it.
            if (w.text == text && nth-- == 0)
                return w;
        }
        ADD_FAILURE() << "no word \"" << text.toStdString() << "\"";
        static const Word kNone{};
        return kNone;
    }
};

TEST_F(ReportPdfTest, OnePageWithTheReportsTextsInOrder) {
    render();
    // The newline after the 1 keeps a count such as 10 from matching.
    EXPECT_TRUE(
        popplerOutput(u"pdfinfo"_qs, {pdf}).contains(QRegularExpression(u"Pages:\\s+1\\n"_qs)));
    const QString layout = popplerOutput(u"pdftotext"_qs, {u"-layout"_qs, pdf, u"-"_qs});
    const QString inOrder[] = {
        u"CALIBRATION REPORT"_qs,
        u"200 W Switching Mode Programmable Power Supply"_qs,
        u"Model No. : CM-7"_qs,
        u"Tested : PASS"_qs,
        u"Serial No. : SN-0042"_qs,
        u"Input : 230V 50Hz"_qs,
        u"Cal.V : 1.0 ~ 20.0 Volt"_qs,
        u"Ambient Temp : 25 Deg C"_qs,
        u"Date : 5/17/2024"_qs,
        u"Cal.I : 0.25 ~ 9.99 Amp."_qs,
        u"Test Equipment : HP-34401A 6.5DMM SN:US51827304"_qs,
        u"Test By : K512-031"_qs,
        u"Voltage (V)"_qs,
        u"Current (A)"_qs,
        u"\u25B3 V = Output - Display"_qs,
        u"Output voltage accuracy"_qs,
        u"\u25B3 A = Output - Display"_qs,
        u"Output current accuracy"_qs,
        u"Limiting Values"_qs,
        u"\u25B3 = Output - Display"_qs,
        u"Setting = Set Value , Display = LCD Value , Output = Measured Value"_qs,
        u"5151-3240-0000"_qs,
        u"QRWK41-B"_qs,
    };
    // Blanks inside a line are the layout's own; compare with runs of blanks made one.
    QString flat = layout;
    flat.replace(QRegularExpression(u"[ \\t]+"_qs), u" "_qs);
    qsizetype at = 0;
    // Each search starts behind the last text found, which is what checks the order. A missing
    // text leaves the position alone, so the texts after it are still judged on their own.
    for (const QString& text : inOrder) {
        SCOPED_TRACE(text.toStdString());
        const qsizetype found = flat.indexOf(text, at);
        EXPECT_GE(found, 0);
        if (found >= 0)
            at = found + text.size();
    }

    // Each table line: spot k and spot k + 20 of voltage, then of current.
    const QStringList rows = reportTableLines(layout);
    ASSERT_EQ(rows.size(), 20);
    for (int k = 1; k <= 20; ++k) {
        QStringList expected;
        // k = 1 takes indexes 0 and 20, k = 20 takes 19 and 39. Four spots of four cells make 16
        // cells a line.
        for (const SpotRow* row : {&in.voltage[size_t(k - 1)], &in.voltage[size_t(k + 19)],
                                   &in.current[size_t(k - 1)], &in.current[size_t(k + 19)]})
            expected << row->step << row->setting << row->display << row->output;
        EXPECT_EQ(rows[k - 1], expected.join(u' '));
    }
}

TEST_F(ReportPdfTest, TextsSitWhereTheFormPutsThem) {
    for (const bool passed : {true, false}) {
        SCOPED_TRACE(passed ? "PASS" : "FAIL");
        in.passed = passed;
        render();
        const std::vector<Word> all = words();
        constexpr double kTolerance = 0.5;
        const Word& title = word(all, u"CALIBRATION"_qs);
        EXPECT_NEAR(title.yMin, 1, kTolerance);
        // The printable width is 215.9 - 2 * 6.35 = 203.2 mm, and the middle of the two-word title
        // must fall on half of it.
        EXPECT_NEAR((title.xMin + word(all, u"REPORT"_qs).xMax) / 2, 203.2 / 2, kTolerance);
        const Word& verdict = word(all, passed ? u"PASS"_qs : u"FAIL"_qs);
        // The right edge is compared because PASS and FAIL differ in width but must end at the
        // same place.
        EXPECT_NEAR(verdict.xMax, 193.2, kTolerance);
        EXPECT_NEAR(verdict.yMin, 18, kTolerance);
        EXPECT_NEAR(word(all, in.voltage[0].setting, 1).yMin, 48, kTolerance); // after "Cal.V"
        // Spot 20 lies 19 rows below spot 1: (133.5 - 48) / 19 gives a row height of 4.5 mm.
        EXPECT_NEAR(word(all, in.voltage[19].setting).yMin, 133.5, kTolerance);
        EXPECT_NEAR(word(all, u"accuracy"_qs, 0).yMin, 142, kTolerance);
        EXPECT_NEAR(word(all, u"accuracy"_qs, 1).yMin, 197, kTolerance);
        EXPECT_NEAR(word(all, u"Limiting"_qs).yMin, 252, kTolerance);
        EXPECT_NEAR(word(all, u"Limiting"_qs).xMin, 34, kTolerance);
        EXPECT_NEAR(word(all, u"LCD"_qs).yMin, 258, kTolerance);
        const Word& form = word(all, u"QRWK41-B"_qs);
        EXPECT_NEAR(form.xMax, 193.2, kTolerance);
        EXPECT_NEAR(form.yMin, 258, kTolerance);
    }
}

} // namespace

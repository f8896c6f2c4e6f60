// The 40-spot calibration report rendered to a PDF file on Letter paper: header, table, both
// accuracy charts and the legend, measured from the first drawing to the closed file. Prints the
// median render over the budget of 1 s (target: under 1).

#include "calibration_records/calibration_report.h"
#include "platform/number_text.h"
#include "platform/printed_page_printer.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace std::chrono;
using namespace calibration_records;

// An odd count gives the median a single middle sample, with no averaging of two.
constexpr int kRenders = 15;
constexpr double kBudgetMs = 1000;

// A finished test of a 20 V / 10 A supply with a few cells out of tolerance.
ReportInputs fortySpots() {
    ReportInputs in{.clientModel = QStringLiteral("CM-7"),
                    .serial = QStringLiteral("SN-0042"),
                    .ambientText = QStringLiteral("25"),
                    .equipmentText = QStringLiteral("HP-34401A 6.5DMM SN:US51827304"),
                    .testerText = QStringLiteral("K512-031"),
                    .passed = false,
                    .spotsText = QStringLiteral("40"),
                    .dateText = QStringLiteral("5/17/2024"),
                    .modelIndex = 0,
                    .ratedVolt = 20};
    for (int k = 1; k <= 40; ++k) {
        // Spreads the set voltages evenly: spot 1 gives 1 V, spot 2 about 1.49 V and spot 40 gives
        // 20 V. The min keeps rounding in the division from carrying the last spot past the rated
        // voltage.
        const double volt = std::min(1 + (k - 1) * 19.0 / 39.0, 20.0);
        // Steps of 0.25 A reach 9.75 A at spot 39; the last spot takes 9.99 instead of 10.00.
        const double curr = k == 40 ? 9.99 : k * 0.25;
        // Cycles through -0.03 to +0.03 every seven spots. Spot 1 gets -0.02, so its 1.0 V setting
        // shows 0.98 on the display and 0.96 at the output.
        const double wobble = (k % 7 - 3) * 0.01;
        // Red falls on spots 9, 18, 27 and 36 by position alone; it isn't worked out from the
        // deviation.
        const auto colour = k % 9 == 0 ? kVerdictRed : kVerdictGreen;
        in.voltage.push_back(
            {.step = QString::number(k),
             .setting = platform::formatNumber(volt, QStringLiteral("0.0")),
             .display = platform::formatNumber(volt + wobble, QStringLiteral("0.00")),
             .output = platform::formatNumber(volt + 2 * wobble, QStringLiteral("0.00")),
             .displayColour = colour,
             .outputColour = colour});
        // The deviation is scaled down to suit three decimals: at most 0.003 A on the display and
        // 0.006 A at the output.
        in.current.push_back(
            {.step = QString::number(k),
             .setting = platform::formatNumber(curr, QStringLiteral("0.00")),
             .display = platform::formatNumber(curr + wobble / 10, QStringLiteral("0.000")),
             .output = platform::formatNumber(curr + wobble / 5, QStringLiteral("0.000")),
             .displayColour = kVerdictGreen,
             .outputColour = colour});
    }
    return in;
}

} // namespace

int main(int argc, char* argv[]) {
    // Must come before the QApplication, which picks its platform plugin while being constructed.
    // A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const ReportInputs in = fortySpots();

    std::vector<double> ms;
    bool ok = true;
    for (int k = 0; k < kRenders; ++k) {
        // The timed span also takes in constructing the page and setting its paper.
        const auto start = steady_clock::now();
        platform::PrinterPage page(pdf, platform::PrinterPage::Output::Pdf);
        page.setPaper(QPageSize(QPageSize::Letter), QMarginsF(6.35, 6.35, 6.35, 6.35));
        printCalibrationReport(page, in);
        // endDoc() stands first so that short-circuiting can't skip it once an earlier render has
        // failed.
        ok = page.endDoc() && ok;
        ms.push_back(duration<double, std::milli>(steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    // Relies on the sort above: index 7 of 15 is the middle time.
    const double median = ms[ms.size() / 2];
    std::printf("40-spot report to PDF (%lld bytes), %d renders: median %.1f ms, "
                "first %.1f ms, slowest %.1f ms\n",
                static_cast<long long>(QFileInfo(pdf).size()), kRenders, median, ms.front(),
                ms.back());
    std::printf("median render over the 1 s budget: %.3f (target under 1)%s\n", median / kBudgetMs,
                ok ? "" : "  [a render failed]");
    // Only a failed render changes the exit code; a median over the budget is just printed.
    return ok ? 0 : 1;
}

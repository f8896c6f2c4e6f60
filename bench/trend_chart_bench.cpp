// One redraw of the trend chart with a full live log (1801 samples) and a time window that covers
// all of them, at the chart's size in the window at its minimum size: the segment list built from
// the log, then painted into an image. Prints the median redraw over a 16 ms frame.

#include "platform/twips_colour.h"
#include "program_tables/trend_chart_painter.h"
#include "single_panel/window_layout.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using namespace std::chrono;
using namespace program_tables;

constexpr int kRedraws = 400;
constexpr double kFrameMs = 16;

// A supply wandering through its range, with a few lost readings, as a long log looks.
LogValues fullLog() {
    LogValues log{};
    for (int i = 0; i < kLogSamples; ++i) {
        const bool lost = i % 97 == 50;
        log[0][i] = lost ? kNoReading : float(20 + 15 * std::sin(i / 40.0));
        log[1][i] = lost ? kNoReading : float(2.5 + 2 * std::cos(i / 25.0));
    }
    return log;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    constexpr int kInterval = 3; // s
    ChartRanges ranges;
    ranges.ChartTEnd = kInterval * (kLogSamples - 1);
    const auto layout = single_panel::layoutWindow(single_panel::design::kMinimumWindow,
                                                   single_panel::Page::DataLog, ranges.ChartTStart,
                                                   ranges.ChartTEnd);
    const QSize size(platform::twipsToPixelsRounded(layout.PP.width()),
                     platform::twipsToPixelsRounded(layout.PP.height()));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const LogValues log = fullLog();
    const ChartStyle style = screenChartStyle();

    std::vector<double> ms;
    std::size_t segments = 0;
    for (int k = 0; k < kRedraws; ++k) {
        const auto start = steady_clock::now();
        const ChartGeometry chart = chartGeometry(&log, kInterval, ranges);
        QPainter painter(&image);
        paintChart(painter, QRectF(image.rect()), chart, style);
        painter.end();
        ms.push_back(duration<double, std::milli>(steady_clock::now() - start).count());
        segments = chart.segments.size();
    }
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("chart %dx%d px, %zu segments of 3 lines\n", size.width(), size.height(), segments);
    std::printf("redraw / 16 ms frame: %.4f (target <= 0.25)\n", median / kFrameMs);
    return 0;
}

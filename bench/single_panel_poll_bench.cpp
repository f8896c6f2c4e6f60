// The single-supply panel polling an emulated supply at 9600 baud for about 10 s: the measured
// tick period over its 400 ms, the ratio of front-panel reads to measured-value reads, and the
// CPU share of one core that the program's thread used meanwhile.

#include "emulators/supply_bus.h"
#include "shell/mdi_frm.h"
#include "shell/program_settings.h"
#include "single_panel/main_frm.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

constexpr auto kRun = seconds(10);
constexpr double kTickMs = 400;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Opens the panel, then starts measuring once it has connected and its poll timer runs. A free
// function with reference parameters, so nothing it uses lives in a temporary lambda object.
QCoro::Task<> openAndStartMeasuring(MDIFrm& frame, emulators::SupplyBus& line, double& cpuStart,
                                    steady_clock::time_point& wallStart) {
    co_await frame.MnuSC_S_Click();
    line.log().clear();
    cpuStart = threadCpuSeconds();
    wallStart = steady_clock::now();
    QTimer::singleShot(kRun, Qt::PreciseTimer, qApp, [] { QCoreApplication::quit(); });
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    emulators::SupplyBus line({emulators::parseSupplyConfig("00:40V/5A,v=12.3,i=1.5")});
    setenv("COM1", line.portPath().c_str(), 1);
    QTemporaryDir folder;
    shell::programSettings().folder = folder.path();
    shell::programSettings().databasePassword = QStringLiteral("bench");

    MDIFrm::Options options;
    options.panels.single = [](MDIFrm& frame) { return std::make_unique<MainFrm>(frame); };
    options.endProgram = [](int) {};
    MDIFrm frame(std::move(options));
    QString error;
    if (!frame.MDIForm_Load(&error)) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(error));
        return 1;
    }

    double cpuStart = 0;
    steady_clock::time_point wallStart;
    QCoro::Task<> opening = openAndStartMeasuring(frame, line, cpuStart, wallStart);
    app.exec();
    const double cpu = threadCpuSeconds() - cpuStart;
    const double wall = duration<double>(steady_clock::now() - wallStart).count();

    std::vector<steady_clock::time_point> reads;
    std::string kinds; // "P" for GPAL, "D" for GETD, in order
    for (const auto& entry : line.log().entries()) {
        if (entry.direction != emulators::TrafficEntry::Direction::Received)
            continue;
        const bool isGpal = entry.text.rfind("GPAL", 0) == 0;
        if (isGpal || entry.text.rfind("GETD", 0) == 0) {
            reads.push_back(entry.at);
            kinds += isGpal ? 'P' : 'D';
        }
    }
    line.stop();
    // The ratio over whole rounds: from the first front-panel read up to the last one.
    const auto first = kinds.find('P');
    const auto last = kinds.rfind('P');
    if (reads.size() < 2 || first == std::string::npos || first == last) {
        std::fprintf(stderr, "too few reads: %s\n", kinds.c_str());
        return 1;
    }
    const std::string rounds = kinds.substr(first, last - first);
    const auto gpal = std::count(rounds.begin(), rounds.end(), 'P');
    const auto getd = std::count(rounds.begin(), rounds.end(), 'D');
    const double periodMs = duration<double, std::milli>(reads.back() - reads.front()).count() /
                            double(reads.size() - 1);
    std::printf("reads: %zu in %.1f s: %s\n", reads.size(), wall, kinds.c_str());
    std::printf("tick period / 400 ms: %.4f (%+.2f%%)\n", periodMs / kTickMs,
                (periodMs / kTickMs - 1) * 100);
    std::printf("GPAL:GETD = 1:%.2f\n", double(getd) / gpal);
    std::printf("CPU share of one core (program thread): %.2f%%\n", cpu / wall * 100);
    return 0;
}

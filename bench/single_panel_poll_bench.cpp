// The single-supply panel polling an emulated supply at 9600 baud, with the frame shown: the
// measured tick period over its 400 ms, the ratio of front-panel reads to measured-value reads,
// and the CPU share of one core that the whole process used meanwhile (every thread of it; the
// emulator runs as a child process of its own, which this figure does not count), next to that
// of the program's thread alone.
//
//     xvfb-run -a build/bench/single_panel_poll_bench [seconds]   (default 30)
//
// Under an X server the window is drawn as on a desktop; without one the bench falls back to
// Qt's offscreen platform and says so.

#include "bench/bench_program.h"
#include "shell/mdi_frm.h"
#include "single_panel/main_frm.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;
using bench_program::processCpuSeconds;
using bench_program::threadCpuSeconds;

constexpr seconds kDefaultRun{30};
constexpr double kTickMs = 400;
constexpr const char* kSupply = "00:40V/5A,v=12.3,i=1.5";

struct Measure {
    double processCpu = 0;
    double threadCpu = 0;
    steady_clock::time_point wall;
    qint64 logLines = 0; // lines of the emulator's log when the measurement began
};

Measure now(const QString& logPath) {
    QFile log(logPath);
    qint64 lines = 0;
    if (log.open(QIODevice::ReadOnly))
        lines = log.readAll().count('\n');
    return {processCpuSeconds(), threadCpuSeconds(), steady_clock::now(), lines};
}

// Opens the panel, then starts measuring once it has connected and its poll timer runs. A free
// function with reference parameters, so nothing it uses lives in a temporary lambda object.
QCoro::Task<> openAndMeasure(MDIFrm& frame, const QString& logPath, seconds run, Measure& start) {
    co_await frame.MnuSC_S_Click();
    start = now(logPath);
    // exit(), not quit(): quit() asks the shown frame to close, which runs its closing steps.
    QTimer::singleShot(run, Qt::PreciseTimer, qApp, [] { QCoreApplication::exit(0); });
}

} // namespace

int main(int argc, char* argv[]) {
    bench_program::useOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    const seconds run = argc > 1 ? seconds(std::max(1, std::atoi(argv[1]))) : kDefaultRun;

    QTemporaryDir folder;
    const QString logPath = folder.filePath("traffic.jsonl");
    QProcess emulator;
    QString device;
    // The emulator as a child process, logging its traffic.
    if (!bench_program::startEmulator(emulator, {"--supply", kSupply, "--log", logPath}, device))
        return 1;
    setenv("COM1", device.toLocal8Bit().constData(), 1);

    MDIFrm::Options options;
    options.panels.single = [](MDIFrm& frame) { return std::make_unique<MainFrm>(frame); };
    const std::unique_ptr<MDIFrm> loaded =
        bench_program::loadFrame(folder.path(), std::move(options));
    if (!loaded)
        return 1;
    MDIFrm& frame = *loaded;
    frame.show();

    Measure start;
    QCoro::Task<> opening = openAndMeasure(frame, logPath, run, start);
    app.exec();
    const Measure end = now(logPath);
    emulator.terminate();
    emulator.waitForFinished(3000);

    // The reads of the measured span, from the emulator's log.
    std::vector<double> reads; // s on the emulator's clock
    std::string kinds;         // "P" for GPAL, "D" for GETD, in order
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no traffic log\n");
        return 1;
    }
    qint64 line = 0;
    while (!log.atEnd()) {
        const QByteArray text = log.readLine();
        if (line++ < start.logLines)
            continue;
        const QJsonObject entry = QJsonDocument::fromJson(text).object();
        if (entry.value("dir").toString() != "rx")
            continue;
        const QString frameText = entry.value("text").toString();
        const bool isGpal = frameText.startsWith("GPAL");
        if (isGpal || frameText.startsWith("GETD")) {
            reads.push_back(entry.value("t").toDouble());
            kinds += isGpal ? 'P' : 'D';
        }
    }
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
    const double periodMs = (reads.back() - reads.front()) * 1000 / double(reads.size() - 1);
    const double wall = duration<double>(end.wall - start.wall).count();
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("reads: %zu in %.1f s\n", reads.size(), wall);
    std::printf("tick period / 400 ms: %.4f (%+.2f%%)\n", periodMs / kTickMs,
                (periodMs / kTickMs - 1) * 100);
    std::printf("GPAL:GETD = 1:%.2f\n", double(getd) / double(gpal));
    std::printf("CPU share of one core, whole process: %.2f%%\n",
                (end.processCpu - start.processCpu) / wall * 100);
    std::printf("CPU share of one core, program thread: %.2f%%\n",
                (end.threadCpu - start.threadCpu) / wall * 100);
    return 0;
}

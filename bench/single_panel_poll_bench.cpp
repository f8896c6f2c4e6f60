// The single-supply panel polling an emulated supply (the supply emulator as a child process,
// paced both ways at 9600 baud), with the frame shown, against a bare poller at the same rhythm
// in the same run:
//  - the program: the whole process's CPU time (every thread of it) while the panel polls, from
//    its first poll on, over the measured span;
//  - then, with the panel closed, a bare poller on a thread of its own for as long: every
//    400 ms it opens the port (raw, exclusive), writes GPAL on every fourth tick and GETD on the
//    others, reads until the reply's characters are in or the call site's time-out has passed,
//    and closes the port; its thread's CPU time.
// It prints the program's CPU share over the bare poller's on a line of its own (goal at most
// 1.5; exits non-zero when missed), the tick period over 400 ms and GPAL:GETD from the
// emulator's log, and the load average.
//
//     xvfb-run -a build/bench/single_panel_poll_bench [seconds]   (default 30)
//
// Under an X server the window is drawn as on a desktop; without one the bench falls back to
// Qt's offscreen platform and says so.

#include "bench/bench_program.h"
#include "bench/load_average.h"
#include "platform/detached_task.h"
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
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

using namespace std::chrono;
using bench_program::processCpuSeconds;
using bench_program::threadCpuSeconds;

constexpr seconds kDefaultRun{30};
constexpr milliseconds kTick{400};
constexpr double kGoal = 1.5;
constexpr const char* kSupply = "00:40V/5A,v=12.3,i=1.5";

struct Measure {
    double processCpu = 0;
    steady_clock::time_point wall;
    qint64 logLines = 0; // lines of the emulator's log when the measurement began
};

Measure now(const QString& logPath) {
    QFile log(logPath);
    qint64 lines = 0;
    if (log.open(QIODevice::ReadOnly))
        lines = log.readAll().count('\n');
    return {processCpuSeconds(), steady_clock::now(), lines};
}

MainFrm* made = nullptr; // the panel the frame made

// Closes the panel and leaves the event loop. exit(), not quit(): quit() asks the shown frame to
// close, which runs its closing steps.
QCoro::Task<> closePanel() {
    co_await made->unload();
    QCoreApplication::exit(0);
}

// Opens the panel and measures from its first poll on for `run`; then the poll stops and the
// panel closes. A free function with reference parameters, so nothing it uses lives in a
// temporary lambda object.
QCoro::Task<> openAndMeasure(MDIFrm& frame, const QString& logPath, seconds run, Measure& start,
                             Measure& end) {
    co_await frame.MnuSC_S_Click();
    start = now(logPath);
    QTimer::singleShot(run, Qt::PreciseTimer, qApp, [&end, logPath] {
        end = now(logPath);
        made->TimerGETD.stop();
        platform::startDetached("closePanel", closePanel());
    });
}

void sleepUntil(steady_clock::time_point when) {
    const auto ns = duration_cast<nanoseconds>(when.time_since_epoch()).count();
    const timespec t{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

// One exchange of the bare poller: the port opened raw and exclusive, the frame written, the
// reply read until `awaited` characters are in or `timeout` has passed, the port closed.
int bareExchange(const std::string& device, const std::string& frame, int awaited,
                 milliseconds timeout) {
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    ::flock(fd, LOCK_EX | LOCK_NB);
    ::ioctl(fd, TIOCEXCL);
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    ::cfsetspeed(&tio, B9600);
    ::tcsetattr(fd, TCSANOW, &tio);
    ::tcflush(fd, TCIOFLUSH);
    int got = 0;
    if (::write(fd, frame.data(), frame.size()) == ssize_t(frame.size())) {
        const auto deadline = steady_clock::now() + timeout;
        char buffer[128];
        while (got < awaited) {
            const auto left = ceil<milliseconds>(deadline - steady_clock::now());
            if (left.count() <= 0)
                break;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) > 0) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                got += n > 0 ? int(n) : 0;
            }
        }
    }
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
    return got;
}

struct BareRun {
    double cpu = 0; // s of the poller's thread
    int replies = 0;
    int ticks = 0;
};

// Polls at the panel's rhythm for `run`: GPAL on every fourth tick, GETD on the others.
BareRun barePoller(const std::string& device, seconds run) {
    BareRun result;
    const double cpu0 = threadCpuSeconds();
    const auto start = steady_clock::now();
    for (auto tick = start; tick < start + run; tick += kTick, ++result.ticks) {
        sleepUntil(tick);
        const bool frontPanel = result.ticks % 4 == 0;
        const int got = frontPanel ? bareExchange(device, "GPAL00\r", 72, milliseconds(200))
                                   : bareExchange(device, "GETD00\r", 13, milliseconds(100));
        result.replies += got == (frontPanel ? 72 : 13);
    }
    result.cpu = threadCpuSeconds() - cpu0;
    return result;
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
    options.panels.single = [](MDIFrm& frame) {
        auto panel = std::make_unique<MainFrm>(frame);
        made = panel.get();
        return panel;
    };
    const std::unique_ptr<MDIFrm> loaded =
        bench_program::loadFrame(folder.path(), std::move(options));
    if (!loaded)
        return 1;
    MDIFrm& frame = *loaded;
    frame.show();

    std::printf("platform: %s; load average %s\n", qPrintable(QGuiApplication::platformName()),
                bench_program::loadAverage().c_str());
    Measure start, end;
    QCoro::Task<> opening = openAndMeasure(frame, logPath, run, start, end);
    app.exec();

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
        if (line > end.logLines)
            break;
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
    log.close();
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
    const double programShare = (end.processCpu - start.processCpu) / wall;

    // The bare poller, on the port the closed panel has let go of.
    BareRun bare;
    std::thread poller([&] { bare = barePoller(device.toStdString(), run); });
    poller.join();
    emulator.terminate();
    emulator.waitForFinished(3000);
    const double bareShare = bare.cpu / (double(bare.ticks) * duration<double>(kTick).count());

    std::printf("program: %zu reads in %.1f s, tick period / 400 ms %.4f, GPAL:GETD = 1:%.2f\n",
                reads.size(), wall, periodMs / double(kTick.count()), double(getd) / double(gpal));
    std::printf("bare poller: %d of %d replies whole\n", bare.replies, bare.ticks);
    std::printf("CPU share of one core: program (whole process) %.3f%%, bare poller %.3f%%\n",
                programShare * 100, bareShare * 100);
    const double ratio = programShare / bareShare;
    const bool met = ratio <= kGoal && bare.replies == bare.ticks;
    std::printf("program's CPU over the bare poller's: %.2f (goal at most %.1f)%s\n", ratio, kGoal,
                met ? "" : "  NOT MET");
    return met ? 0 : 1;
}

// The single-supply panel polling an emulated supply (the supply emulator as a child process,
// paced both ways at 9600 baud), with the frame shown, against a bare poller at the same rhythm
// on the same port in the same run, in turns of a few seconds each, so that what the machine's
// load does over the run falls on both alike:
//  - the program's turn: the panel polls; the whole process's CPU time (every thread of it);
//  - the bare poller's turn: the panel's poll stopped and its port let go, a bare poller on a
//    thread of its own every 400 ms opens the port (raw, exclusive), writes GPAL on every fourth
//    tick and GETD on the others, reads until the reply's characters are in or the call site's
//    time-out has passed, and closes the port; its thread's CPU time.
// It prints the program's CPU share over the bare poller's on a line of its own (goal at most
// 1.5; exits non-zero when missed), the tick period over 400 ms and GPAL:GETD of the program's
// turns from the emulator's log, and the load average.
//
//     xvfb-run -a build/bench/single_panel_poll_bench [seconds]   (default 30 for each side)
//
// Under an X server the window is drawn as on a desktop; without one the bench falls back to
// Qt's offscreen platform and says so.

#include "bench/bench_program.h"
#include "bench/load_average.h"
#include "platform/clock.h"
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
constexpr int kTurns = 6; // turns of each side
constexpr const char* kSupply = "00:40V/5A,v=12.3,i=1.5";

// How many lines the emulator's log has.
qint64 logLines(const QString& logPath) {
    QFile log(logPath);
    return log.open(QIODevice::ReadOnly) ? log.readAll().count('\n') : 0;
}

MainFrm* made = nullptr; // the panel the frame made

struct BareRun {
    double cpu = 0; // s of the poller's thread
    int replies = 0;
    int ticks = 0;
};
BareRun barePoller(const std::string& device, milliseconds run);

// The turns: their CPU times and lengths, and the emulator's log lines of the program's turns.
struct Turns {
    double programCpu = 0, programWall = 0; // s
    double bareCpu = 0, bareWall = 0;       // s
    int bareTicks = 0, bareReplies = 0;
    std::vector<std::pair<qint64, qint64>> programLines; // [first, end) of each program's turn
};

// Opens the panel, takes the turns, closes the panel and leaves the event loop. A free function
// with reference parameters, so nothing it uses lives in a temporary lambda object.
QCoro::Task<> takeTurns(MDIFrm& frame, const QString& logPath, const std::string& device,
                        seconds run, Turns& turns) {
    co_await frame.MnuSC_S_Click();
    const milliseconds turn = duration_cast<milliseconds>(run) / kTurns;
    for (int k = 0; k < kTurns; ++k) {
        // The program polls.
        const qint64 firstLine = logLines(logPath);
        const double cpu0 = processCpuSeconds();
        const auto wall0 = steady_clock::now();
        if (!made->TimerGETD.isActive())
            made->TimerGETD.start();
        co_await platform::delay(turn);
        made->TimerGETD.stop();
        turns.programCpu += processCpuSeconds() - cpu0;
        turns.programWall += duration<double>(steady_clock::now() - wall0).count();
        turns.programLines.emplace_back(firstLine, logLines(logPath));
        // The cycle under way ends and lets the port go.
        while (made->lineBusy() || made->Comm1().isOpen())
            co_await platform::delay(milliseconds(20));

        // The bare poller polls; the program idles meanwhile.
        BareRun bare;
        const auto bareStart = steady_clock::now();
        std::thread poller([&bare, &device, turn] { bare = barePoller(device, turn); });
        co_await platform::delay(turn);
        poller.join();
        turns.bareWall += duration<double>(steady_clock::now() - bareStart).count();
        turns.bareCpu += bare.cpu;
        turns.bareTicks += bare.ticks;
        turns.bareReplies += bare.replies;
    }
    co_await made->unload();
    // exit(), not quit(): quit() asks the shown frame to close, which runs its closing steps.
    QCoreApplication::exit(0);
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

// Polls at the panel's rhythm for `run`: GPAL on every fourth tick, GETD on the others.
BareRun barePoller(const std::string& device, milliseconds run) {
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
    Turns turns;
    QCoro::Task<> polling = takeTurns(frame, logPath, device.toStdString(), run, turns);
    app.exec();
    emulator.terminate();
    emulator.waitForFinished(3000);

    // The program's reads, from the emulator's log: each turn's tick period, and GPAL:GETD.
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no traffic log\n");
        return 1;
    }
    std::vector<QByteArray> lines;
    while (!log.atEnd())
        lines.push_back(log.readLine());
    double periodsMs = 0;
    int periods = 0;
    long gpal = 0, getd = 0;
    for (const auto& [first, end] : turns.programLines) {
        std::vector<double> reads; // s on the emulator's clock
        for (qint64 line = first; line < end && line < qint64(lines.size()); ++line) {
            const QJsonObject entry = QJsonDocument::fromJson(lines[std::size_t(line)]).object();
            if (entry.value("dir").toString() != "rx")
                continue;
            const QString frameText = entry.value("text").toString();
            const bool isGpal = frameText.startsWith("GPAL");
            if (isGpal || frameText.startsWith("GETD")) {
                reads.push_back(entry.value("t").toDouble());
                (isGpal ? gpal : getd) += 1;
            }
        }
        if (reads.size() >= 2) {
            periodsMs += (reads.back() - reads.front()) * 1000;
            periods += int(reads.size()) - 1;
        }
    }
    if (periods == 0 || gpal == 0) {
        std::fprintf(stderr, "too few reads\n");
        return 1;
    }

    const double programShare = turns.programCpu / turns.programWall;
    const double bareShare = turns.bareCpu / turns.bareWall;
    std::printf("program: %ld reads in %.1f s, tick period / 400 ms %.4f, GPAL:GETD = 1:%.2f\n",
                gpal + getd, turns.programWall, periodsMs / periods / double(kTick.count()),
                double(getd) / double(gpal));
    std::printf("bare poller: %d of %d replies whole in %.1f s\n", turns.bareReplies,
                turns.bareTicks, turns.bareWall);
    std::printf("CPU share of one core: program (whole process) %.3f%%, bare poller %.3f%%\n",
                programShare * 100, bareShare * 100);
    const double ratio = programShare / bareShare;
    const bool met = ratio <= kGoal && turns.bareReplies == turns.bareTicks;
    std::printf("program's CPU over the bare poller's, %d turns each: %.2f (goal at most %.1f)%s\n",
                kTurns, ratio, kGoal, met ? "" : "  NOT MET");
    return met ? 0 : 1;
}

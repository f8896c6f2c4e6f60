// The multi-supply panel polling emulated supplies at 9600 baud (the supply emulator as a child
// process, so this process's CPU time is the program's own), with the frame shown:
//  - one poll pass, redraw included, over N = 1, 8 and 32 connected and visible supplies, and
//    over 32 of which four are silent: the median pass over its wire-time limit, N x (the GETD
//    exchange's 20 characters at 10 bits and 9600 baud + the emulator's answer delay) for the
//    answering supplies plus 0.1 s (the call site's time-out) for each silent one (target at
//    most 1.1);
//  - polling 32 supplies at the 4 s period for a while: the CPU share of one core of the whole
//    process and of the program's thread (target under 2 %);
//  - the redraw of 32 visible thumbnails (readout and plot) with full 1801-sample histories,
//    with the seeded 180 s window and with one that covers every sample: DrawTrendPlots and
//    the painting of every readout and plot, the median over a 16 ms frame (target at most
//    0.5), in wall time and in the program thread's CPU time.
//
//     xvfb-run -a build/bench/multi_poll_bench [seconds of polling]   (default 30)
//
// Without an X server the bench runs on Qt's offscreen platform and says so.

#include "bench/bench_program.h"
#include "multi_panel/multi_frm.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "shell/def_module.h"
#include "shell/mdi_frm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QFrame>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;
using bench_program::processCpuSeconds;
using bench_program::threadCpuSeconds;

constexpr seconds kDefaultPolling{30};
constexpr int kPasses = 5;
constexpr int kRedraws = 100;
constexpr double kAnswerDelayMs = 2;
constexpr double kGetdWireMs = 20 * 10 * 1000.0 / 9600; // frame 7 + reply 13 characters
constexpr double kSilentMs = 100;                       // the GETD call site's time-out
constexpr double kFrameMs = 16;
constexpr int kSilent[] = {7, 15, 23, 31};

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The emulator as a child process with 32 supplies; its first line of output is the device path.
bool startSupplies(QProcess& emulator, const QString& fifo, QString& device) {
    QStringList arguments{"--answer-delay", QString::number(kAnswerDelayMs), "--control", fifo};
    for (int address = 0; address < multi_panel::kSlots; ++address) {
        arguments << "--supply"
                  << QString::asprintf("%02d:40V/5A,v=%d.%d,i=2,load=20,out=on", address,
                                       5 + address % 20, address % 10);
    }
    return bench_program::startEmulator(emulator, arguments, device);
}

void command(const QString& fifo, const std::string& line) {
    std::ofstream(fifo.toStdString()) << line << '\n';
}

// The first n slots connected and visible, the others neither; the matrix arranged for them.
void connectFirst(MultiFrm& multi, int n) {
    for (int i = 0; i < multi_panel::kSlots; ++i) {
        multi_panel::SupplySlot& slot = multi.state.Supply[std::size_t(i)];
        slot.Connect = slot.Visible = i < n;
    }
    multi.state.ConnectedCount = multi.state.VisibleCount = qint16(n);
    multi.ArrangeThumbnails();
}

QCoro::Task<double> passMs(MultiFrm& multi) {
    const auto start = steady_clock::now();
    co_await multi.TimerGETD_Timer();
    co_return duration<double, std::milli>(steady_clock::now() - start).count();
}

// A supply wandering through its range with a few lost readings, for every column.
void fillHistory(multi_panel::SupplySlot& slot, int seed) {
    for (int j = 0; j < multi_panel::kHistoryLength; ++j) {
        const bool lost = (j + seed) % 97 == 50;
        slot.Samples[0][std::size_t(j)] =
            lost ? multi_panel::kNoReading : float(20 + 15 * std::sin((j + seed) / 40.0));
        slot.Samples[1][std::size_t(j)] =
            lost ? multi_panel::kNoReading : float(2.5 + 2 * std::cos((j + seed) / 25.0));
    }
}

// DrawTrendPlots and the painting of every readout and plot it redrew: its wall time and the
// program thread's CPU time, ms. On a machine shared with other work the wall time also holds
// the waits for a core; the CPU time is what the redraw itself costs.
struct RedrawCost {
    double wallMs, cpuMs;
};
RedrawCost redrawCost(MultiFrm& multi, QImage& canvas) {
    const auto start = steady_clock::now();
    const double cpu0 = threadCpuSeconds();
    multi.DrawTrendPlots();
    for (int i = 0; i < multi_panel::kSlots; ++i) {
        multi.window()->TD[std::size_t(i)]->render(&canvas);
        multi.window()->TP[std::size_t(i)]->render(&canvas);
    }
    return {duration<double, std::milli>(steady_clock::now() - start).count(),
            (threadCpuSeconds() - cpu0) * 1000};
}

MultiFrm* made = nullptr; // the panel the frame made

QCoro::Task<> run(MDIFrm& frame, const QString& fifo, seconds polling, int& status) {
    co_await frame.MnuSC_M_Click();
    MultiFrm* multi = made;
    if (!multi || !multi->isOpen()) {
        std::fprintf(stderr, "the panel did not open\n");
        status = 1;
        QCoreApplication::exit(1);
        co_return;
    }
    if (QMdiSubWindow* sub = frame.mdiArea()->activeSubWindow())
        sub->showMaximized();
    multi->TimerGETD.stop();
    multi->window()->button(4)->trigger(); // readouts and plots

    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    // The times below stretch when other work holds the cores; the load says how busy they were.
    std::string load;
    std::getline(std::ifstream("/proc/loadavg"), load);
    std::printf("load average (1, 5, 15 min): %s\n", load.c_str());
    std::printf("poll pass (redraw included) / wire-time limit, median of %d:\n", kPasses);
    struct PassCase {
        int connected;
        bool silent;
    };
    for (const PassCase c : {PassCase{1, false}, {8, false}, {32, false}, {32, true}}) {
        connectFirst(*multi, c.connected);
        for (int address : kSilent)
            command(fifo, "fault " + std::to_string(address) + (c.silent ? " silence" : " none"));
        co_await platform::delay(milliseconds(200));
        std::vector<double> ms;
        for (int k = 0; k < kPasses; ++k)
            ms.push_back(co_await passMs(*multi));
        const int silent = c.silent ? int(std::size(kSilent)) : 0;
        const double limit =
            (c.connected - silent) * (kGetdWireMs + kAnswerDelayMs) + silent * kSilentMs;
        std::printf("  N = %2d%s: %.3f (%.1f ms over %.1f ms; target <= 1.1)\n", c.connected,
                    c.silent ? ", 4 silent" : "          ", median(ms) / limit, median(ms), limit);
    }
    for (int address : kSilent)
        command(fifo, "clear " + std::to_string(address));

    // Polling at 4 s: the first entry of the sampling list, chosen as the operator does.
    connectFirst(*multi, 32);
    QComboBox* list = multi->window()->CmbSample;
    list->setCurrentIndex(0);
    emit list->activated(0);
    multi->TimerGETD.start();
    co_await platform::delay(seconds(1));
    const double process0 = processCpuSeconds(), thread0 = threadCpuSeconds();
    const auto wall0 = steady_clock::now();
    co_await platform::delay(polling);
    const double wall = duration<double>(steady_clock::now() - wall0).count();
    std::printf("polling 32 supplies at 4 s for %.0f s, CPU share of one core (target < 2 %%):\n",
                wall);
    std::printf("  whole process: %.2f %%\n", (processCpuSeconds() - process0) / wall * 100);
    std::printf("  program thread: %.2f %%\n", (threadCpuSeconds() - thread0) / wall * 100);
    multi->TimerGETD.stop();

    // The redraw of 32 full histories.
    for (int i = 0; i < multi_panel::kSlots; ++i)
        fillHistory(multi->state.Supply[std::size_t(i)], i * 13);
    QImage canvas(multi->window()->TP[0]->size().expandedTo(multi->window()->TD[0]->size()),
                  QImage::Format_ARGB32_Premultiplied);
    const qint32 interval = multi->state.SamplingInterval;
    std::printf("redraw of 32 thumbnails with 1801 samples / 16 ms frame, median of %d "
                "(target <= 0.5):\n",
                kRedraws);
    for (const qint32 window : {180, interval * (multi_panel::kHistoryLength - 1)}) {
        for (multi_panel::SupplySlot& slot : multi->state.Supply) {
            slot.AxisMinT = 0;
            slot.AxisMaxT = window;
        }
        // The layout gives the plots the new scale and leaves the matrix hidden; the arrangement
        // shows it again, as the panel's own callers do.
        multi->LayoutThumbnails();
        multi->ArrangeThumbnails();
        std::vector<double> wallMs, cpuMs;
        for (int k = 0; k < kRedraws; ++k) {
            const RedrawCost cost = redrawCost(*multi, canvas);
            wallMs.push_back(cost.wallMs);
            cpuMs.push_back(cost.cpuMs);
        }
        std::printf("  window 0-%d s at %d s: wall %.3f (%.2f ms), program thread's CPU %.3f "
                    "(%.2f ms)\n",
                    window, interval, median(wallMs) / kFrameMs, median(wallMs),
                    median(cpuMs) / kFrameMs, median(cpuMs));
    }
    QCoreApplication::exit(0);
}

} // namespace

int main(int argc, char* argv[]) {
    bench_program::useOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    const seconds polling = argc > 1 ? seconds(std::max(1, std::atoi(argv[1]))) : kDefaultPolling;

    QTemporaryDir folder;
    const QString fifo = folder.filePath("control");
    QProcess emulator;
    QString device;
    if (!startSupplies(emulator, fifo, device))
        return 1;
    setenv("COM1", device.toLocal8Bit().constData(), 1);

    MDIFrm::Options options;
    options.panels.multi = [](MDIFrm& owner) {
        auto panel = std::make_unique<MultiFrm>(owner);
        made = panel.get();
        return panel;
    };
    const std::unique_ptr<MDIFrm> loaded =
        bench_program::loadFrame(folder.path(), std::move(options));
    if (!loaded)
        return 1;
    MDIFrm& frame = *loaded;
    frame.resize(1400, 1000);
    frame.show();

    int status = 0;
    QCoro::Task<> driver = run(frame, fifo, polling, status);
    app.exec();
    emulator.terminate();
    emulator.waitForFinished(3000);
    return status;
}

// The multi-supply panel polling emulated supplies (the supply emulator as a child process, so
// this process's CPU time is the program's own), paced both ways at 9600 baud, with the frame
// shown:
//  - one poll pass, redraw included, over N = 1, 8 and 32 connected and visible supplies, and
//    over 32 of which four are silent: the median pass over its limit, what the line charges:
//    for each answering supply the GETD frame's 7 and the reply's 13 characters at 10 bits and
//    9600 baud plus the emulator's answer delay, for each silent one the call site's 0.1 s
//    time-out (goal at most 1.1 for each);
//  - polling 32 supplies at the 4 s period for a while: the CPU share of one core of the whole
//    process and of the program's thread (goal under 2 %);
//  - a poll pass's redraw of 32 visible thumbnails (readout and plot) with full 1801-sample
//    histories, every history one sample older each time, with the seeded 180 s window and with
//    one that covers every sample: DrawTrendPlots and the painting of every readout and plot
//    that changed, the median over a 16 ms frame in wall time (goal at most 0.25 for each), and
//    in the program thread's CPU time.
// Each figure is printed on a line named for it with its goal; the bench exits non-zero when a
// goal is missed.
//
//     xvfb-run -a build/bench/multi_poll_bench [seconds of polling]   (default 30)
//
// Without an X server the bench runs on Qt's offscreen platform and says so.

#include "bench/bench_program.h"
#include "bench/load_average.h"
#include "multi_panel/multi_frm.h"
#include "multi_panel/poll_rules.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "shell/mdi_frm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QFrame>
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
constexpr double kCharacterMs = 10 * 1000.0 / 9600;     // start, 8 data and stop bits
constexpr double kGetdWireMs = (7 + 13) * kCharacterMs; // "GETDaa" CR, then the reply
constexpr double kSilentMs = 100;                       // the GETD call site's time-out
constexpr double kFrameMs = 16;
constexpr double kPassGoal = 1.1;
constexpr double kCpuGoalPercent = 2;
constexpr double kRedrawGoal = 0.25;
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

// A poll pass's redraw: every slot one new sample older (the pass's shift and reading), then
// DrawTrendPlots and the painting of every readout and plot it redrew: its wall time and the
// program thread's CPU time, ms, and the part of each spent in DrawTrendPlots. On a machine
// shared with other work the wall time also holds the waits for a core; the CPU time is what
// the redraw itself costs.
struct RedrawCost {
    double wallMs, cpuMs, drawCpuMs;
};

// Counts the paintings of the boxes it watches.
class PaintCount : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint;
        return false;
    }
};
RedrawCost redrawCost(MultiFrm& multi, int pass) {
    for (int i = 0; i < multi_panel::kSlots; ++i) {
        multi_panel::SupplySlot& slot = multi.state.Supply[std::size_t(i)];
        multi_panel::shiftHistory(slot);
        const int j = pass + i * 13;
        multi_panel::putReading(
            slot, {float(20 + 15 * std::sin(j / 40.0)), float(2.5 + 2 * std::cos(j / 25.0))});
    }
    const auto start = steady_clock::now();
    const double cpu0 = threadCpuSeconds();
    multi.DrawTrendPlots();
    const double cpu1 = threadCpuSeconds();
    // The window's repaint, as the event loop does it next: every box that changed is painted
    // into the frame's backing store.
    QCoreApplication::sendPostedEvents(multi.form()->window(), QEvent::UpdateRequest);
    return {duration<double, std::milli>(steady_clock::now() - start).count(),
            (threadCpuSeconds() - cpu0) * 1000, (cpu1 - cpu0) * 1000};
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
    multi->form()
        ->findChild<QAction*>(QStringLiteral("Toolbar1.Buttons(4)"))
        ->trigger(); // readouts and plots

    // The times below stretch when other work holds the cores; the load says how busy they were.
    std::printf("platform: %s; load average %s\n", qPrintable(QGuiApplication::platformName()),
                bench_program::loadAverage().c_str());
    bool met = true;
    const auto goal = [&met](bool reached) {
        met = met && reached;
        return reached ? "" : "  NOT MET";
    };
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
        const double ratio = median(ms) / limit;
        std::printf("poll pass over what the line charges, N = %d%s: %.3f (%.1f ms over %.1f ms, "
                    "median of %d; goal at most %.1f)%s\n",
                    c.connected, c.silent ? ", 4 silent" : "", ratio, median(ms), limit, kPasses,
                    kPassGoal, goal(ratio <= kPassGoal));
    }
    for (int address : kSilent)
        command(fifo, "clear " + std::to_string(address));

    // Polling at 4 s: the first entry of the sampling list, chosen as the operator does.
    connectFirst(*multi, 32);
    QComboBox* list = multi->form()->findChild<QComboBox*>(QStringLiteral("CmbSample"));
    list->setCurrentIndex(0);
    emit list->activated(0);
    multi->TimerGETD.start();
    co_await platform::delay(seconds(1));
    const double process0 = processCpuSeconds(), thread0 = threadCpuSeconds();
    const auto wall0 = steady_clock::now();
    co_await platform::delay(polling);
    const double wall = duration<double>(steady_clock::now() - wall0).count();
    const double processPercent = (processCpuSeconds() - process0) / wall * 100;
    std::printf("CPU share of one core polling 32 supplies at 4 s for %.0f s: whole process "
                "%.2f %%, program thread %.2f %% (goal under %.0f %%)%s\n",
                wall, processPercent, (threadCpuSeconds() - thread0) / wall * 100, kCpuGoalPercent,
                goal(processPercent < kCpuGoalPercent));
    multi->TimerGETD.stop();

    // The redraw of 32 full histories.
    for (int i = 0; i < multi_panel::kSlots; ++i)
        fillHistory(multi->state.Supply[std::size_t(i)], i * 13);
    const qint32 interval = multi->state.SamplingInterval;
    for (const qint32 window : {180, interval * (multi_panel::kHistoryLength - 1)}) {
        for (multi_panel::SupplySlot& slot : multi->state.Supply) {
            slot.AxisMinT = 0;
            slot.AxisMaxT = window;
        }
        // The layout gives the plots the new scale and leaves the matrix hidden; the arrangement
        // shows it again, as the panel's own callers do.
        multi->LayoutThumbnails();
        multi->ArrangeThumbnails();
        std::vector<double> wallMs, cpuMs, drawMs;
        PaintCount painted;
        for (int i = 0; i < multi_panel::kSlots; ++i) {
            for (const char* name : {"TP", "TD"})
                multi->form()
                    ->findChild<QWidget*>(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i))
                    ->installEventFilter(&painted);
        }
        for (int k = 0; k < kRedraws; ++k) {
            const RedrawCost cost = redrawCost(*multi, k);
            wallMs.push_back(cost.wallMs);
            cpuMs.push_back(cost.cpuMs);
            drawMs.push_back(cost.drawCpuMs);
        }
        const double ratio = median(wallMs) / kFrameMs;
        std::printf("thumbnail redraw over a 16 ms frame, 32 histories of 1801 samples, window "
                    "0-%d s at %d s: %.3f (%.2f ms, median of %d; goal at most %.2f)%s\n",
                    window, interval, ratio, median(wallMs), kRedraws, kRedrawGoal,
                    goal(ratio <= kRedrawGoal));
        std::printf("  program thread's CPU %.3f (%.2f ms, DrawTrendPlots %.2f ms); %.1f boxes "
                    "painted a redraw\n",
                    median(cpuMs) / kFrameMs, median(cpuMs), median(drawMs),
                    double(painted.count) / kRedraws);
    }
    status = met ? 0 : 1;
    QCoreApplication::exit(status);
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

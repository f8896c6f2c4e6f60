// The External Timed Program stepped by the single-supply panel against an emulated supply paced
// both ways at 9600 baud (in this process, so both sides read one clock): each step's length
// over its duration, the delay from a step's tick to its VOLT on the line over the 400 ms poll
// period, and the time from VOLT to CURR over the 200 ms of VOLT's time-out and the pause after
// it.
//
//     build/bench/external_program_bench [cycles]   (default 4; a cycle is a 2 s and a 3 s step)

#include "bench/bench_program.h"
#include "emulators/supply_bus.h"
#include "emulators/supply_config.h"
#include "platform/clock.h"
#include "shell/mdi_frm.h"
#include "single_panel/main_frm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono;
using Clock = steady_clock;

constexpr int kDefaultCycles = 4;
constexpr double kPollMs = 400;
constexpr double kVoltToCurrMs = 200; // VOLT's 0.1 s time-out, then the 0.1 s pause
const int kStepMs[2] = {2000, 3000};

struct Tick {
    Clock::time_point at;
    int row;
};

struct Run {
    std::vector<Tick> ticks;
    std::optional<Clock::time_point> ended;
};

// A control of the panel's open window, by its design name.
template <class T> T* control(const MainFrm& panel, const char* name) {
    return panel.openWindow()->findChild<T*>(QLatin1String(name));
}

// Opens the panel, lets the first front-panel readings come in, and runs the program to its end.
// A free function with reference parameters, so nothing it uses lives in a temporary lambda.
QCoro::Task<> openAndRun(MDIFrm& frame, MainFrm*& panel, int cycles, Run& run) {
    co_await frame.MnuSC_S_Click();
    co_await platform::delay(milliseconds(1500));
    control<QTabWidget>(*panel, "Tab1")->setCurrentIndex(1);
    using program_tables::GridKind;
    program_tables::ProgramGrid& gridE = panel->tableGrid(GridKind::External);
    gridE = program_tables::ProgramGrid(GridKind::External);
    gridE.addRow({"1", "05.0", "1.00", "00", QString::number(kStepMs[0] / 1000)});
    gridE.addRow({"2", "07.5", "0.50", "00", QString::number(kStepMs[1] / 1000)});
    gridE.addRow({"3", "00.0", "0.00", "00", "00"});
    panel->showGrid(GridKind::External);
    control<QCheckBox>(*panel, "OutputCK(1)")->setChecked(true);
    control<QCheckBox>(*panel, "OutputCK(2)")->setChecked(false);
    control<QLineEdit>(*panel, "TextCycle(1)")->setText(QString::number(cycles));
    // As after an edit of the grid: the check enables Run for a valid table.
    panel->CheckExternalTable();
    QObject::connect(&panel->TimerE, &QTimer::timeout, panel, [panel, &run] {
        const MainFrmState& s = panel->state;
        if (s.ExtStepDue && (run.ticks.empty() || run.ticks.back().row != s.ExtStep))
            run.ticks.push_back({Clock::now(), s.ExtStep});
        else if (!s.ExtProgramRunning && !run.ended)
            run.ended = Clock::now();
    });
    control<QPushButton>(*panel, "CmdRunStop")->click();
    while (panel->state.ExtProgramRunning)
        co_await platform::delay(milliseconds(50));
    // exit(), not quit(): quit() asks the shown frame to close, which runs its closing steps.
    QCoreApplication::exit(0);
}

double ms(Clock::duration d) {
    return duration<double, std::milli>(d).count();
}

void printRatios(const char* what, std::vector<double> ratios) {
    if (ratios.empty()) {
        std::printf("%s: none\n", what);
        return;
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("%s: median %.3f, max %.3f (%zu)\n", what, ratios[ratios.size() / 2], ratios.back(),
                ratios.size());
}

} // namespace

int main(int argc, char* argv[]) {
    bench_program::useOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultCycles;

    emulators::BusOptions busOptions;
    busOptions.requestPacing = true; // the PC's frames cost their wire time too
    emulators::SupplyBus bus({emulators::parseSupplyConfig("00:20V/5A,out=off")}, busOptions);
    setenv("COM1", bus.portPath().c_str(), 1);
    QTemporaryDir folder;

    MainFrm* panel = nullptr;
    MDIFrm::Options options;
    options.panels.single = [&panel](MDIFrm& made) {
        auto single = std::make_unique<MainFrm>(made);
        panel = single.get();
        return single;
    };
    const std::unique_ptr<MDIFrm> loaded =
        bench_program::loadFrame(folder.path(), std::move(options));
    if (!loaded)
        return 1;
    MDIFrm& frame = *loaded;
    frame.show();

    Run run;
    QCoro::Task<> running = openAndRun(frame, panel, cycles, run);
    app.exec();
    bus.stop();

    // The program's commands on the line, in order.
    std::vector<Clock::time_point> volts, currs;
    for (const auto& entry : bus.log().entries()) {
        if (entry.direction != emulators::TrafficEntry::Direction::Received)
            continue;
        if (entry.text.rfind("VOLT", 0) == 0)
            volts.push_back(entry.at);
        else if (entry.text.rfind("CURR", 0) == 0)
            currs.push_back(entry.at);
    }
    const std::size_t steps = run.ticks.size();
    if (steps != std::size_t(2 * cycles) || !run.ended || volts.size() != steps ||
        currs.size() != steps) {
        std::fprintf(stderr, "run incomplete: %zu ticks, %zu VOLT, %zu CURR\n", steps, volts.size(),
                     currs.size());
        return 1;
    }

    std::vector<double> lengths, delays, gaps;
    for (std::size_t k = 0; k < steps; ++k) {
        const Clock::time_point next = k + 1 < steps ? run.ticks[k + 1].at : *run.ended;
        lengths.push_back(ms(next - run.ticks[k].at) / kStepMs[run.ticks[k].row - 1]);
        delays.push_back(ms(volts[k] - run.ticks[k].at) / kPollMs);
        gaps.push_back(ms(currs[k] - volts[k]) / kVoltToCurrMs);
    }
    std::printf("platform: %s; %d cycles of a 2 s and a 3 s step\n",
                qPrintable(QGuiApplication::platformName()), cycles);
    printRatios("step length / its duration", lengths);
    printRatios("tick to VOLT on the line / 400 ms poll period", delays);
    printRatios("VOLT to CURR / 200 ms", gaps);
    return 0;
}

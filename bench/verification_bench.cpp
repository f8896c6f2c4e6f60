// The recalibration window's 40-spot voltage and current verification against the emulated
// bench, paced both ways: the supply line at 9600 baud 8N1 (10 bits a character) and the
// multimeter at 9600 baud 8N2 (11 bits), its leads on the supply's terminals.
//
// Each run's time, from the call to its return, over a bare client's (bare_client.h): the same
// frames and meter lines, the same pauses, against the same emulated bench, right after the
// program's run in the same run of the benchmark (goal at most 1.02 for each). For reference,
// also over its protocol minimum:
//  - the run's own waits (Delay) at their full length, the settling's included;
//  - the meter's set-up lines, which it never answers, to their time-outs;
//  - every supply exchange: the answer delay plus the frame's and the awaited characters' wire
//    time;
//  - every meter read: the answer delay plus the line's and the awaited characters' wire time
//    (14 of the voltage run's, 17 of the current run's).
// Runs on the offscreen platform unless one is chosen; exits non-zero when a goal is missed.

#include "bench/bare_client.h"
#include "bench/load_average.h"
#include "calibration_records/frm_main_test_area.h"
#include "calibration_wizard/frm_main.h"
#include "emulators/multimeter.h"
#include "emulators/supply_bus.h"
#include "emulators/supply_config.h"
#include "emulators/supply_model.h"

#include <QApplication>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;
using Clock = steady_clock;
using calibration_wizard::FrmMain;
using calibration_wizard::StationMode;

constexpr int kSpots = 40;
constexpr int kSpotCountIndex = 3; // CmbSpots "40"
constexpr int kReads = 3;          // a spot's meter reads once the results are shown
constexpr auto kAnswerDelay = microseconds(2000);
constexpr nanoseconds kSupplyCharacter{1'041'667}; // 10 bits at 9600 baud
constexpr nanoseconds kMeterCharacter{1'145'833};  // 11 bits at 9600 baud
constexpr double kGoal = 1.02;                     // over the bare client

// The characters each supply exchange of the runs awaits.
const std::map<std::string, int> kAwaited = {{"GMAX", 9}, {"VOLT", 2}, {"CURR", 2}, {"GETD", 12}};

// The runs' own waits and the meter set-up lines' time-outs, in seconds.
double voltageRunFixed() {
    const double waits =
        0.2 + 0.1 + 0.1 + 0.1 + 0.2 + 0.6 + kSpots * (0.3 + 0.2 + kReads * 0.1) + 0.1 + 0.1;
    const double silentLines = 0.1 + 0.1 + 0.2; // ":SYST:REM", ":CONF:VOLT:DC", ":SYST:LOCal"
    return waits + silentLines;
}

double currentRunFixed() {
    const double waits = 0.1 + 0.5 + 0.5 + kSpots * (0.4 + kReads * 0.2) + 0.2 + 0.1;
    const double silentLines = 0.2 + 0.2 + 0.2;
    return waits + silentLines;
}

double seconds(Clock::duration d) {
    return duration<double>(d).count();
}

// The wire part of the minimum: every exchange's answer delay and awaited characters; and the
// settling of the low output before the spots, 0.2 s of waits for each of its GETDs.
double wireMinimum(const emulators::TrafficLog& supplyLog, const emulators::TrafficLog& meterLog,
                   int meterAwaited) {
    double total = 0;
    int getds = 0;
    for (const auto& entry : supplyLog.entries()) {
        if (entry.direction != emulators::TrafficEntry::Direction::Received)
            continue;
        getds += entry.text.starts_with("GETD");
        const auto awaited = kAwaited.find(entry.text.substr(0, 4));
        if (awaited == kAwaited.end()) {
            std::fprintf(stderr, "unexpected frame %s\n", entry.text.c_str());
            std::exit(1);
        }
        total +=
            seconds(kAnswerDelay + (long(entry.text.size()) + awaited->second) * kSupplyCharacter);
    }
    for (const auto& entry : meterLog.entries())
        if (entry.direction == emulators::TrafficEntry::Direction::Received &&
            entry.text == ":READ?\n")
            total +=
                seconds(kAnswerDelay + (long(entry.text.size()) + meterAwaited) * kMeterCharacter);
    return total + (getds - kSpots) * 0.2;
}

// A run of the program, then the bare client's replay of it on the same bench.
struct RunTimes {
    double program = 0;                // s
    double minimum = 0;                // s, the protocol minimum of the program's run
    double bare = -1;                  // s; negative when the replay failed
    std::size_t frames = 0, reads = 0; // supply frames, meter reads of the program's run
};

template <class Run>
RunTimes timed(Run run, emulators::SupplyBus& bus, emulators::Multimeter& meter, FrmMain& frm,
               double fixed, int meterAwaited) {
    bus.log().clear();
    meter.log().clear();
    std::vector<bare_client::Pause> pauses;
    frm.setPauseObserver([&pauses](float seconds) {
        pauses.push_back({Clock::now(), duration_cast<nanoseconds>(
                                            round<milliseconds>(duration<float>(seconds)))});
    });
    const auto start = Clock::now();
    QCoro::waitFor(run());
    const auto end = Clock::now();
    frm.setPauseObserver({});
    RunTimes times{seconds(end - start), fixed + wireMinimum(bus.log(), meter.log(), meterAwaited)};
    for (const auto& entry : bus.log().entries())
        times.frames += entry.direction == emulators::TrafficEntry::Direction::Received;
    for (const auto& entry : meter.log().entries())
        times.reads += entry.text == ":READ?\n";
    const auto supplyAwaited = [](const std::string& frame) {
        const auto awaited = kAwaited.find(frame.substr(0, 4));
        return awaited == kAwaited.end() ? 0 : awaited->second;
    };
    const auto meterLineAwaited = [meterAwaited](const std::string& line) {
        return line == ":READ?\n" ? meterAwaited : 0;
    };
    std::string problem;
    const auto replay =
        bare_client::replayOf({{bus.log().entries(), kSupplyCharacter, supplyAwaited},
                               {meter.log().entries(), kMeterCharacter, meterLineAwaited}},
                              pauses, end, problem);
    if (!replay) {
        std::fprintf(stderr, "no bare replay of the run: %s\n", problem.c_str());
        return times;
    }
    // The devices are the bare client's now.
    frm.Comm1().line().close();
    frm.Comm2().close();
    times.bare = bare_client::run(*replay, {bus.portPath(), meter.portPath()}, {1, 2});
    return times;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    emulators::BusOptions busOptions;
    busOptions.answerDelay = kAnswerDelay;
    busOptions.requestPacing = true;
    emulators::SupplyBus bus({emulators::parseSupplyConfig("00:20V/10A,serial=BENCH1,v=5,out=on")},
                             busOptions);
    emulators::MeterOptions meterOptions;
    meterOptions.answerDelay = kAnswerDelay;
    meterOptions.requestPacing = true;
    emulators::Multimeter meter([&bus] { return bus.supply(0).trueOutput().volts; }, meterOptions);

    QTemporaryDir folder;
    qputenv("COM1", QByteArray::fromStdString(bus.portPath()));
    qputenv("COM2", QByteArray::fromStdString(meter.portPath()));
    supply_session::SupplySession supply(calibration_wizard::supplyLineSettings(),
                                         calibration_wizard::supplySessionOptions());
    platform::SerialLine meterLine(calibration_wizard::meterLineSettings());
    calibration_wizard::TrimwellSettings settings;
    settings.folder = folder.path();
    settings.databasePassword = QStringLiteral("bench-password");
    FrmMain frm(StationMode::Full, settings, {supply, meterLine}, platform::clock(),
                calibration_records::makeTestArea);
    frm.setProgramEnd([](int) {});
    frm.createWindow();
    if (const auto error = QCoro::waitFor(frm.Form_Load())) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(*error));
        return 1;
    }
    frm.showWindow();
    frm.view()->selectSpotCount(kSpotCountIndex);
    auto* area = calibration_records::testAreaOf(frm);

    std::printf("40-spot verification against the bench paced both ways (answer delay %lld us); "
                "load average %s\n",
                static_cast<long long>(kAnswerDelay.count()), bench_program::loadAverage().c_str());

    bool met = true;
    const auto report = [&](const char* name, const RunTimes& times) {
        const double ratio = times.program / times.bare;
        met = met && times.bare > 0 && ratio <= kGoal;
        std::printf("%s run: %.3f s over the bare client's %.3f s = %.4f (goal at most %.2f)\n",
                    name, times.program, times.bare, ratio, kGoal);
        std::printf("  over the protocol minimum of %.3f s: %.4f (%zu supply frames, %zu meter "
                    "reads%s)\n",
                    times.minimum, times.program / times.minimum, times.frames, times.reads,
                    frm.state.FailureMessage.isEmpty() ? "" : ", failed");
    };

    frm.state.RunFailed = false;
    report("voltage",
           timed([&] { return area->VerifyVoltage(); }, bus, meter, frm, voltageRunFixed(), 14));
    const bool voltagePassed = frm.state.VoltPassed;

    frm.state.RunFailed = false;
    bus.supply(0).setLoad(emulators::kShuntOhms);
    report("current",
           timed([&] { return area->VerifyCurrent(); }, bus, meter, frm, currentRunFixed(), 17));

    if (!frm.state.FailureMessage.isEmpty()) {
        std::printf("failure: %s\n", qPrintable(frm.state.FailureMessage));
        const auto entries = bus.log().entries();
        for (std::size_t i = entries.size() > 6 ? entries.size() - 6 : 0; i < entries.size(); ++i)
            std::printf(
                "  %.3f %.3f %s %s %s\n", duration<double>(entries[i].at - entries[0].at).count(),
                duration<double>(entries[i].end - entries[0].at).count(),
                entries[i].direction == emulators::TrafficEntry::Direction::Received ? "rx" : "tx",
                entries[i].text.c_str(), entries[i].note.c_str());
    }
    if (!voltagePassed || !frm.state.CurrPassed)
        std::printf("note: a run did not pass (voltage %d, current %d)\n", voltagePassed,
                    frm.state.CurrPassed);
    std::printf("%s\n", met ? "goal met" : "goal missed");
    frm.endProgram();
    return met ? 0 : 1;
}

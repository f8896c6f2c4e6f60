// The recalibration window's 40-spot voltage and current verification against the paced
// emulated bench: the supply line at 9600 baud 8N1 (10 bits a character) and the multimeter at
// 9600 baud 8N2 (11 bits), its leads on the supply's terminals. Each run's time, from the call
// to its return, over its protocol minimum:
//  - the run's own waits (Delay) at their full length, the settling's included;
//  - the meter's set-up lines, which it never answers, to their time-outs;
//  - every supply exchange: the answer delay plus the awaited characters' wire time;
//  - every meter read: the answer delay plus the awaited characters' wire time (14 of the
//    voltage run's, 17 of the current run's).
// Target: at most 1.05 for each run. Runs on the offscreen platform unless one is chosen.

#include "calibration_records/frm_main_test_area.h"
#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/frm_main_window.h"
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
constexpr double kTarget = 1.05;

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
        total += seconds(kAnswerDelay + awaited->second * kSupplyCharacter);
    }
    for (const auto& entry : meterLog.entries())
        if (entry.direction == emulators::TrafficEntry::Direction::Received &&
            entry.text == ":READ?\n")
            total += seconds(kAnswerDelay + meterAwaited * kMeterCharacter);
    return total + (getds - kSpots) * 0.2;
}

template <class Run> double timed(Run run) {
    const auto start = Clock::now();
    QCoro::waitFor(run());
    return seconds(Clock::now() - start);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    emulators::BusOptions busOptions;
    busOptions.answerDelay = kAnswerDelay;
    emulators::SupplyBus bus({emulators::parseSupplyConfig("00:20V/10A,serial=BENCH1,v=5,out=on")},
                             busOptions);
    emulators::MeterOptions meterOptions;
    meterOptions.answerDelay = kAnswerDelay;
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
    auto* window = frm.createWindow();
    if (const auto error = QCoro::waitFor(frm.Form_Load())) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(*error));
        return 1;
    }
    frm.showWindow();
    window->CmbSpots->setCurrentIndex(kSpotCountIndex);
    auto* area = calibration_records::testAreaOf(frm);

    std::printf("40-spot verification against the paced bench (answer delay %lld us)\n",
                static_cast<long long>(kAnswerDelay.count()));
    std::printf("%-10s %10s %10s %8s %8s\n", "run", "time s", "minimum s", "ratio", "target");

    bool met = true;
    const auto report = [&](const char* name, double time, double minimum) {
        const double ratio = time / minimum;
        met = met && ratio <= kTarget;
        std::size_t frames = 0, reads = 0;
        for (const auto& entry : bus.log().entries())
            frames += entry.direction == emulators::TrafficEntry::Direction::Received;
        for (const auto& entry : meter.log().entries())
            reads += entry.text == ":READ?\n";
        std::printf("%-10s %10.3f %10.3f %8.4f %8.2f   (%zu supply frames, %zu meter reads%s)\n",
                    name, time, minimum, ratio, kTarget, frames, reads,
                    frm.state.FailureMessage.isEmpty() ? "" : ", failed");
    };

    frm.state.RunFailed = false;
    bus.log().clear();
    meter.log().clear();
    const double voltage = timed([&] { return area->VerifyVoltage(); });
    report("voltage", voltage, voltageRunFixed() + wireMinimum(bus.log(), meter.log(), 14));
    const bool voltagePassed = frm.state.VoltPassed;

    frm.state.RunFailed = false;
    bus.supply(0).setLoad(emulators::kShuntOhms);
    bus.log().clear();
    meter.log().clear();
    const double current = timed([&] { return area->VerifyCurrent(); });
    report("current", current, currentRunFixed() + wireMinimum(bus.log(), meter.log(), 17));

    if (!frm.state.FailureMessage.isEmpty()) {
        const auto entries = bus.log().entries();
        for (std::size_t i = entries.size() > 6 ? entries.size() - 6 : 0; i < entries.size(); ++i)
            std::printf("  %s %s %s\n",
                        entries[i].direction == emulators::TrafficEntry::Direction::Received ? "rx"
                                                                                             : "tx",
                        entries[i].text.c_str(), entries[i].note.c_str());
    }
    if (!voltagePassed || !frm.state.CurrPassed)
        std::printf("note: a run did not pass (voltage %d, current %d)\n", voltagePassed,
                    frm.state.CurrPassed);
    std::printf("%s\n", met ? "target met" : "target missed");
    frm.endProgram();
    return 0;
}

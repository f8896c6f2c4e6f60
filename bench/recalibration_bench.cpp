// A whole recalibration of the 20 V / 10 A model against the emulated supply, paced both ways at
// 9600 baud: the voltage walk with the terminals open, then the current walk with them on the
// shunt, every calibration point outside its band once and corrected by one pass.
//
// First the pauses: how late FrmMain.Delay and MainFrm.Delay end a 0.1 s pause, against a bare
// sleep in the same rounds (goal: the median within 1 ms of the bare sleep's).
//
// Per walk it prints the program's time over a bare client's (bare_client.h): the same frames,
// the same pauses, against the same emulator, right after the program's walk in the same run
// (goal at most 1.02), and, for reference, the time over the protocol minimum: per exchange the
// frame's and the awaited characters' wire time plus the emulator's answer delay (the time-out
// where no reply came), plus the fixed waits the walk makes: 0.4 s at a voltage walk's start
// (0.2 s at a current walk's), 0.2 s per settling reading, 0.2 s per voltage point (0.3 s per
// current point), 0.6 s per correction pass (the row read's pause, the waits around the write,
// the step down and back and the new reading) and 0.3 s at a voltage walk's end (0.2 s at a
// current walk's). Exits non-zero when a goal is missed.

#include "bench/bare_client.h"
#include "bench/load_average.h"
#include "calibration_records/frm_main_test_area.h"
#include "calibration_wizard/frm_main.h"
#include "emulators/supply_bus.h"
#include "emulators/supply_config.h"
#include "platform/clock.h"
#include "platform/serial_line.h"
#include "protocol/call_sites.h"
#include "supply_session/supply_session.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <time.h>

namespace {

using namespace std::chrono;
using calibration_wizard::FrmMain;
using protocol::CallSite;

constexpr auto kAnswerDelay = microseconds(2000);
constexpr nanoseconds kCharacterTime{1'041'667}; // 10 bits at 9600 baud
constexpr double kGoal = 1.02;                   // over the bare client
constexpr int kPauseRounds = 40;
constexpr double kPauseGoalMs = 1; // a pause's lateness over a bare sleep's

void runToEnd(QCoro::Task<> task) {
    QEventLoop loop;
    bool done = false;
    auto waiter = [](QCoro::Task<> inner, bool& done, QEventLoop& loop) -> QCoro::Task<> {
        co_await std::move(inner);
        done = true;
        loop.quit();
    }(std::move(task), done, loop);
    if (!done)
        loop.exec();
}

template <class T> T runToEnd(QCoro::Task<T> task) {
    QEventLoop loop;
    std::optional<T> result;
    auto waiter = [](QCoro::Task<T> inner, std::optional<T>& result,
                     QEventLoop& loop) -> QCoro::Task<> {
        result = co_await std::move(inner);
        loop.quit();
    }(std::move(task), result, loop);
    if (!result)
        loop.exec();
    return std::move(*result);
}

struct WalkCounts {
    double exchangeMinimum = 0; // s
    double exchangeSpent = 0;   // s, from each frame's CR to its reply's last character
    int getd = 0;
    int seep = 0;
};

// The walks' call sites by command word.
const std::map<std::string, CallSite> kSites{{"VOLT", CallSite::CalSetVolt},
                                             {"CURR", CallSite::CalSetCurr},
                                             {"GETD", CallSite::CalGetd},
                                             {"GEEP", CallSite::CalRowGeep},
                                             {"SEEP", CallSite::CalCorrectSeep}};

int awaitedOf(const std::string& frame) {
    const auto site = kSites.find(frame.substr(0, 4));
    return site == kSites.end() ? 0 : protocol::callSite(site->second).awaited;
}

// The minimum time of the exchanges in the traffic, and the counts the fixed waits follow.
WalkCounts countExchanges(const emulators::TrafficLog::Entries& traffic) {
    const auto& sites = kSites;
    WalkCounts counts;
    for (std::size_t i = 0; i < traffic.size(); ++i) {
        const emulators::TrafficEntry& entry = traffic[i];
        if (entry.direction != emulators::TrafficEntry::Direction::Received)
            continue;
        const std::string word = entry.text.substr(0, 4);
        const auto site = sites.find(word);
        if (site == sites.end()) {
            std::fprintf(stderr, "unexpected frame %s\n", entry.text.c_str());
            continue;
        }
        const protocol::CallSiteInfo& info = protocol::callSite(site->second);
        const bool answered = i + 1 < traffic.size() &&
                              traffic[i + 1].direction == emulators::TrafficEntry::Direction::Sent;
        const long frameCharacters = long(entry.text.size());
        counts.exchangeMinimum +=
            answered
                ? duration<double>(kAnswerDelay + (frameCharacters + info.awaited) * kCharacterTime)
                      .count()
                : duration<double>(info.timeout).count();
        if (answered)
            counts.exchangeSpent += duration<double>(traffic[i + 1].end - entry.at).count() +
                                    duration<double>(frameCharacters * kCharacterTime).count();
        counts.getd += word == "GETD";
        counts.seep += word == "SEEP";
    }
    return counts;
}

struct WalkResult {
    double seconds = 0;
    double bare = 0;   // s, the bare client's replay of the walk; negative when it failed
    double onWire = 0; // s, exchanges from the frame's first character to the reply's last
    double waits = 0;  // s, the fixed waits
    double minimum = 0;
    int points = 0;
    int passes = 0;
};

// The program's walk, then the bare client's replay of it on the same line.
WalkResult measureWalk(FrmMain& frm, emulators::SupplyBus& bus, bool voltage) {
    bus.log().clear();
    frm.state.RunFailed = false;
    std::vector<bare_client::Pause> pauses;
    frm.setPauseObserver([&pauses](float seconds) {
        pauses.push_back({steady_clock::now(), duration_cast<nanoseconds>(
                                                   round<milliseconds>(duration<float>(seconds)))});
    });
    const auto start = steady_clock::now();
    runToEnd(voltage ? frm.CalibrateVoltageTable() : frm.CalibrateCurrentTable());
    const auto end = steady_clock::now();
    const double seconds = duration<double>(end - start).count();
    const emulators::TrafficLog::Entries traffic = bus.log().entries();
    const WalkCounts counts = countExchanges(traffic);
    const int points =
        static_cast<int>(calibrationPoints(frm.state.ModelIndex,
                                           voltage ? calibration_wizard::CalTable::Voltage
                                                   : calibration_wizard::CalTable::Current,
                                           frm.state.RatedVolt)
                             .size());
    const int settleReadings = counts.getd - points - counts.seep;
    const double waits = voltage
                             ? 0.4 + 0.2 * settleReadings + 0.2 * points + 0.6 * counts.seep + 0.3
                             : 0.2 + 0.2 * settleReadings + 0.3 * points + 0.6 * counts.seep + 0.2;

    frm.setPauseObserver({});
    double bare = -1;
    std::string problem;
    if (const auto replay =
            bare_client::replayOf({{traffic, kCharacterTime, awaitedOf}}, pauses, end, problem)) {
        frm.Comm1().line().close(); // the device is the bare client's now
        bare = bare_client::run(*replay, {bus.portPath()}, {1});
    } else {
        std::fprintf(stderr, "no bare replay of the walk: %s\n", problem.c_str());
    }
    return {seconds, bare,       counts.exchangeSpent, waits, counts.exchangeMinimum + waits,
            points,  counts.seep};
}

// How late a pause of 0.1 s ends, in ms, the median of `rounds`: FrmMain::Delay (the walks'
// pauses), platform::delay (the single-supply panel's MainFrm.Delay) and a bare sleep, taken in
// turn so that the machine's load falls on all three alike.
struct Overshoots {
    double frmMain = 0, panel = 0, bare = 0;
};
Overshoots pauseOvershoots(FrmMain& frm, int rounds) {
    constexpr auto kPause = milliseconds(100);
    std::vector<double> frmMain, panel, bare;
    const auto late = [&](steady_clock::time_point start) {
        return duration<double, std::milli>(steady_clock::now() - start - kPause).count();
    };
    for (int k = 0; k < rounds; ++k) {
        auto start = steady_clock::now();
        const timespec pause{0, long(nanoseconds(kPause).count())};
        ::clock_nanosleep(CLOCK_MONOTONIC, 0, &pause, nullptr);
        bare.push_back(late(start));
        start = steady_clock::now();
        runToEnd(frm.Delay(0.1f));
        frmMain.push_back(late(start));
        start = steady_clock::now();
        runToEnd(platform::delay(kPause));
        panel.push_back(late(start));
    }
    const auto median = [](std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    return {median(frmMain), median(panel), median(bare)};
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    emulators::BusOptions busOptions;
    busOptions.answerDelay = kAnswerDelay;
    busOptions.characterTime = kCharacterTime;
    busOptions.requestPacing = true;
    emulators::SupplyBus bus({emulators::parseSupplyConfig("00:20V/10A,out=on,cells=-30/-10")},
                             busOptions);
    qputenv("COM1", QByteArray::fromStdString(bus.portPath()));
    for (const char* unused : {"COM2", "COM3", "COM4"})
        qputenv(unused, folder.filePath("no-such-port").toLocal8Bit());

    supply_session::SupplySession supply(calibration_wizard::supplyLineSettings(),
                                         calibration_wizard::supplySessionOptions());
    platform::SerialLine meter(calibration_wizard::meterLineSettings());
    calibration_wizard::TrimwellSettings settings;
    settings.folder = folder.path();
    FrmMain frm(calibration_wizard::StationMode::Wizard, settings,
                calibration_wizard::FrmMainLinks{supply, meter}, platform::clock(),
                calibration_records::makeTestArea);
    frm.setProgramEnd([](int) {});
    // The model index is the window's model list: start-up identifies the supply into it.
    frm.createWindow();
    if (const std::optional<QString> error = runToEnd(frm.Form_Load())) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(*error));
        return 1;
    }
    if (frm.state.ModelIndex != 0) {
        std::fprintf(stderr, "the supply was not identified as the 20 V / 10 A model\n");
        return 1;
    }

    std::printf("Recalibration of the 20 V / 10 A model, paced both ways at 9600 baud, answer "
                "delay %lld us; load average %s\n",
                static_cast<long long>(kAnswerDelay.count()), bench_program::loadAverage().c_str());
    frm.state.RunFailed = false;
    const Overshoots overshoots = pauseOvershoots(frm, kPauseRounds);
    const bool pausesOnTime = overshoots.frmMain - overshoots.bare <= kPauseGoalMs &&
                              overshoots.panel - overshoots.bare <= kPauseGoalMs;
    std::printf(
        "pauses of 0.1 s over a bare sleep's, median lateness of %d: FrmMain.Delay %.3f ms, "
        "MainFrm.Delay %.3f ms, bare sleep %.3f ms (goal within %.0f ms of the bare "
        "sleep's)%s\n",
        kPauseRounds, overshoots.frmMain, overshoots.panel, overshoots.bare, kPauseGoalMs,
        pausesOnTime ? "" : "  NOT MET");
    const WalkResult voltage = measureWalk(frm, bus, true);
    bus.supply(0).setLoad(emulators::kShuntOhms);
    const WalkResult current = measureWalk(frm, bus, false);
    bool met = !frm.state.RunFailed && pausesOnTime;
    for (const auto& [name, walk] :
         {std::pair{"voltage walk", voltage}, {"current walk", current}}) {
        const double ratio = walk.seconds / walk.bare;
        met = met && walk.bare > 0 && ratio <= kGoal;
        std::printf("%s, %d points, %d passes: %.3f s over the bare client's %.3f s = %.4f "
                    "(goal at most %.2f)\n",
                    name, walk.points, walk.passes, walk.seconds, walk.bare, ratio, kGoal);
        std::printf("  over the protocol minimum of %.3f s: %.4f; exchanges on the line %.3f s of "
                    "a minimum %.3f s; fixed waits %.3f s\n",
                    walk.minimum, walk.seconds / walk.minimum, walk.onWire,
                    walk.minimum - walk.waits, walk.waits);
    }
    const double ratio = (voltage.seconds + current.seconds) / (voltage.bare + current.bare);
    std::printf("whole recalibration over the bare client: %.4f (goal at most %.2f)%s\n", ratio,
                kGoal, met ? "" : "  NOT MET");
    return met ? 0 : 1;
}

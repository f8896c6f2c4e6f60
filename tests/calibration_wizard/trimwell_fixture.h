#pragma once

#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/trimwell_program.h"
#include "tests/calibration_wizard/window_controls.h"
#include "tests/support/emulated_bench.h"
#include "tests/support/emulated_bus.h"
#include "tests/support/pty_pair.h"
#include "tests/support/slowed_clock.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trimwell_test {

// Sets environment variables for one scope and restores them afterwards.
class EnvironmentOverride {
public:
    EnvironmentOverride() = default;
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;
    void set(const QByteArray& name, const QByteArray& value);

private:
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> saved_;
};

// How a run is set up: the supply on COM1 (in the emulator's notation; empty: a terminal on
// which nothing answers; nullopt: no port at all), and whether the window is made.
struct RunOptions {
    std::optional<std::string> supply = std::string("00:20V/10A,serial=ABC123");
    bool window = true;
    bool pacing = true;
    QString subfolder;  // the program's folder within the temporary folder; empty: itself
    bool meter = false; // the emulated multimeter on COM2, its leads on the supply's terminals
    // The window's test area; empty: calibration_records::makeTestArea.
    calibration_wizard::FrmMain::TestAreaFactory testArea;
    // The window's waits (FrmMain::Delay and the times it measures) run this many times faster
    // than real time.
    int timeFactor = 1;
    // With an emulated supply the exchanges' time-outs last this many times longer than real
    // time (a SlowedClock), so that a loaded machine never makes an emulated reply miss one; 1
    // keeps them real, for a test that waits out many time-outs of a silent device.
    int exchangeSlowdown = 10;
};

// A clock that runs `factor` times faster than steady_clock, and a timer that wakes the
// window's waits every millisecond so that they see it.
class RacingClock : public platform::Clock {
public:
    explicit RacingClock(int factor);
    time_point now() const override;
    void wakeEveryMillisecond(calibration_wizard::WaitWaker& waker);

private:
    int factor_;
    time_point start_;
    std::unique_ptr<QTimer> waker_;
};

// One run of the recalibration window in a temporary folder: COM1 the emulated supply, COM2 to
// COM4 pseudo-terminals on which the test plays the meter, the real links, and FrmMain with the
// test area of calibration_records. The program's end is recorded instead of ending the tests.
// With an emulated supply the run slows the exchanges' time-outs (RunOptions::exchangeSlowdown).
class TrimwellRun {
public:
    explicit TrimwellRun(calibration_wizard::StationMode mode, RunOptions options = {});
    ~TrimwellRun();

    // From now on the exchanges' time-outs last `factor` times longer than real time (1: real
    // time), as RunOptions::exchangeSlowdown; for a part of a test whose device is silent.
    void slowExchanges(int factor);

    // Start-up to its end; the window is shown when start-up succeeded.
    std::optional<QString> start();
    // Start-up as the executables launch it, for a run made without its window; true once the
    // window shows.
    bool launch();
    QString path(const QString& name) const;
    void writeFile(const QString& name, const QByteArray& bytes);

    calibration_wizard::FrmMain& frm() { return program_->frm(); }
    // The window's controls, by their objectNames; window().widget is the window itself.
    WindowControls& window() { return *window_; }
    test_support::EmulatedBus& bus() { return bench_ ? *bench_ : *bus_; }
    // The bench of a run with the emulated multimeter.
    test_support::EmulatedBench& bench() { return *bench_; }
    test_support::PtyPair& comPty(int n) { return *ptys_.at(static_cast<std::size_t>(n)); }
    // Frames received by the emulated supply, without their CR.
    std::vector<std::string> frames() const;
    // Lets what the program has set off run its course (posted events, a few rounds) and waits
    // until every frame it wrote has reached the emulated supply: the positive end after which
    // frames() shows that nothing more was sent.
    bool settled();
    const std::vector<int>& programEnds() const { return programEnds_; }

    QTemporaryDir folder;

private:
    EnvironmentOverride environment_;
    std::unique_ptr<test_support::EmulatedBus> bus_;             // the supply line alone, or
    std::unique_ptr<test_support::EmulatedBench> bench_;         // the line with the multimeter
    std::array<std::unique_ptr<test_support::PtyPair>, 5> ptys_; // COM1 (no supply) to COM4
    std::unique_ptr<test_support::SlowedClock> slowedTimeOuts_;
    std::unique_ptr<RacingClock> clock_;
    std::unique_ptr<calibration_wizard::TrimwellProgram> program_;
    std::unique_ptr<WindowControls> window_;
    std::vector<int> programEnds_;
};

// Frames a supply line received, without their CR (another port's, beside a run's own).
std::vector<std::string> framesOf(const test_support::EmulatedBus& line);

// A windowless run for the meter's link: the supply at 12.3 V with its output on, the meter on
// COM2 with its leads on the supply's terminals.
RunOptions meterLinkOptions();
// The run's FrmMain with COM2 chosen for the meter and no failure recorded yet.
calibration_wizard::FrmMain& meterLinkReady(TrimwellRun& run);

// A visible control of the window by its objectName.
template <class W> W* control(WindowControls& window, const char* name) {
    return window.widget.findChild<W*>(QString::fromLatin1(name));
}

} // namespace trimwell_test

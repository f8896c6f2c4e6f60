/*
 * Builds and tears down one run of the program against emulated ports. The constructor points COM1
 * to COM4 at an emulated supply, a bench with a meter, silent terminals or a missing path, and
 * then creates the program and, if asked, its window. A test then calls start(), or launch() for a
 * run made without a window, and uses settled() before reading frames() to show that nothing more
 * was sent. Teardown ends the program while its lines still exist.
 */
#include "tests/calibration_wizard/trimwell_fixture.h"

#include "calibration_records/frm_main_test_area.h"
#include "tests/support/wait_until.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace trimwell_test {

using namespace calibration_wizard;

EnvironmentOverride::~EnvironmentOverride() {
    // Runs backwards so that a name set twice ends at its first saved value: after A is set to 1
    // and then 2, undoing yields 1 and then the original.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second)
            qputenv(it->first, *it->second);
        else
            qunsetenv(it->first);
    }
}

void EnvironmentOverride::set(const QByteArray& name, const QByteArray& value) {
    // An unset variable is saved as nullopt, apart from one set to empty, so that it can be unset
    // again.
    saved_.emplace_back(name, qEnvironmentVariableIsSet(name)
                                  ? std::optional<QByteArray>(qgetenv(name))
                                  : std::nullopt);
    qputenv(name, value);
}

RacingClock::RacingClock(int factor) : factor_(factor), start_(std::chrono::steady_clock::now()) {}

RacingClock::time_point RacingClock::now() const {
    // Scales only the time since construction: with factor 100, 10 ms of real time reads as 1 s.
    return start_ + (std::chrono::steady_clock::now() - start_) * factor_;
}

void RacingClock::wakeEveryMillisecond(WaitWaker& waker) {
    waker_ = std::make_unique<QTimer>();
    waker_->setInterval(1);
    QObject::connect(waker_.get(), &QTimer::timeout, &waker, &WaitWaker::wake);
    waker_->start();
}

TrimwellRun::TrimwellRun(StationMode mode, RunOptions options) {
    // The window's clock is the one the test has installed, whatever the run installs for the
    // exchanges.
    platform::Clock& windowClock = platform::clock();
    if (options.supply && !options.supply->empty()) {
        emulators::BusOptions busOptions;
        busOptions.pacing = options.pacing;
        const std::vector<std::string> supplies{*options.supply};
        if (options.meter)
            bench_ = std::make_unique<test_support::EmulatedBench>(supplies, busOptions);
        else
            bus_ = std::make_unique<test_support::EmulatedBus>(supplies, busOptions);
        environment_.set("COM1", QByteArray::fromStdString(bus().portPath()));
        // Comes after windowClock was taken above, so slowing the exchanges leaves the window's
        // clock as it was.
        slowExchanges(options.exchangeSlowdown);
    } else if (options.supply) {
        ptys_[1] = std::make_unique<test_support::PtyPair>();
        environment_.set("COM1", ptys_[1]->slavePath().toLocal8Bit());
    } else {
        environment_.set("COM1", QDir(folder.path()).filePath("no-such-port").toLocal8Bit());
    }
    for (int n = 2; n <= 4; ++n) {
        if (n == 2 && bench_) {
            // ptys_[2] stays empty in this case, so comPty(2) must not be used in a run with the
            // meter.
            environment_.set("COM2", QByteArray::fromStdString(bench().meterPortPath()));
            continue;
        }
        ptys_[n] = std::make_unique<test_support::PtyPair>();
        environment_.set("COM" + QByteArray::number(n), ptys_[n]->slavePath().toLocal8Bit());
    }
    TrimwellSettings settings;
    settings.folder = options.subfolder.isEmpty() ? folder.path()
                                                  : QDir(folder.path()).filePath(options.subfolder);
    settings.databasePassword = QStringLiteral("test-password");
    settings.printoutFolder = folder.path();
    if (options.timeFactor > 1)
        clock_ = std::make_unique<RacingClock>(options.timeFactor);
    program_ = std::make_unique<TrimwellProgram>(
        mode, settings, options.testArea ? options.testArea : calibration_records::makeTestArea,
        clock_ ? *clock_ : windowClock);
    // Has to wait until the program exists, because the waker belongs to its form.
    if (clock_)
        clock_->wakeEveryMillisecond(frm().state.waker);
    // The handler keeps a pointer to this run and writes to programEnds_, so both must outlive the
    // program.
    frm().setProgramEnd([this](int code) { programEnds_.push_back(code); });
    if (options.window)
        window_ = std::make_unique<WindowControls>(*frm().createWindow());
}

TrimwellRun::~TrimwellRun() {
    // Done by hand because programEnds_ is declared after program_ and would otherwise be
    // destroyed before it.
    program_.reset();
    // Exchanges that ended with the window resume from posted events: let them hand back their
    // lines before the lines go.
    test_support::settleEvents();
}

void TrimwellRun::slowExchanges(int factor) {
    // Once made, the slowed clock stays and only its factor changes; anything below 1 counts as 1.
    // Without one, a factor of 1 or less does nothing.
    if (slowedTimeOuts_)
        slowedTimeOuts_->setFactor(std::max(factor, 1));
    else if (factor > 1)
        slowedTimeOuts_ = std::make_unique<test_support::SlowedClock>(factor);
}

bool TrimwellRun::settled() {
    // Events go first, since they may still write frames that the line then has to receive.
    if (!test_support::settleEvents())
        return false;
    test_support::EmulatedBus* line = bench_ ? bench_.get() : bus_.get();
    return !line || line->receiveEverythingWritten();
}

std::optional<QString> TrimwellRun::start() {
    auto error = test_support::runTask(frm().Form_Load(), std::chrono::seconds(10));
    if (!error)
        frm().showWindow();
    return error;
}

bool TrimwellRun::launch() {
    program_->launch();
    QWidget* window = frm().windowWidget();
    if (!window)
        return false;
    // Until this point window() has nothing to return in a run made without its window.
    window_ = std::make_unique<WindowControls>(*window);
    return test_support::waitUntil([window] { return window->isVisible(); },
                                   std::chrono::seconds(10));
}

QString TrimwellRun::path(const QString& name) const {
    return QDir(folder.path()).filePath(name);
}

void TrimwellRun::writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(path(name));
    // A failure ends only this function, not the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

std::vector<std::string> TrimwellRun::frames() const {
    const test_support::EmulatedBus* line = bench_ ? bench_.get() : bus_.get();
    // An empty list can mean either no emulated supply or no frame received.
    return line ? framesOf(*line) : std::vector<std::string>{};
}

std::vector<std::string> framesOf(const test_support::EmulatedBus& line) {
    std::vector<std::string> frames;
    for (std::string frame : line.receivedFrames()) {
        // Only one closing CR is removed, so "SESS00\r" becomes "SESS00"; a frame without one is
        // kept whole.
        if (!frame.empty() && frame.back() == '\r')
            frame.pop_back();
        frames.push_back(frame);
    }
    return frames;
}

RunOptions meterLinkOptions() {
    RunOptions options;
    options.supply = "00:20V/10A,v=12.3,out=on";
    options.window = false;
    options.meter = true;
    return options;
}

calibration_wizard::FrmMain& meterLinkReady(TrimwellRun& run) {
    calibration_wizard::FrmMain& frm = run.frm();
    // Matches the COM2 variable, which the run pointed at the emulated meter.
    frm.Comm2().setComNumber(2);
    frm.state.RunFailed = false;
    return frm;
}

} // namespace trimwell_test

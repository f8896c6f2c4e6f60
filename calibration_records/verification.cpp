// The verification runs against the multimeter: every spot set on the supply, its display read
// with GETD and its output measured by the meter, both judged, and the runs' verdicts.

#include "calibration_records/verification.h"

#include "calibration_records/grid_cell_rules.h"
#include "calibration_wizard/identification.h"
#include "platform/number_text.h"

#include <optional>
#include <utility>
#include <vector>

namespace calibration_records {

namespace {

using calibration_wizard::StationMode;
using protocol::CallSite;
using protocol::Request;

// The step texts shown while a run goes on: voltage and current, modes 0 and 1 / mode 2.
int voltageStepText(StationMode mode) {
    return mode == StationMode::Line ? 3 : 2;
}

int currentStepText(StationMode mode) {
    return mode == StationMode::Line ? 5 : 4;
}

// The rated voltage identification leaves when GMAX was not answered.
bool unidentified(float ratedVolt) {
    return ratedVolt == calibration_wizard::SupplyIdentity{}.ratedVolt;
}

// VOLT and CURR of a setting, in tenths of a volt and hundredths of an ampere.
protocol::Result<Request> voltRequest(double volts) {
    return Request::volt(platform::clampToInt<int>(platform::roundHalfAway(volts * 10)));
}

protocol::Result<Request> currRequest(double amperes) {
    return Request::curr(platform::clampToInt<int>(platform::roundHalfAway(amperes * 100)));
}

constexpr int kFiveVolts = 50; // VOLT "050"

void keepSpotInView(VerificationHost& host, GridKind kind) {
    const GridScroll scroll = host.gridScroll(kind);
    if (scrollsDown(scroll, host.grid(kind).rows()))
        host.setTopRow(kind, scroll.topRow + 1);
}

// After a spot is written: its grid shows again when the grids may show in this mode and no
// enlarged chart panel covers them.
void showGridAgain(VerificationHost& host, GridKind kind) {
    const auto& state = host.state();
    if ((calibration_wizard::modeNumber(state.Mode) < 2 || state.ResultsShown) &&
        host.gridsLeftOfPanels())
        host.setGridVisible(kind, true);
}

void judge(TestGrid& grid, int row, GridColumn column, bool inside, bool& passed) {
    grid.setColour(row, column, inside ? kVerdictGreen : kVerdictRed);
    if (!inside)
        passed = false;
}

void advanceProgress(VerificationHost& host) {
    if (host.progressMaximum() > host.progressValue())
        host.setProgressValue(host.progressValue() + 1);
}

// A wait that reports whether the window is still there afterwards.
QCoro::Task<bool> paused(VerificationHost& host, float seconds) {
    co_await host.Delay(seconds);
    co_return host.live();
}

// A wait some runs make and others skip (no wait at all rather than one of 0 s).
QCoro::Task<bool> pausedIfAny(VerificationHost& host, float seconds) {
    if (seconds <= 0)
        co_return true;
    const bool live = co_await paused(host, seconds);
    co_return live;
}

QCoro::Task<bool> queried(VerificationHost& host, QString command, int count,
                          float timeoutSeconds) {
    co_await host.MeterQuery(std::move(command), count, timeoutSeconds);
    co_return host.live();
}

// What tells the voltage run from the current run: the meter's set-up and the run's end, the
// commands, call sites and waits of a spot, the reads, and where the verdicts go. Everything
// else both runs do alike.
struct Quantity {
    GridKind kind;
    int (*stepText)(StationMode); // the status text while the run goes on
    // The steps before the spots, from the first wait to the meter's range; false: the run stops
    // there (the window closed, or no rating to verify against).
    QCoro::Task<bool> (*prepare)(VerificationHost&);
    bool calibration_wizard::FrmMainState::*passed;
    float settleWait; // s, before the low output is settled
    int settleWhich;  // SettleLowOutput's argument

    // A spot.
    protocol::Result<Request> (*setRequest)(double setting);
    CallSite setSite;
    void (VerificationHost::*failUnacknowledged)();
    float afterSetWait;   // s
    float beforeGetdWait; // s, 0: none
    CallSite getdSite;
    bool emptyGetdFails; // calls FailCalV
    // The display value of a GETD reply; nullopt: the reply has none.
    std::optional<double> (*display)(const QString& reply);
    int readCount;        // characters a meter read awaits
    float readTimeout;    // s
    float beforeReadWait; // s, 0: none
    float afterReadWait;  // s, 0: none
    double (*measured)(double setting, float reading);
    void (VerificationHost::*drawChart)();

    // The steps after the meter is back to local control.
    QCoro::Task<> (*finish)(VerificationHost&);
};

QCoro::Task<bool> prepareVoltage(VerificationHost& host) {
    auto& state = host.state();
    if (!co_await paused(host, 0.2f))
        co_return false;
    if (!co_await paused(host, 0.1f))
        co_return false;
    co_await host.IdentifySupply(0);
    // Without a GMAX answer nothing more is sent and the verdicts stay as they were; the calling
    // step restores the pointer.
    if (!host.live() || unidentified(state.RatedVolt))
        co_return false;
    host.FillVoltageSpots();

    if (!co_await queried(host, QString::fromLatin1(kMeterRemote), 2, 0.1f))
        co_return false;
    if (!co_await paused(host, 0.1f))
        co_return false;
    if (!co_await queried(host, meterVoltageRange(state.RatedVolt), 2, 0.1f))
        co_return false;
    if (!co_await paused(host, 0.1f))
        co_return false;
    const float firstReading = co_await host.MeterQuery(QString::fromLatin1(kMeterRead), 14, 0.2f);
    if (!host.live())
        co_return false;
    if (firstReading > 0)
        host.ShowResultGrids();
    if (!co_await paused(host, 0.2f))
        co_return false;

    co_await host.SupplyExchange(Request::volt(kFiveVolts), CallSite::CalSetVolt);
    if (!host.live())
        co_return false;
    if (host.grid(GridKind::Voltage).dataRows() > 0)
        host.setTopRow(GridKind::Voltage, kFirstDataRow);
    co_return true;
}

// The voltage run leaves the supply at 5 V and ends with RunFailed set.
QCoro::Task<> finishVoltage(VerificationHost& host) {
    auto& state = host.state();
    if (!co_await paused(host, 0.1f))
        co_return;
    co_await host.SupplyExchange(Request::volt(kFiveVolts), CallSite::CalSetVolt);
    if (!host.live())
        co_return;
    if (!co_await paused(host, 0.1f))
        co_return;

    host.showStepMark(1, !state.RunFailed);
    host.setWizardCaption(QStringLiteral("Next   >"));
    host.setStatusText(verifyStatusText(state.StepTexts[currentStepText(state.Mode)]));
    state.Passed =
        overallPassed(state.FailureMessage, state.RunFailed, state.VoltPassed, state.CurrPassed);
    state.RunFailed = true;
    host.setBusyCursor(false);
}

QCoro::Task<bool> prepareCurrent(VerificationHost& host) {
    co_await host.SupplyExchange(Request::volt(kFiveVolts), CallSite::CalSetVolt);
    if (!host.live())
        co_return false;
    if (!co_await paused(host, 0.1f))
        co_return false;
    co_await host.IdentifySupply(1);
    if (!host.live())
        co_return false;
    host.FillCurrentSpots();
    if (host.grid(GridKind::Current).dataRows() > 0)
        host.setTopRow(GridKind::Current, kFirstDataRow);
    if (!co_await paused(host, 0.5f))
        co_return false;
    if (!co_await queried(host, QString::fromLatin1(kMeterRemote), 2, 0.2f))
        co_return false;
    const bool live = co_await queried(host, QString::fromLatin1(kMeterShuntRange), 2, 0.2f);
    co_return live;
}

// The current run gives the pointer back before its last wait, and leaves RunFailed as it was.
QCoro::Task<> finishCurrent(VerificationHost& host) {
    auto& state = host.state();
    if (!co_await paused(host, 0.2f))
        co_return;
    if (state.RunFailed) {
        host.showStepMark(2, false);
    } else {
        host.setWizardCaption(QStringLiteral("Fulfill"));
        host.showStepMark(2, true);
    }
    host.setBusyCursor(false);
    host.setProgressValue(0);
    if (!co_await paused(host, 0.1f))
        co_return;
    state.Passed =
        overallPassed(state.FailureMessage, state.RunFailed, state.VoltPassed, state.CurrPassed);
    state.ReportPassed = state.Passed;
    host.setStepMarkTick(2, state.CurrPassed);
}

const Quantity kVoltage{
    .kind = GridKind::Voltage,
    .stepText = voltageStepText,
    .prepare = prepareVoltage,
    .passed = &calibration_wizard::FrmMainState::VoltPassed,
    .settleWait = 0.6f,
    .settleWhich = 0,
    .setRequest = voltRequest,
    .setSite = CallSite::CalStepVolt,
    .failUnacknowledged = &VerificationHost::FailCalV,
    .afterSetWait = 0.3f,
    .beforeGetdWait = 0.2f,
    .getdSite = CallSite::CalGetd,
    .emptyGetdFails = false,
    .display = [](const QString& reply) { return std::optional<double>(displayVolts(reply)); },
    .readCount = 14,
    .readTimeout = 0.3f,
    .beforeReadWait = 0.1f,
    .afterReadWait = 0,
    .measured = [](double setting,
                   float reading) { return double(decadeCorrected(setting, reading)); },
    .drawChart = &VerificationHost::DrawVoltageChart,
    .finish = finishVoltage,
};

const Quantity kCurrent{
    .kind = GridKind::Current,
    .stepText = currentStepText,
    .prepare = prepareCurrent,
    .passed = &calibration_wizard::FrmMainState::CurrPassed,
    .settleWait = 0.5f,
    .settleWhich = 1,
    .setRequest = currRequest,
    .setSite = CallSite::CalSetCurr,
    .failUnacknowledged = &VerificationHost::FailCalC,
    .afterSetWait = 0.4f,
    .beforeGetdWait = 0,
    .getdSite = CallSite::CalVerifyCurrentGetd,
    // An unanswered GETD fails the run as the voltage one does.
    .emptyGetdFails = true,
    .display = displayAmps,
    .readCount = 17,
    .readTimeout = 0.7f,
    .beforeReadWait = 0,
    .afterReadWait = 0.2f,
    // The shunt gives 1 mV per ampere.
    .measured = [](double,
                   float reading) { return platform::roundHalfAway(double(reading) * 1000, 3); },
    .drawChart = &VerificationHost::DrawCurrentChart,
    .finish = finishCurrent,
};

// One spot's cells and verdicts; `display` nullopt leaves the Display cell empty and judges both
// cells outside, never against another spot's display.
void writeSpot(VerificationHost& host, const Quantity& q, int n, std::optional<double> display,
               double average) {
    auto& state = host.state();
    TestGrid& grid = host.grid(q.kind);
    bool& passed = state.*q.passed;
    const float output = outputValue(q.kind, average);
    if (average > 0) {
        if (!state.ResultsShown)
            host.ShowResultGrids();
        state.ResultsShown = true;
    }

    // The grid is hidden while the spot's cells change, so the row is repainted once.
    host.setGridVisible(q.kind, false);
    grid.setCurrentRow(n);
    if (display)
        grid.setText(n, GridColumn::Display,
                     platform::formatNumber(*display, displayPattern(q.kind)));
    grid.setCurrentColumn(int(GridColumn::Display));
    judge(grid, n, GridColumn::Display,
          display && displayInsideLimits(q.kind, grid.text(n, GridColumn::Setting),
                                         grid.text(n, GridColumn::Display), state),
          passed);
    if (average > 0) {
        grid.setText(n, GridColumn::Output, platform::formatSingle(output, outputPattern(q.kind)));
        grid.setCurrentColumn(int(GridColumn::Output));
        judge(grid, n, GridColumn::Output,
              display && verifiedOutputInside(q.kind, *display, output), passed);
    } else {
        passed = false;
    }
    showGridAgain(host, q.kind);
    if (state.ResultsShown)
        (host.*q.drawChart)();
    advanceProgress(host);
}

QCoro::Task<> verify(VerificationHost& host, const Quantity& q) {
    auto& state = host.state();
    host.setBusyCursor(true);
    host.setStatusText(verifyStatusText(state.StepTexts[q.stepText(state.Mode)]));
    if (!co_await q.prepare(host))
        co_return;
    state.*q.passed = true;
    if (!co_await paused(host, q.settleWait))
        co_return;
    if (host.onlyReadChecked() || state.Mode == StationMode::VerifyOnly)
        host.setProgressMaximum(host.spotCount());
    co_await host.SettleLowOutput(q.settleWhich);
    if (!host.live())
        co_return;

    TestGrid& grid = host.grid(q.kind);
    const int rows = grid.rows();
    for (int n = kFirstDataRow; n < rows; ++n) {
        const double setting = platform::leadingNumber(grid.text(n, GridColumn::Setting));
        const QString acknowledged = co_await host.SupplyExchange(q.setRequest(setting), q.setSite);
        if (!host.live())
            co_return;
        if (acknowledged.isEmpty())
            (host.*q.failUnacknowledged)();
        if (!co_await paused(host, q.afterSetWait))
            co_return;
        if (state.RunFailed)
            break;

        keepSpotInView(host, q.kind);

        if (!co_await pausedIfAny(host, q.beforeGetdWait))
            co_return;
        const QString reading = co_await host.SupplyExchange(Request::getd(), q.getdSite);
        if (!host.live())
            co_return;
        if (reading.isEmpty() && q.emptyGetdFails)
            host.FailCalV();

        // Once results show, every spot gets three reads. A failure set during the reads ends
        // the run before anything of the spot is written.
        std::vector<double> kept;
        const int reads = state.ResultsShown ? 3 : 1;
        for (int i = 0; i < reads; ++i) {
            if (!co_await pausedIfAny(host, q.beforeReadWait))
                co_return;
            const float measured = co_await host.MeterQuery(QString::fromLatin1(kMeterRead),
                                                            q.readCount, q.readTimeout);
            if (!host.live())
                co_return;
            if (!co_await pausedIfAny(host, q.afterReadWait))
                co_return;
            if (state.RunFailed)
                break;
            kept.push_back(q.measured(setting, measured));
        }
        if (state.RunFailed)
            break;

        writeSpot(host, q, n, q.display(reading), averageOfPositive(kept));
        if (state.RunFailed)
            break;
    }

    if (!co_await queried(host, QString::fromLatin1(kMeterLocal), 2, 0.2f))
        co_return;
    co_await q.finish(host);
}

} // namespace

QCoro::Task<> verifyVoltage(VerificationHost& host) {
    return verify(host, kVoltage);
}

QCoro::Task<> verifyCurrent(VerificationHost& host) {
    return verify(host, kCurrent);
}

} // namespace calibration_records

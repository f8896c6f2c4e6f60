// The verification runs against the multimeter: every spot set on the supply, its display read
// with GETD and its output measured by the meter, both judged, and the runs' verdicts.

#include "calibration_records/verification.h"

#include "calibration_records/grid_cell_rules.h"
#include "calibration_wizard/identification.h"
#include "platform/number_text.h"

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

} // namespace

QCoro::Task<> verifyVoltage(VerificationHost& host) {
    auto& state = host.state();
    constexpr GridKind kind = GridKind::Voltage;
    host.setBusyCursor(true);
    host.setStatusText(verifyStatusText(state.StepTexts[voltageStepText(state.Mode)]));
    co_await host.Delay(0.2f);
    if (!host.live())
        co_return;
    co_await host.Delay(0.1f);
    if (!host.live())
        co_return;
    co_await host.IdentifySupply(0);
    // Without a GMAX answer nothing more is sent and the verdicts stay as they were; the calling
    // step restores the pointer.
    if (!host.live() || unidentified(state.RatedVolt))
        co_return;
    host.FillVoltageSpots();

    co_await host.MeterQuery(QString::fromLatin1(kMeterRemote), 2, 0.1f);
    if (!host.live())
        co_return;
    co_await host.Delay(0.1f);
    if (!host.live())
        co_return;
    co_await host.MeterQuery(meterVoltageRange(state.RatedVolt), 2, 0.1f);
    if (!host.live())
        co_return;
    co_await host.Delay(0.1f);
    if (!host.live())
        co_return;
    const float firstReading = co_await host.MeterQuery(QString::fromLatin1(kMeterRead), 14, 0.2f);
    if (!host.live())
        co_return;
    if (firstReading > 0)
        host.ShowResultGrids();
    co_await host.Delay(0.2f);
    if (!host.live())
        co_return;

    co_await host.SupplyExchange(Request::volt(kFiveVolts), CallSite::CalSetVolt);
    if (!host.live())
        co_return;
    TestGrid& grid = host.grid(kind);
    if (grid.dataRows() > 0)
        host.setTopRow(kind, kFirstDataRow);
    state.VoltPassed = true;
    co_await host.Delay(0.6f);
    if (!host.live())
        co_return;
    if (host.onlyReadChecked() || state.Mode == StationMode::VerifyOnly)
        host.setProgressMaximum(host.spotCount());
    co_await host.SettleLowOutput(0);
    if (!host.live())
        co_return;

    const int rows = grid.rows();
    double display = 0; // V, the spot's GETD reading
    for (int n = kFirstDataRow; n < rows; ++n) {
        const double setting = platform::leadingNumber(grid.text(n, GridColumn::Setting));
        const QString acknowledged =
            co_await host.SupplyExchange(voltRequest(setting), CallSite::CalStepVolt);
        if (!host.live())
            co_return;
        if (acknowledged.isEmpty())
            host.FailCalV();
        co_await host.Delay(0.3f);
        if (!host.live())
            co_return;
        if (state.RunFailed)
            break;

        keepSpotInView(host, kind);

        co_await host.Delay(0.2f);
        if (!host.live())
            co_return;
        const QString reading = co_await host.SupplyExchange(Request::getd(), CallSite::CalGetd);
        if (!host.live())
            co_return;
        if (!state.RunFailed)
            display = displayVolts(reading);

        std::vector<double> kept;
        const int reads = state.ResultsShown ? 3 : 1;
        for (int i = 0; i < reads; ++i) {
            co_await host.Delay(0.1f);
            if (!host.live())
                co_return;
            const float measured =
                co_await host.MeterQuery(QString::fromLatin1(kMeterRead), 14, 0.3f);
            if (!host.live())
                co_return;
            const float corrected = decadeCorrected(setting, measured);
            if (state.RunFailed)
                break;
            kept.push_back(corrected);
        }
        if (state.RunFailed)
            break;

        const double average = averageOfPositive(kept);
        const float output = outputValue(kind, average);
        if (average > 0 && !state.ResultsShown)
            host.ShowResultGrids();
        if (average > 0)
            state.ResultsShown = true;

        // The grid is hidden while the spot's cells change, so the row is repainted once.
        host.setGridVisible(kind, false);
        grid.setCurrentRow(n);
        grid.setText(n, GridColumn::Display, platform::formatNumber(display, displayPattern(kind)));
        grid.setCurrentColumn(int(GridColumn::Display));
        judge(grid, n, GridColumn::Display,
              displayInsideLimits(kind, grid.text(n, GridColumn::Setting),
                                  grid.text(n, GridColumn::Display), state),
              state.VoltPassed);
        if (average > 0) {
            grid.setText(n, GridColumn::Output,
                         platform::formatSingle(output, outputPattern(kind)));
            grid.setCurrentColumn(int(GridColumn::Output));
            judge(grid, n, GridColumn::Output, verifiedOutputInside(kind, display, output),
                  state.VoltPassed);
        } else {
            state.VoltPassed = false;
        }
        showGridAgain(host, kind);
        if (state.ResultsShown)
            host.DrawVoltageChart();
        advanceProgress(host);
        if (state.RunFailed)
            break;
    }

    co_await host.MeterQuery(QString::fromLatin1(kMeterLocal), 2, 0.2f);
    if (!host.live())
        co_return;
    co_await host.Delay(0.1f);
    if (!host.live())
        co_return;
    co_await host.SupplyExchange(Request::volt(kFiveVolts), CallSite::CalSetVolt);
    if (!host.live())
        co_return;
    co_await host.Delay(0.1f);
    if (!host.live())
        co_return;

    host.showStepMark(1, !state.RunFailed);
    host.setWizardCaption(QStringLiteral("Next   >"));
    host.setStatusText(verifyStatusText(state.StepTexts[currentStepText(state.Mode)]));
    state.Passed =
        overallPassed(state.FailureMessage, state.RunFailed, state.VoltPassed, state.CurrPassed);
    state.RunFailed = true;
    host.setBusyCursor(false);
}

QCoro::Task<> verifyCurrent(VerificationHost& host) {
    auto& state = host.state();
    constexpr GridKind kind = GridKind::Current;
    host.setBusyCursor(true);
    host.setStatusText(verifyStatusText(state.StepTexts[currentStepText(state.Mode)]));

    co_await host.SupplyExchange(Request::volt(kFiveVolts), CallSite::CalSetVolt);
    if (!host.live())
        co_return;
    co_await host.Delay(0.1f);
    if (!host.live())
        co_return;
    co_await host.IdentifySupply(1);
    if (!host.live())
        co_return;
    host.FillCurrentSpots();
    TestGrid& grid = host.grid(kind);
    if (grid.dataRows() > 0)
        host.setTopRow(kind, kFirstDataRow);
    co_await host.Delay(0.5f);
    if (!host.live())
        co_return;

    co_await host.MeterQuery(QString::fromLatin1(kMeterRemote), 2, 0.2f);
    if (!host.live())
        co_return;
    co_await host.MeterQuery(QString::fromLatin1(kMeterShuntRange), 2, 0.2f);
    if (!host.live())
        co_return;
    state.CurrPassed = true;
    co_await host.Delay(0.5f);
    if (!host.live())
        co_return;
    if (host.onlyReadChecked() || state.Mode == StationMode::VerifyOnly)
        host.setProgressMaximum(host.spotCount());
    co_await host.SettleLowOutput(1);
    if (!host.live())
        co_return;

    const int rows = grid.rows();
    for (int n = kFirstDataRow; n < rows; ++n) {
        const double setting = platform::leadingNumber(grid.text(n, GridColumn::Setting));
        const QString acknowledged =
            co_await host.SupplyExchange(currRequest(setting), CallSite::CalSetCurr);
        if (!host.live())
            co_return;
        if (acknowledged.isEmpty())
            host.FailCalC();
        co_await host.Delay(0.4f);
        if (!host.live())
            co_return;
        if (state.RunFailed)
            break;

        keepSpotInView(host, kind);

        const QString reading =
            co_await host.SupplyExchange(Request::getd(), CallSite::CalVerifyCurrentGetd);
        if (!host.live())
            co_return;
        // An unanswered GETD fails the run as the voltage one does.
        if (reading.isEmpty())
            host.FailCalV();

        std::vector<double> kept;
        const int reads = state.ResultsShown ? 3 : 1;
        for (int i = 0; i < reads; ++i) {
            const float measured =
                co_await host.MeterQuery(QString::fromLatin1(kMeterRead), 17, 0.7f);
            if (!host.live())
                co_return;
            co_await host.Delay(0.2f);
            if (!host.live())
                co_return;
            // The shunt gives 1 mV per ampere.
            kept.push_back(platform::roundHalfAway(double(measured) * 1000, 3));
            if (state.RunFailed)
                break;
        }
        if (state.RunFailed)
            break;

        const double average = averageOfPositive(kept);
        const float output = outputValue(kind, average);
        if (average > 0 && !state.ResultsShown)
            host.ShowResultGrids();

        host.setGridVisible(kind, false);
        grid.setCurrentRow(n);
        // A reply without "OK" has no display value: the Display cell stays empty and both
        // cells are judged outside, never against another spot's display.
        const std::optional<double> display = displayAmps(reading);
        if (display)
            grid.setText(n, GridColumn::Display,
                         platform::formatNumber(*display, displayPattern(kind)));
        grid.setCurrentColumn(int(GridColumn::Display));
        judge(grid, n, GridColumn::Display,
              display && displayInsideLimits(kind, grid.text(n, GridColumn::Setting),
                                             grid.text(n, GridColumn::Display), state),
              state.CurrPassed);
        if (average > 0) {
            state.ResultsShown = true;
            grid.setText(n, GridColumn::Output,
                         platform::formatSingle(output, outputPattern(kind)));
            grid.setCurrentColumn(int(GridColumn::Output));
            judge(grid, n, GridColumn::Output,
                  display && verifiedOutputInside(kind, *display, output), state.CurrPassed);
        } else {
            state.CurrPassed = false;
        }
        showGridAgain(host, kind);
        if (state.ResultsShown)
            host.DrawCurrentChart();
        advanceProgress(host);
        if (state.RunFailed)
            break;
    }

    co_await host.MeterQuery(QString::fromLatin1(kMeterLocal), 2, 0.2f);
    if (!host.live())
        co_return;
    co_await host.Delay(0.2f);
    if (!host.live())
        co_return;
    if (state.RunFailed) {
        host.showStepMark(2, false);
    } else {
        host.setWizardCaption(QStringLiteral("Fulfill"));
        host.showStepMark(2, true);
    }
    host.setBusyCursor(false);
    host.setProgressValue(0);
    co_await host.Delay(0.1f);
    if (!host.live())
        co_return;
    state.Passed =
        overallPassed(state.FailureMessage, state.RunFailed, state.VoltPassed, state.CurrPassed);
    state.ReportPassed = state.Passed;
    host.setStepMarkTick(2, state.CurrPassed);
}

} // namespace calibration_records

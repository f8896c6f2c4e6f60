// The supply and meter links: the one exchange with the supply, the meter query, the wait and
// the two port lists.

#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/identification.h"
#include "calibration_wizard/meter_reading.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace calibration_wizard {

namespace {

using namespace std::chrono;

constexpr int kSupplyAddress = 0;      // the recalibration program always talks to address 0
constexpr int kMeterFurtherReads = 3;  // four reads in all
constexpr int kPortEntries = 4;        // COM1 to COM4
constexpr milliseconds kTurnLook{100}; // how often a port choice looks at the closing
// The longest wait a step asks for, with room to spare; a longer one would be a mistake.
constexpr double kLongestDelaySeconds = 24 * 3600;

milliseconds secondsToMs(float seconds) {
    const double clamped = std::clamp(static_cast<double>(seconds), 0.0, kLongestDelaySeconds);
    return round<milliseconds>(duration<double>(std::isnan(seconds) ? 0.0 : clamped));
}

} // namespace

QCoro::Task<QString> FrmMain::SupplyExchange(protocol::Request request, protocol::CallSite site) {
    co_return co_await links_.supply.exchange(kSupplyAddress, std::move(request), site);
}

QCoro::Task<QString> FrmMain::SupplyExchange(const protocol::Result<protocol::Request>& request,
                                             protocol::CallSite site) {
    if (!request)
        co_return QString();
    co_return co_await SupplyExchange(*request, site);
}

QCoro::Task<float> FrmMain::MeterQuery(QString command, int count, float timeoutSeconds) {
    const supply_session::OpeningToken opening = opening_;
    if (!opening->live())
        co_return kNoMeterReading;
    platform::SerialLine::ExchangeOptions options;
    options.abandoned = [opening] { return !opening->live(); };
    MeterReads reads;
    const platform::SerialLine::FurtherReads further{
        kMeterFurtherReads, [this, opening, &reads](const QByteArray& read) {
            const float result = reads.take(read);
            return !meterResultFinal(result) && !(opening->live() && state.RunFailed);
        }};
    co_await links_.meter.exchange(command.toLatin1() + '\n', count, secondsToMs(timeoutSeconds),
                                   std::move(options), further);
    co_return opening->live() ? reads.result() : kNoMeterReading;
}

QCoro::Task<> FrmMain::Delay(float seconds) {
    const supply_session::OpeningToken opening = opening_;
    const auto end = clock_.now() + secondsToMs(seconds);
    if (pauseObserver_)
        pauseObserver_(state.RunFailed ? 0.0f : seconds);
    while (clock_.now() < end) {
        if (!opening->live())
            co_return;
        if (state.RunFailed) {
            // One pass of pending events, then back.
            co_await state.waker.next(milliseconds(0));
            co_return;
        }
        co_await state.waker.next(end - clock_.now());
        if (!opening->live() || state.RunFailed)
            co_return;
    }
}

QString FrmMain::FutComma(QString text) {
    return text.replace(u',', u'.');
}

QCoro::Task<bool> FrmMain::lineTurn(platform::SerialLine& line) {
    const supply_session::OpeningToken opening = opening_;
    while (opening->live() && line.busy())
        co_await line.waitUntilFree(kTurnLook);
    co_return opening->live();
}

QCoro::Task<> FrmMain::CmbCommPort_Click() {
    // The lists are disabled while a step or an editor transfer has the supply; leaving stored-test
    // browsing meanwhile reconnects nothing.
    if (!live() || stepUnderWay() || editorTransferUnderWay())
        co_return;
    // The supply on the chosen port is the one that counts from now on: a read or an
    // identification still under way, perhaps of another supply, must not finish in its place.
    if (underWay(SupplyProcedure::Brief))
        endBriefProcedures();
    const ProcedureUnderWay brief(*this, SupplyProcedure::Brief);
    const supply_session::OpeningToken opening = opening_;
    ++portChoice_;
    FrmMainView* v = view();
    if (!v)
        co_return;
    const int entry = v->commPortIndex();
    if (v->eqPortIndex() == entry) {
        v->selectEqPort(entry + 1 < kPortEntries ? entry + 1 : 0);
        co_await CmbEqPort_Click();
        if (!opening->live())
            co_return;
    }
    platform::SerialLine& line = links_.supply.line();
    if (!co_await lineTurn(line) || !opening->live())
        co_return;
    line.close();
    if (!line.setComNumber(entry + 1))
        line.setDevicePath(QString()); // no port: the exchanges give empty replies
    line.open();
    co_await ReadSerialNumber();
    if (!opening->live())
        co_return;
    co_await IdentifySupply(2);
    if (!opening->live())
        co_return;
    showCurrentLimits();
    DrawCurrentChart();
    state.SerialChanged = true;
    if (std::exchange(spotLabelsOwed_, false))
        testArea_->ShowSpotLabelsAndCharts();
}

void FrmMain::endBriefProcedures() {
    const supply_session::OpeningToken ended =
        std::exchange(opening_, std::make_shared<supply_session::Opening>());
    links_.supply.setOpening(opening_);
    // Their exchanges send nothing more (one waiting for its reply ends at its next look, and
    // the line holds the next frame for that reply), and their pauses end now.
    ended->closed = true;
    state.waker.wake();
}

QCoro::Task<> FrmMain::CmbEqPort_Click() {
    FrmMainView* v = view();
    if (!v)
        co_return;
    const int entry = v->eqPortIndex();
    platform::SerialLine& line = links_.meter;
    if (!co_await lineTurn(line))
        co_return;
    line.close();
    if (!line.setComNumber(entry + 1))
        line.setDevicePath(QString());
    line.open();
}

FrmMain::ProcedureUnderWay::ProcedureUnderWay(FrmMain& frm, SupplyProcedure procedure)
    : frm_(&frm), procedure_(procedure) {
    ++frm.underWay_[static_cast<std::size_t>(procedure)];
    frm.updateProcedureControls();
}

FrmMain::ProcedureUnderWay::~ProcedureUnderWay() {
    if (!frm_)
        return;
    --frm_->underWay_[static_cast<std::size_t>(procedure_)];
    frm_->updateProcedureControls();
}

void FrmMain::updateProcedureControls() {
    const bool idle = !supplyProcedureUnderWay();
    if (FrmMainView* v = view()) {
        v->setPortListsEnabled(!stepUnderWay() && !editorTransferUnderWay());
        v->setSpotListEnabled(idle);
    }
    if (EepromEditorView* e = editorView()) {
        e->setEditorButtonsEnabled(idle);
        e->setEditorCheckEnabled(!stepUnderWay() && !underWay(SupplyProcedure::Brief));
    }
}

} // namespace calibration_wizard

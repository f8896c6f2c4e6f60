/*
 * Builds the long-lived object behind the recalibration window, sets up its two serial links and
 * passes the test-area procedures on to an implementation chosen at construction. The constructor
 * gives the supply session a fresh opening token and falls back to a test area that does nothing.
 * From then on the controls are reached through accessors that return null once that token is
 * closed, so a coroutine has to ask again after a wait instead of keeping a pointer.
 * createWindow() must come before showWindow(), which otherwise does nothing.
 */
#include "calibration_wizard/frm_main.h"

#include "calibration_wizard/frm_main_window.h"

#include <QCoreApplication>

namespace calibration_wizard {

namespace {

// The least a window does without the test area of calibration_records: nothing.
class NoTestArea : public TestAreaCalls {
public:
    void setUpTestGrids() override {}
    QCoro::Task<> CmbSpots_Click() override { co_return; }
    void ShowSpotLabelsAndCharts() override {}
    void FillVoltageSpots() override {}
    void FillCurrentSpots() override {}
    void ArrangeTestPanels() override {}
    void DrawVoltageChart() override {}
    void DrawCurrentChart() override {}
    // An empty optional means there is no database message, so the caller sees a lookup that did
    // not fail.
    std::optional<QString> LookupClientModel() override { return std::nullopt; }
    std::optional<QString> SaveSnRecord() override { return std::nullopt; }
    QCoro::Task<> CmdPrint_Click() override { co_return; }
    QCoro::Task<> VerifyVoltage() override { co_return; }
    QCoro::Task<> VerifyCurrent() override { co_return; }
    QCoro::Task<> Check_SNs_Click() override { co_return; }
    void Cmb_SNs_Click() override {}
    void Cmb_SNs_KeyUp(int) override {}
    QCoro::Task<> CmdReadSN_Click() override { co_return; }
    void CekReport_Click() override {}
    void Cmd3_Click() override {}
    void TxtDate_GotFocus(int) override {}
    void TxtDate_KeyUp(int, int) override {}
    void LV_GotFocus(int) override {}
    void LC_GotFocus(int) override {}
    void LV_KeyUp(int, int) override {}
    void LC_KeyUp(int, int) override {}
    void LV_LostFocus(int) override {}
    void LC_LostFocus(int) override {}
};

constexpr int kSupplyReceiveBuffer = 2048; // the EEPROM dump of 1443 characters fits
constexpr int kMeterReceiveBuffer = 1024;
constexpr int kSendBuffer = 512;

} // namespace

platform::LineSettings supplyLineSettings() {
    return {9600, 1, kSupplyReceiveBuffer, kSendBuffer};
}

platform::LineSettings meterLineSettings() {
    // The meter ends every line with CR LF: LF is its end.
    return {9600, 2, kMeterReceiveBuffer, kSendBuffer, '\n'};
}

supply_session::SessionOptions supplySessionOptions() {
    supply_session::SessionOptions options;
    options.closeAfterExchange = false;
    options.emptyAtOnceWhenUnopenable = true;
    options.closingSites = {protocol::CallSite::CalEnds};
    return options;
}

FrmMain::FrmMain(StationMode mode, TrimwellSettings trimwellSettings, FrmMainLinks links,
                 platform::Clock& clock, const TestAreaFactory& makeTestArea, QObject* parent)
    : QObject(parent), state(mode), settings(std::move(trimwellSettings)), links_(links),
      clock_(clock), opening_(std::make_shared<supply_session::Opening>()),
      endProgram_([](int code) { QCoreApplication::exit(code); }) {
    // The session shares this token, so closing it in the destructor is seen there as well.
    links_.supply.setOpening(opening_);
    // The factory runs while testArea_ is still null, so it may keep the reference but must not
    // call the forwarding methods below. An empty factory and one that returns null both end in
    // NoTestArea, which is why those methods use testArea_ without a check.
    testArea_ = makeTestArea ? makeTestArea(*this) : nullptr;
    if (!testArea_)
        testArea_ = std::make_unique<NoTestArea>();
}

FrmMain::~FrmMain() {
    // Exchanges still waiting belong to this run; they end empty and send nothing more.
    opening_->closed = true;
    // The window holds a reference to this object, so it is deleted here, before the members are
    // destroyed. If it was already deleted elsewhere, the QPointer is null and nothing is deleted
    // twice.
    if (window_)
        delete window_.data();
}

FrmMainWindow* FrmMain::window() const {
    // While the window closes, window_ can still point to a widget, so the token is tested as well
    // as the pointer.
    return live() ? window_.data() : nullptr;
}

QWidget* FrmMain::windowWidget() const {
    return window();
}

QSizeF FrmMain::windowOuterTwips() const {
    const FrmMainWindow* w = window();
    // Without a window the result is a default QSizeF, which isValid() reports as invalid, unlike
    // a real size.
    return w ? w->outerTwips() : QSizeF();
}

void FrmMain::resizeWindowOuterTwips(QSizeF outer) {
    if (FrmMainWindow* w = window())
        w->resizeOuterTwips(outer);
}

TestAreaView* FrmMain::testAreaView() const {
    return window();
}

FrmMainView* FrmMain::view() const {
    if (!live())
        return nullptr;
    // A real window takes precedence over an attached test view.
    if (window_)
        return window_.data();
    return testView_;
}

QWidget* FrmMain::createWindow() {
    // A second call returns the existing window and does not connect its controls twice.
    if (!window_) {
        window_ = new FrmMainWindow(*this);
        connectStationControls(*this, *window_);
        wireEditorControls();
    }
    return window_;
}

void FrmMain::attachView(FrmMainView* view) {
    testView_ = view;
}

void FrmMain::showWindow() {
    if (FrmMainWindow* w = window()) {
        w->show();
        w->activateWindow();
    }
}

void FrmMain::setUpTestGrids() {
    testArea_->setUpTestGrids();
}

QCoro::Task<> FrmMain::CmbSpots_Click() {
    co_await testArea_->CmbSpots_Click();
}

void FrmMain::FillVoltageSpots() {
    testArea_->FillVoltageSpots();
}

void FrmMain::FillCurrentSpots() {
    testArea_->FillCurrentSpots();
}

void FrmMain::ArrangeTestPanels() {
    testArea_->ArrangeTestPanels();
}

void FrmMain::DrawVoltageChart() {
    testArea_->DrawVoltageChart();
}

void FrmMain::DrawCurrentChart() {
    testArea_->DrawCurrentChart();
}

std::optional<QString> FrmMain::LookupClientModel() {
    return testArea_->LookupClientModel();
}

std::optional<QString> FrmMain::SaveSnRecord() {
    return testArea_->SaveSnRecord();
}

QCoro::Task<> FrmMain::CmdPrint_Click() {
    co_await testArea_->CmdPrint_Click();
}

QCoro::Task<> FrmMain::VerifyVoltage() {
    co_await testArea_->VerifyVoltage();
}

QCoro::Task<> FrmMain::VerifyCurrent() {
    co_await testArea_->VerifyCurrent();
}

} // namespace calibration_wizard

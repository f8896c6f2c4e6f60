/*
 * Builds the two instrument links and the window, then runs start-up as a detached coroutine from
 * the event loop. The window exists from launch on but is shown only after Form_Load gives no
 * error; a failure shows its message and ends the loop with code 1.
 */
#include "calibration_wizard/trimwell_program.h"

#include "platform/detached_task.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QTimer>

namespace calibration_wizard {

namespace {

constexpr int kStartupFailed = 1;

// The coroutine holds frm by reference across its wait, so the window object must outlive
// start-up.
QCoro::Task<> start(FrmMain& frm) {
    const std::optional<QString> error = co_await frm.Form_Load();
    if (error) {
        platform::dialogs().message(nullptr, *error, QStringLiteral("Trimwell"),
                                    platform::Buttons::Ok, platform::Icon::Critical);
        // Leaving the loop this way works only while it is running, which the deferred start in
        // launch ensures.
        QCoreApplication::exit(kStartupFailed);
        co_return;
    }
    frm.showWindow();
}

} // namespace

// The links are declared before frm_, so they exist when it receives them and are destroyed after
// it.
TrimwellProgram::TrimwellProgram(StationMode mode, const TrimwellSettings& settings,
                                 const FrmMain::TestAreaFactory& makeTestArea,
                                 platform::Clock& clock)
    : supply_(supplyLineSettings(), supplySessionOptions()), meter_(meterLineSettings()),
      frm_(mode, settings, {supply_, meter_}, clock, makeTestArea) {}

void TrimwellProgram::launch() {
    frm_.createWindow();
    // Start-up waits for the instruments, so it runs once the event loop does.
    QTimer::singleShot(0, &frm_,
                       [this] { platform::startDetached("FrmMain.Form_Load", start(frm_)); });
}

int runTrimwell(StationMode mode, const TrimwellSettings& settings,
                const FrmMain::TestAreaFactory& makeTestArea) {
    TrimwellProgram program(mode, settings, makeTestArea);
    program.launch();
    return QApplication::exec();
}

} // namespace calibration_wizard

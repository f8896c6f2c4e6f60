#include "calibration_wizard/trimwell_program.h"

#include "platform/detached_task.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QTimer>

namespace calibration_wizard {

namespace {

constexpr int kStartupFailed = 1;

QCoro::Task<> start(FrmMain& frm) {
    const std::optional<QString> error = co_await frm.Form_Load();
    if (error) {
        platform::dialogs().message(nullptr, *error, QStringLiteral("Trimwell"),
                                    platform::Buttons::Ok, platform::Icon::Critical);
        QCoreApplication::exit(kStartupFailed);
        co_return;
    }
    frm.showWindow();
}

} // namespace

int runTrimwell(StationMode mode, const TrimwellSettings& settings,
                const FrmMain::TestAreaFactory& makeTestArea) {
    supply_session::SupplySession supply(supplyLineSettings(), supplySessionOptions());
    platform::SerialLine meter(meterLineSettings());
    FrmMain frm(mode, settings, {supply, meter}, platform::clock(), makeTestArea);
    frm.createWindow();
    // Start-up waits for the instruments, so it runs once the event loop does.
    QTimer::singleShot(0, &frm,
                       [&frm] { platform::startDetached("FrmMain.Form_Load", start(frm)); });
    return QApplication::exec();
}

} // namespace calibration_wizard

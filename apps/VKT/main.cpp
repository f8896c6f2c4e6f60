/*
 * Builds the frame, then enters the event loop unless start-up already yielded an exit code.
 */
#include "multi_panel/multi_frm.h"
#include "shell/mdi_frm.h"
#include "shell/program_start.h"
#include "single_panel/main_frm.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    MDIFrm::Options options;
    // Deferred creation: a panel takes the frame, which is itself built from these options.
    options.panels.single = [](MDIFrm& frame) { return std::make_unique<MainFrm>(frame); };
    options.panels.multi = [](MDIFrm& frame) { return std::make_unique<MultiFrm>(frame); };
    MDIFrm frame(std::move(options));
    // Tests for presence, not value: an exit code of 0 also ends here.
    if (auto exitCode = shell::startVkt(frame))
        return *exitCode;
    return app.exec();
}

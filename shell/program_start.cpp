/*
 * Loads the frame before showing it, so a failed load leaves just the message box and an exit code
 * of 1.
 */
#include "shell/program_start.h"

#include "shell/mdi_frm.h"

#include "platform/dialogs.h"

namespace shell {

std::optional<int> startVkt(MDIFrm& frame) {
    QString error;
    if (!frame.MDIForm_Load(&error)) {
        platform::dialogs().message(nullptr, error, QStringLiteral("VKT"), platform::Buttons::Ok,
                                    platform::Icon::Critical);
        return 1;
    }
    frame.show();
    return std::nullopt;
}

} // namespace shell

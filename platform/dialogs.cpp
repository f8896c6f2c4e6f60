#include "platform/dialogs.h"

#include "platform/qt_dialogs.h"

namespace platform {

namespace {

Dialogs& realDialogs() {
    static QtDialogs real;
    return real;
}

Dialogs* installed = nullptr;

} // namespace

Dialogs& dialogs() {
    return installed ? *installed : realDialogs();
}

void setDialogs(Dialogs* replacement) {
    installed = replacement;
}

} // namespace platform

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

Answer closedAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    }
    return Answer::Cancel;
}

} // namespace platform

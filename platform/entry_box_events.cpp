#include "platform/entry_box_events.h"

#include "platform/control_events.h"
#include "platform/key_codes.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace platform {

void watchEntryBox(ControlEvents& events, QWidget* box, EntryBoxProcedures procedures) {
    if (procedures.mouseMove)
        box->setMouseTracking(true); // moves without a button pressed
    events.watch(box, [procedures = std::move(procedures)](QEvent* event) {
        // The window losing or regaining the keyboard (another window, a message box) is no move
        // of the focus inside the form.
        if (focusMovedByWindowActivation(event))
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            procedures.gotFocus();
            break;
        case QEvent::FocusOut:
            procedures.lostFocus();
            break;
        case QEvent::KeyPress:
            if (isEnterKey(static_cast<const QKeyEvent*>(event)->key())) {
                procedures.enterPressed();
                return true;
            }
            break;
        case QEvent::KeyRelease:
            procedures.keyUp();
            break;
        case QEvent::MouseMove:
        case QEvent::Enter:
            if (procedures.mouseMove)
                procedures.mouseMove();
            break;
        default:
            break;
        }
        return false;
    });
}

} // namespace platform

#include "platform/control_events.h"

#include <QFocusEvent>
#include <QPointer>

namespace platform {

ControlEvents* ControlEvents::forWindow(QObject* form, QObject* window) {
    auto* events = new ControlEvents(form);
    connect(window, &QObject::destroyed, events, &QObject::deleteLater);
    return events;
}

void ControlEvents::watch(QObject* control, Handler handler) {
    handlers_[control] = std::move(handler);
    control->installEventFilter(this);
    // A control deleted before the router leaves no entry behind.
    connect(control, &QObject::destroyed, this, [this](QObject* gone) { handlers_.erase(gone); });
}

bool ControlEvents::eventFilter(QObject* watched, QEvent* event) {
    const auto found = handlers_.find(watched);
    if (found != handlers_.end()) {
        // A copy: a handler that waits in a message box may outlive its control's entry.
        const Handler handler = found->second;
        const QPointer<QObject> control(watched);
        // A control that went while its handler waited in a message box gets nothing more.
        if (handler(event) || !control)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool focusMovedByWindowActivation(const QEvent* event) {
    if (event->type() != QEvent::FocusOut && event->type() != QEvent::FocusIn)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace platform

#pragma once

#include <QObject>

#include <functional>
#include <unordered_map>

class QEvent;

namespace platform {

// Routes the events of a window's controls to the form's event procedures (mouse moves, key
// releases, focus changes, resizes that Qt offers no signal for). One object serves one opening:
// its owner deletes it with that opening's controls, and since it is a child of the form, it
// also goes with the form, so a handler never runs for a form that is gone.
class ControlEvents : public QObject {
    Q_OBJECT
public:
    // Returns true when the event is taken and goes no further (to the control or its parents).
    using Handler = std::function<bool(QEvent*)>;

    using QObject::QObject;

    // A router for the controls of one opening: a child of the form, deleted with the window.
    static ControlEvents* forWindow(QObject* form, QObject* window);

    // Installs the router on the control; a control has one handler.
    void watch(QObject* control, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unordered_map<QObject*, Handler> handlers_;
};

// A focus change that the window did not make itself: the window was activated or left, or a
// pop-up or a modal message box took the keyboard for a while. Form procedures that react to a
// control losing the focus ignore these.
bool focusMovedByWindowActivation(const QEvent* event);

} // namespace platform

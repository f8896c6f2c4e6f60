#pragma once

// The event procedures of a typed-entry box (the panels' set-point boxes TextSetVC): what the
// box's events run, one routing for every form that has such a box.

#include <functional>

class QWidget;

namespace platform {

class ControlEvents;

struct EntryBoxProcedures {
    std::function<void()> gotFocus;
    std::function<void()> lostFocus;
    // Enter (Return or the keypad's) pressed: the event is taken, as a line box has no use for it.
    std::function<void()> enterPressed;
    std::function<void()> keyUp; // any key released
    // The mouse moved over the box or came onto it; left empty, the box's mouse is not watched.
    std::function<void()> mouseMove;
};

// Routes the box's events through `events` to the procedures. A focus change that the window did
// not make itself (focusMovedByWindowActivation) runs neither focus procedure.
void watchEntryBox(ControlEvents& events, QWidget* box, EntryBoxProcedures procedures);

} // namespace platform

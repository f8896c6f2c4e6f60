/*
 * Checks which procedure runs for each Qt event sent to a line edit wired through
 * platform::watchEntryBox. WatchedBox gives every callback a short word to append to one list, and
 * the tests send a synthetic event straight to the box and then compare that list. Delivery
 * through QApplication::sendEvent is synchronous, so the list is complete when the call returns
 * and no event loop has to run.
 */
#include "platform/control_events.h"
#include "platform/entry_box_events.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A box watched as the panels watch their set-point boxes; `called` lists the procedures run.
struct WatchedBox {
    // The callbacks capture this, so they write to the list of the very object they were built in.
    // Without the mouse an empty std::function is passed for mouseMove, which is how a caller says
    // it doesn't watch the mouse.
    explicit WatchedBox(bool withMouse) {
        auto* events = new platform::ControlEvents(&box);
        platform::watchEntryBox(
            *events, &box,
            {.gotFocus = [this] { called << "got"; },
             .lostFocus = [this] { called << "lost"; },
             .enterPressed = [this] { called << "enter"; },
             .keyUp = [this] { called << "up"; },
             .mouseMove = withMouse ? std::function<void()>([this] { called << "move"; })
                                    : std::function<void()>()});
        // QLineEdit emits returnPressed when it handles Return itself. Recording that signal makes
        // a key that got through visible: the list would hold an extra "box: return" and no longer
        // equal "enter".
        QObject::connect(&box, &QLineEdit::returnPressed, [this] { called << "box: return"; });
    }
    QLineEdit box;
    QStringList called;
};

std::unique_ptr<QEvent> keyPress(int key, const QString& text = {}) {
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, key, Qt::NoModifier, text);
}

TEST(EntryBoxEvents, EachEventRunsItsProcedureAndEnterStopsAtTheForm) {
    const QPointF at(3, 3);
    const struct {
        const char* what;
        std::function<std::unique_ptr<QEvent>()> event;
        bool withMouse;
        QString called;
    } cases[] = {
        {"focus in by Tab",
         [] { return std::make_unique<QFocusEvent>(QEvent::FocusIn, Qt::TabFocusReason); }, true,
         "got"},
        {"focus out by a click elsewhere",
         [] { return std::make_unique<QFocusEvent>(QEvent::FocusOut, Qt::MouseFocusReason); }, true,
         "lost"},
        {"another window activated",
         [] {
             // Focus moves here only because the window changed, so the event type alone isn't
             // enough: the same FocusOut with MouseFocusReason must give "lost", and with this
             // reason nothing.
             return std::make_unique<QFocusEvent>(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
         },
         true, ""},
        {"back from a message box",
         [] { return std::make_unique<QFocusEvent>(QEvent::FocusIn, Qt::ActiveWindowFocusReason); },
         true, ""},
        {"a pop-up took the keyboard",
         [] { return std::make_unique<QFocusEvent>(QEvent::FocusOut, Qt::PopupFocusReason); }, true,
         ""},
        {"Return", [] { return keyPress(Qt::Key_Return, "\r"); }, true, "enter"},
        {"the keypad's Enter", [] { return keyPress(Qt::Key_Enter, "\r"); }, true, "enter"},
        {"a letter pressed", [] { return keyPress(Qt::Key_A, "a"); }, true, ""},
        {"a key released",
         [] {
             return std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
         },
         true, "up"},
        {"Enter released",
         [] {
             // Only the press of Return counts as Enter; its release is reported like that of a
             // letter, so one full keystroke gives "enter" and then "up".
             return std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier,
                                                "\r");
         },
         true, "up"},
        {"the mouse moved",
         [at] {
             return std::make_unique<QMouseEvent>(QEvent::MouseMove, at, at, Qt::NoButton,
                                                  Qt::NoButton, Qt::NoModifier);
         },
         true, "move"},
        {"the mouse came onto the box", [at] { return std::make_unique<QEnterEvent>(at, at, at); },
         true, "move"},
        {"the mouse moved, not watched",
         [at] {
             return std::make_unique<QMouseEvent>(QEvent::MouseMove, at, at, Qt::NoButton,
                                                  Qt::NoButton, Qt::NoModifier);
         },
         false, ""},
    };
    // A new box for each case keeps words from an earlier event out of the list. The table holds
    // functions that make the events because a unique_ptr can't be copied out of it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WatchedBox watched(c.withMouse);
        const std::unique_ptr<QEvent> event = c.event();
        QApplication::sendEvent(&watched.box, event.get());
        // An empty list joins to "", which is how a row asks for no call. A procedure run twice
        // would show as "got,got" and fail.
        EXPECT_EQ(watched.called.join(','), c.called);
    }
}

// The counterpart of the Enter rows: watching must not swallow ordinary typing, so the digit has
// to arrive in the box's text while no procedure runs on its press.
TEST(EntryBoxEvents, KeysOtherThanEnterReachTheBox) {
    WatchedBox watched(false);
    const std::unique_ptr<QEvent> letter = keyPress(Qt::Key_7, "7");
    QApplication::sendEvent(&watched.box, letter.get());
    EXPECT_EQ(watched.box.text(), "7");
    EXPECT_TRUE(watched.called.isEmpty());
}

} // namespace

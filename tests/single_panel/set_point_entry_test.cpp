// Set-point entry in the window against the emulated supply: the live test while typing, Enter,
// leaving a box, and what reaches the supply.

#include "panel_fixture.h"

#include "platform/twips_colour.h"
#include "shell/m_str.h"

#include "tests/support/wait_until.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace std::chrono_literals;

// Text in this colour has passed a check. The tests tell three results apart by colour: green for
// a value accepted while typing or on leaving, black for one that fails the live test, and the
// window text colour for one refused on leaving.
const QColor kGreen(0, 128, 0);

// Index 0 is the voltage box and index 1 the current box in every helper here, as in SetPending.
// The controls are looked up anew on each call, so the helpers need no set-up beyond an open
// panel.
class SetPointTest : public PanelTest {
protected:
    PanelControls window() { return PanelControls(*panel); }
    QLineEdit* box(int index) { return window().TextSetVC[index]; }
    static QColor textColour(QLineEdit* box) { return box->palette().color(QPalette::Text); }

    // Types a whole new text into a box, key by key.
    void type(int index, const QString& text) {
        // Key clicks insert at the cursor, so without clearing first the new text would be added
        // to what the box already holds.
        box(index)->clear();
        QTest::keyClicks(box(index), text);
    }
    void pressEnter(int index) { QTest::keyClick(box(index), Qt::Key_Return); }
    // The event goes straight to the box, so a test can choose the focus reason without moving the
    // real focus. sendEvent returns only after the box has handled it, which is why the event can
    // live on the stack and the result can be checked at once.
    static void leave(QLineEdit* box, Qt::FocusReason reason) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(box, &out);
    }
};

TEST_F(SetPointTest, TypedVoltageAndEnterGoOutOnTheNextTick) {
    start({"00:40V/5A,v=5,i=1.5,uvl=30"});
    openSingle();
    type(0, "12,3"); // a comma is read as the decimal point
    EXPECT_EQ(textColour(box(0)), kGreen);
    // The current box turns green although nothing was typed into it: the live test judges both
    // boxes as a pair.
    EXPECT_EQ(textColour(box(1)), kGreen);
    EXPECT_TRUE(window().ToolbarSetVolt->isEnabled());
    // Counted before Enter, so that mid(before) below holds just the frames that follow the key.
    const qsizetype before = frames().size();
    pressEnter(0);
    EXPECT_EQ(box(0)->text(), "12.3V");
    EXPECT_FALSE(box(0)->hasSelectedText());
    // Enter only marks the value. The frame itself is sent later by the poll cycle, which also
    // takes the mark away again.
    EXPECT_TRUE(panel->state.SetPending[0]);
    // 12.3 V goes out as 123 tenths after the address 00. Waiting for the frame first also matters
    // for the next check, since indexOf gives -1 for a missing frame and that would pass as well.
    ASSERT_TRUE(test_support::waitUntil([&] { return frames().contains("VOLT00123"); }));
    // An exchange of the cycle under way when Enter came may finish first.
    EXPECT_LE(frames().mid(before).indexOf("VOLT00123"), 1) << frames().join(' ').toStdString();
    EXPECT_FALSE(panel->state.SetPending[0]);
    EXPECT_EQ(line->supply(0).state().setVolts, 12.3);
}

TEST_F(SetPointTest, VoltageAboveTheLimitIsRefusedAndSendsNothing) {
    start({"00:40V/5A,v=5,i=1.5,uvl=30"});
    openSingle();
    // The limit in force is the supply's uvl of 30, not its 40 V rating, as the range in the
    // message shows.
    type(0, "150");
    EXPECT_EQ(textColour(box(0)), QColor(Qt::black));
    EXPECT_FALSE(window().ToolbarSetVolt->isEnabled());
    EXPECT_FALSE(window().ToolbarSetCurr->isEnabled());
    // The answer has to be queued before the key press, because the message is shown and answered
    // while Enter is being handled.
    dialogs.answer(platform::Answer::Ok);
    pressEnter(0);
    EXPECT_EQ(dialogs.texts().join('|').toStdString(),
              "Voltage must be 1 - 30 and 1 digit of precision .");
    // A refused value is replaced by zero and selected, so the next key typed overwrites it.
    EXPECT_EQ(box(0)->text(), "00.0V");
    EXPECT_EQ(box(0)->selectedText(), "00.0V");
    EXPECT_FALSE(panel->state.SetPending[0]);
    // A Set click sends only a value that passes again when the cycle takes it.
    panel->ToolbarSetVolt_Click();
    // A frame sent by mistake would only appear once the cycle has run, so checking for its
    // absence straight away would prove nothing.
    letThePollRun(3);
    EXPECT_TRUE(frames().filter(QRegularExpression("^VOLT")).isEmpty());
    EXPECT_EQ(line->supply(0).state().setVolts, 5);
}

TEST_F(SetPointTest, EnterInEitherBox) {
    start({"00:40V/5A,v=5,i=1.5,uvl=30"});
    openSingle();
    frame->show();
    const struct Case {
        int index;
        const char *volt, *curr;
        const char* message; // empty: none
        const char* text;    // the box's text afterwards
        bool pending;
    } cases[] = {
        {0, "30", "1.5A", "", "30.0V", true},
        {0, "0.5", "1.5A", "Voltage must be 1 - 30 and 1 digit of precision .", "00.0V", false},
        {0, "12", "9", "", "12", false}, // Set disabled by the current: nothing marked
        {1, "12", "5", "", "5.00A", true},
        {1, "12", "0.004", "Current must be 0.01 - 5 and 2 digit of precision .", "0.00A", false},
        {1, "12", "5.01", "Current must be 0.01 - 5 and 2 digit of precision .", "0.00A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.volt) + " / " + c.curr);
        // An accepted case leaves its mark set, and the next case would then appear to be pending
        // too.
        panel->state.SetPending = {};
        dialogs.clearRecord();
        // An answer is queued only where a message is expected, so no spare one is left for a
        // message that should not appear.
        if (*c.message)
            dialogs.answer(platform::Answer::Ok);
        // The box under test is typed into last. The voltage is set first so that the live test
        // sees the case's own pair while the current is typed; for a voltage case it is then typed
        // again, making it the latest edit before Enter.
        box(0)->setText(c.volt);
        type(1, c.curr);
        if (c.index == 0)
            type(0, c.volt);
        pressEnter(c.index);
        EXPECT_EQ(dialogs.texts().join('|').toStdString(), c.message);
        EXPECT_EQ(box(c.index)->text(), c.text);
        EXPECT_EQ(panel->state.SetPending[c.index], c.pending);
    }
}

TEST_F(SetPointTest, EnterMovesToTheEmptyCurrentBox) {
    start({"00:40V/5A,v=5,i=1.5,uvl=30"});
    openSingle();
    frame->show();
    frame->activateWindow();
    // A widget reports focus only in the active window, so the focus checks below need this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    // A zero current counts as empty. It fails the live test, so Enter on a good voltage moves on
    // to this box instead of marking the voltage.
    type(1, "0");
    box(0)->setFocus();
    type(0, "12");
    pressEnter(0);
    EXPECT_TRUE(box(1)->hasFocus());
    EXPECT_EQ(box(1)->selectedText(), "0") << "its focus selects its text";
    EXPECT_EQ(box(0)->text(), "12.0V") << "leaving the voltage box formats it";
    EXPECT_FALSE(panel->state.SetPending[0]);
}

TEST_F(SetPointTest, LeavingABoxFormatsOrRefusesItsValue) {
    start({"00:40V/5A,v=5,i=1.5,uvl=30"});
    openSingle();
    frame->show();
    const QColor windowText = platform::colourFromValue(0x80000008);
    // The first five cases really leave the box: 29.96 is within the limit and is rounded to
    // 30.0V, while 31 is refused and becomes 0.00V, not the 00.0V that Enter writes.
    const struct Case {
        int index;
        const char* typed;
        Qt::FocusReason reason;
        const char* message;
        const char* text;
        QColor colour;
    } cases[] = {
        {0, "5", Qt::TabFocusReason, "", "05.0V", kGreen},
        {0, "29.96", Qt::MouseFocusReason, "", "30.0V", kGreen},
        {0, "31", Qt::TabFocusReason, "Voltage must be 1 - 30 and 1 digit of precision .", "0.00V",
         windowText},
        {1, "0.004", Qt::TabFocusReason, "Current must be 0.01 - 5 and 2 digit o precision .",
         "0.00A", windowText},
        {1, "1,5", Qt::OtherFocusReason, "", "1.50A", kGreen},
        // The window losing the keyboard is no departure from the box.
        {0, "31", Qt::ActiveWindowFocusReason, "", "31", QColor(Qt::black)},
        {1, "9", Qt::PopupFocusReason, "", "9", QColor(Qt::black)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clearRecord();
        if (*c.message)
            dialogs.answer(platform::Answer::Ok);
        type(c.index, c.typed);
        leave(box(c.index), c.reason);
        EXPECT_EQ(dialogs.texts().join('|').toStdString(), c.message);
        EXPECT_EQ(box(c.index)->text(), c.text);
        EXPECT_EQ(textColour(box(c.index)), c.colour);
    }
}

// Message boxes shown for real: each waits until it holds the keyboard, so that the window has
// lost it meanwhile, and then closes.
class ModalBoxes : public platform::Dialogs {
public:
    QStringList texts;
    // Stays true only while each box shown has become active in time; a single timeout turns it
    // false for good.
    bool tookTheKeyboard = true;

    platform::Answer message(QWidget* parent, const QString& text, const QString& title,
                             platform::Buttons, platform::Icon) override {
        texts << text;
        QMessageBox box(parent);
        box.setText(text);
        box.setWindowTitle(title);
        // Without a deadline, exec() would wait for ever on a platform that never activates the
        // box.
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        QTimer watch;
        // The check runs inside the event loop of exec() below, so the locals it refers to are
        // still alive whenever it fires.
        QObject::connect(&watch, &QTimer::timeout, &box, [&] {
            const bool active = QApplication::activeWindow() == &box;
            if (active || std::chrono::steady_clock::now() > deadline) {
                tookTheKeyboard = tookTheKeyboard && active;
                box.done(QMessageBox::Ok);
            }
        });
        watch.start(5);
        box.exec();
        return platform::Answer::Ok;
    }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
};

TEST_F(SetPointTest, MessageBoxOfEnterDoesNotCountAsLeavingTheBox) {
    start({"00:40V/5A,v=5,i=1.5,uvl=30"});
    openSingle();
    ModalBoxes modal;
    // The fixture's recorder is taken out before the real boxes are put in. useModal is declared
    // after modal and so is destroyed first, while the object it was given still exists.
    useDialogs.reset();
    test_support::UseDialogs useModal(modal);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    box(0)->setFocus();
    ASSERT_TRUE(box(0)->hasFocus());
    type(0, "150");
    pressEnter(0);
    // If the message box never became active, the window never lost the keyboard, and the checks
    // below would pass without testing anything.
    ASSERT_TRUE(modal.tookTheKeyboard) << "the platform never activated the message box";
    // The window gets the keyboard back, as a window manager gives it.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    EXPECT_TRUE(box(0)->hasFocus());
    EXPECT_EQ(modal.texts.join('|').toStdString(),
              "Voltage must be 1 - 30 and 1 digit of precision .")
        << "one message: the message box took the keyboard, the box was not left";
    EXPECT_EQ(box(0)->text(), "00.0V");
}

} // namespace

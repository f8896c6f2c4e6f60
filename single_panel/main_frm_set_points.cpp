// Set-point entry: the typed set voltage and set current, checked, formatted and marked for the
// poll cycle.

#include "single_panel/main_frm.h"
#include "single_panel/main_frm_window.h"

#include "platform/dialogs.h"
#include "platform/entry_box_events.h"
#include "platform/key_codes.h"
#include "platform/twips_colour.h"
#include "shell/m_str.h"
#include "single_panel/control_events.h"
#include "single_panel/set_point_rules.h"

#include <QLineEdit>
#include <QToolButton>

using single_panel::BoxColour;
using single_panel::SetPointOutcome;

// Takes the typed set voltage (index 0) and set current (index 1) from text in a box to a request
// for the poll cycle. Each key release tests both texts, colours the boxes and switches the two
// set buttons. Enter and leaving a box ask the set-point rules for an outcome, which
// applySetPointOutcome carries out. The request itself is only a flag in state.SetPending; nothing
// is sent to the supply from here.
void MainFrm::connectSetPoints() {
    MainFrmWindow& w = *window_;
    single_panel::ControlEvents* events = single_panel::ControlEvents::forWindow(this, window_);
    for (int i = 0; i < 2; ++i) {
        platform::watchEntryBox(
            *events, w.TextSetVC[i],
            {.gotFocus = [this, i] { TextSetVC_GotFocus(i); },
             .lostFocus = [this, i] { TextSetVC_LostFocus(i); },
             .enterPressed = [this, i] { TextSetVC_KeyPress(i, platform::kKeyEnter); },
             .keyUp = [this] { TextSetVC_KeyUp(); },
             .mouseMove = {}});
    }
    connect(w.ToolbarSetVolt, &QToolButton::clicked, this, [this] { ToolbarSetVolt_Click(); });
    connect(w.ToolbarSetCurr, &QToolButton::clicked, this, [this] { ToolbarSetCurr_Click(); });
}

void MainFrm::TextSetVC_GotFocus(int index) {
    if (!window_)
        return;
    QLineEdit* box = window_->TextSetVC[index];
    if (!box->text().isEmpty())
        box->selectAll();
}

void MainFrm::TextSetVC_KeyUp() {
    if (!window_)
        return;
    MainFrmWindow& w = *window_;
    // One result covers both texts, so it colours both boxes and switches both buttons together.
    const bool valid = single_panel::liveTestPasses(w.TextSetVC[0]->text(), w.TextSetVC[1]->text(),
                                                    state.Uvl, state.MaxC);
    const QColor colour = platform::colourFromValue(
        single_panel::colourValue(valid ? BoxColour::Valid : BoxColour::Invalid));
    for (QLineEdit* box : w.TextSetVC)
        platform::setTextColour(box, colour);
    w.ToolbarSetVolt->setEnabled(valid);
    w.ToolbarSetCurr->setEnabled(valid);
}

void MainFrm::TextSetVC_KeyPress(int index, int keyAscii) {
    if (keyAscii != platform::kKeyEnter || !window_)
        return;
    MainFrmWindow& w = *window_;
    // The voltage rule also receives the text of the current box, while the current rule gets its
    // own text only. Both are told whether their set button is enabled, which is the result of the
    // last live test.
    if (index == 0)
        applySetPointOutcome(
            0, single_panel::voltageEnter(w.TextSetVC[0]->text(), w.TextSetVC[1]->text(),
                                          w.ToolbarSetVolt->isEnabled(), state.Uvl, MStr));
    else
        applySetPointOutcome(1, single_panel::currentEnter(w.TextSetVC[1]->text(),
                                                           w.ToolbarSetCurr->isEnabled(),
                                                           state.MaxC, MStr));
}

void MainFrm::TextSetVC_LostFocus(int index) {
    // The window going away (closing hides it first) is no departure from the box.
    if (!window_ || !window_->isVisible() || !opening_ || !opening_->live())
        return;
    const QString text = window_->TextSetVC[index]->text();
    // Leaving has rules of its own: unlike those for Enter, they see neither the other box nor the
    // state of the button.
    applySetPointOutcome(index, index == 0 ? single_panel::voltageLeave(text, state.Uvl, MStr)
                                           : single_panel::currentLeave(text, state.MaxC, MStr));
}

// The order is message, text, colour, pending mark, focus. The message comes first because the
// window can close while it is shown, and what follows relies on the test made after it.
void MainFrm::applySetPointOutcome(int index, const SetPointOutcome& outcome) {
    if (!outcome.message.isEmpty()) {
        platform::dialogs().message(window_, outcome.message, QString());
        if (!window_ || !opening_ || !opening_->live()) // closed while the message was shown
            return;
    }
    QLineEdit* box = window_->TextSetVC[index];
    // Text and colour are optional: an unset one leaves the box as it is, whereas a text that is
    // set but empty clears it.
    if (outcome.text)
        box->setText(*outcome.text);
    if (outcome.colour)
        platform::setTextColour(
            box, platform::colourFromValue(single_panel::colourValue(*outcome.colour)));
    // The handlers are called directly, not by clicking the buttons, so the mark is made even when
    // the button is disabled.
    if (outcome.markPending) {
        if (index == 0)
            ToolbarSetVolt_Click();
        else
            ToolbarSetCurr_Click();
    }
    // Focus moves last: giving it to the current box takes it from the voltage box, whose leave
    // handling should meet the text and colour set above.
    switch (outcome.focus) {
    case SetPointOutcome::Focus::Keep:
        break;
    case SetPointOutcome::Focus::SelectAll:
        box->selectAll();
        break;
    case SetPointOutcome::Focus::FocusCurrentBox:
        window_->TextSetVC[1]->setFocus(Qt::OtherFocusReason);
        break;
    }
}

void MainFrm::ToolbarSetVolt_Click() {
    // The flag stays up until the poll cycle takes it, so a second click before then adds no
    // second request.
    state.SetPending[0] = true;
}

void MainFrm::ToolbarSetCurr_Click() {
    state.SetPending[1] = true;
}

// Set-point entry: the voltage and current of the selected supply, checked against its limits
// and sent at once.

#include "multi_panel/multi_frm.h"

#include "multi_panel/multi_frm_window.h"
#include "multi_panel/set_point_entry.h"
#include "platform/control_events.h"
#include "platform/detached_task.h"
#include "platform/dialogs.h"
#include "platform/entry_box_events.h"
#include "platform/key_codes.h"
#include "platform/number_text.h"
#include "platform/twips_colour.h"
#include "shell/m_str.h"

#include <QLineEdit>

namespace {

// The exchange of one set-point; its reply is not examined.
QCoro::Task<> sendSetPoint(MultiFrm& form, QString address, protocol::Request request,
                           protocol::CallSite site) {
    // Address and request are the coroutine's own copies, because the key handler that started it
    // returns while the exchange may still be waiting.
    co_await form.MultiFutComm(std::move(address), std::move(request), site);
}

} // namespace

// Needs window_ to be set, as it is used here without a test. Index 0 is the voltage box and 1 the
// current box in every handler; the lambdas capture the index by value, since the loop variable is
// gone when they run.
void MultiFrm::connectSetPoints() {
    MultiFrmWindow& w = *window_;
    auto* events = platform::ControlEvents::forWindow(this, window_);
    for (int i = 0; i < 2; ++i) {
        platform::watchEntryBox(
            *events, w.TextSetVC[std::size_t(i)],
            {.gotFocus = [this, i] { TextSetVC_GotFocus(i); },
             .lostFocus = [this, i] { TextSetVC_LostFocus(i); },
             .enterPressed = [this, i] { TextSetVC_KeyPress(i, platform::kKeyEnter); },
             .keyUp = [this, i] { TextSetVC_KeyUp(i); },
             .mouseMove = [this, i] { TextSetVC_MouseMove(i); }});
    }
}

namespace {

// Read anew at each check, so the limits follow the selected address. The clamp keeps the index
// within the slots, and the values are given by position: UVL first, then RatedC.
multi_panel::SetPointLimits limitsOf(const MultiFrmState& state) {
    const multi_panel::SupplySlot& slot = state.Supply[std::size_t(
        std::clamp<int>(state.SelectedChannel, 0, multi_panel::kSlots - 1))];
    return {slot.UVL, slot.RatedC};
}

} // namespace

// The entry rules return up to three things: a message to show, the text the box is to hold and a
// request to send. The text is set and selected even when there is no request, so the next typing
// replaces it.
void MultiFrm::TextSetVC_KeyPress(int Index, int KeyAscii) {
    if (KeyAscii != platform::kKeyEnter || !window_ || Index < 0 || Index > 1)
        return;
    QLineEdit* box = window_->TextSetVC[std::size_t(Index)];
    const multi_panel::SetPointEnter outcome =
        Index == 0 ? multi_panel::voltageEnter(box->text(), limitsOf(state), MStr)
                   : multi_panel::currentEnter(box->text(), limitsOf(state), MStr);
    if (!outcome.message.isEmpty()) {
        platform::dialogs().message(window_, outcome.message, QString());
        if (!window_) // closed while the message was shown
            return;
        // The panel may have been closed and opened again while the message stood; the box is
        // fetched anew because the old pointer could belong to the former window.
        box = window_->TextSetVC[std::size_t(Index)];
    }
    box->setText(outcome.text);
    box->selectAll();
    if (!outcome.request)
        return;
    // Enter goes to the supply selected at this moment; the exchange waits for the line's turn.
    const QString address = platform::formatNumber(state.SelectedChannel, QStringLiteral("00"));
    // The handler does not wait for the exchange. For channel 7 the address is "07", fixed before
    // the start, so selecting another supply afterwards does not redirect the value.
    platform::startDetached("MultiFrm.TextSetVC_KeyPress",
                            sendSetPoint(*this, address, *outcome.request,
                                         Index == 0 ? protocol::CallSite::MultiSetVolt
                                                    : protocol::CallSite::MultiSetCurr));
}

void MultiFrm::TextSetVC_KeyUp(int Index) {
    Q_UNUSED(Index); // both boxes are checked together
    if (!window_)
        return;
    MultiFrmWindow& w = *window_;
    // One colour is worked out from both texts and given to both boxes, so typing in one can
    // recolour the other.
    const std::uint32_t colour = multi_panel::liveSetPointColour(
        w.TextSetVC[0]->text(), w.TextSetVC[1]->text(), limitsOf(state));
    for (QLineEdit* box : w.TextSetVC)
        platform::setTextColour(box, platform::colourFromValue(colour));
}

void MultiFrm::TextSetVC_LostFocus(int Index) {
    // The window going away (closing hides it first) is no departure from the box.
    if (!window_ || !window_->isVisible() || Index < 0 || Index > 1)
        return;
    QLineEdit* box = window_->TextSetVC[std::size_t(Index)];
    // Leaving a box checks and tidies the entry but sends nothing; only Enter does that. The
    // outcome brings a colour instead of a request, and it is given to this box alone.
    const multi_panel::SetPointLeave outcome =
        Index == 0 ? multi_panel::voltageLeave(box->text(), limitsOf(state), MStr)
                   : multi_panel::currentLeave(box->text(), limitsOf(state), MStr);
    if (!outcome.message.isEmpty()) {
        platform::dialogs().message(window_, outcome.message, QString());
        if (!window_)
            return;
        box = window_->TextSetVC[std::size_t(Index)];
    }
    box->setText(outcome.text);
    platform::setTextColour(box, platform::colourFromValue(outcome.colour));
}

void MultiFrm::TextSetVC_GotFocus(int Index) {
    if (!window_ || Index < 0 || Index > 1)
        return;
    QLineEdit* box = window_->TextSetVC[std::size_t(Index)];
    if (!box->text().isEmpty())
        box->selectAll();
}

void MultiFrm::TextSetVC_MouseMove(int Index) {
    if (!window_ || Index < 0 || Index > 1)
        return;
    // Made again at each move because the tip depends on the selected channel, which can change
    // between two moves.
    window_->TextSetVC[std::size_t(Index)]->setToolTip(
        multi_panel::setPointTip(Index, state.SelectedChannel));
}

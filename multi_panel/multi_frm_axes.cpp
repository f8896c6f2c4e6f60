// The axis-range editor: the handlers of Toolbar2's boxes and of "All SP".

#include "multi_panel/multi_frm.h"

#include "multi_panel/axis_editor.h"
#include "multi_panel/multi_frm_window.h"
#include "multi_panel/plot_box.h"
#include "multi_panel/trend_plots.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/key_codes.h"
#include "platform/number_text.h"
#include "shell/mdi_frm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <functional>
#include <utility>
#include <vector>

namespace {

using multi_panel::AxisCombo;
using multi_panel::AxisEvent;
using multi_panel::RangeAxis;

using platform::kKeyEnter;
// A selection from code runs the box's Click once more, and that one always applies; a few
// rounds more than that are never needed.
constexpr int kMostRounds = 4;

// KeyUp and LostFocus of an axis box. Enter is taken on its press, so the box does not act on
// it by itself (an editable list would pick a matching entry); its release is the KeyUp.
// Leaving the box for its own list or for another window is not a LostFocus.
class AxisBoxEvents : public QObject {
public:
    // The filter is made a child of the box, so Qt deletes it together with the box it watches.
    // The two callbacks are kept as given and run from eventFilter.
    AxisBoxEvents(QComboBox* box, std::function<void(int)> keyUp, std::function<void()> lostFocus)
        : QObject(box), keyUp_(std::move(keyUp)), lostFocus_(std::move(lostFocus)) {}

protected:
    // Runs before the box handles the event. A true result swallows the event, as happens for
    // Enter, both pressed and released; other keys and focus changes go on to the box through the
    // base class.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto isEnter = [](const QKeyEvent* key) { return platform::isEnterKey(key->key()); };
        switch (event->type()) {
        case QEvent::KeyPress:
            return isEnter(static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // While a key is held, Qt sends release events marked as auto-repeat. They are not
            // reported, so holding Enter applies the range once, on the real release. Whatever
            // isEnterKey accepts is reported as kKeyEnter, the one code the KeyUp handlers compare
            // with.
            if (!key->isAutoRepeat())
                keyUp_(isEnter(key) ? kKeyEnter : key->key());
            return isEnter(key);
        }
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                lostFocus_();
            // The callback has run by now, but the event is not swallowed: the box still has to
            // process its own loss of focus.
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> keyUp_;
    std::function<void()> lostFocus_;
};

// A MultiPS row's fields written and updated; a failure is reported on the error output, and one
// that another program sharing the database caused is kept in *shared, for the caller to stop
// and show it once.
void writeRow(platform::db::Recordset& roster,
              std::initializer_list<std::pair<const char*, QVariant>> fields,
              platform::db::Error* shared) {
    // Works on the row the recordset stands on, so the caller has to position it first. The values
    // set between edit and update go into the row in one step.
    roster.edit();
    for (const auto& [name, value] : fields)
        roster.setValue(QString::fromLatin1(name), value);
    platform::db::Error error;
    if (!roster.update(&error)) {
        // The pending edit is dropped here, so that the caller can move to another row after a
        // failure.
        roster.cancelUpdate();
        qWarning("MultiFrm: the axis range of a MultiPS row was not stored: %s",
                 qUtf8Printable(error.message));
        // Other failures leave *shared untouched, so a loop over the rows carries on with the next
        // one; a sharing failure ends it.
        if (error.fromSharing())
            *shared = error;
    }
}

// The power limits go into a row as 16-bit whole numbers, while the slot in memory keeps them as
// float. The two can therefore differ by the rounding.
qint16 watts(double value) {
    return platform::roundToInt16(value);
}

} // namespace

// Gives each axis box its three handlers. window_ is used without a check, so the window has to
// exist before this is called.
void MultiFrm::connectAxisBar() {
    MultiFrmWindow& w = *window_;
    struct Handlers {
        void (MultiFrm::*click)();
        void (MultiFrm::*keyUp)(int);
        void (MultiFrm::*lostFocus)();
    };
    // The rows must stand in the order of AxisCombo. Row k is wired to axisCombos[k], and the
    // handlers find their box in that same array by the enumerator's value; a swapped row would
    // make one box act for another.
    const Handlers handlers[multi_panel::kAxisCombos] = {
        {&MultiFrm::CmbVMin_Click, &MultiFrm::CmbVMin_KeyUp, &MultiFrm::CmbVMin_LostFocus},
        {&MultiFrm::CmbVMax_Click, &MultiFrm::CmbVMax_KeyUp, &MultiFrm::CmbVMax_LostFocus},
        {&MultiFrm::CmbCMin_Click, &MultiFrm::CmbCMin_KeyUp, &MultiFrm::CmbCMin_LostFocus},
        {&MultiFrm::CmbCMax_Click, &MultiFrm::CmbCMax_KeyUp, &MultiFrm::CmbCMax_LostFocus},
        {&MultiFrm::CmbWMin_Click, &MultiFrm::CmbWMin_KeyUp, &MultiFrm::CmbWMin_LostFocus},
        {&MultiFrm::CmbWMax_Click, &MultiFrm::CmbWMax_KeyUp, &MultiFrm::CmbWMax_LostFocus},
        {&MultiFrm::CmbTMin_Click, &MultiFrm::CmbTMin_KeyUp, &MultiFrm::CmbTMin_LostFocus},
        {&MultiFrm::CmbTLen_Click, &MultiFrm::CmbTLen_KeyUp, &MultiFrm::CmbTLen_LostFocus},
    };
    for (int k = 0; k < multi_panel::kAxisCombos; ++k) {
        // Copied, because the lambdas below outlive the local table.
        const Handlers h = handlers[k];
        QComboBox* box = w.axisCombos[std::size_t(k)];
        // QComboBox emits activated for a choice made by the user, not for setCurrentIndex or
        // setEditText. The rewriting of texts in axisBoxEvent therefore does not call the Click
        // handlers again.
        connect(box, &QComboBox::activated, this, [this, h] { (this->*h.click)(); });
        box->installEventFilter(new AxisBoxEvents(
            box, [this, h](int code) { (this->*h.keyUp)(code); },
            [this, h] { (this->*h.lostFocus)(); }));
    }
    // toggled also comes when the box is unticked; CheckAll_Click tests the state itself.
    connect(w.CheckAll, &QCheckBox::toggled, this, &MultiFrm::CheckAll_Click);
}

// Common path of the box handlers; the two ints carry an AxisCombo and an AxisEvent. The texts of
// the boxes go to handleAxisBox, which returns corrected texts and either an entry to select or a
// range with its labels. A range is shown in the enlarged view, stored in slots and rows, and
// drawn.
void MultiFrm::axisBoxEvent(int box, int event) {
    if (!window_)
        return;
    MultiFrmWindow& w = *window_;
    auto combo = AxisCombo(box);
    auto raised = AxisEvent(event);
    // A round that asks for a selection leads to another; a round that applies a range returns at
    // its end. A minimum picked by the user may thus take two: round 0 selects the fitting entry,
    // round 1 handles its Click and applies.
    for (int round = 0; round < kMostRounds; ++round) {
        multi_panel::AxisBoxes texts;
        for (int k = 0; k < multi_panel::kAxisCombos; ++k)
            texts[std::size_t(k)] = w.axisCombos[std::size_t(k)]->currentText();
        const multi_panel::AxisHandling h = multi_panel::handleAxisBox(combo, raised, texts);
        // Unchanged boxes are left alone, since setting a line edit's text drops its selection and
        // moves the cursor to the end.
        for (int k = 0; k < multi_panel::kAxisCombos; ++k)
            if (h.boxes[std::size_t(k)] != texts[std::size_t(k)])
                w.axisCombos[std::size_t(k)]->setEditText(h.boxes[std::size_t(k)]);
        if (h.select) {
            // The entry selected from code; its Click runs again.
            QComboBox* target = w.axisCombos[std::size_t(h.select->first)];
            {
                // The loop itself plays the part of the Click, so listeners to the box's signals
                // must not react to this change as well.
                const QSignalBlocker quiet(target);
                target->setCurrentIndex(h.select->second);
                // The next round reads the boxes afresh through currentText, so the edit text has
                // to hold the chosen entry by then.
                target->setEditText(target->itemText(h.select->second));
            }
            // The entry may belong to another box than the one that raised the event, so both the
            // box and the event are replaced.
            combo = h.select->first;
            raised = AxisEvent::Click;
            continue;
        }

        // The enlarged view's labels.
        const auto labels = h.axis == RangeAxis::Voltage   ? &MultiFrmWindow::LabSV
                            : h.axis == RangeAxis::Current ? &MultiFrmWindow::LabSC
                                                           : &MultiFrmWindow::LabSW;
        // The time axis has three labels of its own. For it the pointer above ends up at LabSW,
        // but that is used in the other branch alone.
        if (h.axis == RangeAxis::Time) {
            for (int j = 0; j < 3; ++j)
                w.LabST[std::size_t(j)]->setText(h.timeLabels[std::size_t(j)]);
        } else {
            // Eleven labels, with the minimum at index 0 and the maximum at index 10.
            // CheckAll_Click later reads the range back from these two ends.
            for (int k = 0; k <= 10; ++k)
                (w.*labels)[std::size_t(k)]->setText(h.labels[std::size_t(k)]);
        }

        // Stored for the selected slot and its row, or for every slot and row while "All SP" is
        // ticked; without a row for the selected address nothing is stored.
        platform::db::Recordset* roster = frame_.controlData().RsMultiPS.get();
        // Kept within the slots, because it indexes state.Supply below and also forms the address
        // looked up in the roster.
        const int selected = std::clamp<int>(state.SelectedChannel, 0, multi_panel::kSlots - 1);
        platform::db::Error shared;
        // Takes the range over into one slot: thumbnail labels, limits in memory, then the
        // database row. It copies label texts from the enlarged view, so those must be set before,
        // and it writes to the roster's current row, so the caller moves there first.
        const auto store = [&](int slot) {
            const auto s = std::size_t(slot);
            multi_panel::SupplySlot& supply = state.Supply[s];
            // A thumbnail has three labels per axis, taken from the bottom, middle and top of the
            // eleven. For slot 2 the labels 6, 7 and 8 receive the texts of 0, 5 and 10.
            const auto thumbnail = [&](std::array<QLabel*, 3 * multi_panel::kSlots>& into,
                                       const std::array<QLabel*, 11>& from) {
                for (int k = 0; k < 3; ++k)
                    into[std::size_t(3 * slot + k)]->setText(from[std::size_t(5 * k)]->text());
            };
            switch (h.axis) {
            case RangeAxis::Voltage:
                thumbnail(w.LabV, w.LabSV);
                supply.AxisMinV = float(h.min);
                supply.AxisMaxV = float(h.max);
                writeRow(*roster, {{"MaxV", supply.AxisMaxV}, {"MinV", supply.AxisMinV}}, &shared);
                break;
            case RangeAxis::Current:
                thumbnail(w.LabC, w.LabSC);
                supply.AxisMinC = float(h.min);
                supply.AxisMaxC = float(h.max);
                writeRow(*roster, {{"MaxC", supply.AxisMaxC}, {"MinC", supply.AxisMinC}}, &shared);
                break;
            case RangeAxis::Power:
                thumbnail(w.LabW, w.LabSW);
                supply.AxisMinW = float(h.min);
                supply.AxisMaxW = float(h.max);
                writeRow(*roster, {{"MaxW", watts(h.max)}, {"MinW", watts(h.min)}}, &shared);
                break;
            case RangeAxis::Time:
                // The enlarged view has just three time labels too, so they are copied one to one,
                // without the step of five.
                for (int k = 0; k < 3; ++k)
                    w.LabT[std::size_t(3 * slot + k)]->setText(w.LabST[std::size_t(k)]->text());
                supply.AxisMinT = qint32(h.min);
                supply.AxisMaxT = qint32(h.max);
                // plotScale reads the slot, so the new limits must already be in it.
                w.TP[s]->setScale(multi_panel::plotScale(supply));
                writeRow(*roster, {{"MaxT", supply.AxisMaxT}, {"MinT", supply.AxisMinT}}, &shared);
                break;
            }
        };
        if (roster && w.CheckAll->isChecked()) {
            // Rows are paired with slots by their position in the recordset. With five rows, slots
            // 0 to 4 take the range and the later ones keep theirs.
            if (roster->recordCount() > 0)
                roster->moveFirst();
            for (int slot = 0;
                 slot < multi_panel::kSlots && !roster->eof() && !shared.fromSharing(); ++slot) {
                // After a sharing failure the loop stops before the next slot, so one message is
                // shown instead of one for each row.
                store(slot);
                roster->moveNext();
            }
        } else if (roster && roster->findFirst(QStringLiteral("AddressID"),
                                               QString::asprintf("%02d", selected))) {
            // The row was found by its two-digit address, "03" for slot 3, and the recordset now
            // stands on it, as store requires.
            store(selected);
        }
        // window_ is tested again after the message: if the window has gone in the meantime, w
        // refers to nothing and must not be used below.
        if (platform::tellSharingFailure(window_, shared) && !window_)
            return;

        multi_panel::AxisBoxes shown = h.boxes;
        const multi_panel::SupplySlot& slot = state.Supply[std::size_t(selected)];
        // This works from the selected slot, not from the range just computed. If no row was found
        // and nothing was stored, the boxes follow the range the slot still has.
        multi_panel::showSlotRange(h.axis, slot, shown);
        for (int k = 0; k < multi_panel::kAxisCombos; ++k)
            if (shown[std::size_t(k)] != h.boxes[std::size_t(k)])
                w.axisCombos[std::size_t(k)]->setEditText(shown[std::size_t(k)]);
        // The enlarged plot is scaled from the selected slot as well, and before the redraw, so
        // that the curves are drawn on the new time axis.
        if (h.axis == RangeAxis::Time)
            w.TPS->setScale(multi_panel::plotScale(slot));
        DrawTrendPlots();
        return;
    }
}

// The eight boxes' handlers. A value box's pick applies its range (a minimum first finds a
// fitting entry); leaving it, or Enter, rewrites it and applies. Every handler of the time boxes
// runs CmbTMin_Click. Enter then selects the box's whole text.
namespace {

// Looks the box up afresh, giving null once the window is gone. The KeyUp handlers need this
// because axisBoxEvent may show a message and come back without a window.
QComboBox* axisBox(MultiFrmWindow* window, AxisCombo box) {
    return window ? window->axisCombos[std::size_t(box)] : nullptr;
}

} // namespace

void MultiFrm::CmbVMin_Click() {
    axisBoxEvent(int(AxisCombo::CmbVMin), int(AxisEvent::Click));
}

void MultiFrm::CmbVMin_LostFocus() {
    axisBoxEvent(int(AxisCombo::CmbVMin), int(AxisEvent::LostFocus));
}

// Releases of other keys are ignored, so a half-typed number is not applied. The text is selected
// after axisBoxEvent, which may have rewritten it; selecting earlier would be undone by that. The
// other value boxes work the same way.
void MultiFrm::CmbVMin_KeyUp(int KeyCode) {
    if (KeyCode != kKeyEnter)
        return;
    axisBoxEvent(int(AxisCombo::CmbVMin), int(AxisEvent::Enter));
    if (QComboBox* box = axisBox(window_, AxisCombo::CmbVMin))
        box->lineEdit()->selectAll();
}

void MultiFrm::CmbVMax_Click() {
    axisBoxEvent(int(AxisCombo::CmbVMax), int(AxisEvent::Click));
}

void MultiFrm::CmbVMax_LostFocus() {
    axisBoxEvent(int(AxisCombo::CmbVMax), int(AxisEvent::LostFocus));
}

void MultiFrm::CmbVMax_KeyUp(int KeyCode) {
    if (KeyCode != kKeyEnter)
        return;
    axisBoxEvent(int(AxisCombo::CmbVMax), int(AxisEvent::Enter));
    if (QComboBox* box = axisBox(window_, AxisCombo::CmbVMax))
        box->lineEdit()->selectAll();
}

void MultiFrm::CmbCMin_Click() {
    axisBoxEvent(int(AxisCombo::CmbCMin), int(AxisEvent::Click));
}

void MultiFrm::CmbCMin_LostFocus() {
    axisBoxEvent(int(AxisCombo::CmbCMin), int(AxisEvent::LostFocus));
}

void MultiFrm::CmbCMin_KeyUp(int KeyCode) {
    if (KeyCode != kKeyEnter)
        return;
    axisBoxEvent(int(AxisCombo::CmbCMin), int(AxisEvent::Enter));
    if (QComboBox* box = axisBox(window_, AxisCombo::CmbCMin))
        box->lineEdit()->selectAll();
}

void MultiFrm::CmbCMax_Click() {
    axisBoxEvent(int(AxisCombo::CmbCMax), int(AxisEvent::Click));
}

void MultiFrm::CmbCMax_LostFocus() {
    axisBoxEvent(int(AxisCombo::CmbCMax), int(AxisEvent::LostFocus));
}

void MultiFrm::CmbCMax_KeyUp(int KeyCode) {
    if (KeyCode != kKeyEnter)
        return;
    axisBoxEvent(int(AxisCombo::CmbCMax), int(AxisEvent::Enter));
    if (QComboBox* box = axisBox(window_, AxisCombo::CmbCMax))
        box->lineEdit()->selectAll();
}

void MultiFrm::CmbWMin_Click() {
    axisBoxEvent(int(AxisCombo::CmbWMin), int(AxisEvent::Click));
}

void MultiFrm::CmbWMin_LostFocus() {
    axisBoxEvent(int(AxisCombo::CmbWMin), int(AxisEvent::LostFocus));
}

void MultiFrm::CmbWMin_KeyUp(int KeyCode) {
    if (KeyCode != kKeyEnter)
        return;
    axisBoxEvent(int(AxisCombo::CmbWMin), int(AxisEvent::Enter));
    if (QComboBox* box = axisBox(window_, AxisCombo::CmbWMin))
        box->lineEdit()->selectAll();
}

void MultiFrm::CmbWMax_Click() {
    axisBoxEvent(int(AxisCombo::CmbWMax), int(AxisEvent::Click));
}

void MultiFrm::CmbWMax_LostFocus() {
    axisBoxEvent(int(AxisCombo::CmbWMax), int(AxisEvent::LostFocus));
}

void MultiFrm::CmbWMax_KeyUp(int KeyCode) {
    if (KeyCode != kKeyEnter)
        return;
    axisBoxEvent(int(AxisCombo::CmbWMax), int(AxisEvent::Enter));
    if (QComboBox* box = axisBox(window_, AxisCombo::CmbWMax))
        box->lineEdit()->selectAll();
}

void MultiFrm::CmbTMin_Click() {
    axisBoxEvent(int(AxisCombo::CmbTMin), int(AxisEvent::Click));
}

// One event can serve both time boxes, because axisBoxEvent passes the texts of all boxes to
// handleAxisBox whichever of them raised it.
void MultiFrm::CmbTLen_Click() {
    CmbTMin_Click();
}

void MultiFrm::CmbTMin_LostFocus() {
    CmbTMin_Click();
}

void MultiFrm::CmbTLen_LostFocus() {
    CmbTMin_Click();
}

// No Enter event is raised for the time boxes: Enter takes the same path as a pick from the list,
// and then selects the text.
void MultiFrm::CmbTMin_KeyUp(int KeyCode) {
    if (KeyCode != kKeyEnter)
        return;
    CmbTMin_Click();
    if (QComboBox* box = axisBox(window_, AxisCombo::CmbTMin))
        box->lineEdit()->selectAll();
}

// The event is raised for CmbTMin, but the selection goes to CmbTLen, the box in which Enter was
// released.
void MultiFrm::CmbTLen_KeyUp(int KeyCode) {
    if (KeyCode != kKeyEnter)
        return;
    CmbTMin_Click();
    if (QComboBox* box = axisBox(window_, AxisCombo::CmbTLen))
        box->lineEdit()->selectAll();
}

// Ticking "All SP" hands the enlarged view's four ranges to the slots and their rows at once.
// While it stays ticked, axisBoxEvent spreads each later change of one axis in the same way.
void MultiFrm::CheckAll_Click() {
    if (!window_)
        return;
    MultiFrmWindow& w = *window_;
    // The ranges the enlarged view shows, in single precision.
    const auto value = [](const QLabel* label) {
        // The number is taken from the label's text, so a limit has the precision the label shows,
        // not that of the slot.
        return float(platform::leadingNumber(label->text()));
    };
    const auto [minV, maxV] =
        multi_panel::storableRange(RangeAxis::Voltage, value(w.LabSV[0]), value(w.LabSV[10]));
    const auto [minC, maxC] =
        multi_panel::storableRange(RangeAxis::Current, value(w.LabSC[0]), value(w.LabSC[10]));
    const auto [minW, maxW] =
        multi_panel::storableRange(RangeAxis::Power, value(w.LabSW[0]), value(w.LabSW[10]));
    // Time is read from the first and last of its three labels and rounded to whole numbers, as
    // the slot keeps its time limits as qint32.
    const auto [minT, maxT] =
        multi_panel::storableRange(RangeAxis::Time, platform::roundHalfEven(value(w.LabST[0])),
                                   platform::roundHalfEven(value(w.LabST[2])));
    // Unticking changes no slot and no row: ranges handed out earlier stay as they are.
    if (!w.CheckAll->isChecked())
        return;
    platform::db::Recordset* roster = frame_.controlData().RsMultiPS.get();
    if (!roster)
        return;
    // Every supply takes the four ranges; nothing is redrawn until the next redraw.
    if (roster->recordCount() > 0)
        roster->moveFirst();
    platform::db::Error shared;
    // Slots and rows advance together. The loop ends with the last slot, the last row or a sharing
    // failure, whichever comes first.
    for (int slot = 0; slot < multi_panel::kSlots && !roster->eof() && !shared.fromSharing();
         ++slot) {
        const auto s = std::size_t(slot);
        for (int k = 0; k < 3; ++k) {
            // n is the thumbnail's label and row the enlarged view's. For slot 3 and k = 2 they
            // are 11 and 10: the slot's third label takes the top of the axis.
            const auto n = std::size_t(3 * slot + k);
            const auto row = std::size_t(5 * k);
            w.LabV[n]->setText(w.LabSV[row]->text());
            w.LabC[n]->setText(w.LabSC[row]->text());
            w.LabW[n]->setText(w.LabSW[row]->text());
            w.LabT[n]->setText(w.LabST[std::size_t(k)]->text());
        }
        multi_panel::SupplySlot& supply = state.Supply[s];
        supply.AxisMaxV = float(maxV);
        supply.AxisMinV = float(minV);
        supply.AxisMaxC = float(maxC);
        supply.AxisMinC = float(minC);
        supply.AxisMaxW = float(maxW);
        supply.AxisMinW = float(minW);
        supply.AxisMaxT = qint32(maxT);
        supply.AxisMinT = qint32(minT);
        // Comes after the time limits, which plotScale takes from the slot.
        w.TP[s]->setScale(multi_panel::plotScale(supply));
        // The eight fields go into one update, so a row that cannot be written keeps its four old
        // ranges together.
        writeRow(*roster,
                 {{"MaxV", supply.AxisMaxV},
                  {"MinV", supply.AxisMinV},
                  {"MaxC", supply.AxisMaxC},
                  {"MinC", supply.AxisMinC},
                  {"MaxW", watts(maxW)},
                  {"MinW", watts(minW)},
                  {"MaxT", supply.AxisMaxT},
                  {"MinT", supply.AxisMinT}},
                 &shared);
        roster->moveNext();
    }
    // The result is not needed here, as nothing touches the window after the message.
    platform::tellSharingFailure(window_, shared);
}

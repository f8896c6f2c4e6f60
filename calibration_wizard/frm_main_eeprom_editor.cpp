// The EEPROM table editor: the image in TB1, its dump from the supply, the table and single-row
// writes, the grid and the single-row boxes.

#include "calibration_wizard/busy_pointer.h"
#include "calibration_wizard/eeprom_editor.h"
#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/frm_main_window.h"
#include "platform/dialogs.h"
#include "platform/key_codes.h"
#include "protocol/eeprom.h"

#include <algorithm>
#include <string>

namespace calibration_wizard {

namespace {

// Moves the EEPROM image between the supply, the table in Data1 and the grid. A read replaces the
// table and records which port and serial number it belongs to; Clear and Write refuse to start
// unless that record still matches, and a completed write reads the image back. Grid edits go into
// Data1 at once but reach the supply only through a write. The button procedures mark themselves
// as under way so that they do not overlap, and code that continues after an exchange with the
// supply first checks that its opening is still live. Data1 has one shared current record, so code
// must position it before using a field.
constexpr float kRowWritePause = 0.1f;   // s after a single-row try without "OK"
// With the designed grid width of 5745 twips, each of the five columns gets (5745 - 600) / 5 =
// 1029 twips.
constexpr double kGridColumnSpare = 600; // twips of Grid1 not given to its columns
// Also the number of single-row boxes that mirror a record: box 0 takes column 0, and so on to box
// 4.
constexpr int kGridColumns = 5;
constexpr int kNudgeBox = 5;

using platform::kKeyDown;
using platform::kKeyEnter;
using platform::kKeyEscape;
using platform::kKeyLeft;
using platform::kKeyRight;
using platform::kKeyUp;

std::string editorLatin1(const QString& reply) {
    return reply.toLatin1().toStdString();
}

void tellOperator(FrmMain& frm, const QString& text) {
    platform::dialogs().message(frm.windowWidget(), text, QStringLiteral("Trimwell"));
}

} // namespace

// Gives null once the form is no longer live, so callers must test the result. The window's
// controls take precedence over an attached test editor.
EepromEditorView* FrmMain::editorView() const {
    if (!live())
        return nullptr;
    if (window_ && editorControls_)
        return windowEditor_;
    return testEditor_;
}

void FrmMain::attachEditorView(EepromEditorView* editor) {
    testEditor_ = editor;
}

// Ties the table to the supply it was read from. If it was read on port choice 1 and the choice is
// now 2, or the serial number has changed since, the result is false and Clear and Write refuse.
bool FrmMain::editorImageCurrent() const {
    return editorImageOwner_ && editorImageOwner_->first == portChoice_ &&
           editorImageOwner_->second == state.SerialNumber;
}

QCoro::Task<> FrmMain::CekEEP_Click(bool checked) {
    const supply_session::OpeningToken opening = opening_;
    // Disabled while a step or a brief procedure runs; the panel stays as it is until it has
    // ended.
    if (stepUnderWay() || underWay(SupplyProcedure::Brief))
        co_return;
    if (checked) {
        // The supply is read only when the serial number has changed; otherwise the panel opens on
        // the table already held. The read is awaited so that the grid is filled after it.
        if (state.SerialChanged)
            co_await CmdRead_Click();
        if (!opening->live())
            co_return;
        // The grid shows the image as TB1 holds it, whether or not a read took place.
        showEepromImage();
        SizeEepromGridColumns();
        if (EepromEditorView* e = editorView())
            e->showEditorPanel(true);
    } else if (EepromEditorView* e = editorView()) {
        e->showEditorPanel(false);
    }
    state.SerialChanged = false;
}

QCoro::Task<> FrmMain::CmdRead_Click() {
    if (supplyProcedureUnderWay() || !Data1)
        co_return;
    // Lives in the coroutine's frame, so the mark lasts across the waits until the procedure has
    // ended.
    const ProcedureUnderWay transfer(*this, SupplyProcedure::EditorTransfer);
    co_await readEepromImage();
}

// Does not test for a procedure under way, because the write procedures call it while holding
// their own mark. Callers must hold one and have checked Data1.
QCoro::Task<> FrmMain::readEepromImage() {
    const supply_session::OpeningToken opening = opening_;
    const BusyPointer pointer(*this);
    const protocol::CallSite site = protocol::CallSite::CalDumpGeep;
    const int tries = protocol::callSite(site).tries;
    // Taken before the waits: if the operator picks another port during the read, the image is
    // still recorded under the port the read began on, and editorImageCurrent then gives false.
    const int portChoice = portChoice_;
    for (int attempt = 0; attempt < tries; ++attempt) {
        const QString reply = co_await SupplyExchange(protocol::Request::geepDump(), site);
        if (!opening->live())
            co_return;
        if (eepromDumpAccepted(editorLatin1(reply))) {
            LoadEepromDump(reply);
            editorImageOwner_ = std::make_pair(portChoice, state.SerialNumber);
            co_return;
        }
    }
    // The old rows stay in view but no longer count as the connected supply's, so Clear and Write
    // refuse until a read succeeds.
    editorImageOwner_.reset();
    tellOperator(*this, QStringLiteral("No EEPROM table came from the supply (three tries): "
                                       "the table is left as it was."));
}

void FrmMain::LoadEepromDump(const QString& dump) {
    if (!Data1)
        return;
    platform::db::Error error;
    loadEepromDumpInto(*Data1, editorLatin1(dump), &error);
    showEepromImage();
    // showEepromImage keeps the former row, so a new dump moves to the first one explicitly; -1
    // means no row when the table is empty. This selection does not fill the single-row boxes.
    if (EepromEditorView* e = editorView())
        e->selectEepromRow(Data1->recordCount() > 0 ? 0 : -1);
    SizeEepromGridColumns();
    // Reported last, when the grid already shows what the table really holds.
    platform::tellSharingFailure(window(), error, QStringLiteral("Trimwell"));
}

QCoro::Task<> FrmMain::CmdClear_Click() {
    if (supplyProcedureUnderWay() || !Data1)
        co_return;
    // Checked before the table is touched, so a refusal leaves the rows as they were.
    if (!editorImageCurrent()) {
        tellOperator(*this, QStringLiteral("The table was not read from the connected supply: "
                                           "read it (Read) before Clear."));
        co_return;
    }
    const ProcedureUnderWay transfer(*this, SupplyProcedure::EditorTransfer);
    const EepromEditorView* e = editorView();
    // The clearing is given the current grid row, or 0 when there is none (-1).
    const int from = e ? std::max(0, e->currentEepromRow()) : 0;
    platform::db::Error error;
    clearCalibrationRegion(*Data1, from, &error);
    // Shown before the error is examined, so the grid agrees with the table even if the clearing
    // was not stored.
    showEepromImage();
    SizeEepromGridColumns();
    // The supply gets only what the table holds: not after a clearing that was not stored.
    if (platform::tellSharingFailure(window(), error, QStringLiteral("Trimwell")))
        co_return;
    co_await writeEepromImage();
}

QCoro::Task<> FrmMain::CmdWrite_Click() {
    if (supplyProcedureUnderWay() || !Data1)
        co_return;
    if (!editorImageCurrent()) {
        tellOperator(*this, QStringLiteral("The table was not read from the connected supply: "
                                           "read it (Read) before Write."));
        co_return;
    }
    const ProcedureUnderWay transfer(*this, SupplyProcedure::EditorTransfer);
    co_await writeEepromImage();
}

// Works in two passes: the first turns the table into requests, the second sends them. Like the
// read, it relies on the caller's mark and on the caller having checked Data1.
QCoro::Task<> FrmMain::writeEepromImage() {
    const supply_session::OpeningToken opening = opening_;
    // Every record is checked before anything is sent: a row that cannot be encoded would
    // otherwise leave the supply half written.
    std::vector<protocol::Request> requests;
    for (Data1->moveFirst(); !Data1->eof(); Data1->moveNext()) {
        const QVariant add = Data1->value(QString::fromLatin1(kTb1Fields[0]));
        // Records without an address, and those that editorWritesRow rules out, are passed over
        // without a message.
        if (add.isNull() || !editorWritesRow(add.toInt()))
            continue;
        auto request = recordRequest(*Data1);
        if (const auto* refusal = std::get_if<RowRefusal>(&request)) {
            tellOperator(*this, refusal->reason + QStringLiteral("\nNothing was written."));
            co_return;
        }
        requests.push_back(std::get<protocol::Request>(std::move(request)));
    }
    {
        // The inner block ends this busy pointer before readEepromImage sets up its own.
        const BusyPointer pointer(*this);
        const protocol::CallSite site = protocol::CallSite::CalEditorSeep;
        const protocol::CallSiteInfo& info = protocol::callSite(site);
        for (const protocol::Request& request : requests) {
            QString reply;
            for (int attempt = 0; attempt < info.tries; ++attempt) {
                reply = co_await SupplyExchange(request, site);
                if (!opening->live())
                    co_return;
                if (info.acceptance->accepts(editorLatin1(reply)))
                    break;
            }
            // The reply is that of the last try. An empty one ends the write here, without the
            // read-back; rows sent before it have already gone to the supply.
            if (reply.isEmpty()) {
                tellOperator(*this, QStringLiteral("Connect failed"));
                co_return;
            }
        }
    }
    // Reading back makes the table show what the supply now holds and renews the record of its
    // owner.
    co_await readEepromImage();
    if (!opening->live())
        co_return;
    SizeEepromGridColumns();
}

// Writes one row from the boxes alone, so it needs neither a current image nor Data1. The view is
// used only before the first wait; later steps fetch it afresh.
QCoro::Task<> FrmMain::CmdWrite_a_R_Click() {
    const supply_session::OpeningToken opening = opening_;
    EepromEditorView* e = editorView();
    if (supplyProcedureUnderWay() || !e)
        co_return;
    // Kept as a copy, because the box may be changed during the exchange and the same row must be
    // found again afterwards.
    const QString rowText = e->rowBoxText(0);
    const auto built = singleRowRequest(
        rowText, {e->rowBoxText(1), e->rowBoxText(2), e->rowBoxText(3), e->rowBoxText(4)});
    // A row that cannot be encoded is refused before the procedure is marked as under way and
    // before anything is sent.
    if (const auto* refusal = std::get_if<RowRefusal>(&built)) {
        tellOperator(*this, refusal->reason);
        co_return;
    }
    const protocol::Request request = std::get<protocol::Request>(built);
    const ProcedureUnderWay transfer(*this, SupplyProcedure::EditorTransfer);
    const protocol::CallSite site = protocol::CallSite::CalEditorSeep;
    const protocol::CallSiteInfo& info = protocol::callSite(site);
    for (int attempt = 0; attempt < info.tries; ++attempt) {
        const QString reply = co_await SupplyExchange(request, site);
        if (!opening->live())
            co_return;
        if (info.acceptance->accepts(editorLatin1(reply))) {
            if (Data1)
                co_await readEepromImage();
            // The read-back moves the grid to its first row; this returns it to the row just
            // written and refills the boxes from the table.
            if (opening->live())
                findEepromRow(rowText);
            co_return;
        }
        co_await Delay(kRowWritePause);
        if (!opening->live())
            co_return;
    }
}

void FrmMain::SizeEepromGridColumns() {
    EepromEditorView* e = editorView();
    if (!e)
        return;
    const double width = (e->eepromGridWidth() - kGridColumnSpare) / kGridColumns;
    for (int column = 0; column < kGridColumns; ++column)
        e->setEepromColumnWidth(column, width);
}

// Refuses edits of column 0. The address there tells the table write and findEepromRow which row a
// record stands for.
void FrmMain::Grid1_BeforeColUpdate(int colIndex, const QVariant& oldValue, bool& cancel) {
    Q_UNUSED(oldValue);
    if (colIndex == 0)
        cancel = true;
}

// Copies the current record into boxes 0 to 4. It runs when the operator moves in the grid, and
// findEepromRow calls it directly because a selection made by the program raises no signal.
void FrmMain::Grid1_RowColChange(int lastRow, int lastCol) {
    Q_UNUSED(lastRow);
    Q_UNUSED(lastCol);
    EepromEditorView* e = editorView();
    if (!e || !Data1)
        return;
    const int row = e->currentEepromRow();
    if (row < 0 || row >= Data1->recordCount())
        return;
    // The grid row serves as the record position because showEepromImage lists the records in
    // table order.
    Data1->move(row);
    for (int box = 0; box < kGridColumns; ++box) {
        // An empty field cannot be copied and leaves its box as it was.
        const QVariant value = Data1->value(QString::fromLatin1(kTb1Fields[box]));
        if (!value.isNull())
            e->setRowBoxText(box, value.toString());
    }
}

// Stores a cell edit in Data1, or puts the old text back. The cell already shows the new text at
// this point, so each refusal has to be undone in the grid.
void FrmMain::eepromCellEdited(int row, int column, const QString& text) {
    EepromEditorView* e = editorView();
    if (!Data1 || row < 0 || row >= Data1->recordCount() || column < 0 || column >= kGridColumns)
        return;
    Data1->move(row);
    const QString field = QString::fromLatin1(kTb1Fields[column]);
    const QVariant oldValue = Data1->value(field);
    bool cancel = false;
    Grid1_BeforeColUpdate(column, oldValue, cancel);
    bool stored = false;
    if (!cancel) {
        Data1->edit();
        platform::db::Error error;
        // If the field does not take the value, update is not called; either failure leaves its
        // cause in the same error.
        stored = Data1->setValue(field, text, &error) && Data1->update(&error);
        if (!stored) {
            // Drops the unfinished edit, so that it cannot linger on the record when the table is
            // next moved.
            Data1->cancelUpdate();
            if (platform::tellSharingFailure(window(), error, QStringLiteral("Trimwell"))) {
                // Opened afresh, the table shows what the file holds.
                showEepromImage();
                // The whole grid has just been refilled, so putting back the old text could
                // overwrite a newer value from the file.
                return;
            }
        }
    }
    // Reached with stored false for column 0 as well as for a value the table refused. Typing over
    // an address, for example, sets cancel, skips the edit and brings the old address back.
    if (!stored && e)
        e->setEepromCell(row, column, platform::db::textOf(oldValue));
}

// Looks for the first record with the given address and makes it current. Text that gives no row
// number changes nothing.
void FrmMain::findEepromRow(const QString& rowText) {
    EepromEditorView* e = editorView();
    const std::optional<int> row = rowNumberOf(rowText);
    if (!e || !Data1 || !row)
        return;
    for (int position = 0; position < Data1->recordCount(); ++position) {
        Data1->move(position);
        const QVariant add = Data1->value(QString::fromLatin1(kTb1Fields[0]));
        if (!add.isNull() && add.toInt() == *row) {
            const int last = e->currentEepromRow();
            e->selectEepromRow(position);
            // Selecting by program runs no handler, so the boxes are filled by this direct call.
            Grid1_RowColChange(last, 0);
            return;
        }
    }
    // The search has left Data1 on its last record; without a match it is moved back to the row
    // the grid still shows as current.
    const int current = e->currentEepromRow();
    if (current >= 0 && current < Data1->recordCount())
        Data1->move(current);
}

// Rereads the table and rebuilds the grid from it, keeping the current row where possible. Data1
// is left on its first record, which need not be the grid's current row.
void FrmMain::showEepromImage() {
    EepromEditorView* e = editorView();
    if (!Data1)
        return;
    platform::db::Error error;
    Data1->requery(&error);
    std::vector<EepromGridRow> rows;
    for (Data1->moveFirst(); !Data1->eof(); Data1->moveNext()) {
        EepromGridRow row;
        for (int column = 0; column < kGridColumns; ++column)
            row[static_cast<std::size_t>(column)] =
                platform::db::textOf(Data1->value(QString::fromLatin1(kTb1Fields[column])));
        rows.push_back(row);
    }
    if (Data1->recordCount() > 0)
        Data1->moveFirst();
    if (e) {
        // Read before the rows are replaced, since a smaller row count can change the current row.
        const int current = e->currentEepromRow();
        e->showEepromRows(rows);
        // Limits the old position to the new rows: row 9 becomes 4 when five rows remain, -1 stays
        // -1, and an empty table gives -1.
        e->selectEepromRow(std::min(current, static_cast<int>(rows.size()) - 1));
    }
}

void FrmMain::Text1_GotFocus(int index) {
    EepromEditorView* e = editorView();
    if (!e)
        return;
    e->selectRowBoxText(index);
    // Bold marks the byte that the nudge box will change. Entering box 0 or box 5 leaves the mark
    // alone, so the choice survives the move to the nudge box.
    if (index >= 1 && index <= 4) {
        for (int box = 1; box <= 4; ++box)
            e->setRowBoxBold(box, box == index);
    }
}

// Leaving the row number box looks that row up and loads its bytes; leaving a byte box pads its
// text. The nudge box needs neither.
void FrmMain::Text1_LostFocus(int index) {
    EepromEditorView* e = editorView();
    if (!e)
        return;
    if (index == 0)
        findEepromRow(e->rowBoxText(0));
    else if (index >= 1 && index <= 4)
        e->setRowBoxText(index, padByteText(e->rowBoxText(index)));
}

// Moves the focus with the keys: Enter, Right and Down go forward from the row number through the
// bytes to the write button, Left and Up go back. In the nudge box the forward keys apply the step
// instead.
void FrmMain::Text1_KeyUp(int index, int keyCode, int shift) {
    Q_UNUSED(shift);
    EepromEditorView* e = editorView();
    if (!e)
        return;
    switch (keyCode) {
    case kKeyEnter:
    case kKeyRight:
    case kKeyDown:
        if (index == 0) {
            findEepromRow(e->rowBoxText(0));
            e->focusRowBox(1);
        } else if (index >= 1 && index <= 3) {
            e->focusRowBox(index + 1);
        } else if (index == 4) {
            e->focusRowBox(kRowWriteFocus);
        } else if (index == kNudgeBox) {
            for (int box = 0; box <= 4; ++box) {
                // Uses the first bold box. After box 2 had the focus, Escape leads to box 5 with
                // box 2 still bold, and Enter there changes the byte in box 2.
                if (!e->rowBoxBold(box))
                    continue;
                const std::optional<int> step = rowNumberOf(e->rowBoxText(kNudgeBox));
                // A step that is not a number leaves the byte and the focus as they are.
                if (!step)
                    return;
                e->setRowBoxText(box, nudgeByte(e->rowBoxText(box), *step));
                // The focus returns to the changed byte, which selects its text and keeps it bold;
                // Escape leads back for another step.
                e->focusRowBox(box);
                return;
            }
        }
        break;
    case kKeyLeft:
    case kKeyUp:
        // Box 1 goes back to the row number; box 0 has no branch, so the focus stays there.
        if (index >= 1 && index <= 3)
            e->focusRowBox(index - 1);
        else if (index == 4)
            e->focusRowBox(3);
        else if (index == kNudgeBox)
            e->focusRowBox(4);
        break;
    case kKeyEscape:
        // Works from each box and does not touch the bold mark, so the byte last visited remains
        // the one to be nudged.
        e->focusRowBox(kNudgeBox);
        break;
    default:
        break;
    }
}

} // namespace calibration_wizard

// The program grids FGridP, FGridE and FGridM: their cell editors, the grid events that drive
// them, the arrow keys, the preset selectors and the validity passes.

#include "single_panel/main_frm.h"
#include "single_panel/main_frm_window.h"

#include "platform/dialogs.h"
#include "platform/twips_colour.h"
#include "program_tables/cell_commit.h"
#include "program_tables/grid_navigation.h"
#include "program_tables/output_checks.h"
#include "program_tables/table_validity.h"
#include "shell/m_str.h"
#include "single_panel/control_events.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

using program_tables::CellEditorBox;
using program_tables::GridKind;
using program_tables::ProgramGridView;

namespace {

// Runs the three program grids, each with one floating editor box laid over its current cell.
// Entering a cell places the editor, key releases copy its text into the grid and may move the
// cell, and leaving the cell commits the text, corrects it if needed and rechecks the table, which
// in turn enables or disables Run. The rules come from program_tables, and the methods here apply
// the results to the widgets. A commit can show a message during which the window closes, so code
// that goes on after one must ask gridsLive again before touching a widget.
constexpr GridKind kGrids[] = {GridKind::Program, GridKind::External, GridKind::Preset};

program_tables::TwipsRect twipsOf(const QRect& pixels) {
    const auto twips = [](int value) { return int(platform::pixelsToTwips(value)); };
    return {twips(pixels.x()), twips(pixels.y()), twips(pixels.width()), twips(pixels.height())};
}

QRect pixelsOf(const program_tables::TwipsRect& twips) {
    return platform::twipsToPixelRect(QRectF(twips.left, twips.top, twips.width, twips.height));
}

} // namespace

void MainFrm::connectProgramTables() {
    MainFrmWindow& w = *window_;
    // The lambdas capture kind by value, since the loop variable is gone by the time a signal
    // arrives. That lets one set of handlers serve all three grids.
    for (GridKind kind : kGrids) {
        ProgramGridView* grid = gridView(kind);
        CellEditorBox* editor = cellEditor(kind);
        connect(grid, &ProgramGridView::EnterCell, this, [this, kind] { gridEnterCell(kind); });
        connect(grid, &ProgramGridView::LeaveCell, this, [this, kind] { commitGridCell(kind); });
        connect(grid, &ProgramGridView::RowColChange, this,
                [this] { state.CellEditorPlaced = false; });
        connect(grid, &ProgramGridView::Scroll, this, [this, kind] { gridScroll(kind); });
        connect(editor, &CellEditorBox::KeyUp, this,
                [this, kind](int keyCode) { editorKeyUp(kind, keyCode); });
        connect(editor, &CellEditorBox::LostFocus, this, [this, kind] { editorLostFocus(kind); });
    }
    connect(w.FGridP, &ProgramGridView::Click, this, &MainFrm::EditProgramCell);
    connect(w.FGridE, &ProgramGridView::Click, this, &MainFrm::EditExternalCell);
    connect(w.FGridM, &ProgramGridView::Click, this, &MainFrm::FGridM_Click);
    // A double click on the preset grid runs the selected preset when Run may be pressed.
    connect(w.FGridM, &ProgramGridView::DblClick, this, [this] {
        if (window_ && window_->CmdRunStop->isEnabled())
            window_->CmdRunStop->click();
    });
    // Selectors count from 1, so a selector's index is also its preset number; element 0 is left
    // out here and in the other loops over Option1.
    for (int k = 1; k < int(w.Option1.size()); ++k)
        connect(w.Option1[k], &QRadioButton::clicked, this, [this, k] { Option1_Click(k); });

    single_panel::ControlEvents* events = single_panel::ControlEvents::forWindow(this, window_);
    for (int i = 0; i < int(w.TextTableD.size()); ++i) {
        events->watch(w.TextTableD[i], [this, i](QEvent* event) {
            // Focus that merely returns with the window's activation is ignored, so a cursor or
            // selection the user left in the box survives switching windows. Returning false lets
            // the box handle the event as usual.
            if (event->type() == QEvent::FocusIn &&
                !single_panel::focusMovedByWindowActivation(event))
                TextTableD_GotFocus(i);
            return false;
        });
    }
    connectTransferButtons();
    connectTableNameLists();
}

// Dereferences window_ without a test, as cellEditor does, so a caller must have checked it or
// gridsLive first.
ProgramGridView* MainFrm::gridView(GridKind kind) const {
    switch (kind) {
    case GridKind::Program:
        return window_->FGridP;
    case GridKind::External:
        return window_->FGridE;
    case GridKind::Preset:
        break;
    }
    return window_->FGridM;
}

CellEditorBox* MainFrm::cellEditor(GridKind kind) const {
    switch (kind) {
    case GridKind::Program:
        return window_->TextP;
    case GridKind::External:
        return window_->TextE;
    case GridKind::Preset:
        break;
    }
    return window_->TextM;
}

// True only while there is a window and its opening token is still live. Handlers that can run
// during closing, or that continue after a message, depend on this rather than on window_ alone.
bool MainFrm::gridsLive() const {
    return window_ && opening_ && opening_->live();
}

bool MainFrm::gridShown(GridKind kind) const {
    // isHidden tells only whether the grid itself was hidden, as a wrapping move does. A grid on a
    // background tab is not hidden in that sense, so the current page is tested as well.
    return !gridView(kind)->isHidden() &&
           window_->Tab1->currentIndex() == program_tables::pageOf(kind);
}

program_tables::SupplyLimits MainFrm::supplyLimits() const {
    return {state.Uvl, state.MaxC};
}

program_tables::RunState MainFrm::runState() const {
    return {state.Connected, state.IntProgramRunning, state.ExtProgramRunning};
}

int MainFrm::selectedPreset() const {
    for (int k = 1; k < int(window_->Option1.size()); ++k) {
        if (window_->Option1[k]->isChecked())
            return k;
    }
    // Zero means that no selector is checked, which is unambiguous because presets start at 1.
    return 0;
}

// Placing an editor over its grid's current cell.

void MainFrm::EditProgramCell() {
    editGridCell(GridKind::Program);
}
void MainFrm::EditExternalCell() {
    editGridCell(GridKind::External);
}
void MainFrm::EditPresetCell() {
    editGridCell(GridKind::Preset);
}

void MainFrm::editGridCell(GridKind kind) {
    if (!window_)
        return;
    ProgramGridView* grid = gridView(kind);
    CellEditorBox* editor = cellEditor(kind);
    // EditCell works on this copy of the editor's state and may change its text. The widget itself
    // is altered only below, once the placement is known.
    program_tables::CellEditor placed{!editor->isHidden(), editor->text()};
    const auto placement = program_tables::EditCell(
        grid->grid(), placed, runStopCaption() == single_panel::RunStopCaption::Stop,
        window_->Tab1->currentIndex() == program_tables::pageOf(kind));
    switch (placement) {
    case program_tables::EditPlacement::Nothing:
        return;
    case program_tables::EditPlacement::HideEditor:
        editor->hide();
        return;
    case program_tables::EditPlacement::FillOnly:
    case program_tables::EditPlacement::Place:
        break;
    }
    // Setting equal text is avoided because setText on a line edit moves the cursor and drops the
    // selection and the undo history.
    if (editor->text() != placed.text)
        editor->setText(placed.text);
    if (placement == program_tables::EditPlacement::Place) {
        // The cell's rectangle is relative to the grid, while the editor needs a place relative to
        // the grid's parent, so the grid's own geometry goes into the calculation too. It is done
        // in twips and converted back to pixels.
        const QRect cell = grid->cellRect(grid->grid().row(), grid->grid().col());
        editor->setGeometry(
            pixelsOf(program_tables::editorRect(kind, twipsOf(grid->geometry()), twipsOf(cell))));
        editor->show();
        editor->raise();
    }
    editor->selectAll();
    // Focus moves only to an editor that was really placed. FillOnly renews and selects the text
    // but leaves the focus where it is.
    if (placement == program_tables::EditPlacement::Place)
        editor->setFocus(Qt::OtherFocusReason);
}

// The commit when the editor leaves its cell.

void MainFrm::CommitProgramCell() {
    commitGridCell(GridKind::Program);
}
void MainFrm::CommitExternalCell() {
    commitGridCell(GridKind::External);
}
void MainFrm::CommitPresetCell() {
    commitGridCell(GridKind::Preset);
}

void MainFrm::commitGridCell(GridKind kind) {
    // A hidden editor holds no entry in progress, and its text may belong to another cell, so
    // committing it could overwrite the current one. A hidden grid is skipped as well, which the
    // wrapping move in GridArrowKeyNavigate relies on.
    if (!gridsLive() || !gridShown(kind) || cellEditor(kind)->isHidden())
        return;
    const program_tables::CommitOutcome outcome = program_tables::commitCell(
        gridView(kind)->grid(), cellEditor(kind)->text(), supplyLimits(), MStr);
    if (!outcome.message.isEmpty()) {
        // The token is copied before the message so that, if this window closes and another opens
        // meanwhile, the test below still asks about the opening in which the commit began.
        const single_panel::OpeningToken opening = opening_;
        platform::dialogs().message(window_, outcome.message, QString());
        // The window may have closed while the message was shown.
        if (!opening || !opening->live() || !window_)
            return;
    }
    window_->showGrid(gridView(kind)->grid(), gridView(kind));
    if (outcome.correctedEditorText) {
        cellEditor(kind)->setText(*outcome.correctedEditorText);
        // Placing the editor again selects the corrected text and gives it the focus, so the user
        // lands back on the value that was changed.
        editGridCell(kind);
    }
    // Comes last so that the pass judges the table with the committed and corrected value.
    checkGrid(kind);
}

// Grid events.

void MainFrm::gridEnterCell(GridKind kind) {
    if (!window_)
        return;
    // gridScroll reads this flag. Set here, it keeps the editor through the scrolling that follows
    // an entry; the RowColChange handler clears it.
    state.CellEditorPlaced = true;
    if (gridShown(kind))
        editGridCell(kind);
    // The program and preset editors follow the current cell even while the grid is hidden.
    if (kind == GridKind::External)
        return;
    const program_tables::ProgramGrid& grid = gridView(kind)->grid();
    const QString text = grid.text(grid.row(), grid.col());
    // For the program and preset grids this leaves the editor equal to the cell even when
    // editGridCell was skipped or placed nothing.
    if (cellEditor(kind)->text() != text)
        cellEditor(kind)->setText(text);
}

void MainFrm::gridScroll(GridKind kind) {
    // Scrolling that brings a freshly entered cell into view leaves its editor; any other
    // scrolling moves the cell from under the editor.
    if (kind == GridKind::Preset || !window_)
        return;
    if (!state.CellEditorPlaced)
        cellEditor(kind)->hide();
    if (kind == GridKind::External)
        PlaceOutputChecks();
}

void MainFrm::FGridM_Click() {
    if (!window_)
        return;
    const ProgramGridView& grid = *window_->FGridM;
    const int preset =
        program_tables::presetUnderMouse(grid.grid(), grid.MouseRow(), grid.MouseCol());
    // A click on an enabled selector's cell selects that preset. Anywhere else, and also on a
    // disabled selector, the click falls through to editing the cell.
    if (preset > 0 && preset < int(window_->Option1.size()) &&
        window_->Option1[preset]->isEnabled()) {
        // Setting the selector runs its click handler.
        window_->Option1[preset]->click();
        return;
    }
    EditPresetCell();
}

void MainFrm::Option1_Click(int index) {
    if (window_)
        window_->CmdRunStop->setEnabled(
            program_tables::presetRunEnabled(window_->gridM, index, supplyLimits(), runState()));
}

void MainFrm::TextTableD_GotFocus(int index) {
    if (!window_)
        return;
    // After the click that gave the focus has placed the cursor.
    QTimer::singleShot(0, window_->TextTableD[index], &QLineEdit::selectAll);
}

// The editors' keys and focus.

void MainFrm::TextP_KeyUp(int keyCode) {
    editorKeyUp(GridKind::Program, keyCode);
}
void MainFrm::TextE_KeyUp(int keyCode) {
    editorKeyUp(GridKind::External, keyCode);
}
void MainFrm::TextM_KeyUp(int keyCode) {
    editorKeyUp(GridKind::Preset, keyCode);
}

void MainFrm::editorKeyUp(GridKind kind, int keyCode) {
    if (!gridsLive())
        return;
    MainFrmWindow& w = *window_;
    CellEditorBox* editor = cellEditor(kind);
    if (kind == GridKind::Preset) {
        const QWidget* focus = QApplication::focusWidget();
        // The key that moved the focus to one of these buttons is released only now. The preset
        // editor is then just hidden, and its text is not copied again.
        if (focus == w.CmdRunStop || focus == w.CmdRS || focus == w.CmdSS) {
            editor->hide();
            return;
        }
    }
    ProgramGridView* grid = gridView(kind);
    // The typed text reaches the grid on each key release, before any commit. It has to precede
    // the navigation below, which may leave the cell.
    program_tables::liveCopy(grid->grid(), editor->text());
    w.showGrid(grid->grid(), grid);
    GridArrowKeyNavigate(*grid, keyCode);
}

void MainFrm::GridArrowKeyNavigate(ProgramGridView& grid, int keyCode) {
    const program_tables::CellMove move =
        program_tables::GridArrowKeyNavigate(grid.grid(), keyCode);
    if (move.kind == program_tables::MoveKind::None)
        return;
    // A wrapping move is made while the grid is hidden: the cell left is not committed and the
    // editor is not placed on the way.
    const bool wrap = move.kind == program_tables::MoveKind::Wrap;
    // While the grid is hidden gridShown is false, so commitGridCell returns at once and
    // gridEnterCell does not call editGridCell.
    if (wrap)
        grid.hide();
    grid.moveTo(move.row, move.col);
    // A move that does not wrap may commit the cell it leaves, and the window can close during
    // that commit's message.
    if (!gridsLive())
        return;
    if (wrap)
        grid.show();
    // The editor to place follows the current page, not the grid passed in. Pages other than the
    // two timed programs get the preset editor.
    switch (currentPage()) {
    case single_panel::Page::InternalTimedProgram:
        EditProgramCell();
        break;
    case single_panel::Page::ExternalTimedProgram:
        EditExternalCell();
        break;
    default:
        EditPresetCell();
        break;
    }
}

void MainFrm::TextP_LostFocus() {
    editorLostFocus(GridKind::Program);
}
void MainFrm::TextE_LostFocus() {
    editorLostFocus(GridKind::External);
}
void MainFrm::TextM_LostFocus() {
    editorLostFocus(GridKind::Preset);
}

void MainFrm::editorLostFocus(GridKind kind) {
    // Closing the window takes the focus from the editor too; that leaves no cell.
    if (!gridsLive())
        return;
    MainFrmWindow& w = *window_;
    CellEditorBox* editor = cellEditor(kind);
    const QWidget* focus = QApplication::focusWidget();
    // OtherControl is the default and also covers the case where no widget has the focus. If the
    // focus widget is still the editor itself, the focus went to another window, not to another
    // control.
    program_tables::FocusTarget target = program_tables::FocusTarget::OtherControl;
    if (focus == w.CmdRunStop)
        target = program_tables::FocusTarget::RunStop;
    else if (focus == w.CmdRS)
        target = program_tables::FocusTarget::ReadFromPs;
    else if (focus == w.CmdSS)
        target = program_tables::FocusTarget::SaveToPs;
    else if (focus == editor)
        target = program_tables::FocusTarget::OtherWindow;
    const program_tables::LostFocusSteps steps = program_tables::lostFocusSteps(kind, target);

    ProgramGridView* grid = gridView(kind);
    program_tables::ProgramGrid& cells = grid->grid();
    // Row 0 holds the headings and must never receive a corrected value.
    if (steps.silentCorrection && cells.row() >= 1) {
        if (const auto text = program_tables::silentCorrection(kind, cells.columnKind(cells.col()),
                                                               editor->text(), supplyLimits())) {
            cells.setText(cells.row(), cells.col(), *text);
            w.showGrid(cells, grid);
        }
    }
    // Compared after the silent correction, which changes the cell but not the editor's text. The
    // commit is skipped when the cell already holds what the editor shows, as after a plain live
    // copy.
    if (steps.commitIfChanged && cells.text(cells.row(), cells.col()) != editor->text()) {
        commitGridCell(kind);
        if (!gridsLive())
            return;
    }
    // Must come before the check pass: checkGrid places an editor that is still shown again, which
    // would pull the focus back from the control the user went to.
    if (steps.hideEditor)
        editor->hide();
    if (steps.checkPass)
        checkGrid(kind);
}

// Validity passes.

void MainFrm::checkGrid(GridKind kind) {
    if (kind == GridKind::Preset)
        CheckPresetTable();
    else
        checkTimedGrid(kind);
}

void MainFrm::CheckProgramTable() {
    checkTimedGrid(GridKind::Program);
}
void MainFrm::CheckExternalTable() {
    checkTimedGrid(GridKind::External);
}

void MainFrm::checkTimedGrid(GridKind kind) {
    if (!window_)
        return;
    // Remembered before the pass because the pass can change the cell under the editor; an editor
    // that was shown is then filled and placed anew.
    const bool editorShown = !cellEditor(kind)->isHidden();
    ProgramGridView* grid = gridView(kind);
    const bool run = program_tables::CheckTimedTable(grid->grid(), supplyLimits(), state.Connected);
    window_->showGrid(grid->grid(), grid);
    if (editorShown)
        editGridCell(kind);
    // Each pass sets the same Run button, so it reflects the table checked last.
    window_->CmdRunStop->setEnabled(run);
}

void MainFrm::CheckPresetTable() {
    if (!window_)
        return;
    MainFrmWindow& w = *window_;
    const bool editorShown = !w.TextM->isHidden();
    const program_tables::PresetPassResult result =
        program_tables::CheckPresetTable(w.gridM, supplyLimits(), runState(), selectedPreset());
    // Bounded by both lists, so a result shorter than the row of selectors leaves the remaining
    // ones unchanged.
    for (int k = 1; k < int(w.Option1.size()) && k < int(result.selectorEnabled.size()); ++k)
        w.Option1[k]->setEnabled(result.selectorEnabled[k]);
    // No value means that the pass makes no decision about Run, and the button keeps its present
    // state.
    if (result.runEnabled)
        w.CmdRunStop->setEnabled(*result.runEnabled);
    w.showGrid(w.gridM, w.FGridM);
    if (editorShown)
        EditPresetCell();
}

void MainFrm::PlaceOutputChecks() {
    if (!window_)
        return;
    MainFrmWindow& w = *window_;
    const bool ownPage = w.Tab1->currentIndex() == program_tables::pageOf(GridKind::External);
    const program_tables::TwipsRect grid = twipsOf(w.FGridE->geometry());
    // Box 0 serves here only as the measure of height. The boxes placed below start at 1, the
    // first row under the headings, so box 3 belongs to grid row 3.
    const int boxHeight = int(platform::pixelsToTwips(w.OutputCK[0]->height()));
    for (int step = 1; step < int(w.OutputCK.size()); ++step) {
        QCheckBox* box = w.OutputCK[step];
        // The boxes are widgets of their own and not part of the grid, so they are hidden one by
        // one when another page is current.
        if (!ownPage) {
            box->hide();
            continue;
        }
        const int rowTop = int(platform::pixelsToTwips(
            w.FGridE->cellRect(step, w.gridE.columnOf(program_tables::ColumnKind::Output)).top()));
        const program_tables::OutputCheckPlace place = program_tables::outputCheckPlace(
            step, grid, rowTop, w.FGridE->TopRow(), boxHeight, w.gridE.dataRows() > 0);
        // A box whose place is not marked as moved keeps its old position, but its visibility is
        // still updated below.
        if (place.moved)
            box->move(platform::twipsToPixelsRounded(place.left),
                      platform::twipsToPixelsRounded(place.top));
        box->setVisible(place.shown);
        // Keeps the box above the grid, which would otherwise cover it where the two overlap.
        box->raise();
    }
}

/*
 * Decides what an in-cell editor and a pointer press mean for a ProgramGrid, without touching any
 * widget. EditCell fills the editor state and names a placement, and editorRect gives the
 * rectangle for it. GridArrowKeyNavigate and presetUnderMouse only read the grid and return a
 * result, so carrying out a move is left to the caller.
 */
#include "program_tables/grid_navigation.h"

namespace program_tables {

EditPlacement EditCell(const ProgramGrid& grid, CellEditor& editor, bool programRuns,
                       bool ownPageShown) {
    if (programRuns)
        return EditPlacement::Nothing;
    if (grid.columnKind(grid.col()) == ColumnKind::Output) {
        editor.shown = false;
        return EditPlacement::HideEditor;
    }
    // The text is loaded before the page test, so the editor holds the current cell's text even
    // when it is not shown.
    editor.text = grid.text(grid.row(), grid.col());
    if (!ownPageShown)
        return EditPlacement::FillOnly;
    editor.shown = true;
    return EditPlacement::Place;
}

// Each kind has its own inset. A Program editor keeps the cell's full width and ends on its bottom
// edge, an External one ends 15 twips above it, and a Preset one also starts 15 twips further
// right with its right edge unchanged.
TwipsRect editorRect(GridKind kind, const TwipsRect& grid, const TwipsRect& cell) {
    switch (kind) {
    case GridKind::Program:
        return {grid.left + cell.left, grid.top + cell.top + 15, cell.width, cell.height - 15};
    case GridKind::External:
        return {grid.left + cell.left, grid.top + cell.top + 15, cell.width, cell.height - 30};
    case GridKind::Preset:
        break;
    }
    return {grid.left + cell.left + 15, grid.top + cell.top + 15, cell.width - 15,
            cell.height - 15};
}

CellMove GridArrowKeyNavigate(const ProgramGrid& grid, int keyCode) {
    const int row = grid.row();
    const int col = grid.col();
    const bool lastRow = row >= grid.rows() - 1;
    const bool firstRow = row < 2;
    switch (keyCode) {
    case kKeyDown:
        return lastRow ? CellMove{} : CellMove{MoveKind::Step, row + 1, col};
    case kKeyUp:
        return firstRow ? CellMove{} : CellMove{MoveKind::Step, row - 1, col};
    // In a 21-row Program grid, Right at row 5, column 4 wraps to row 6, column 1; at row 20 it
    // does nothing.
    case kKeyRight:
        // On FGridE the output column beyond the last editable one wraps as well.
        if (col >= grid.lastEditableColumn())
            return lastRow ? CellMove{}
                           : CellMove{MoveKind::Wrap, row + 1, grid.firstEditableColumn()};
        return {MoveKind::Step, row, col + 1};
    case kKeyLeft:
        if (grid.columnKind(col) == ColumnKind::Voltage)
            return firstRow ? CellMove{}
                            : CellMove{MoveKind::Wrap, row - 1, grid.lastEditableColumn()};
        return {MoveKind::Step, row, col - 1};
    default:
        return {};
    }
}

int presetUnderMouse(const ProgramGrid& grid, int mouseRow, int mouseCol) {
    // The range test must come first, because columnKind indexes the column table unchecked.
    if (grid.kind() != GridKind::Preset || mouseRow < 1 || mouseRow >= grid.rows() ||
        mouseCol < 0 || mouseCol >= grid.cols())
        return 0;
    return grid.columnKind(mouseCol) == ColumnKind::PresetNumber ? mouseRow : 0;
}

} // namespace program_tables

#pragma once

#include "platform/key_codes.h"
#include "program_tables/program_grid.h"

#include <QString>

namespace program_tables {

// The floating editor of a grid (TextP, TextE, TextM): shown or hidden, and its text.
struct CellEditor {
    bool shown = false;
    QString text;
};

// What placing an editor over the current cell (EditProgramCell, EditExternalCell,
// EditPresetCell) asks of the window.
enum class EditPlacement {
    Nothing,    // a program runs: the editor is left as it is
    HideEditor, // the output column of FGridE: the editor is hidden
    FillOnly, // another page is shown: the editor got the cell text but is neither moved nor shown
    Place,    // move the editor over the cell (editorRect), show it, select all, give it the focus
};
// Fills the editor with the current cell's text and decides its placement. programRuns: the
// caption of CmdRunStop is MStr.Stop; ownPageShown: Tab1 shows the grid's page.
EditPlacement EditCell(const ProgramGrid& grid, CellEditor& editor, bool programRuns,
                       bool ownPageShown);

// A rectangle in twips.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
// The editor's rectangle over a cell: grid is the grid's own position (left, top), cell the
// current cell's position inside the grid (CellLeft, CellTop, CellWidth, CellHeight).
TwipsRect editorRect(GridKind kind, const TwipsRect& grid, const TwipsRect& cell);

// Key codes the editors react to; any other key moves nothing (Enter and Tab included: Tab takes
// the focus out of the editor, which is its LostFocus).
using platform::kKeyDown;
using platform::kKeyLeft;
using platform::kKeyRight;
using platform::kKeyUp;

enum class MoveKind {
    None,
    // A one-step move: the cell left is committed (LeaveCell) and the editor placed on the new
    // cell (EnterCell); then the editor is reopened on it.
    Step,
    // A move that wraps to the next or previous row. It is made while the grid is hidden, so the
    // cell left is not committed and keeps the text of its live copy; the editor is reopened on
    // the new cell.
    Wrap,
};
struct CellMove {
    MoveKind kind = MoveKind::None;
    int row = 0; // the new current cell
    int col = 0;
};
// GridArrowKeyNavigate: the move of the current cell for a key released in the editor. Down and
// Up stop at the last and the first data row; Right in the last editable column wraps to the
// first editable column of the next row, Left in the voltage column to the last editable column
// of the previous row, and neither wraps past the grid's ends.
CellMove GridArrowKeyNavigate(const ProgramGrid& grid, int keyCode);

// The preset whose selector a click on FGridM sets: the preset of a row 1 to Rows - 1 clicked in
// its preset-number column. 0 for any other place; the click then opens the editor on the
// current cell, and so does a click on a preset whose selector is disabled (the caller checks).
int presetUnderMouse(const ProgramGrid& grid, int mouseRow, int mouseCol);

} // namespace program_tables

#pragma once

#include "program_tables/program_grid.h"
#include "program_tables/supply_limits.h"

#include <QString>

#include <optional>

struct MStrRecord;

namespace program_tables {

// What the cell editors (TextP, TextE, TextM) do to the current cell of their grid.

// The column headers of a grid (row 0), from the text table; fixed columns without a header
// (none) and the output column get theirs too.
QStringList headerTexts(GridKind kind, const MStrRecord& texts);

// The live copy at every key release: the editor text goes into the current cell at once,
// unchecked, in the column's format (program voltages "0.0" from the normalised number, preset
// voltages "00.0" from the plain number, currents "0.00", minutes and seconds "00" from the plain
// number). Other columns are left alone.
void liveCopy(ProgramGrid& grid, const QString& editorText);

// The commit when the editor leaves its cell. Runs only while the grid and its editor are shown
// (the caller checks); afterwards the caller runs the grid's validity pass.
struct CommitOutcome {
    bool valueColumn = false; // false: not a voltage, current, minute or second; nothing written
    // The out-of-range message, shown first in a message box with OK and no icon; empty when the
    // value was in range.
    QString message;
    // Set after a correction: the editor text becomes this and the editor is placed again on the
    // same cell (the grid's Edit procedure, which then copies the corrected cell into it).
    std::optional<QString> correctedEditorText;
};
// Checks editorText against the current cell's column, corrects it when it is out of range and
// writes the cell. The row's time (minute plus second, plain numbers) of the current row decides
// the corrections of an end row.
CommitOutcome commitCell(ProgramGrid& grid, const QString& editorText, const SupplyLimits& limits,
                         const MStrRecord& texts);

// The out-of-range message of a value column, empty for any other.
QString rangeMessage(GridKind kind, ColumnKind column, const SupplyLimits& limits,
                     const MStrRecord& texts);

// Where the focus went when an editor lost it.
enum class FocusTarget {
    RunStop,      // CmdRunStop
    ReadFromPs,   // CmdRS, "Read Fro PS"
    SaveToPs,     // CmdSS, "Save To PS"
    OtherControl, // any other control of the window
    OtherWindow,  // another window: the editor is still the window's active control
};

// What an editor's LostFocus does, in this order.
struct LostFocusSteps {
    bool silentCorrection = false; // write silentCorrection() into the current cell
    bool commitIfChanged = false;  // commitCell() when the cell text differs from the editor text
    bool hideEditor = false;
    bool checkPass = false; // run the grid's validity pass
};
LostFocusSteps lostFocusSteps(GridKind kind, FocusTarget target);

// The correction written without a message when TextP loses the focus to "Save To PS" or TextE to
// any control but Run: values below or above the column's range become its nearest allowed value,
// others are written in the column's format. Voltages and currents are read as normalised numbers,
// so "12,5" stays 12.5. nullopt for a column that is not corrected.
std::optional<QString> silentCorrection(GridKind kind, ColumnKind column, const QString& editorText,
                                        const SupplyLimits& limits);

} // namespace program_tables

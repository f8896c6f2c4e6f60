#pragma once

#include "calibration_records/test_grid.h"

#include <QString>

// The operator's cell handling in a test grid: typing into the Output column, Delete, and the
// formatting and judgement of an Output cell when it is left. The grid does no editing of its
// own; these rules are the only way a key changes a cell.
namespace calibration_records {

inline constexpr int kBackspaceCode = 8;
inline constexpr int kFullStopCode = 46;

// The text of an Output cell after one typed character (its code): Backspace drops the last
// character; "." turns a text without "." into its numeric value followed by "." and is ignored
// otherwise; any other character appends its own numeric value, so a digit appends itself and
// everything else (letters, signs, blanks, Enter) appends "0".
QString outputTextAfterKey(const QString& text, int charCode);

// The Output column's format: "0.00" (volts) or "0.000" (amperes).
QString outputPattern(GridKind kind);
QString displayPattern(GridKind kind);

// KeyPress: typing into the current cell when it is an Output cell of a data row.
void outputKeyPress(TestGrid& grid, int charCode);
// KeyUp: Delete (deleteKey true) on an Output cell empties it without judging it.
void outputKeyUp(TestGrid& grid, bool deleteKey);
// LeaveCell, with the cell being left still current: a non-empty Output cell is rewritten as
// its numeric value in the Output format (a text that is no number becomes 0) and coloured
// against the Display of its row by the grid's tolerance. Any other cell is left alone.
void outputLeaveCell(TestGrid& grid);

} // namespace calibration_records

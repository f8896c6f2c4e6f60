#pragma once

#include "multi_panel/connect_grid.h"

#include "platform/key_codes.h"

#include <QRectF>

#include <cstdint>
#include <optional>

// The connect set-up grid's rules without widgets: the marks a click or Enter toggles, the row
// colours, the cell editor's rows, field sizes and place, and the panel's layout.
namespace multi_panel {

// Key codes as the grid and its editor report them.
using platform::kKeyDown;
using platform::kKeyEnter;
using platform::kKeyUp;

// The colour of a data row's columns 1 to 4: kBothMarksColour while its connect and visible
// marks are both set, kWindowBackground otherwise.
std::uint32_t markedRowColour(const ConnectGrid& grid, int row);
// Recolours every data row from its marks.
void paintRows(ConnectGrid& grid);

// A click on cell (row, col) of a data row. Column 2: a set connect mark is cleared together
// with the row's visible mark, an empty one set. Column 3: a set visible mark is cleared; an
// empty one is set only while the row's connect mark is set. Other columns change nothing.
// True when the grid is to be repainted: after every click in column 2 or 3, whatever the
// outcome.
bool clickMark(ConnectGrid& grid, int row, int col);
// A key released in the grid acts as a click: Enter on a mark column.
bool keyActsAsClick(int keyCode, int col);

// The columns whose cells open the editor: location and description.
bool opensEditor(int col);
// The row the editor moves to for a key pressed in it: Up one row back, Down or Enter one row
// on, never past the first or the last data row; other keys keep the row.
int rowAfterEditorKey(int keyCode, int row, int rows);
// The most characters the field behind a column holds (MultiPS.Location 20, MultiPS.Description
// 255); 0 for a column without a text field.
int editorFieldSize(int col);
// The text cut to its column's field size.
QString cutToField(const QString& text, int col);
// Where the editor stands over a cell, twips of the panel: the cell's place inside the grid
// (both in twips) moved in by 45 across and 15 down, 60 narrower and lower than the cell.
QRectF editorRect(const QRectF& gridTwips, const QRectF& cellInGridTwips);

// The connect panel PBC in the client area Picture1 of W x H millimetres: 3 mm from its left,
// 2 mm from its top, W - 7 by H - 5; nothing (the panel stays) unless W > 7 and H > 5.
std::optional<QRectF> connectPanelRect(double W, double H);
// The controls inside the panel, twips.
struct ConnectPanelPlaces {
    QRectF FGridMulti;
    QRectF CmdAutoScan;
    QRectF CmdOKConnect;
};
// The controls placed for a panel whose inner size is SW x SH twips: the grid SW - 1260 wide
// when SW > 1400 and SH - 230 high when SH > 500 (else the old size stays), "Close" at
// (SW - 960, SH - 450) and "AutoScan Connect" at the same left; positions and sizes not named
// keep what they were.
ConnectPanelPlaces placeConnectControls(double SW, double SH, const ConnectPanelPlaces& current);

} // namespace multi_panel

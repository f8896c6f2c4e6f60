/*
 * Works out what clicks, keys and panel sizes mean for the connect grid. The mark and colour
 * functions act on the ConnectGrid passed in, and the others compute from their arguments alone.
 * clickMark changes marks but leaves the row colours as they were, so paintRows has to run after
 * it for the two to agree.
 */
#include "multi_panel/connect_grid_rules.h"

namespace multi_panel {

namespace {

constexpr int kLocationField = 20;     // MultiPS.Location
constexpr int kDescriptionField = 255; // MultiPS.Description

bool marked(const ConnectGrid& grid, int row, int col) {
    return grid.text(row, col) == ConnectGrid::kMark;
}

} // namespace

std::uint32_t markedRowColour(const ConnectGrid& grid, int row) {
    return marked(grid, row, ConnectGrid::Connect) && marked(grid, row, ConnectGrid::Visible)
               ? ConnectGrid::kBothMarksColour
               : ConnectGrid::kWindowBackground;
}

void paintRows(ConnectGrid& grid) {
    for (int r = 1; r < grid.rows(); ++r)
        grid.setRowColour(r, markedRowColour(grid, r));
}

bool clickMark(ConnectGrid& grid, int row, int col) {
    if (row < 1 || row >= grid.rows())
        return false;
    switch (col) {
    case ConnectGrid::Connect:
        // Any text counts as set here, not just kMark. Clearing Visible as well means this click
        // cannot leave a row visible but not connected.
        if (!grid.text(row, col).isEmpty()) {
            grid.setText(row, ConnectGrid::Connect, QString());
            grid.setText(row, ConnectGrid::Visible, QString());
        } else {
            grid.setText(row, ConnectGrid::Connect, ConnectGrid::kMark);
        }
        return true;
    case ConnectGrid::Visible:
        if (marked(grid, row, ConnectGrid::Visible))
            grid.setText(row, ConnectGrid::Visible, QString());
        else if (marked(grid, row, ConnectGrid::Connect))
            grid.setText(row, ConnectGrid::Visible, ConnectGrid::kMark);
        return true;
    default:
        return false;
    }
}

bool keyActsAsClick(int keyCode, int col) {
    return keyCode == kKeyEnter && (col == ConnectGrid::Connect || col == ConnectGrid::Visible);
}

bool opensEditor(int col) {
    return col == ConnectGrid::Location || col == ConnectGrid::Description;
}

int rowAfterEditorKey(int keyCode, int row, int rows) {
    // With rows = 5 the data rows are 1 to 4, so Up on row 1 and Down on row 4 both reach the last
    // return and keep the row.
    if (keyCode == kKeyUp && row > 1)
        return row - 1;
    if ((keyCode == kKeyDown || keyCode == kKeyEnter) && row < rows - 1)
        return row + 1;
    return row;
}

int editorFieldSize(int col) {
    switch (col) {
    case ConnectGrid::Location:
        return kLocationField;
    case ConnectGrid::Description:
        return kDescriptionField;
    default:
        return 0;
    }
}

QString cutToField(const QString& text, int col) {
    const int size = editorFieldSize(col);
    // Size 0 means no limit, so text of another column comes back whole.
    return size > 0 ? text.left(size) : text;
}

QRectF editorRect(const QRectF& gridTwips, const QRectF& cellInGridTwips) {
    return {gridTwips.left() + cellInGridTwips.left() + 45,
            gridTwips.top() + cellInGridTwips.top() + 15, cellInGridTwips.width() - 60,
            cellInGridTwips.height() - 60};
}

std::optional<QRectF> connectPanelRect(double W, double H) {
    if (!(W > 7 && H > 5))
        return std::nullopt;
    return QRectF(3, 2, W - 7, H - 5);
}

ConnectPanelPlaces placeConnectControls(double SW, double SH, const ConnectPanelPlaces& current) {
    ConnectPanelPlaces placed = current;
    // For SW = 5000 and SH = 3000 the grid becomes 3740 by 2770 and CmdOKConnect goes to (4040,
    // 2550).
    if (SW > 1400)
        placed.FGridMulti.setWidth(SW - 1260);
    if (SH > 500)
        placed.FGridMulti.setHeight(SH - 230);
    placed.CmdOKConnect.moveTo(SW - 960, SH - 450);
    // Reads the left edge just set above, so this has to follow the move of CmdOKConnect.
    placed.CmdAutoScan.moveLeft(placed.CmdOKConnect.left());
    return placed;
}

} // namespace multi_panel

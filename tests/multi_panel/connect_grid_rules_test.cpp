// The connect set-up grid's rules: marks, row colours, the editor's rows, fields and place, and
// the panel's layout.

#include "multi_panel/connect_grid_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace multi_panel;

// A grid of `rows` data rows for addresses "00" on, with no marks.
ConnectGrid gridOf(int rows) {
    ConnectGrid grid;
    // Row 0 is the heading and stays empty, so the appended data rows are numbered from 1 and
    // address "00" stands in row 1.
    grid.setRows(1);
    // The two empty fields between the location and the description are the mark cells.
    for (int r = 0; r < rows; ++r)
        grid.addRow(QString::asprintf("%02d\tloc\t\t\tdesc", r));
    return grid;
}

QString marks(const ConnectGrid& grid, int row) {
    // Any text that is not empty reads as Y here, so this tells set from clear but not "Y" from
    // "x" or "y".
    const auto one = [&](int col) { return grid.text(row, col).isEmpty() ? '-' : 'Y'; };
    return QString(QChar(one(ConnectGrid::Connect))) + QChar(one(ConnectGrid::Visible));
}

TEST(ConnectGridRules, ClicksToggleTheMarksAndKeepVisibleOnlyWithConnect) {
    struct Case {
        const char* name;
        const char* before; // connect and visible, "Y" or "-"
        int col;
        const char* after;
        bool repaint;
    };
    // The last member is what clickMark returns. It is not the same as "a text changed": a click
    // on visible without connect returns true although both cells stay empty.
    const Case cases[] = {
        {"connect set", "--", ConnectGrid::Connect, "Y-", true},
        {"connect cleared clears visible", "YY", ConnectGrid::Connect, "--", true},
        {"connect cleared alone", "Y-", ConnectGrid::Connect, "--", true},
        {"visible set with connect", "Y-", ConnectGrid::Visible, "YY", true},
        {"visible without connect stays empty but repaints", "--", ConnectGrid::Visible, "--",
         true},
        {"visible cleared", "YY", ConnectGrid::Visible, "Y-", true},
        {"location changes nothing", "YY", ConnectGrid::Location, "YY", false},
        {"description changes nothing", "Y-", ConnectGrid::Description, "Y-", false},
        {"address changes nothing", "YY", ConnectGrid::Address, "YY", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh grid for each case keeps marks from carrying over. The click goes to the middle
        // row, so a mark written to the wrong row would show in row 1.
        ConnectGrid grid = gridOf(3);
        grid.setText(2, ConnectGrid::Connect, c.before[0] == 'Y' ? "Y" : "");
        grid.setText(2, ConnectGrid::Visible, c.before[1] == 'Y' ? "Y" : "");
        EXPECT_EQ(clickMark(grid, 2, c.col), c.repaint);
        EXPECT_EQ(marks(grid, 2), c.after);
        EXPECT_EQ(marks(grid, 1), "--");
        EXPECT_EQ(grid.text(2, ConnectGrid::Location), "loc");
    }
    // Setting connect again after clearing it leaves visible empty.
    ConnectGrid grid = gridOf(1);
    // The marks go from "--" to "Y-", "YY", "--" and "Y-": the third click clears both, and the
    // fourth brings back connect alone because the earlier visible mark is not remembered.
    for (int col :
         {ConnectGrid::Connect, ConnectGrid::Visible, ConnectGrid::Connect, ConnectGrid::Connect})
        clickMark(grid, 1, col);
    EXPECT_EQ(marks(grid, 1), "Y-");
    // A connect cell holding any other text counts as set.
    grid.setText(1, ConnectGrid::Connect, "x");
    grid.setText(1, ConnectGrid::Visible, "Y");
    clickMark(grid, 1, ConnectGrid::Connect);
    EXPECT_EQ(marks(grid, 1), "--");
    // The header row and rows outside the grid take no click.
    EXPECT_FALSE(clickMark(grid, 0, ConnectGrid::Connect));
    // With one data row the grid has rows 0 and 1, so row 2 is the first one past the end.
    EXPECT_FALSE(clickMark(grid, 2, ConnectGrid::Connect));
    EXPECT_EQ(grid.text(0, ConnectGrid::Connect), "");
}

TEST(ConnectGridRules, EnterActsAsAClickOnMarkColumnsOnly) {
    for (int col = 0; col < ConnectGrid::kCols; ++col) {
        SCOPED_TRACE(col);
        const bool mark = col == ConnectGrid::Connect || col == ConnectGrid::Visible;
        EXPECT_EQ(keyActsAsClick(kKeyEnter, col), mark);
        EXPECT_FALSE(keyActsAsClick(kKeyDown, col));
        EXPECT_FALSE(keyActsAsClick(' ', col));
        // The columns that open the editor and those that take marks do not overlap, and the
        // address column does neither.
        EXPECT_EQ(opensEditor(col),
                  col == ConnectGrid::Location || col == ConnectGrid::Description);
    }
}

TEST(ConnectGridRules, EditorKeysMoveBetweenTheFirstAndTheLastDataRow) {
    constexpr int kRows = 33; // the heading row and 32 addresses
    struct Case {
        int key, row, to;
    };
    // Enter moves down just as the down key does. The row is held between 1 and kRows - 1, so 32
    // stays 32 and 1 stays 1, and the heading is not reached. Other keys leave the row as it is.
    const Case cases[] = {
        {kKeyDown, 5, 6},    {kKeyEnter, 5, 6}, {kKeyUp, 5, 4},     {kKeyDown, 32, 32},
        {kKeyEnter, 32, 32}, {kKeyUp, 1, 1},    {kKeyDown, 31, 32}, {kKeyUp, 2, 1},
        {'A', 5, 5},         {37, 5, 5},        {39, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " on row " << c.row);
        EXPECT_EQ(rowAfterEditorKey(c.key, c.row, kRows), c.to);
    }
    // A grid of one data row keeps it for every key.
    for (int key : {kKeyUp, kKeyDown, kKeyEnter})
        EXPECT_EQ(rowAfterEditorKey(key, 1, 2), 1);
}

TEST(ConnectGridRules, EditedTextsAreCutToTheirFields) {
    const QString long300(300, u'x');
    EXPECT_EQ(cutToField(QString(21, u'a'), ConnectGrid::Location), QString(20, u'a'));
    EXPECT_EQ(cutToField(QString(20, u'a'), ConnectGrid::Location), QString(20, u'a'));
    EXPECT_EQ(cutToField(long300, ConnectGrid::Description), QString(255, u'x'));
    // A mark column has no editor, so its text passes through at full length.
    EXPECT_EQ(cutToField(long300, ConnectGrid::Connect), long300);
    EXPECT_EQ(editorFieldSize(ConnectGrid::Address), 0);
}

TEST(ConnectGridRules, RowsAreGreenOnlyWithBothMarks) {
    ConnectGrid grid = gridOf(4);
    grid.setText(1, ConnectGrid::Connect, "Y");
    grid.setText(1, ConnectGrid::Visible, "Y");
    grid.setText(2, ConnectGrid::Connect, "Y");
    grid.setText(3, ConnectGrid::Visible, "Y"); // cannot come from a click, coloured all the same
    // Colouring wants exactly "Y", unlike a click, which takes any text in the connect cell as
    // set. A lower-case "y" therefore leaves the row uncoloured.
    grid.setText(4, ConnectGrid::Connect, "y");
    grid.setText(4, ConnectGrid::Visible, "Y");
    paintRows(grid);
    EXPECT_EQ(grid.rowColour(1), 0xC0FFC0u);
    for (int r : {2, 3, 4})
        EXPECT_EQ(grid.rowColour(r), 0x80000005u) << r;
    // The click changes the text at once but leaves the colour stale until paintRows runs, so a
    // caller has to repaint when clickMark returns true.
    clickMark(grid, 1, ConnectGrid::Visible);
    EXPECT_EQ(grid.rowColour(1), 0xC0FFC0u) << "only painting recolours";
    paintRows(grid);
    EXPECT_EQ(grid.rowColour(1), 0x80000005u);
}

TEST(ConnectGridRules, EditorStandsInsideTheCell) {
    const QRectF grid(180, 120, 3705, 1965);
    // The cell's place is relative to the grid, so the grid's origin is added, then an inset of 45
    // across and 15 down: 180 + 800 + 45 = 1025 and 120 + 300 + 15 = 435. Width and height each
    // lose 60.
    EXPECT_EQ(editorRect(grid, QRectF(800, 300, 1000, 300)), QRectF(1025, 435, 940, 240));
    // A cell of 60 by 60 is used up entirely by that 60, leaving an editor of no size.
    EXPECT_EQ(editorRect(grid, QRectF(0, 0, 60, 60)), QRectF(225, 135, 0, 0));
}

TEST(ConnectGridRules, PanelLayoutInTwips) {
    // The panel in the client area, millimetres.
    EXPECT_EQ(connectPanelRect(100, 50), QRectF(3, 2, 93, 45));
    // The margins take 7 mm of the width and 5 mm of the height, so half a millimetre remains each
    // way.
    EXPECT_EQ(connectPanelRect(7.5, 5.5), QRectF(3, 2, 0.5, 0.5));
    // Exactly 7 mm wide or 5 mm high leaves nothing, and one side without room is enough to give
    // no panel.
    for (const auto& [w, h] : {std::pair{7.0, 50.0}, {100.0, 5.0}, {0.0, 0.0}, {6.0, 4.0}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        EXPECT_FALSE(connectPanelRect(w, h));
    }

    // The design places supply the grid's origin, the button sizes and the scan button's top, as
    // well as the grid size kept when the panel is too small.
    const ConnectPanelPlaces design{QRectF(180, 120, 3705, 1965), QRectF(3990, 135, 825, 555),
                                    QRectF(3990, 1740, 825, 312)};
    struct Case {
        double sw, sh;
        QRectF grid, scan, close;
    };
    // The grid gets the panel width less 1260 and the height less 230, for example 10000 - 1260 =
    // 8740. Each applies only above 1400 and 500 and is decided separately, so 1000 x 6000 keeps
    // the design width but takes the height 5770. The buttons stand at the width less 960, and the
    // close button's top at the height less 450.
    const Case cases[] = {
        // The design size: the grid as designed, 120 twips left of the buttons.
        {5085, 2190, {180, 120, 3825, 1960}, {4125, 135, 825, 555}, {4125, 1740, 825, 312}},
        {10000, 6000, {180, 120, 8740, 5770}, {9040, 135, 825, 555}, {9040, 5550, 825, 312}},
        // Too narrow or too low: the grid keeps that size; the buttons still move.
        {1400, 500, {180, 120, 3705, 1965}, {440, 135, 825, 555}, {440, 50, 825, 312}},
        {1401, 501, {180, 120, 141, 271}, {441, 135, 825, 555}, {441, 51, 825, 312}},
        {1000, 6000, {180, 120, 3705, 5770}, {40, 135, 825, 555}, {40, 5550, 825, 312}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << " x " << c.sh);
        const ConnectPanelPlaces placed = placeConnectControls(c.sw, c.sh, design);
        EXPECT_EQ(placed.FGridMulti, c.grid);
        EXPECT_EQ(placed.CmdAutoScan, c.scan);
        EXPECT_EQ(placed.CmdOKConnect, c.close);
    }
}

} // namespace

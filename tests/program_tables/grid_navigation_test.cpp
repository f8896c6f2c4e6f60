/*
 * Checks how the three grids answer keys, clicks and the placing of the cell editor, by running
 * tables of cases against grids filled to their last row. A grid goes in, and a move, a placement
 * or a preset number comes out; EditCell also changes the editor passed to it. The current cell
 * has to be set before a key or the editor is handled, because both start from it.
 */
#include "program_tables/grid_navigation.h"
#include "tests/program_tables/grid_kind_names.h"
#include "tests/program_tables/grid_rows.h"

#include <gtest/gtest.h>

namespace program_tables {
namespace {

using test::gridOf;

using namespace grid_kind_names;

// Presets get 9 rows and the other grids 20, so the last-row cases stand on a real edge. Preset
// values start in column 2, which is why that column reads 05.0 there but 1.00 in the program
// grid.
ProgramGrid fullGrid(GridKind kind) {
    return kind == M ? gridOf(M, 9, {"05.0", "1.00"})
                     : gridOf(kind, 20, {"05.0", "1.00", "00", "10"});
}

TEST(GridNavigation, ArrowKeysMoveStepWiseAndWrapAtTheRowEdges) {
    constexpr MoveKind None = MoveKind::None;
    constexpr MoveKind Step = MoveKind::Step;
    constexpr MoveKind Wrap = MoveKind::Wrap;
    struct Case {
        GridKind kind;
        int row, col, key;
        CellMove move;
    } const cases[] = {
        {P, 1, 1, kKeyDown, {Step, 2, 1}},
        {P, 20, 1, kKeyDown, {None}},
        {P, 2, 3, kKeyUp, {Step, 1, 3}},
        {P, 1, 3, kKeyUp, {None}},
        {P, 3, 2, kKeyRight, {Step, 3, 3}},
        {P, 3, 4, kKeyRight, {Wrap, 4, 1}},
        {P, 20, 4, kKeyRight, {None}},
        {P, 3, 3, kKeyLeft, {Step, 3, 2}},
        {P, 3, 1, kKeyLeft, {Wrap, 2, 4}},
        {P, 1, 1, kKeyLeft, {None}},
        // FGridE never moves into its output column, and wraps out of it.
        {E, 3, 4, kKeyRight, {Wrap, 4, 1}},
        {E, 3, 5, kKeyRight, {Wrap, 4, 1}},
        {E, 3, 1, kKeyLeft, {Wrap, 2, 4}},
        {E, 20, 4, kKeyRight, {None}},
        // FGridM edits columns 2 and 3 only.
        {M, 3, 3, kKeyRight, {Wrap, 4, 2}},
        {M, 3, 2, kKeyLeft, {Wrap, 2, 3}},
        {M, 3, 2, kKeyRight, {Step, 3, 3}},
        {M, 9, 3, kKeyRight, {None}},
        {M, 1, 2, kKeyLeft, {None}},
        {M, 9, 2, kKeyDown, {None}},
        // Enter, Tab and any other key move nothing.
        {P, 3, 2, 13, {None}},
        {M, 3, 2, 9, {None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grid " << pageOf(c.kind) << " at " << c.row << ","
                                        << c.col << " key " << c.key);
        ProgramGrid grid = fullGrid(c.kind);
        grid.setCurrent(c.row, c.col);
        const CellMove move = GridArrowKeyNavigate(grid, c.key);
        EXPECT_EQ(move.kind, c.move.kind);
        // A None move has no target, so its row and col are left unchecked.
        if (c.move.kind != MoveKind::None) {
            EXPECT_EQ(move.row, c.move.row);
            EXPECT_EQ(move.col, c.move.col);
        }
    }
}

TEST(GridNavigation, PlacingTheEditor) {
    struct Case {
        GridKind kind;
        int col;
        // A running program leaves the editor as it is. On another page the text is filled in but
        // the editor stays hidden.
        bool programRuns, ownPage, shownBefore;
        EditPlacement placement;
        bool shown;
        QString text;
    } const cases[] = {
        {P, 2, false, true, false, EditPlacement::Place, true, "1.00"},
        {P, 2, false, false, false, EditPlacement::FillOnly, false, "1.00"},
        {P, 2, true, true, true, EditPlacement::Nothing, true, "typed"},
        {E, 5, false, true, true, EditPlacement::HideEditor, false, "typed"},
        {M, 2, false, true, false, EditPlacement::Place, true, "05.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grid " << pageOf(c.kind) << " col " << c.col);
        ProgramGrid grid = fullGrid(c.kind);
        grid.setCurrent(4, c.col);
        // The starting text is found in no cell, so an editor left alone can be told from one
        // filled from the grid.
        CellEditor editor{c.shownBefore, "typed"};
        EXPECT_EQ(EditCell(grid, editor, c.programRuns, c.ownPage), c.placement);
        EXPECT_EQ(editor.shown, c.shown);
        EXPECT_EQ(editor.text, c.text);
    }
}

// Cell positions are relative to the grid: left is 100 + 1000 = 1100 and top is 200 + 300 + 15 =
// 515. The height loses 15 of 255, or 30 for External. Preset also moves the left edge by 15 and
// gives up the same width, 1400 - 15 = 1385.
TEST(GridNavigation, EditorRectangleOverTheCell) {
    const TwipsRect grid{100, 200, 6000, 4000};
    const TwipsRect cell{1000, 300, 1400, 255};
    struct Case {
        GridKind kind;
        TwipsRect rect;
    } const cases[] = {
        {P, {1100, 515, 1400, 240}},
        {E, {1100, 515, 1400, 225}},
        {M, {1115, 515, 1385, 240}},
    };
    for (const Case& c : cases) {
        const TwipsRect r = editorRect(c.kind, grid, cell);
        EXPECT_EQ(std::tie(r.left, r.top, r.width, r.height),
                  std::tie(c.rect.left, c.rect.top, c.rect.width, c.rect.height));
    }
}

TEST(GridNavigation, PresetClickSelectsOnlyFromThePresetColumnOfAPresetRow) {
    const ProgramGrid grid = fullGrid(M);
    // A result of 0 means no preset. Row 0 and row 10 lie just outside the 9 presets, and column
    // -1 has to be accepted as input.
    struct Case {
        int row, col, preset;
    } const cases[] = {
        {3, 1, 3}, {9, 1, 9}, {0, 1, 0}, {10, 1, 0}, {3, 0, 0}, {3, 2, 0}, {3, 4, 0}, {3, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(presetUnderMouse(grid, c.row, c.col), c.preset) << c.row << "," << c.col;
    EXPECT_EQ(presetUnderMouse(fullGrid(P), 3, 0), 0);
}

} // namespace
} // namespace program_tables

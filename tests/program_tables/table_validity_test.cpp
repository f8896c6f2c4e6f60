/*
 * Checks how timed and preset grids are judged against voltage and current limits: which cells get
 * which colour, which preset selectors open and when Run is allowed. The tests build small grids
 * from text rows, run a pass and compare the colours, mostly read back through coloursOf, and the
 * returned decision. A timed pass stops at the first row without time, while a preset pass goes
 * through all rows. Colours and Run follow different rules, so they are checked apart.
 */
#include "program_tables/table_validity.h"
#include "tests/program_tables/grid_rows.h"

#include <gtest/gtest.h>

namespace program_tables {
namespace {

using test::gridOf;

// F is the colour of a cell that no pass has judged, such as those from the end row on.
constexpr CellColour F = CellColour::GridForeColor;
constexpr CellColour G = CellColour::Valid;
constexpr CellColour R = CellColour::Invalid;

const SupplyLimits kLimits{30.0f, 5.0f};

using RowColours = std::array<CellColour, 4>; // voltage, current, minute, second

// Row 0 is the header and is skipped, so entry 0 is grid row 1. firstCol is the voltage column, 1
// in timed grids and 2 in preset grids; places beyond the last column keep F.
std::vector<RowColours> coloursOf(const ProgramGrid& grid, int firstCol) {
    std::vector<RowColours> rows;
    for (int r = 1; r < grid.rows(); ++r) {
        RowColours row{F, F, F, F};
        for (int c = 0; c < 4 && firstCol + c < grid.cols(); ++c)
            row[c] = grid.colour(r, firstCol + c);
        rows.push_back(row);
    }
    return rows;
}

TEST(TableValidity, TimedPassColoursUpToTheEndRow) {
    for (GridKind kind : {GridKind::Program, GridKind::External}) {
        ProgramGrid grid = gridOf(kind, {{"12.3", "1.00", "01", "00"},
                                         {"45.0", "1.00", "00", "30"},
                                         {"00.0", "0.00", "00", "30"},  // 0 V valid, 0 A invalid
                                         {"12,5", "0,5", "00,5", "00"}, // normalised numbers
                                         {"05.0", "1.00", "00", "00"},  // the end row
                                         {"99.0", "9.00", "05", "00"}});
        grid.setCurrent(2, 3);
        // Run is allowed although rows 2 and 3 hold invalid values: it depends on row 1's time and
        // the connection, not on the limits.
        EXPECT_TRUE(CheckTimedTable(grid, kLimits, true));
        EXPECT_EQ(coloursOf(grid, 1), (std::vector<RowColours>{{G, G, G, G},
                                                               {R, G, G, G},
                                                               {G, R, G, G},
                                                               {G, G, G, G},
                                                               {F, F, F, F},
                                                               {F, F, F, F}}));
        EXPECT_EQ(std::pair(grid.row(), grid.col()), std::pair(2, 3));
    }
}

TEST(TableValidity, TimedPassNeverChangesText) {
    ProgramGrid grid = gridOf(GridKind::Program, {{"45", "x", "1", "2"}});
    CheckTimedTable(grid, kLimits, true);
    EXPECT_EQ(grid.text(1, 1), "45");
    EXPECT_EQ(grid.text(1, 2), "x");
}

TEST(TableValidity, EndRowFirstLeavesEveryRowUnjudged) {
    ProgramGrid grid =
        gridOf(GridKind::External, {{"12.3", "1.00", "00", "00"}, {"12.3", "1.00", "05", "00"}});
    EXPECT_FALSE(CheckTimedTable(grid, kLimits, true));
    EXPECT_EQ(coloursOf(grid, 1), (std::vector<RowColours>(2, {F, F, F, F})));
}

// 32.1f is about 32.0999985 and 2.55f about 2.54999995. Compared as doubles, the entries 32.1 and
// 2.55 would lie just above their own limits and turn invalid; rounded to float they equal them.
TEST(TableValidity, LimitsAreJudgedInSinglePrecision) {
    ProgramGrid timed = gridOf(GridKind::Program, {{"32.1", "2.55", "01", "00"}});
    CheckTimedTable(timed, {32.1f, 2.55f}, true);
    EXPECT_EQ(timed.colour(1, 1), G);
    EXPECT_EQ(timed.colour(1, 2), G);
    ProgramGrid presets = gridOf(GridKind::Preset, {{"32.1", "2.55"}, {"32.2", "2.56"}});
    CheckPresetTable(presets, {32.1f, 2.55f}, {true}, 0);
    EXPECT_EQ(coloursOf(presets, 2), (std::vector<RowColours>{{G, G, F, F}, {R, R, F, F}}));
}

TEST(TableValidity, TimedRunRule) {
    struct Case {
        std::vector<QStringList> rows;
        bool connected;
        bool run;
    } const cases[] = {
        {{{"05.0", "1.00", "00", "01"}}, true, true},
        {{{"05.0", "1.00", "01", "00"}}, false, false},
        {{{"05.0", "1.00", "00", "00"}, {"05.0", "1.00", "05", "00"}}, true, false},
        {{}, true, false},
        // Run reads row 1's time as plain numbers, the pass as normalised ones.
        {{{"05.0", "1.00", "00", "0,5"}}, true, false},
    };
    for (const Case& c : cases) {
        ProgramGrid grid = gridOf(GridKind::Program, c.rows);
        EXPECT_EQ(timedRunEnabled(grid, c.connected), c.run);
        EXPECT_EQ(CheckTimedTable(grid, kLimits, c.connected), c.run);
    }
}

// With 0 as the selected preset the pass makes no Run decision. Selector k belongs to preset k and
// entry 0 stays false, so five presets give six entries. Only preset 1 has both values valid.
TEST(TableValidity, PresetPassColoursEnablesSelectorsAndDecidesRun) {
    const ProgramGrid presets = gridOf(GridKind::Preset, {{"05.0", "1.00"},
                                                          {"00.0", "1.00"}, // 0 V is invalid here
                                                          {"45.0", "1.00"},
                                                          {"05.0", "0.00"},
                                                          {"05.0", "0,5"}}); // plain number 0
    ProgramGrid grid = presets;
    const PresetPassResult result = CheckPresetTable(grid, kLimits, {true}, 0);
    EXPECT_EQ(coloursOf(grid, 2),
              (std::vector<RowColours>{
                  {G, G, F, F}, {R, G, F, F}, {R, G, F, F}, {G, R, F, F}, {G, R, F, F}}));
    EXPECT_EQ(result.selectorEnabled, (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_EQ(result.runEnabled, std::nullopt);

    struct Case {
        int selected;
        RunState state;
        bool run;
    } const cases[] = {
        {1, {true, false, false}, true},  {1, {false, false, false}, false},
        {1, {true, true, false}, false},  {1, {true, false, true}, false},
        {3, {true, false, false}, false},
    };
    for (const Case& c : cases) {
        grid = presets;
        // An empty optional equals neither true nor false, so each case also demands that a
        // decision was made. Run needs the first flag set, the other two clear and a valid preset;
        // preset 3 fails on its 45 V.
        EXPECT_EQ(CheckPresetTable(grid, kLimits, c.state, c.selected).runEnabled, c.run)
            << "preset " << c.selected;
    }
}

// Both rules differ from the pass. Run accepts preset 1 at exactly 30 V even with 0 A, while
// presetSelectable turns it down. That function takes no limits, so 30.1 V does not count against
// preset 2.
TEST(TableValidity, PresetSelectorClickAndReadRules) {
    const ProgramGrid grid = gridOf(GridKind::Preset, {{"30.0", "0.00"}, {"30.1", "1,5"}});
    EXPECT_TRUE(presetRunEnabled(grid, 1, kLimits, {true}));
    EXPECT_FALSE(presetRunEnabled(grid, 2, kLimits, {true}));
    EXPECT_FALSE(presetRunEnabled(grid, 1, kLimits, {true, true, false}));
    EXPECT_FALSE(presetRunEnabled(grid, 1, kLimits, {false}));
    EXPECT_FALSE(presetSelectable(grid, 1));
    EXPECT_TRUE(presetSelectable(grid, 2));
}

// Preset 1 is selected but has no row, so the Run decision stays empty, and the header keeps its
// colour.
TEST(TableValidity, HeaderOnlyGridsJudgeNothing) {
    ProgramGrid timed(GridKind::Program);
    EXPECT_FALSE(CheckTimedTable(timed, kLimits, true));
    ProgramGrid presets(GridKind::Preset);
    const PresetPassResult result = CheckPresetTable(presets, kLimits, {true}, 1);
    EXPECT_EQ(result.runEnabled, std::nullopt);
    EXPECT_EQ(presets.colour(0, 2), F);
}

} // namespace
} // namespace program_tables

/*
 * Checks how an Output reading is typed, formatted and judged. The first tests call the plain
 * functions: outputVerdict colours a value by its distance from the Display, and
 * outputTextAfterKey gives the cell text after one key. OutputCellTest then works on a TestGrid,
 * where keys change the current Output cell and moving away from it fires leavingCell, on which
 * outputLeaveCell formats and judges the text. The handlers get nothing but the grid and act on
 * its current cell, so that cell has to be set first.
 */
#include "calibration_records/grid_cell_rules.h"
#include "calibration_records/output_bands.h"
#include "calibration_records/spot_settings.h"
#include "tests/calibration_records/qt_printing.h"

#include <gtest/gtest.h>

namespace calibration_records {
namespace {

struct BandCase {
    const char* name;
    GridKind kind;
    double display;
    double lowest;  // the lowest Output judged green
    double highest; // the highest
    double step;    // one step of the Output's last decimal
};

// Each band's edges: the values on them are inside, one last-decimal step beyond is outside.
TEST(OutputBands, ValuesOnABoundAreInsideAndOneStepBeyondOutside) {
    // The edges are the outermost values with the Output's decimals that still fit. At 12.40 V the
    // tolerance is 0.124 + 0.02 = 0.144, so the range is 12.256 to 12.544 and the edges are 12.26
    // and 12.54.
    const BandCase cases[] = {
        {"5 V: 1 % plus 0.05 V", GridKind::Voltage, 5.00, 4.90, 5.10, 0.01},
        {"6 V: 1 % plus 0.02 V", GridKind::Voltage, 6.00, 5.92, 6.08, 0.01},
        {"12.40 V", GridKind::Voltage, 12.40, 12.26, 12.54, 0.01},
        {"0.5 A: 0.01 A", GridKind::Current, 0.500, 0.490, 0.510, 0.001},
        {"0.6 A: 1 % plus 0.002 A", GridKind::Current, 0.600, 0.592, 0.608, 0.001},
        {"current display 0: exactly 0", GridKind::Current, 0, 0, 0, 0.001},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // In binary the distance of an edge from the Display can come out a hair above the
        // tolerance, as with 6.08 - 6.00; the verdict must still be green.
        EXPECT_EQ(outputVerdict(c.kind, c.display, c.lowest), kVerdictGreen);
        EXPECT_EQ(outputVerdict(c.kind, c.display, c.highest), kVerdictGreen);
        EXPECT_EQ(outputVerdict(c.kind, c.display, c.lowest - c.step), kVerdictRed);
        EXPECT_EQ(outputVerdict(c.kind, c.display, c.highest + c.step), kVerdictRed);
    }
    // A voltage display of 0 is red whatever the output, although the chart draws 0.05 V there.
    EXPECT_EQ(outputVerdict(GridKind::Voltage, 0, 0), kVerdictRed);
    EXPECT_DOUBLE_EQ(voltageChartBand(0), 0.05);
}

TEST(OutputBands, BandWidthsOfTheGridsAndTheCharts) {
    EXPECT_DOUBLE_EQ(voltageOutputTolerance(5.0), 0.10);
    EXPECT_DOUBLE_EQ(voltageOutputTolerance(6.0), 0.08);
    EXPECT_DOUBLE_EQ(voltageOutputTolerance(12.4), 0.144);
    EXPECT_DOUBLE_EQ(voltageOutputTolerance(12.2), 0.142);
    EXPECT_DOUBLE_EQ(currentOutputTolerance(0), 0);
    EXPECT_DOUBLE_EQ(currentOutputTolerance(0.5), 0.01);
    // A Display below 0 takes the flat 0.01 A, not 1 % of its size plus 0.002, which would be
    // 0.012. Only a Display of exactly 0 gets no tolerance.
    EXPECT_DOUBLE_EQ(currentOutputTolerance(-1), 0.01);
    EXPECT_DOUBLE_EQ(currentOutputTolerance(0.6), 0.008);
    // The charts' current band is 0.01 A at 0 too.
    EXPECT_DOUBLE_EQ(currentChartBand(0), 0.01);
    EXPECT_DOUBLE_EQ(currentChartBand(0.3), 0.01);
    EXPECT_DOUBLE_EQ(currentChartBand(0.6), 0.008);
    EXPECT_DOUBLE_EQ(voltageChartBand(6.0), 0.08);
}

struct KeyCase {
    const char* name;
    const char* before;
    std::vector<int> keys;
    const char* after;
};

TEST(OutputKeys, TypingBuildsTheCellText) {
    const KeyCase cases[] = {
        {"1 2 . 5", "", {'1', '2', '.', '5'}, "12.5"},
        {"a second full stop is ignored", "12.5", {'.'}, "12.5"},
        {"a letter appends 0", "12", {'a'}, "120"},
        {"Enter, a blank and a sign append 0", "1", {13, ' ', '-'}, "1000"},
        {"Backspace drops the last character", "12.5", {8}, "12."},
        {"Backspace on an empty cell", "", {8}, ""},
        {"full stop on an empty cell", "", {'.'}, "0."},
        {"full stop drops leading zeros", "0012", {'.'}, "12."},
        {"a comma appends 0", "1", {','}, "10"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each key works on the result of the one before: the first case goes from 1 to 12, 12.
        // and 12.5.
        QString text = QString::fromLatin1(c.before);
        for (int key : c.keys)
            text = outputTextAfterKey(text, key);
        EXPECT_EQ(text, QString::fromLatin1(c.after));
    }
}

// A voltage grid of two spots, the first 12.5 with Display 12.40 and its Output cell current;
// leaving a cell runs the leave-cell rule, as in the window.
class OutputCellTest : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&grid, &TestGrid::leavingCell, [this] { outputLeaveCell(grid); });
        fillSpots(grid, {12.5f, 13.0f});
        grid.setText(2, GridColumn::Display, QStringLiteral("12.40"));
        grid.setCurrentCell(2, 3);
    }
    void type(const char* keys) {
        for (const char* k = keys; *k; ++k)
            outputKeyPress(grid, *k);
    }

    TestGrid grid{GridKind::Voltage};
};

TEST_F(OutputCellTest, LeavingFormatsTheOutputAndJudgesItAgainstTheDisplay) {
    type("12.5");
    EXPECT_EQ(grid.text(2, 3), QStringLiteral("12.5"));
    // 12.50 is 0.10 from the Display of 12.40, within 0.144, hence green.
    grid.setCurrentCell(3, 3); // leaves row 2
    EXPECT_EQ(grid.text(2, 3), QStringLiteral("12.50"));
    EXPECT_EQ(grid.colour(2, 3), kVerdictGreen);

    // Against 12.20 the same Output is 0.30 off, more than 0.142. Judging happens on leaving, so
    // the test enters the cell again and leaves it within the row.
    grid.setText(2, GridColumn::Display, QStringLiteral("12.20"));
    grid.setCurrentCell(2, 3);
    grid.setCurrentCell(2, 2);
    EXPECT_EQ(grid.colour(2, 3), kVerdictRed);
}

TEST_F(OutputCellTest, ATextThatIsNoNumberBecomesZero) {
    grid.setText(2, GridColumn::Output, QStringLiteral("x1"));
    outputLeaveCell(grid);
    EXPECT_EQ(grid.text(2, 3), QStringLiteral("0.00"));
    EXPECT_EQ(grid.colour(2, 3), kVerdictRed);

    TestGrid current(GridKind::Current);
    fillSpots(current, {0.25f});
    current.setText(2, GridColumn::Display, QStringLiteral("0.250"));
    current.setText(2, GridColumn::Output, QStringLiteral("0.2555"));
    current.setCurrentCell(2, 3);
    // This second grid has no connection to leavingCell, so the rule is called by hand. 0.2555
    // becomes 0.256, which is 0.006 from the Display and within 0.01.
    outputLeaveCell(current);
    EXPECT_EQ(current.text(2, 3), QStringLiteral("0.256"));
    EXPECT_EQ(current.colour(2, 3), kVerdictGreen);
}

TEST_F(OutputCellTest, DeleteEmptiesTheOutputWithoutJudgingIt) {
    grid.setText(2, GridColumn::Output, QStringLiteral("12.50"));
    // Red is a marker: judged against 12.40, 12.50 would turn green, so a cell that is still red
    // at the end was not judged.
    grid.setColour(2, GridColumn::Output, kVerdictRed);
    outputKeyUp(grid, true);
    EXPECT_TRUE(grid.text(2, 3).isEmpty());
    grid.setCurrentCell(3, 3); // leaving an empty cell changes nothing
    EXPECT_TRUE(grid.text(2, 3).isEmpty());
    EXPECT_EQ(grid.colour(2, 3), kVerdictRed);
}

TEST_F(OutputCellTest, OtherColumnsIgnoreKeysDeleteAndLeaving) {
    for (int column : {1, 2}) {
        SCOPED_TRACE(column);
        grid.setCurrentCell(2, column);
        const QString before = grid.text(2, column);
        type("7.");
        outputKeyUp(grid, true);
        // One decimal on purpose: the leave-cell rule would turn it into 12.50 and colour it.
        grid.setText(2, GridColumn::Output, QStringLiteral("12.5"));
        grid.setCurrentCell(3, column);
        EXPECT_EQ(grid.text(2, column), before);
        EXPECT_EQ(grid.text(2, 3), QStringLiteral("12.5")); // not reformatted
        EXPECT_EQ(grid.colour(2, 3), CellColour{});
        grid.setCurrentCell(2, 1);
    }
    // Keys other than Delete leave an Output cell as it is.
    grid.setCurrentCell(2, 3);
    outputKeyUp(grid, false);
    EXPECT_EQ(grid.text(2, 3), QStringLiteral("12.5"));
}

} // namespace
} // namespace calibration_records

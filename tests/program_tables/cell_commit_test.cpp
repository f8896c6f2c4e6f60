/*
 * Follows a typed text through the cell editor of the three grid kinds P, E and M. liveCopy puts
 * it into the current cell unchecked while typing goes on; commitCell later checks it against the
 * supply limits, writes the accepted or corrected value and reports a message. When the editor
 * loses the focus, lostFocusSteps decides which steps follow, and silentCorrection gives a
 * corrected text without a message. Both liveCopy and commitCell work on the grid's current cell,
 * so a commit must come before the move to another cell. The header texts are checked last.
 */
#include "program_tables/cell_commit.h"
#include "program_tables/grid_navigation.h"
#include "shell/m_str.h"
#include "tests/program_tables/grid_kind_names.h"
#include "tests/program_tables/grid_rows.h"

#include <gtest/gtest.h>

namespace program_tables {
namespace {

using test::gridOf;

using namespace grid_kind_names;

const SupplyLimits kLimits{30.0f, 5.0f};
// With tops of 0, the lower bounds of 1 V and 0.01 A lie above the upper ones, so every number is
// out of range.
const SupplyLimits kNoSupply{0.0f, 0.0f};

// Compared letter for letter, including the blank before the full stop. The minute and second
// messages below differ in that blank between the grid kinds.
const QString kVoltageMsg = "Voltage must be 1 - 30 and 1 digit of precision .";
const QString kCurrentMsg = "Current must be 0.01 - 5 and 2 digit of precision .";
// A limit that single precision cannot hold exactly.
const SupplyLimits kOddLimit{32.1f, 5.0f};
// The float nearest to 32.1 is about 32.0999985 when widened, yet the message has to show the
// short form.
const QString kOddVoltageMsg = "Voltage must be 1 - 32.1 and 1 digit of precision .";
const QString kNoSupplyVoltageMsg = "Voltage must be 1 - 0 and 1 digit of precision .";
const QString kNoSupplyCurrentMsg = "Current must be 0.01 - 0 and 2 digit of precision .";

// A grid with the current cell on row 2; that row has time unless endRow.
ProgramGrid gridAt(GridKind kind, int col, bool endRow) {
    // Row 0 is the header, so the second list is row 2. Its minutes and seconds are 00 and 10, or
    // both 00 for an end row, where the timed grids correct a low voltage to 0 instead of 1. Grid
    // M has no time columns and ignores endRow.
    ProgramGrid grid = kind == M ? gridOf(M, 3, {"05.0", "1.00"})
                                 : gridOf(kind, {{"05.0", "1.00", "01", "00"},
                                                 {"05.0", "1.00", "00", endRow ? "00" : "10"},
                                                 {"05.0", "1.00", "00", "00"}});
    grid.setCurrent(2, col);
    return grid;
}

struct CommitCase {
    GridKind kind;
    int col;
    bool endRow;
    QString typed;
    SupplyLimits limits;
    QString cell;                     // the cell after the commit
    QString message;                  // empty: no message
    // Set exactly when there is a message. Rounding to the column's format is no correction: 12.34
    // becomes 12.3 in silence. The text may differ from the cell: P puts "30" in the editor for a
    // cell of 30.0.
    std::optional<QString> corrected; // the editor text after a correction
};

TEST(CellCommit, ChecksCorrectsAndWritesEachColumn) {
    // A value above the top becomes the top, one below the bottom becomes the bottom, and the
    // result is not checked again. Without a supply, 5 in grid P therefore ends at 0, although 0
    // typed there is raised to 1.
    const CommitCase cases[] = {
        // Voltages of the timed programs: normalised numbers, "00.0".
        {P, 1, false, "12.3", kLimits, "12.3", "", std::nullopt},
        {P, 1, false, "12,5", kLimits, "12.5", "", std::nullopt},
        {P, 1, false, "12.34", kLimits, "12.3", "", std::nullopt},
        {P, 1, false, "45", kLimits, "30.0", kVoltageMsg, "30"},
        {P, 1, true, "0.5", kLimits, "00.0", kVoltageMsg, "0"},
        {P, 1, false, "0.5", kLimits, "01.0", kVoltageMsg, "1"},
        {E, 1, true, "0.5", kLimits, "00.0", kVoltageMsg, "00.0"},
        {E, 1, false, "0.5", kLimits, "01.0", kVoltageMsg, "01.0"},
        // The limit itself is in range, although its single-precision value lies below 32.1.
        {P, 1, false, "32.1", kOddLimit, "32.1", "", std::nullopt},
        {P, 1, false, "40", kOddLimit, "32.1", kOddVoltageMsg, "32.1"},
        // Currents.
        {P, 2, false, "1.5", kLimits, "1.50", "", std::nullopt},
        {P, 2, false, "0.004", kLimits, "0.01", kCurrentMsg, "0.01"},
        {E, 2, true, "0.004", kLimits, "0.00", kCurrentMsg, "000"},
        {P, 2, false, "6", kLimits, "5.00", kCurrentMsg, "5"},
        // Minutes and seconds: plain numbers; the correction is written as it stands.
        {P, 3, false, "7", kLimits, "07", "", std::nullopt},
        {P, 3, false, "120", kLimits, "99", "Minute must be 0 - 99.", "99"},
        {E, 4, false, "-3", kLimits, "00", "Second must be 0 - 59.", "00"},
        {P, 4, false, "75", kLimits, "59", "Second must be 0 - 59 .", "59"},
        {E, 4, false, "75", kLimits, "59", "Second must be 0 - 59.", "59"},
        // Presets.
        {M, 2, false, "12,5", kLimits, "12.5", "", std::nullopt},
        {M, 2, false, "0.5", kLimits, "01.0", kVoltageMsg, "1"},
        {M, 3, false, "9", kLimits, "5.00", kCurrentMsg, "5"},
        // No supply: both limits are 0, so nothing is in range.
        {P, 1, false, "5", kNoSupply, "00.0", kNoSupplyVoltageMsg, "0"},
        {P, 1, false, "0", kNoSupply, "01.0", kNoSupplyVoltageMsg, "1"},
        {M, 3, false, "0", kNoSupply, "0.00", kNoSupplyCurrentMsg, "0"},
        {M, 2, false, "0", kNoSupply, "00.0", kNoSupplyVoltageMsg, "0"},
    };
    const MStrRecord texts;
    for (const CommitCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("grid %1 col %2 typed %3 end %4")
                         .arg(pageOf(c.kind))
                         .arg(c.col)
                         .arg(c.typed)
                         .arg(c.endRow)
                         .toStdString());
        // A new grid for each case, since the commit writes into it and the time in row 2 decides
        // the lower bound.
        ProgramGrid grid = gridAt(c.kind, c.col, c.endRow);
        const CommitOutcome outcome = commitCell(grid, c.typed, c.limits, texts);
        EXPECT_TRUE(outcome.valueColumn);
        // Checked for corrected entries too: the cell holds the corrected value straight after the
        // commit, with no second call.
        EXPECT_EQ(grid.text(2, c.col), c.cell);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.correctedEditorText, c.corrected);
    }
}

TEST(CellCommit, LeavesOtherColumnsAndTheHeaderRowAlone) {
    const MStrRecord texts;
    // The step number, the output switch and the preset name are not values to be typed, so even
    // 45, which is above the voltage limit, brings no message.
    for (const auto& [kind, col] : {std::pair{P, 0}, {E, 5}, {M, 1}}) {
        ProgramGrid grid = gridAt(kind, col, false);
        const QString before = grid.text(2, col);
        const CommitOutcome outcome = commitCell(grid, "45", kLimits, texts);
        EXPECT_FALSE(outcome.valueColumn);
        EXPECT_TRUE(outcome.message.isEmpty());
        EXPECT_EQ(grid.text(2, col), before);
    }
    // A grid cut to its header row has no value cell to write.
    ProgramGrid header(P);
    // Column 1 is a voltage column, so only the row number can keep the header text from being
    // overwritten.
    header.setText(0, 1, "Voltage");
    header.setCurrent(0, 1);
    liveCopy(header, "45");
    EXPECT_FALSE(commitCell(header, "45", kLimits, texts).valueColumn);
    EXPECT_EQ(header.text(0, 1), "Voltage");
}

// No limits are passed in, so 45 stands as 45.0 until the commit. Text that is no number counts as
// 0.
TEST(CellCommit, LiveCopyWritesUncheckedTextInTheColumnFormat) {
    struct Case {
        GridKind kind;
        int col;
        QString typed;
        QString cell;
    } const cases[] = {
        {P, 1, "45", "45.0"},
        {P, 1, "12,5", "12.5"},
        {E, 1, "abc", "0.0"},
        {P, 2, "1.5", "1.50"},
        {E, 3, "5", "05"},
        {P, 4, "5,7", "05"},
        // The preset grid copies the plain number: 12,5 shows 12.0 until the commit.
        {M, 2, "12,5", "12.0"},
        {M, 2, "5", "05.0"},
        {M, 3, "1,5", "1.00"},
        {P, 0, "7", "2"},
        {E, 5, "7", ""},
    };
    // The last two cases expect what the cell held before, the step number 2 and an empty text,
    // because those columns take no typed value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ProgramGrid grid = gridAt(c.kind, c.col, false);
        liveCopy(grid, c.typed);
        EXPECT_EQ(grid.text(2, c.col), c.cell);
    }
}

// Typing 45 into a voltage cell with a limit of 30, then Down: the cell shows 45.0 at once, the
// commit of the move brings the message and 30.0, and the editor ends on the cell below.
TEST(CellCommit, TypingThenMovingDownCommitsTheCellLeft) {
    const MStrRecord texts;
    ProgramGrid grid = gridAt(P, 1, false);
    CellEditor editor{true, "45"};
    liveCopy(grid, editor.text);
    EXPECT_EQ(grid.text(2, 1), "45.0");

    // Only works out the target; the current cell is still row 2 afterwards.
    const CellMove move = GridArrowKeyNavigate(grid, kKeyDown);
    // Stops the test here if there is no step, because the row and column of the move are used
    // further down.
    ASSERT_EQ(move.kind, MoveKind::Step);
    // Has to run before setCurrent. After the move, the 45 would be checked and written in row 3,
    // and row 2 would keep its unchecked 45.0.
    const CommitOutcome outcome = commitCell(grid, editor.text, kLimits, texts);
    EXPECT_EQ(outcome.message, kVoltageMsg);
    grid.setCurrent(move.row, move.col);
    // Loads the text of the new current cell into the editor, replacing the 45 that was just
    // committed.
    EXPECT_EQ(EditCell(grid, editor, false, true), EditPlacement::Place);

    // The cell left behind keeps the corrected value; neither the move nor the refilled editor
    // touches it.
    EXPECT_EQ(grid.text(2, 1), "30.0");
    EXPECT_EQ(editor.text, grid.text(3, 1));
    EXPECT_EQ(grid.row(), 3);
}

TEST(CellCommit, SilentCorrectionWhenTheEditorLosesTheFocus) {
    struct Case {
        GridKind kind;
        int col;
        QString typed;
        // Empty when there is nothing to correct: columns without a typed value, and grid M even
        // in its voltage column. A text already in range still comes back in the column's format,
        // 5 minutes as "05".
        std::optional<QString> cell;
    } const cases[] = {
        {P, 1, "0", "01.0"},       {E, 1, "0", "00.0"},       {E, 1, "0.5", "01.0"},
        {P, 1, "45", "30.0"},      {E, 1, "45", "30.0"},      {P, 1, "12,5", "12.5"},
        {E, 1, "12,5", "12.5"},    {E, 1, "-5", "-05.0"},     {P, 2, "0", "0.01"},
        {E, 2, "0", "0.00"},       {E, 2, "7", "5.00"},       {P, 2, "1,25", "1.25"},
        {P, 3, "120", "99"},       {E, 3, "-1", "00"},        {P, 3, "5", "05"},
        {E, 4, "75", "59"},        {P, 4, "0", "00"},         {P, 0, "7", std::nullopt},
        {E, 5, "7", std::nullopt}, {M, 2, "7", std::nullopt},
    };
    // No row is involved, so an end row makes no difference here. Grid P raises a 0 to 01.0 or
    // 0.01, while E lets an exact 0 stand but still raises 0.5 volts to 01.0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Serves only to look up the kind of the column; the correction is returned and not
        // written to a cell.
        const ProgramGrid grid(c.kind);
        EXPECT_EQ(silentCorrection(c.kind, grid.columnKind(c.col), c.typed, kLimits), c.cell);
    }
}

TEST(CellCommit, LostFocusStepsPerEditorAndTarget) {
    using F = FocusTarget;
    struct Case {
        GridKind kind;
        F target;
        // No case asks for both the silent correction and the commit. Going to RunStop only hides
        // the editor in P and E, and another window leaves the editor of M open and untouched.
        LostFocusSteps steps; // silent correction, commit if changed, hide, pass
    } const cases[] = {
        {P, F::RunStop, {false, false, true, false}},
        {P, F::ReadFromPs, {false, false, true, false}},
        {P, F::SaveToPs, {true, false, true, true}},
        {P, F::OtherControl, {false, true, true, true}},
        {P, F::OtherWindow, {false, true, true, true}},
        {E, F::RunStop, {false, false, true, false}},
        {E, F::ReadFromPs, {true, false, true, true}},
        {E, F::OtherControl, {true, false, true, true}},
        {M, F::SaveToPs, {false, false, true, false}},
        {M, F::ReadFromPs, {false, false, true, false}},
        {M, F::OtherControl, {false, true, true, false}},
        {M, F::OtherWindow, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        // Page and target in one number, the target being the last digit, to tell which case
        // failed.
        SCOPED_TRACE(pageOf(c.kind) * 10 + static_cast<int>(c.target));
        const LostFocusSteps steps = lostFocusSteps(c.kind, c.target);
        // Compared field by field, so that a failure names the step that differs.
        EXPECT_EQ(steps.silentCorrection, c.steps.silentCorrection);
        EXPECT_EQ(steps.commitIfChanged, c.steps.commitIfChanged);
        EXPECT_EQ(steps.hideEditor, c.steps.hideEditor);
        EXPECT_EQ(steps.checkPass, c.steps.checkPass);
    }
}

TEST(CellCommit, HeadersComeFromTheTextTable) {
    const MStrRecord texts;
    // The position in the list is the column number used throughout these tests: voltage is column
    // 1 in P and E, but 2 in M, after the select and preset columns.
    EXPECT_EQ(headerTexts(P, texts),
              (QStringList{"Step", "Voltage", "Current", "Minute", "Second"}));
    // This is column 5, which commitCell and liveCopy leave alone.
    EXPECT_EQ(headerTexts(E, texts).last(), "Output On");
    EXPECT_EQ(headerTexts(M, texts), (QStringList{"Select", "Preset", "Voltage", "Current"}));
}

} // namespace
} // namespace program_tables

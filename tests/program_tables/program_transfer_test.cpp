/*
 * Checks how program and preset grids become supply commands and how the supply's replies become
 * grids again. The plan functions read the cells and return a list of exchanges, or a message with
 * the failing row and no exchanges at all. framesOf flattens a plan to text, so that whole command
 * sequences can be compared at once. In the other direction the fill functions take a reply and
 * write the grid only when the reply passes their check. Nothing is sent here; the tests work on
 * values alone.
 */
#include "program_tables/program_transfer.h"
#include "program_tables/table_validity.h"
#include "tests/program_tables/grid_rows.h"

#include <gtest/gtest.h>

namespace program_tables {
namespace {

using protocol::CallSite;
using protocol::Command;
using test::gridOf;

// The plan as command words and parameters, "PROP 001234500530".
QStringList framesOf(const TransferPlan& plan) {
    QStringList frames;
    for (const PlannedExchange& exchange : plan.exchanges) {
        frames << QString::fromLatin1(protocol::commandWord(exchange.request.command())) + ' ' +
                      QString::fromStdString(exchange.request.parameter());
    }
    return frames;
}

TEST(ProgramTransfer, EncodesRowsIntoPropAndPromFields) {
    // The fields run together without separators: 001234500530 is step index 00, 12.3 V as 123,
    // 4.50 A as 450, then 05 minutes and 30 seconds. The third row shows that a decimal comma is
    // read like a point and that short cells are padded: 5 and 7 become 0507.
    const ProgramGrid program = gridOf(
        GridKind::Program,
        {{"12.3", "4.50", "05", "30"}, {"12.0", "1.50", "02", "30"}, {"12,5", "0,05", "5", "7"}});
    const TransferPlan save = planProgramSave(program);
    ASSERT_TRUE(save.ok()) << save.error.toStdString();
    EXPECT_EQ(framesOf(save),
              (QStringList{"PROP 001234500530", "PROP 011201500230", "PROP 021250050507"}));
    EXPECT_EQ(save.exchanges.front().site, CallSite::SaveProgramStep);

    // Presets go out under their own number, counted from 1, unlike steps, whose index starts at
    // 00.
    const ProgramGrid presets = gridOf(GridKind::Preset, {{"05.0", "1.00"}, {"30,5", "0.5"}});
    const TransferPlan presetSave = planPresetSave(presets);
    ASSERT_TRUE(presetSave.ok());
    EXPECT_EQ(framesOf(presetSave), (QStringList{"PROM 1050100", "PROM 2305050"}));
    EXPECT_EQ(presetSave.exchanges.front().site, CallSite::SavePreset);
}

TEST(ProgramTransfer, SaveSendsEveryStepWithIndexes00To19) {
    // Each row has a duration of zero, yet all are sent: a save keeps the whole table, where an
    // upload would stop at the first such row.
    const TransferPlan plan =
        planProgramSave(gridOf(GridKind::Program, 20, {"05.0", "1.00", "00", "00"}));
    ASSERT_EQ(plan.exchanges.size(), 20u);
    EXPECT_EQ(plan.exchanges.front().request.parameter().substr(0, 2), "00");
    EXPECT_EQ(plan.exchanges.back().request.parameter().substr(0, 2), "19");
    EXPECT_TRUE(planProgramSave(ProgramGrid(GridKind::Program)).exchanges.empty());
}

TEST(ProgramTransfer, UploadEndsAfterTheFirstZeroDurationRow) {
    // Minutes and seconds must both be zero to end the program: row 2 with 30 seconds goes on, row
    // 3 is the end and is itself sent, rows 4 and 5 are not.
    const TransferPlan plan =
        planProgramUpload(gridOf(GridKind::Program, {{"05.0", "1.00", "05", "00"},
                                                     {"06.0", "1.00", "00", "30"},
                                                     {"00.0", "0.00", "00", "00"},
                                                     {"07.0", "1.00", "01", "00"},
                                                     {"100.0", "1.00", "01", "00"}}));
    ASSERT_TRUE(plan.ok()) << plan.error.toStdString(); // rows after the end are never read
    EXPECT_EQ(framesOf(plan),
              (QStringList{"PROP 000501000500", "PROP 010601000030", "PROP 020000000000"}));
    EXPECT_EQ(plan.exchanges.front().site, CallSite::RunProgramStep);

    // Without a zero row the plan ends with the table; no end row is added.
    const TransferPlan all =
        planProgramUpload(gridOf(GridKind::Program, 20, {"05.0", "1.00", "00", "10"}));
    EXPECT_EQ(all.exchanges.size(), 20u);
}

TEST(ProgramTransfer, RowsThatCannotBeEncodedStopThePlanBeforeAnythingIsSent) {
    const QStringList good{"05.0", "1.00", "01", "00"};
    // The range is checked on the rounded value, so 59.6 seconds is refused as 60. The message
    // prints the number and not the cell's text, so -05.0 appears as -5.0.
    struct Case {
        QStringList third; // row 3 of a program of 3 rows
        QString why;
    } const cases[] = {
        {{"100.0", "1.00", "01", "00"}, "set voltage 100.0 V is outside 0.0 V to 99.9 V"},
        {{"-05.0", "1.00", "01", "00"}, "set voltage -5.0 V is outside 0.0 V to 99.9 V"},
        {{"05.0", "10.00", "01", "00"}, "set current 10.00 A is outside 0.00 A to 9.99 A"},
        {{"05.0", "1.00", "120", "00"}, "step minutes 120 is outside 0 to 99"},
        {{"05.0", "1.00", "01", "60"}, "step seconds 60 is outside 0 to 59"},
        {{"05.0", "1.00", "01", "59.6"}, "step seconds 60 is outside 0 to 59"},
    };
    for (const Case& c : cases) {
        // Save and upload must refuse alike. The two good rows before row 3 have a duration, so
        // the upload gets as far as row 3 too.
        for (auto plan : {planProgramSave, planProgramUpload}) {
            const TransferPlan result = plan(gridOf(GridKind::Program, {good, good, c.third}));
            EXPECT_FALSE(result.ok());
            EXPECT_TRUE(result.exchanges.empty());
            EXPECT_EQ(result.errorRow, 3);
            EXPECT_EQ(result.error, "Step 3 cannot be sent to the supply: " + c.why + ".");
        }
    }

    // All rows are valid, so only their number stops the plan; the row reported is the first one
    // past the limit. The ten presets below work the same way.
    const TransferPlan tooLong = planProgramSave(gridOf(GridKind::Program, 21, good));
    EXPECT_TRUE(tooLong.exchanges.empty());
    EXPECT_EQ(tooLong.errorRow, 21);
    EXPECT_EQ(tooLong.error,
              "Step 21 cannot be sent to the supply: a program holds at most 20 steps.");

    const TransferPlan tenPresets = planPresetSave(gridOf(GridKind::Preset, 10, {"05.0", "1.00"}));
    EXPECT_TRUE(tenPresets.exchanges.empty());
    EXPECT_EQ(tenPresets.errorRow, 10);
    EXPECT_EQ(tenPresets.error,
              "Preset 10 cannot be sent to the supply: the supply keeps at most 9 presets.");

    const TransferPlan badPreset =
        planPresetSave(gridOf(GridKind::Preset, {{"05.0", "1.00"}, {"05.0", "12.00"}}));
    EXPECT_TRUE(badPreset.exchanges.empty());
    EXPECT_EQ(badPreset.errorRow, 2);
}

TEST(ProgramTransfer, PresetRunStoresThenRecallsTheSelectedPreset) {
    const ProgramGrid grid = gridOf(GridKind::Preset, 9, {"12.5", "2.00"});
    // Only the selected row is stored, and the store comes first, so that RUNM recalls the values
    // now in the grid.
    const TransferPlan plan = planPresetRun(grid, 3);
    ASSERT_TRUE(plan.ok());
    EXPECT_EQ(framesOf(plan), (QStringList{"PROM 3125200", "RUNM 3"}));
    EXPECT_EQ(plan.exchanges[0].site, CallSite::RunPresetStore);
    EXPECT_EQ(plan.exchanges[1].site, CallSite::RunPresetRecall);

    const TransferPlan missing = planPresetRun(ProgramGrid(GridKind::Preset), 3);
    EXPECT_TRUE(missing.exchanges.empty());
    EXPECT_EQ(missing.errorRow, 3);
}

// A GETP reply: 20 records each followed by a separator, "OK" at 221, CR.
std::string getpReply(const std::string& firstRecord) {
    // Twenty records of 10 characters with their commas take 220 characters, so OK starts at the
    // 221st and the whole reply is 223 long.
    std::string reply = firstRecord + ",";
    for (int k = 2; k <= 20; ++k)
        reply += "0500100000,";
    return reply + "OK\r";
}

TEST(ProgramTransfer, ReadingTheProgramFillsTwentyStepsFromAnAcceptedReply) {
    ProgramGrid grid(GridKind::Program);
    ASSERT_TRUE(fillProgramFromReply(grid, QString::fromStdString(getpReply("1234500530"))));
    ASSERT_EQ(grid.rows(), 21);
    EXPECT_EQ(QStringList({grid.text(1, 0), grid.text(1, 1), grid.text(1, 2), grid.text(1, 3),
                           grid.text(1, 4)}),
              (QStringList{"1", "12.3", "4.50", "05", "30"}));
    EXPECT_EQ(grid.text(20, 0), "20");
    EXPECT_EQ(grid.text(20, 1), "05.0");

    // Refused replies leave the grid as it was.
    const std::string good = getpReply("1234500530");
    // In turn: the CR cut off, one CR too many, and OK in lower case. Length and mark both have to
    // match before the grid is touched.
    for (const std::string& bad :
         {good.substr(0, 222), good + "\r", good.substr(0, 220) + "ok\r"}) {
        ProgramGrid kept = gridOf(GridKind::Program, {{"01.0", "0.10", "01", "00"}});
        EXPECT_FALSE(fillProgramFromReply(kept, QString::fromStdString(bad)));
        EXPECT_EQ(kept.rows(), 2);
        EXPECT_EQ(kept.text(1, 1), "01.0");
    }
}

TEST(ProgramTransfer, ReadingThePresetsAcceptsOkAt64WhateverTheLength) {
    // Nine records of 6 characters with their commas make 63, which puts OK at the 64th character.
    // What follows it does not matter, unlike in a program reply, whose length must fit.
    std::string reply = "050000,";
    for (int k = 2; k <= 9; ++k)
        reply += "123450,";
    for (const std::string& tail :
         {std::string("OK"), std::string("OK\r"), std::string("OK\rxyz")}) {
        ProgramGrid grid(GridKind::Preset);
        ASSERT_TRUE(fillPresetsFromReply(grid, QString::fromStdString(reply + tail)));
        ASSERT_EQ(grid.rows(), 10);
        EXPECT_EQ(QStringList({grid.text(1, 0), grid.text(1, 1), grid.text(1, 2), grid.text(1, 3)}),
                  (QStringList{"", "1", "05.0", "0.00"}));
        EXPECT_FALSE(presetSelectable(grid, 1));
        EXPECT_EQ(grid.text(9, 2), "12.3");
        EXPECT_EQ(grid.text(9, 3), "4.50");
    }
    ProgramGrid kept(GridKind::Preset);
    // The extra character in front moves OK to the 65th place, so the reply is refused and the
    // grid keeps only its header.
    EXPECT_FALSE(fillPresetsFromReply(kept, QString::fromStdString("x" + reply + "OK\r")));
    EXPECT_EQ(kept.rows(), 1);
}

TEST(ProgramTransfer, ClearAndResetWriteZeroSteps) {
    ProgramGrid program = gridOf(GridKind::Program, 12, {"12.3", "4.50", "05", "30"});
    // Clearing keeps the number of rows and the step numbers and sets only the values to zero.
    clearTable(program);
    EXPECT_EQ(program.rows(), 13);
    EXPECT_EQ(QStringList({program.text(12, 0), program.text(12, 1), program.text(12, 2),
                           program.text(12, 3), program.text(12, 4)}),
              (QStringList{"12", "00.0", "0.00", "00", "00"}));

    ProgramGrid presets = gridOf(GridKind::Preset, 9, {"12.3", "4.50"});
    clearTable(presets);
    EXPECT_EQ(QStringList({presets.text(9, 1), presets.text(9, 2), presets.text(9, 3)}),
              (QStringList{"9", "00.0", "0.00"}));

    ProgramGrid external = gridOf(GridKind::External, 3, {"12.3", "4.50", "05", "30"});
    // Unlike clearTable, the reset also sets the length: 3 rows become the full 20, with the
    // output cell left empty.
    resetExternalProgram(external);
    EXPECT_EQ(external.rows(), 21);
    EXPECT_EQ(QStringList({external.text(20, 0), external.text(20, 1), external.text(20, 2),
                           external.text(20, 3), external.text(20, 4), external.text(20, 5)}),
              (QStringList{"20", "00.0", "0.00", "00", "00", ""}));
}

} // namespace
} // namespace program_tables

// "Read Fro PS" and "Save To PS" against the emulated supply: the tries of the reads, the
// commands of a save with the poll held off, and the saves that cannot be sent.

#include "grid_panel.h"

#include "emulators/fault_plan.h"

#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

using namespace std::chrono_literals;

// Page 0 is the program, read with GETP; page 2 holds the presets, read with GETM.
struct ReadCase {
    const char* name;
    int page;
    const char* faults;
    int requests; // GETP or GETM frames sent
    bool filled;  // the grid shows what the supply keeps
};

class ReadFromPsTest : public GridPanelTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadFromPsTest, TriesTwiceAndFillsOnlyFromAnAcceptedReply) {
    const ReadCase& c = GetParam();
    const bool program = c.page == 0;
    start({"00:40V/5A,uvl=30"});
    slowedTimeOuts.setFactor(1); // a short or missing reply is waited out to its time-out
    // Step index 0 is grid row 1. The digits split into 123, 450, 05 and 30, shown as 12.3, 4.50,
    // 05 and 30 in columns 1 to 4.
    storeStep(0, "1234500530");
    // Presets count from 1, unlike steps: preset 1 gets 050 for 05.0 V and 100 for 1.00 A.
    storePreset(1, "050100");
    openSingle();
    program_tables::ProgramGrid& grid = program ? w().gridP : w().gridM;
    const int voltageColumn = program ? 1 : 2;
    ASSERT_EQ(grid.text(1, voltageColumn), program ? "12.3" : "05.0") << "read when connected";
    // A marker the supply does not hold: if it is still there after the read, the grid was not
    // filled.
    grid.setText(1, voltageColumn, "22.2");
    showPage(c.page);
    // Set only after connecting, which reads the grids too: those requests would use up a fault
    // limited by times and be counted below.
    line->supply(0).setFaults(emulators::parseFaultPlan(c.faults));
    line->clearTraffic();

    test_support::runTask(panel->CmdRS_Click(), 10s);
    EXPECT_EQ(framesOf(program ? "GETP" : "GETM").size(), c.requests);
    EXPECT_EQ(grid.text(1, voltageColumn), c.filled ? (program ? "12.3" : "05.0") : "22.2");
    EXPECT_EQ(grid.dataRows(), program ? 20 : 9);
    if (program) {
        // These hold even when the read fails, since connecting filled the cells and only the
        // voltage was overwritten.
        EXPECT_EQ(grid.text(1, 2), "4.50");
        EXPECT_EQ(grid.text(1, 3), "05");
        EXPECT_EQ(grid.text(1, 4), "30");
        EXPECT_TRUE(w().CmdRunStop->isEnabled()) << "row 1 has a time";
        EXPECT_TRUE(w().CmdSS->isEnabled());
    } else {
        EXPECT_TRUE(w().Option1[1]->isEnabled());
        EXPECT_FALSE(w().Option1[2]->isEnabled()) << "a preset of 0.00 A cannot be selected";
    }
    EXPECT_TRUE(panel->TimerGETD.isActive()) << "the poll is switched on again";
}

// A program reply cut to 222 characters is refused: once, and the second request fills the grid;
// twice, and the read gives up without a third. For the presets, a cut at 63 loses the "OK" and
// fails in the same way.
INSTANTIATE_TEST_SUITE_P(
    , ReadFromPsTest,
    ::testing::Values(ReadCase{"ProgramShortOnce", 0, "truncate=222,only=GETP,times=1", 2, true},
                      ReadCase{"ProgramShortTwice", 0, "truncate=222,only=GETP,times=2", 2, false},
                      ReadCase{"ProgramAnswered", 0, "none", 1, true},
                      // "OK" at 64-65 is enough, whatever the length.
                      ReadCase{"PresetsCutAfterOk", 2, "truncate=65,only=GETM,times=1", 1, true},
                      ReadCase{"PresetsCutBeforeOkTwice", 2, "truncate=63,only=GETM,times=2", 2,
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

struct SaveCase {
    const char* name;
    int page;
    const char* word;
    int rows;
};

class SaveToPsTest : public GridPanelTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveToPsTest, SendsEveryRowWithNoPollBetween) {
    const SaveCase& c = GetParam();
    start({"00:40V/5A,uvl=30"});
    openSingle();
    showPage(c.page);
    program_tables::ProgramGrid& grid = c.page == 0 ? w().gridP : w().gridM;
    // The program's voltage is in column 1 and the presets' in column 2; in both grids the current
    // follows it.
    const int first = grid.firstEditableColumn();
    for (int row = 1; row <= c.rows; ++row) {
        grid.setText(row, first, QStringLiteral("%1.5").arg(row, 2, 10, QLatin1Char('0')));
        grid.setText(row, first + 1, "1,25"); // the decimal comma is read as a point
    }
    // In the program this is a time field of step 2, sent padded as 07. In the presets column 3 is
    // the current, and preset 2's frame is not among those compared.
    grid.setText(2, 3, "7");
    // Let the poll run, so that a save begins while it is under way.
    ASSERT_TRUE(waitForFrames(int(frames().size()) + 2));
    const int from = int(frames().size());

    test_support::runTask(panel->CmdSS_Click(), 10s);
    const QStringList sent = frames().mid(from);
    QStringList commands;
    for (const QString& frame : sent)
        if (frame.startsWith(c.word))
            commands << frame;
    // Must stop the test on a mismatch, because front() below needs at least one command.
    ASSERT_EQ(commands.size(), c.rows);
    // The run of frames starting at the first save command must equal the filtered list, so a poll
    // frame between two rows would break the match.
    const qsizetype begin = sent.indexOf(commands.front());
    EXPECT_EQ(sent.mid(begin, c.rows), commands) << "no poll between the rows";
    if (c.page == 0) {
        // After the address 00 come step index 00, 015 for 01.5 V, 125 for 1.25 A and two empty
        // time fields as 0000. Row 20 has index 19 and 20.5 V, hence 19205 in the last frame.
        EXPECT_EQ(commands.front(), "PROP00000151250000");
        EXPECT_EQ(commands[1], "PROP00010251250700");
        EXPECT_EQ(commands.back(), "PROP00192051250000");
        EXPECT_EQ(line->supply(0).program()[19].deciVolts, 205);
    } else {
        // A preset has a one-digit number from 1 and no time: 1, then 015 and 125. In the supply's
        // array preset 9 is element 8.
        EXPECT_EQ(commands.front(), "PROM001015125");
        EXPECT_EQ(commands.back(), "PROM009095125");
        EXPECT_EQ(line->supply(0).presets()[8].centiAmps, 125);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_TRUE(panel->TimerGETD.isActive());
    EXPECT_TRUE(waitForFrames(int(frames().size()) + 1)) << "the poll goes on";
}

INSTANTIATE_TEST_SUITE_P(, SaveToPsTest,
                         ::testing::Values(SaveCase{"Program", 0, "PROP", 20},
                                           SaveCase{"Presets", 2, "PROM", 9}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    int page;
    std::function<void(PanelControls)> change;
    const char* names; // what the message names
};

class RefusedSaveTest : public GridPanelTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSaveTest, SendsNothingAndSaysWhichRow) {
    const RefusedCase& c = GetParam();
    start({"00:40V/5A,uvl=30"});
    openSingle();
    showPage(c.page);
    c.change(w());
    // Given before the click, because the message appears while CmdSS_Click is still running.
    dialogs.answer(platform::Answer::Ok);
    line->clearTraffic();
    test_support::runTask(panel->CmdSS_Click(), 10s);
    ASSERT_EQ(dialogs.texts().size(), 1);
    // The names end in a space, so that "Step 3 " does not also match step 30.
    EXPECT_TRUE(dialogs.texts().front().startsWith(c.names))
        << dialogs.texts().front().toStdString();
    // Rows 1 and 2 are in order when step 3 is the bad one, so an empty list shows that the rows
    // are checked before the first is sent.
    EXPECT_TRUE(framesOf("PROP").isEmpty());
    EXPECT_TRUE(framesOf("PROM").isEmpty());
    EXPECT_TRUE(w().CmdSS->isEnabled());
    EXPECT_TRUE(panel->TimerGETD.isActive());
}

// Each value is too big for its place: 120 for a two-digit time field, 100.0 V for three digits of
// tenths (it would be 1000), and a step beyond the 20 the program holds.
INSTANTIATE_TEST_SUITE_P(
    , RefusedSaveTest,
    ::testing::Values(RefusedCase{"Minute120", 0,
                                  [](PanelControls w) { w.gridP.setText(3, 3, "120"); }, "Step 3 "},
                      RefusedCase{"Preset100Volts", 2,
                                  [](PanelControls w) { w.gridM.setText(1, 2, "100.0"); },
                                  "Preset 1 "},
                      RefusedCase{"TwentyFirstStep", 0,
                                  [](PanelControls w) {
                                      w.gridP.addRow({"21", "05.0", "1.00", "00", "10"});
                                  },
                                  "Step 21 "}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

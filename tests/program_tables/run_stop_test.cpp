// Run and Stop over a scripted supply and a fake window: what each page sends, how the replies
// move the caption, the flags and the controls, and that a closed opening is left alone.

#include "program_tables/run_stop.h"

#include "grid_rows.h"
#include "tests/support/wait_until.h"

#include <QHash>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace program_tables {
namespace {

using test::gridOf;
using test_support::runTask;

// The full acknowledgement with its carriage return. RUNP is not satisfied by a bare "OK", while
// PROM accepts that and STOP accepts "OK?", as the cases below show.
const QString kOk = QStringLiteral("OK\r");

// Commands as one readable text for comparisons.
std::string joined(const QStringList& commands) {
    return commands.join(' ').toStdString();
}

// Stands in for the window: the setters store what RunStop asks for, and calls that leave no value
// behind are counted. A test arranges the members before a click and reads them after it.
class FakeWindow : public RunStopHost {
public:
    // The lambda keeps its own share of the flag, so it sees a later change of *open and can be
    // asked even after the window object is gone.
    std::function<bool()> openingGuard() const override {
        return [open = open] { return *open; };
    }
    Page currentPage() const override { return Page(page); }
    const ProgramGrid& grid(GridKind kind) const override {
        return kind == GridKind::Program ? gridP : kind == GridKind::External ? gridE : gridM;
    }
    // Index 0 is the cycle box of the supply's own program, index 1 that of the external one.
    QString cycleText(int index) const override { return cycles[index]; }
    bool outputTicked(int step) const override { return step % 2 == 1; }
    int selectedPreset() const override { return preset; }
    RunCaption runStopCaption() const override { return caption; }
    void setRunStopCaption(RunCaption text) override { caption = text; }
    void setRunStopEnabled(bool enabled) override { runStopEnabled = enabled; }
    void focusRunStop() override { ++focused; }
    void setInternalControlsEnabled(bool enabled) override { internalControls = enabled; }
    void setExternalControlsEnabled(bool enabled) override { externalControls = enabled; }
    void showExternalRow(int row) override { externalRow = row; }
    void CheckProgramTable() override { ++programChecks; }
    void CheckExternalTable() override { ++externalChecks; }
    void UpdateTableButtons() override { ++tableButtonUpdates; }

    std::shared_ptr<bool> open = std::make_shared<bool>(true);
    int page = 0;
    ProgramGrid gridP{GridKind::Program};
    ProgramGrid gridE{GridKind::External};
    ProgramGrid gridM{GridKind::Preset};
    QString cycles[2] = {QStringLiteral("1"), QStringLiteral("1")};
    int preset = 1;
    RunCaption caption = RunCaption::Run;
    bool runStopEnabled = true;
    int focused = 0;
    bool internalControls = true;
    bool externalControls = true;
    int externalRow = 0;
    int programChecks = 0;
    int externalChecks = 0;
    int tableButtonUpdates = 0;
};

// Joins a RunStop and an ExternalProgram to the fake window and to a supply that answers from
// scripts. A test fills grids and replies, calls click(), then compares sent, window and v.
// Members are initialised in the order they stand, so v, window and timerE have to come before
// external and runStop, and external before runStop, which is built from it.
class RunStopTest : public ::testing::Test {
protected:
    // Every command sent, word and parameter run together ("RUNP0012"), gets the next reply of
    // its word's script, then the empty reply of a silent supply.
    QCoro::Task<QString> send(protocol::Request request, protocol::CallSite) {
        const QString word = QString::fromLatin1(protocol::commandWord(request.command()));
        sent << word + QString::fromStdString(request.parameter());
        // Runs after the command is recorded and before its reply is taken, so a test can close
        // the window or change the page while the command is still out.
        duringExchange(word);
        // A word without a script gets an empty list here and so an empty reply. The reference is
        // taken after the hook, because a script added there could move the entries of the hash.
        QStringList& script = replies[word];
        co_return script.isEmpty() ? QString() : script.takeFirst();
    }
    void click() { runTask(runStop.CmdRunStop_Click()); }
    QStringList sentWords() const {
        QStringList words;
        for (const QString& command : sent)
            words << command.left(4);
        return words;
    }

    // The program state, which external and runStop change in place; tests set it before a click
    // and read the results here.
    struct {
        bool Connected = true;
        bool IntProgramRunning = false;
        bool SkipPanelRead = false;
        QString LastReply;
        bool ExtProgramRunning = false;
        std::int32_t ExtStep = 0, ExtLastStep = 0, ExtCyclesDone = 0, ExtStepMs = 0;
        bool ExtStepDue = false, OutputTogglePending = false;
    } v;
    QStringList sent;
    QHash<QString, QStringList> replies;
    std::function<void(const QString& word)> duringExchange = [](const QString&) {};
    FakeWindow window;
    QTimer timerE;
    int picture = 6;
    ExternalProgram external{{v.ExtProgramRunning, v.ExtStep, v.ExtLastStep, v.ExtCyclesDone,
                              v.ExtStepMs, v.ExtStepDue, v.OutputTogglePending},
                             timerE,
                             [this] { return picture; }};
    RunStop runStop{{v.Connected, v.IntProgramRunning, v.SkipPanelRead, v.LastReply},
                    window,
                    [this](protocol::Request request, protocol::CallSite site) {
                        return send(std::move(request), site);
                    },
                    external};
};

// Page 0: the upload, RUNP and what its replies leave on the window.
struct RunCase {
    const char* name;
    std::vector<QStringList> rows; // voltage, current, minute, second
    QString cycles;
    QStringList runpReplies;
    QStringList expectedSent;
    RunCaption caption;
    bool flag;
};

class InternalRun : public RunStopTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(InternalRun, UploadsUpToTheEndRowThenStartsWithTheCycleCount) {
    const RunCase& c = GetParam();
    window.gridP = gridOf(GridKind::Program, c.rows);
    window.cycles[0] = c.cycles;
    // Enough acknowledgements for the longest program, so a case differs in its RUNP replies and
    // not in its upload.
    replies["PROP"] = QStringList(20, kOk);
    replies["RUNP"] = c.runpReplies;
    click();

    EXPECT_EQ(joined(sent), joined(c.expectedSent));
    EXPECT_EQ(window.caption, c.caption);
    EXPECT_EQ(v.IntProgramRunning, c.flag);
    // Once anything went out the program's controls stay off until the program ends.
    EXPECT_EQ(window.internalControls, sent.isEmpty());
    EXPECT_EQ(window.runStopEnabled, sent.isEmpty() || c.caption == RunCaption::Stop)
        << "CmdRunStop off during the upload; the validity pass sets it last";
    EXPECT_EQ(window.programChecks, 1);
    EXPECT_EQ(window.focused, 1);
    EXPECT_EQ(window.tableButtonUpdates, 1);
    if (!sent.isEmpty()) {
        // The reply kept is that of the last RUNP sent: after two attempts it is the entry at
        // index 1, so scripted replies that were not fetched do not count.
        EXPECT_EQ(v.LastReply, c.runpReplies.value(int(sentWords().count("RUNP")) - 1));
    }
}

// The third row has no duration and ends the upload, so the fourth must not go out. In the frames
// below, PROP011250500030 is step index 01 with 12.5 V, 0.50 A, 00 minutes and 30 seconds.
const std::vector<QStringList> kProgram{{"05.0", "1.00", "05", "00"},
                                        {"12.5", "0.50", "00", "30"},
                                        {"00.0", "0.00", "00", "00"},
                                        {"09.9", "2.00", "01", "00"}};
const QStringList kUpload{"PROP000501000500", "PROP011250500030", "PROP020000000000"};

// RUNP carries the cycle count as four digits, rounded first: 2.5 goes out as 0003. It is tried
// twice at most; without a full acknowledgement the flag is set but the caption stays Run, which
// is the unconfirmed start. A count below 0 or above 9999, a first row without duration or a row
// out of range stops the click before anything is sent.
INSTANTIATE_TEST_SUITE_P(
    Replies, InternalRun,
    ::testing::Values(
        RunCase{"AcknowledgedAtOnce",
                kProgram,
                "12",
                {kOk},
                kUpload + QStringList{"RUNP0012"},
                RunCaption::Stop,
                true},
        RunCase{"AcknowledgedOnTheSecondTry",
                kProgram,
                "0",
                {"", kOk},
                kUpload + QStringList{"RUNP0000", "RUNP0000"},
                RunCaption::Stop,
                true},
        RunCase{"UnansweredTwice",
                kProgram,
                "9999",
                {"", ""},
                kUpload + QStringList{"RUNP9999", "RUNP9999"},
                RunCaption::Run,
                true},
        RunCase{"OkWithoutItsEndIsNoAnswer",
                kProgram,
                "2.5",
                {"OK", "O"},
                kUpload + QStringList{"RUNP0003", "RUNP0003"},
                RunCaption::Run,
                true},
        RunCase{"FirstRowWithoutTime",
                {{"05.0", "1.00", "00", "00"}, {"05.0", "1.00", "01", "00"}},
                "1",
                {kOk},
                {},
                RunCaption::Run,
                false},
        RunCase{"NegativeCycleCount", kProgram, "-1", {kOk}, {}, RunCaption::Run, false},
        RunCase{"CycleCountAboveTheField", kProgram, "10000", {kOk}, {}, RunCaption::Run, false},
        RunCase{"RowTheSupplyCannotHold",
                {{"05.0", "1.00", "05", "00"}, {"150.0", "1.00", "00", "30"}},
                "1",
                {kOk},
                {},
                RunCaption::Run,
                false}),
    [](const auto& info) { return info.param.name; });

TEST_F(RunStopTest, ProgramWithoutAnEndRowUploadsAllTwentySteps) {
    window.gridP = gridOf(GridKind::Program, 20, {"01.0", "0.10", "00", "02"});
    replies["RUNP"] = {kOk};
    click();
    // Twenty PROP commands and one RUNP: with no zero row in the grid, no end row is added.
    ASSERT_EQ(sent.size(), 21);
    EXPECT_EQ(joined(sent.first(1)), "PROP000100100002");
    EXPECT_EQ(joined(sent.mid(19, 1)), "PROP190100100002");
    EXPECT_EQ(joined(sent.last(1)), "RUNP0001");
}

struct StopCase {
    const char* name;
    QStringList replies;
    int stops;
    RunCaption caption;
    bool controls;
};

class InternalStop : public RunStopTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(InternalStop, FlagFollowsTheAttemptCaptionAndControlsTheReply) {
    const StopCase& c = GetParam();
    // The window as a running program leaves it: caption Stop, controls off and the flag set.
    window.caption = RunCaption::Stop;
    window.internalControls = false;
    window.runStopEnabled = false;
    v.IntProgramRunning = true;
    replies["STOP"] = c.replies;
    click();
    EXPECT_EQ(joined(sent), joined(QStringList(c.stops, "STOP")));
    EXPECT_TRUE(v.SkipPanelRead);
    EXPECT_FALSE(v.IntProgramRunning);
    EXPECT_EQ(window.caption, c.caption);
    EXPECT_EQ(window.internalControls, c.controls);
    EXPECT_EQ(window.runStopEnabled, c.controls);
    EXPECT_EQ(window.tableButtonUpdates, 1);
}

// STOP is sent up to four times, until one is answered; "OK?" is enough, so the carriage return is
// not needed here. Without an answer the caption stays Stop and the controls stay off although the
// flag is already cleared, so the button can still be used to stop again once it is enabled.
INSTANTIATE_TEST_SUITE_P(
    Replies, InternalStop,
    ::testing::Values(
        StopCase{"AcknowledgedAtOnce", {kOk}, 1, RunCaption::Run, true},
        StopCase{"AcknowledgedOnTheFourthTry", {"", "", "", "OK?"}, 4, RunCaption::Run, true},
        StopCase{"NeverAnswered", {}, 4, RunCaption::Stop, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunStopTest, NothingHappensWithoutAConnectionOrWithAnotherCaption) {
    window.gridP = gridOf(GridKind::Program, kProgram);
    v.Connected = false;
    // Page 0 is the supply's own program, 1 the external program and 2 the presets; without a
    // connection the click ends on all three before a table is even checked.
    for (int page : {0, 1, 2}) {
        window.page = page;
        click();
    }
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_FALSE(v.ExtProgramRunning);
    EXPECT_EQ(window.tableButtonUpdates + window.externalChecks + window.programChecks, 0);

    v.Connected = true;
    window.page = 0;
    window.caption = RunCaption::Other;
    click();
    EXPECT_TRUE(sent.isEmpty());
    // With a connection the click gets as far as updating the table buttons, though a caption that
    // is neither Run nor Stop starts nothing.
    EXPECT_EQ(window.tableButtonUpdates, 1);
}

TEST_F(RunStopTest, OpeningThatClosesDuringTheUploadIsLeftAlone) {
    window.gridP = gridOf(GridKind::Program, kProgram);
    // The window closes while the first PROP is out, so the click must stop there: no further
    // frame, validity pass, focus change or flag.
    duringExchange = [this](const QString&) { *window.open = false; };
    click();
    EXPECT_EQ(joined(sent), joined(kUpload.first(1))) << "nothing after the closing";
    EXPECT_EQ(window.programChecks, 0);
    EXPECT_EQ(window.focused, 0);
    EXPECT_FALSE(v.IntProgramRunning);
    EXPECT_TRUE(v.LastReply.isEmpty());
}

TEST_F(RunStopTest, ExternalProgramStartsAndStopsWithoutTraffic) {
    window.page = 1;
    // Row 4 has no duration, so the program ends with row 3 and row 5 plays no part.
    window.gridE = gridOf(GridKind::External, {{"05.0", "1.00", "00", "05"},
                                               {"07.5", "0.50", "00", "10"},
                                               {"03.0", "0.20", "00", "05"},
                                               {"00.0", "0.00", "00", "00"},
                                               {"09.0", "0.20", "00", "05"}});
    window.cycles[1] = QStringLiteral("2");
    click();
    EXPECT_EQ(window.externalChecks, 1);
    EXPECT_EQ(window.caption, RunCaption::Stop);
    EXPECT_FALSE(window.externalControls);
    EXPECT_TRUE(v.ExtProgramRunning);
    EXPECT_EQ(v.ExtLastStep, 3);
    // Step and cycle both stand at 1 as soon as the program starts, before the first step has gone
    // out.
    EXPECT_EQ(v.ExtStep, 1);
    EXPECT_EQ(v.ExtCyclesDone, 1);
    EXPECT_EQ(external.cycles(), 2);
    EXPECT_TRUE(timerE.isActive());

    // The caption now reads Stop, so the same button ends the run.
    click();
    EXPECT_EQ(window.caption, RunCaption::Run);
    EXPECT_TRUE(window.externalControls);
    EXPECT_EQ(window.externalRow, 2) << "stopped before the first step went out";
    EXPECT_FALSE(v.ExtProgramRunning);
    EXPECT_EQ(v.ExtStep, 0);
    EXPECT_FALSE(timerE.isActive());
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(RunStopTest, ExternalProgramThatCannotRunLeavesEverythingAsItWas) {
    window.page = 1;
    // In turn: a negative count, a count above 9999 and a first row without duration. The second
    // row is valid, so in the last case it is the first row alone that prevents the run.
    for (const auto& [firstRow, cycles] :
         std::vector<std::pair<QStringList, QString>>{{{"05.0", "1.00", "00", "05"}, "-1"},
                                                      {{"05.0", "1.00", "00", "05"}, "10000"},
                                                      {{"05.0", "1.00", "00", "00"}, "1"}}) {
        window.gridE = gridOf(GridKind::External, {firstRow, {"05.0", "1.00", "00", "05"}});
        window.cycles[1] = cycles;
        click();
        EXPECT_EQ(window.caption, RunCaption::Run) << cycles.toStdString();
        EXPECT_TRUE(window.externalControls);
        EXPECT_FALSE(v.ExtProgramRunning);
        EXPECT_FALSE(timerE.isActive());
    }
    // The table is checked at each click, also when the program is then refused.
    EXPECT_EQ(window.externalChecks, 3);
}

TEST_F(RunStopTest, EndOfTheExternalProgramShowsRunAndRowOneOnAnyPage) {
    platform::ManualClock clock;
    // Set before the click, so that the program's tick times are counted on this clock and the
    // test need not wait for real time.
    platform::setClock(&clock);
    window.page = 1;
    window.gridE = gridOf(GridKind::External, {{"05.0", "1.00", "00", "05"}});
    click();
    ASSERT_TRUE(v.ExtProgramRunning);
    window.page = 0; // the end shows whatever page is current
    // Each pass moves the clock exactly to the next tick, calls the timer handler directly and
    // takes the due step. The program of one step and one cycle is over after two passes.
    for (int tick = 0; tick < 2; ++tick) {
        clock.advance(external.nextTickAt() - clock.now());
        external.TimerE_Timer();
        external.takeDueStep();
    }
    // Taken back before the local clock goes out of scope.
    platform::setClock(nullptr);
    EXPECT_FALSE(v.ExtProgramRunning);
    EXPECT_EQ(window.caption, RunCaption::Run);
    EXPECT_EQ(window.externalRow, 1);
    EXPECT_TRUE(window.externalControls);
    EXPECT_TRUE(sent.isEmpty());
}

struct PresetCase {
    const char* name;
    QStringList promReplies;
    bool pageChangesDuringStore;
    QStringList expectedSent;
};

class PresetRun : public RunStopTest, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(PresetRun, StoresThenRecallsTheSelectedPreset) {
    const PresetCase& c = GetParam();
    window.page = 2;
    // Presets are rows counted from 1, so preset 3 is the 12.5 V row and gives PROM3125150.
    window.gridM = gridOf(GridKind::Preset, {{"01.0", "0.10"}, {"02.0", "0.20"}, {"12.5", "1.50"}});
    window.preset = 3;
    replies["PROM"] = c.promReplies;
    replies["RUNM"] = {kOk};
    if (c.pageChangesDuringStore)
        duringExchange = [this](const QString&) { window.page = 0; };
    click();
    EXPECT_EQ(joined(sent), joined(c.expectedSent));
    EXPECT_EQ(window.caption, RunCaption::Run) << "a recall is no run";
    EXPECT_FALSE(v.IntProgramRunning);
}

// PROM is tried up to four times, and the recall follows even if none was answered. A page change
// during the store is what keeps RUNM back: the click then ends after the one PROM.
INSTANTIATE_TEST_SUITE_P(
    Replies, PresetRun,
    ::testing::Values(PresetCase{"Acknowledged", {"OK"}, false, {"PROM3125150", "RUNM3"}},
                      PresetCase{
                          "StoreUnansweredRecallStillGoesOut",
                          {},
                          false,
                          {"PROM3125150", "PROM3125150", "PROM3125150", "PROM3125150", "RUNM3"}},
                      PresetCase{"PageChangedDuringTheStore", {kOk}, true, {"PROM3125150"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(RunStopTest, RecallTriesFourTimesAndNoPresetSendsNothing) {
    window.page = 2;
    window.gridM = gridOf(GridKind::Preset, 9, {"05.0", "1.00"});
    window.preset = 0;
    click();
    EXPECT_TRUE(sent.isEmpty());

    window.preset = 9;
    // RUNM has no script, so each attempt meets silence and is repeated up to the fourth.
    replies["PROM"] = {kOk};
    click();
    EXPECT_EQ(joined(sent), "PROM9050100 RUNM9 RUNM9 RUNM9 RUNM9");
}

TEST(CycleBox, LeavingTheBoxRoundsAndCapsItsNumber) {
    // Halves round away from zero, 2.5 to 3 and -2.5 to -3. The cap of 9999 works upwards only: -5
    // stays as it is, and Run refuses a negative count. Text is read as far as it forms a number,
    // so 7x gives 7 and abc gives 0, and -0.4 comes out as 0 without a sign.
    const std::vector<std::pair<QString, QString>> cases{
        {"12", "12"}, {"2.5", "3"},  {"-2.5", "-3"},    {"-5", "-5"},
        {"abc", "0"}, {"", "0"},     {"12345", "9999"}, {"9999.4", "9999"},
        {"7x", "7"},  {"-0.4", "0"}, {" 42", "42"},     {"1e3", "1000"}};
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(cycleBoxText(typed).toStdString(), shown.toStdString()) << typed.toStdString();
}

} // namespace
} // namespace program_tables

// The External Timed Program's stepper on a manual clock: which row each tick makes due, what the
// output box asks of the output switch, held-up and long steps, the end of the cycles and Stop.

#include "program_tables/external_program.h"

#include "grid_rows.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

namespace program_tables {
namespace {

using namespace std::chrono_literals;
using test::gridOf;

// Picture states fed to the program as what the output switch shows. A hover picture counts the
// same as its plain one, and with kNoItem no toggle is asked, whatever the box says.
constexpr int kOn = 5, kOff = 6, kOnHover = 7, kOffHover = 8, kNoItem = 0;

// The window-state variables of a run, as the panel keeps them.
struct RunVariables {
    // The program works directly on these variables, so the tests follow a run by reading them
    // after each call.
    bool ExtProgramRunning = false;
    // Row of the run, counted from 1: start sets 1, stop sets 0, and a run that ends by itself
    // leaves it one past ExtLastStep.
    std::int32_t ExtStep = 0;
    std::int32_t ExtLastStep = 0;
    // Already 1 right after start, before any row has run.
    std::int32_t ExtCyclesDone = 0;
    std::int32_t ExtStepMs = 0;
    // Raised by a tick and lowered when takeDueStep hands the row out; while it stays up, the next
    // tick times the same row again.
    bool ExtStepDue = false;
    bool OutputTogglePending = false;
};

// A row made due by a tick, at ms after the first tick.
struct Due {
    // Counted from the first tick and not from start, so the 1 ms between the two does not show
    // and row 1 comes at 0.
    long long atMs;
    int row;
    bool operator==(const Due&) const = default;
};
// GoogleTest finds this by argument-dependent lookup and uses it to print a trace that does not
// match in readable form.
void PrintTo(const Due& due, std::ostream* out) {
    *out << "row " << due.row << " at " << due.atMs << " ms";
}

// Drives an ExternalProgram by hand: time moves only through the manual clock and each tick is a
// direct call of TimerE_Timer, so minutes of program pass at once.
class ExternalStepping : public ::testing::Test {
protected:
    ExternalStepping() {
        platform::setClock(&clock);
        external.onEnded = [this] { ++ended; };
    }
    // The destructor body runs before the members are destroyed, so the platform lets go of the
    // clock while it still exists.
    ~ExternalStepping() override { platform::setClock(nullptr); }

    // Starts a run of FGridE rows (minute, second) with every output box ticked.
    bool start(const std::vector<QStringList>& times, int cycles) {
        std::vector<QStringList> rows;
        // The first two cells are the same filler in each row, since the tests of this fixture
        // vary only the times.
        for (const QStringList& time : times)
            rows.push_back(QStringList{"05.0", "1.00"} + time);
        return external.start(
            externalStepsOf(gridOf(GridKind::External, rows), [](int) { return true; }), cycles);
    }

    // Moves the clock to the next tick and lets the timer fire; returns the row made due.
    std::optional<int> nextTick() {
        // Jumps exactly to the planned moment, so no step picks up a delay and the traces can be
        // compared to the millisecond.
        clock.advance(external.nextTickAt() - clock.now());
        if (!firstTick)
            firstTick = clock.now();
        external.TimerE_Timer();
        // A tick that ends the run leaves nothing due. A row that has not been taken is still due,
        // so it is returned a second time.
        if (!v.ExtStepDue)
            return std::nullopt;
        return v.ExtStep;
    }
    // Needs at least one nextTick before it, because firstTick is empty until then.
    long long sinceFirstTick() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - *firstTick)
            .count();
    }
    // Ticks until the run ends or `limit` has passed, the poll cycle taking every due step.
    std::vector<Due> runUntil(std::chrono::milliseconds limit) {
        std::vector<Due> trace;
        while (v.ExtProgramRunning) {
            const std::optional<int> row = nextTick();
            // Checked before the row is recorded, so a tick beyond the limit is left out. This is
            // what ends the loop for an endless run: with 40 s, the tick at 45000 ms breaks it.
            if (sinceFirstTick() > limit.count())
                break;
            if (row) {
                trace.push_back({sinceFirstTick(), *row});
                // Taking the row is what lets the next tick move on; without it the same row would
                // come due again and again.
                EXPECT_EQ(external.takeDueStep(), row);
            }
        }
        return trace;
    }

    platform::ManualClock clock;
    RunVariables v;
    QTimer timer;
    int picture = kOn;
    // Declared after v, timer and picture because it is built on them. Members are destroyed in
    // reverse order, so it is gone before they are.
    ExternalProgram external{{v.ExtProgramRunning, v.ExtStep, v.ExtLastStep, v.ExtCyclesDone,
                              v.ExtStepMs, v.ExtStepDue, v.OutputTogglePending},
                             timer,
                             [this] { return picture; }};
    int ended = 0;
    std::optional<platform::Clock::time_point> firstTick;
};

struct CycleCase {
    int cycles;
    std::vector<Due> trace;
    std::optional<long long> endsAtMs; // nullopt: still running at the limit
};

class CycleCount : public ExternalStepping, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(CycleCount, TicksMakeEveryRowDueInTurnAndEndAfterTheLastCycle) {
    const CycleCase& c = GetParam();
    ASSERT_TRUE(start({{"00", "05"}, {"00", "10"}, {"00", "00"}}, c.cycles));
    // The third row has no length and so closes the program: the last step is 2 although three
    // rows were given.
    EXPECT_EQ(v.ExtLastStep, 2);
    EXPECT_EQ(v.ExtStep, 1);
    EXPECT_EQ(v.ExtCyclesDone, 1);
    EXPECT_EQ(timer.interval(), 1) << "the first tick comes 1 ms after the start";

    EXPECT_EQ(runUntil(40s), c.trace);
    if (c.endsAtMs) {
        // The end is a tick of its own, after the last row has lasted its full time: 5000 + 10000
        // = 15000 ms for one cycle.
        EXPECT_EQ(sinceFirstTick(), *c.endsAtMs);
        EXPECT_FALSE(v.ExtProgramRunning);
        EXPECT_FALSE(timer.isActive());
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(v.ExtStep, 3) << "kept at the end";
    } else {
        EXPECT_TRUE(v.ExtProgramRunning);
        EXPECT_EQ(v.ExtCyclesDone, 1) << "an endless run counts no cycles";
        EXPECT_EQ(ended, 0);
    }
}

// One cycle lasts 15000 ms, so in the second one row 1 falls at 15000, row 2 at 20000 and the end
// at 30000. A count of 0 runs without end.
INSTANTIATE_TEST_SUITE_P(
    Counts, CycleCount,
    ::testing::Values(CycleCase{1, {{0, 1}, {5000, 2}}, 15000},
                      CycleCase{2, {{0, 1}, {5000, 2}, {15000, 1}, {20000, 2}}, 30000},
                      CycleCase{0,
                                {{0, 1}, {5000, 2}, {15000, 1}, {20000, 2}, {30000, 1}, {35000, 2}},
                                std::nullopt}),
    [](const auto& info) { return "Count" + std::to_string(info.param.cycles); });

struct PictureCase {
    int item; // ImageOnOff
    bool ticked;
    bool toggle;
};

class OutputBox : public ExternalStepping, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(OutputBox, TickAsksForATogglePerPictureState) {
    const PictureCase& c = GetParam();
    // The rule is checked on its own first, then through a tick, which has to leave the same
    // answer in OutputTogglePending.
    EXPECT_EQ(outputToggleNeeded(c.ticked, c.item), c.toggle);
    picture = c.item;
    // Hands over a ready step of 5000 ms, since the fixture's own start ticks every box and could
    // not give an unticked one.
    ASSERT_TRUE(external.start({{5000, c.ticked}}, 1));
    ASSERT_EQ(nextTick(), 1);
    EXPECT_EQ(v.OutputTogglePending, c.toggle);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, OutputBox,
    ::testing::Values(PictureCase{kOn, true, false}, PictureCase{kOnHover, true, false},
                      PictureCase{kOff, true, true}, PictureCase{kOffHover, true, true},
                      PictureCase{kNoItem, true, false}, PictureCase{kOn, false, true},
                      PictureCase{kOnHover, false, true}, PictureCase{kOff, false, false},
                      PictureCase{kOffHover, false, false}, PictureCase{kNoItem, false, false}),
    [](const auto& info) {
        // GoogleTest needs a unique name without spaces or punctuation for each case, so both
        // picture and box are spelled into it.
        const int item = info.param.item;
        const std::string picture = item == kOn         ? "On"
                                    : item == kOnHover  ? "OnHover"
                                    : item == kOff      ? "Off"
                                    : item == kOffHover ? "OffHover"
                                                        : "NoPicture";
        return picture + (info.param.ticked ? "Ticked" : "Unticked");
    });

TEST_F(ExternalStepping, HeldUpStepIsTimedAgainFromTheTickThatFindsItStillDue) {
    ASSERT_TRUE(start({{"00", "05"}, {"00", "10"}}, 1));
    ASSERT_EQ(nextTick(), 1);
    // No poll cycle has taken row 1 when its time is over: it is timed again, nothing skipped.
    ASSERT_EQ(nextTick(), 1);
    EXPECT_EQ(sinceFirstTick(), 5000);
    EXPECT_EQ(v.ExtStepMs, 5000);
    EXPECT_EQ(external.nextTickAt() - clock.now(), 5s);
    EXPECT_EQ(external.takeDueStep(), 1);
    EXPECT_EQ(nextTick(), 2);
    // The repeat costs row 1 a second full length: due at 0 and timed again at 5000, so row 2
    // comes at 10000 instead of 5000.
    EXPECT_EQ(sinceFirstTick(), 10000);
}

TEST_F(ExternalStepping, StepLongerThanAMinuteLastsItsFullLength) {
    ASSERT_TRUE(start({{"01", "30"}, {"99", "59"}}, 1));
    ASSERT_EQ(nextTick(), 1);
    // 01:30 is (1 x 60 + 30) x 1000 = 90000 ms.
    EXPECT_EQ(v.ExtStepMs, 90000);
    EXPECT_EQ(timer.interval(), 90000);
    ASSERT_EQ(external.takeDueStep(), 1);

    // A wake-up before the step is over only re-arms the timer for the rest.
    clock.advance(60s);
    external.TimerE_Timer();
    EXPECT_FALSE(v.ExtStepDue);
    EXPECT_TRUE(timer.isActive());
    // 90000 - 60000 = 30000 ms are left. Arming the whole length again would stretch the row to
    // 150 s.
    EXPECT_EQ(timer.interval(), 30000);

    EXPECT_EQ(nextTick(), 2);
    EXPECT_EQ(sinceFirstTick(), 90000);
    EXPECT_EQ(v.ExtStepMs, 5999000);
    EXPECT_EQ(timer.interval(), 5999000) << "99:59 on one timer";
}

TEST_F(ExternalStepping, StopDropsTheDueStepAndNamesTheRowToShow) {
    ASSERT_TRUE(start({{"00", "05"}, {"00", "10"}}, 0));
    ASSERT_EQ(nextTick(), 1);
    // With the box ticked and the picture off, a tick that still made a row due would also ask for
    // a toggle, so the stray tick below could not pass unnoticed.
    picture = kOff;

    EXPECT_EQ(external.stop(), 2) << "ExtStep was 1";
    EXPECT_FALSE(v.ExtProgramRunning);
    EXPECT_FALSE(v.ExtStepDue);
    EXPECT_EQ(v.ExtStep, 0);
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(external.takeDueStep(), std::nullopt) << "no step from the header row";
    external.TimerE_Timer();
    EXPECT_FALSE(v.ExtStepDue) << "a stray tick after Stop does nothing";
    EXPECT_FALSE(v.OutputTogglePending);
    // onEnded reports a run that finishes by itself; the caller of stop gets the row as the return
    // value instead.
    EXPECT_EQ(ended, 0);

    ASSERT_TRUE(start({{"00", "05"}, {"00", "10"}}, 0));
    ASSERT_EQ(nextTick(), 1);
    ASSERT_EQ(external.takeDueStep(), 1);
    // Taking the step changes the answer: 2 while row 1 still waits, 1 once it has been taken.
    EXPECT_EQ(external.stop(), 1) << "a step was sent";
}

TEST_F(ExternalStepping, ClosingTheWindowEndsTheRunAsStopDoes) {
    ASSERT_TRUE(start({{"00", "05"}}, 3));
    ASSERT_EQ(nextTick(), 1);
    external.windowClosed();
    EXPECT_FALSE(v.ExtProgramRunning);
    EXPECT_FALSE(v.ExtStepDue);
    EXPECT_EQ(v.ExtStep, 0);
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(ended, 0) << "no controls to show it on";

    // With no run going, closing has nothing to reset, so this row must survive.
    v.ExtStep = 3; // an ended run keeps its row
    external.windowClosed();
    EXPECT_EQ(v.ExtStep, 3);
}

TEST_F(ExternalStepping, RunWithoutAStepOrWithACountOutOfRangeDoesNotStart) {
    // A value that differs from the 1 a successful start writes, so a refused start that touched
    // ExtStep would show.
    v.ExtStep = 7;
    for (const auto& [times, cycles] : std::vector<std::pair<std::vector<QStringList>, int>>{
             {{{"00", "00"}, {"00", "05"}}, 1}, // first row at zero
             {{{"00", "0.0001"}}, 1},           // no length in whole ms
             {{}, 1},                           // no row at all
             {{{"00", "05"}}, -1},
             {{{"00", "05"}}, 10000}}) {
        EXPECT_FALSE(start(times, cycles)) << cycles;
        EXPECT_FALSE(v.ExtProgramRunning);
        EXPECT_EQ(v.ExtStep, 7);
        EXPECT_FALSE(timer.isActive());
    }
}

TEST(ExternalSteps, EndAtTheFirstRowWithoutLength) {
    struct Case {
        std::vector<QStringList> times;
        std::vector<std::int32_t> durations;
    };
    // The first case stops at 00:00, so the 01:00 behind it is not reached. 0.0004 s is 0.4 ms,
    // which counts as no length too. The last case has no closing row, and all 20 rows become
    // steps.
    const std::vector<Case> cases{
        {{{"05", "00"}, {"00", "30"}, {"00", "00"}, {"01", "00"}}, {300000, 30000}},
        {{{"00", "05"}, {"00", "05"}, {"00", "05"}, {"00", "00"}, {"00", "05"}},
         {5000, 5000, 5000}},
        {{{"99", "59"}, {"0", "0.0004"}, {"00", "05"}}, {5999000}},
        {std::vector<QStringList>(20, {"00", "01"}), std::vector<std::int32_t>(20, 1000)},
    };
    for (const Case& c : cases) {
        std::vector<QStringList> rows;
        for (const QStringList& time : c.times)
            rows.push_back(QStringList{"01.0", "0.10"} + time);
        std::vector<int> asked;
        const auto steps = externalStepsOf(gridOf(GridKind::External, rows), [&](int row) {
            asked.push_back(row);
            return row % 2 == 1;
        });
        std::vector<std::int32_t> durations;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            durations.push_back(steps[i].durationMs);
            // Rows count from 1 and steps from 0, so the odd rows, whose box is ticked, are steps
            // 0, 2, 4 and so on.
            EXPECT_EQ(steps[i].outputOn, i % 2 == 0) << "OutputCK of row " << i + 1;
        }
        EXPECT_EQ(durations, c.durations);
        // The box is asked once per step and not for the row that ends the list.
        EXPECT_EQ(asked.size(), c.durations.size());
    }
}

} // namespace
} // namespace program_tables

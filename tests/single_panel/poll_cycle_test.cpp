// The poll cycle's precedence and phases, its decoding of the readings and its failure grace,
// run against a scripted host.

#include "fake_poll_host.h"
#include "supply_replies.h"

#include "platform/detached_task.h"
#include "single_panel/poll_cycle.h"
#include "single_panel/poll_rules.h"
#include "tests/support/wait_until.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace single_panel;
using supply_replies::FrontPanel;

// Holds one poll cycle with everything it works on, so that a test can set marks and replies, run
// single cycles and read the outcome from the state, the readings and the host. The defaults
// describe a healthy 40 V / 5 A supply, locked and with its output on.
class PollCycleTest : public ::testing::Test {
protected:
    PollCycleTest() {
        state.MaxV = 40;
        state.MaxC = 5;
        state.Uvl = 30;
        state.ImageOnOff = PictureItem::OutputOn;
        state.ImageLock = PictureItem::Locked;
        // An empty log has no missing reading in it, so a failed read alone does not hide the
        // display area.
        state.LiveLog.markEmpty();
        // The reply is built when the command is sent, so a change to `panel` between two cycles
        // shows in the next GPAL. A GETD reads as 12.34 V and 1.500 A.
        host.answer = [this](const QString& command) {
            if (command == QLatin1String("GPAL"))
                return supply_replies::gpal(panel);
            if (command == QLatin1String("GETD"))
                return supply_replies::getd(1234, 1500);
            return QStringLiteral("OK\r");
        };
    }

    // Each cycle runs to its end before the next starts, all under the same opening token.
    void runCycles(int count = 1) {
        for (int i = 0; i < count; ++i)
            test_support::runTask(cycle.run(opening));
    }
    // The command each of `count` cycles sends, "-" for a cycle that sends nothing.
    QStringList commandsPerCycle(int count) {
        QStringList perCycle;
        for (int i = 0; i < count; ++i) {
            // Clearing before each cycle keeps its commands apart; a "+" in the result therefore
            // means one cycle sent several. Afterwards host.sent holds the last cycle's commands
            // only.
            host.sent.clear();
            runCycles();
            perCycle << (host.sent.isEmpty() ? QStringLiteral("-") : host.sent.join('+'));
        }
        return perCycle;
    }

    MainFrmState state;
    // "-1" stands for no reading, which is also what a lost supply leaves behind.
    QString readVolt = QStringLiteral("-1"), readCurr = QStringLiteral("-1"), readWatt;
    bool ccMode = false;
    FakePollHost host;
    QTimer stepTimer;
    // The members from here on are built from the ones above, so the order of declaration matters:
    // state and timer before the external program, and all of these before the cycle.
    program_tables::ExternalProgram external{state.externalRunFields(), stepTimer,
                                             [this] { return int(state.ImageOnOff); }};
    PollCycle cycle{state, SupplyReadings{readVolt, readCurr, readWatt, ccMode}, host, external};
    // A test closes the opening by marking this token, which the cycle shares.
    OpeningToken opening = std::make_shared<PanelOpening>();
    FrontPanel panel;
};

TEST_F(PollCycleTest, ReadingRhythmFollowsThePhaseCounterAndTheRunState) {
    EXPECT_EQ(commandsPerCycle(9).join(' '), "GPAL GETD GETD GETD GPAL GETD GETD GETD GPAL")
        << "the first cycle reads the front panel, then every fourth";
    host.caption = RunStopCaption::Stop;
    panel.timer = QLatin1Char('0'); // a running program keeps the caption at Stop
    EXPECT_EQ(commandsPerCycle(3).join(' '), "GPAL GPAL GPAL");
    // Repeated front-panel reads leave the counter at 1, so once the program stops the rhythm goes
    // on with a GETD.
    EXPECT_EQ(state.PollPhase.counter, 1);
}

// Each typed value takes a whole cycle and does not use up the read that was due: the GPAL of
// phase 0 still comes third. Voltages travel in tenths and currents in hundredths, so 12.3 V
// becomes 123 and 1.50 A becomes 150.
TEST_F(PollCycleTest, TypedValuesGoOutOnePerCycleVoltageFirstWithoutReading) {
    host.boxText[0] = QStringLiteral("12.3V");
    host.boxText[1] = QStringLiteral("1.50A");
    state.SetPending = {true, true};
    EXPECT_EQ(commandsPerCycle(3), QStringList({"VOLT123", "CURR150", "GPAL"}));
    EXPECT_EQ(host.awaited.first(), 3);
}

TEST_F(PollCycleTest, TypedValuesAreCheckedAgainWhenSent) {
    struct Case {
        int index;
        const char* box;
        float limit; // Uvl for the voltage, MaxC for the current
        const char* sent;
    };
    // The limit itself is still allowed: 30.0 passes at 30 and 30.1 does not. Zero, negative and
    // unreadable texts are dropped. The command has room for three digits, so 99.9 V (999) goes
    // out, while 99.96 V, which would round to 1000, and 10.00 A (1000) are dropped even below a
    // higher limit.
    const Case cases[] = {
        {0, "12.3V", 30, "VOLT123"}, {0, "12,3V", 30, "VOLT123"},
        {0, "30.0V", 30, "VOLT300"}, {0, "30.1V", 30, "-"},
        {0, "0.0V", 30, "-"},        {0, "-5V", 30, "-"},
        {0, "abc", 30, "-"},         {0, "99.9V", 120, "VOLT999"},
        {0, "99.96V", 120, "-"},     {0, "150V", 200, "-"},
        {0, "1e2V", 200, "-"},       {1, "1.5A", 5, "CURR150"},
        {1, "5.00A", 5, "CURR500"},  {1, "5.01A", 5, "-"},
        {1, "9.99A", 12, "CURR999"}, {1, "10.00A", 12, "-"},
        {1, "0A", 5, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Only the limit under test varies; the other returns to its default, so that an earlier
        // row cannot influence this one.
        state.Uvl = c.index == 0 ? c.limit : 30;
        state.MaxC = c.index == 1 ? c.limit : 5;
        host.boxText[c.index] = QString::fromLatin1(c.box);
        state.SetPending[c.index] = true;
        EXPECT_EQ(commandsPerCycle(1).join(' '), c.sent) << "a dropped value still ends the cycle";
        // The mark goes even when the value is refused; otherwise the same bad text would use up
        // every following cycle.
        EXPECT_FALSE(state.SetPending[c.index]);
    }
}

TEST_F(PollCycleTest, MouseStepsWaitForPhaseThreeAndHoldTheFrontPanelOff) {
    struct Case {
        std::int16_t counter;
        const char* cycles;
    };
    // A step waits until the counter is 3. From 1 that takes two GETDs; from 0 it takes three,
    // because the GPAL due there is replaced by a GETD while a step waits. The VOLT cycle does not
    // advance the counter, so the GETD of phase 3 follows it and then the GPAL. A counter of 4
    // wraps first, which costs one more cycle.
    const Case cases[] = {
        {1, "GETD GETD VOLT051 GETD GPAL"},
        {4, "GETD GETD GETD GETD VOLT051 GETD GPAL"},
        {0, "GETD GETD GETD VOLT051 GETD GPAL"},
        {3, "VOLT051 GETD GPAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        state.PollPhase.counter = c.counter;
        // 5.1 V is 51 tenths, padded to three digits: VOLT051.
        state.SetVText = QStringLiteral("5.1");
        state.LcdSetPending[0] = true;
        const int count = QString::fromLatin1(c.cycles).count(' ') + 1;
        // The supply reports the same set values as the state holds, so the closing GPAL of one
        // row changes nothing for the next.
        panel.setVolt = QStringLiteral("5.1");
        panel.setCurr = state.SetCText = QStringLiteral("1.50");
        EXPECT_EQ(commandsPerCycle(count).join(' '), c.cycles);
    }
}

// Unlike typed values, which take a cycle each, waiting mouse steps for voltage and current share
// one cycle.
TEST_F(PollCycleTest, BothMouseStepsGoOutInTheSameCycle) {
    state.PollPhase.counter = 3;
    state.SetVText = QStringLiteral("12.3");
    state.SetCText = QStringLiteral("1.25");
    state.LcdSetPending = {true, true};
    EXPECT_EQ(commandsPerCycle(1).join(' '), "VOLT123+CURR125");
}

TEST_F(PollCycleTest, OutputToggleFollowsThePictureAndTheCycleGoesOn) {
    struct Case {
        PictureItem before;
        const char* sout;
        PictureItem after;
        bool tooltipTurnsOn;
    };
    // In SOUT, 1 switches the output off and 0 switches it on. The picture decides the direction,
    // and no picture counts as off. The new picture is the hover variant, and the tooltip then
    // offers the opposite action.
    const Case cases[] = {
        {PictureItem::OutputOn, "SOUT1", PictureItem::OutputOffHover, true},
        {PictureItem::OutputOnHover, "SOUT1", PictureItem::OutputOffHover, true},
        {PictureItem::OutputOff, "SOUT0", PictureItem::OutputOnHover, false},
        {PictureItem::kNone, "SOUT0", PictureItem::OutputOnHover, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sout);
        // With the counter at 1 the cycle's read is a GETD, which keeps the front panel from
        // changing the pictures checked below.
        state.PollPhase.counter = 1;
        state.ImageOnOff = c.before;
        state.OutputTogglePending = true;
        EXPECT_EQ(commandsPerCycle(1).join(' '), QString::fromLatin1(c.sout) + "+GETD");
        EXPECT_EQ(state.ImageOnOff, c.after);
        EXPECT_EQ(host.outputTooltipTurnsOn, c.tooltipTurnsOn);
        EXPECT_FALSE(state.OutputTogglePending);
    }
    // One pause for each of the four toggles.
    EXPECT_EQ(host.pauses, 4);
}

TEST_F(PollCycleTest, ExternalStepSendsItsRowAndAdvances) {
    state.PollPhase.counter = 1;
    // A step takes its voltage from column 1 and its current from column 2 of the row it names.
    host.cells[2][1] = QStringLiteral("12.3");
    host.cells[2][2] = QStringLiteral("1.50");
    state.ExtProgramRunning = true;
    state.ExtLastStep = 3;
    state.ExtStep = 2;
    state.ExtStepDue = true;
    state.OutputTogglePending = true;
    EXPECT_EQ(commandsPerCycle(1).join(' '), "SOUT1+VOLT123+CURR150+GETD")
        << "the output goes first, in the same cycle";
    // Entry 0 belongs to the SOUT1, so these two are the VOLT and the CURR of the step.
    EXPECT_EQ(host.awaited.mid(1, 2), QList<int>({12, 11}));
    EXPECT_EQ(state.ExtStep, 3);
}

TEST_F(PollCycleTest, ExternalStepMarkNamingNoProgramRowIsDropped) {
    struct Case {
        const char* name;
        bool running;
        int step;
    };
    // A step is sent only while the program runs and its row lies between 1 and ExtLastStep; each
    // row here breaks at least one of these conditions.
    const Case cases[] = {
        {"after Stop, which leaves row 0", false, 0},
        {"row 0 while running", true, 0},
        {"beyond the program's last row", true, 4},
        {"a row of a run that has ended", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The named row gets values that could be sent, so a missing VOLT can only be due to the
        // refused mark and not to an empty cell.
        host.cells[c.step][1] = QStringLiteral("12.3");
        host.cells[c.step][2] = QStringLiteral("1.50");
        state.PollPhase.counter = 1;
        state.ExtProgramRunning = c.running;
        state.ExtLastStep = 3;
        state.ExtStep = c.step;
        state.ExtStepDue = true;
        EXPECT_EQ(commandsPerCycle(1).join(' '), "GETD");
        EXPECT_FALSE(state.ExtStepDue);
        EXPECT_EQ(state.ExtStep, c.step);
    }
}

TEST_F(PollCycleTest, MarksSetDuringAnExchangeStayPendingForALaterCycle) {
    state.PollPhase.counter = 1;
    state.OutputTogglePending = true;
    // The operator clicks again while the SOUT is on its way. The cycle has to clear the mark
    // before it sends, since clearing it afterwards would swallow this second request.
    host.duringExchange = [this](const QString& command) {
        if (command.startsWith(QLatin1String("SOUT")))
            state.OutputTogglePending = true;
    };
    EXPECT_EQ(commandsPerCycle(1).join(' '), "SOUT1+GETD");
    EXPECT_TRUE(state.OutputTogglePending);
}

TEST_F(PollCycleTest, FailureGraceShowsTheSupplyLostOnlyAfterTheSecondFailure) {
    struct Step {
        bool answers;
        const char* readVolt;
        bool lampHidden;
    };
    // The rows build on each other: an accepted reading earns the grace, the first failure uses it
    // up while the old value stays, and the second puts "-1" in its place. The last row shows that
    // one good reply brings the supply back.
    const Step steps[] = {
        {false, "-1", true}, // a failure before any accepted reading: lost at once
        {true, "12.34", false}, {false, "12.34", false}, // one failure is absorbed
        {false, "-1", true},    {true, "12.34", false},
    };
    state.PollPhase.counter = 1;
    bool answers = true;
    host.answer = [&](const QString&) {
        return answers ? supply_replies::getd(1234, 1500) : QString();
    };
    int i = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(i++);
        // This makes every step a GETD, the only request the scripted reply fits.
        state.PollPhase.counter = 1;
        answers = step.answers;
        runCycles();
        EXPECT_EQ(readVolt, step.readVolt);
        EXPECT_EQ(host.lampHidden, step.lampHidden);
    }
}

TEST_F(PollCycleTest, DisplayAreaHidesOnlyOnceTheSamplerRecordedAMissingReading) {
    host.answer = [](const QString&) { return QStringLiteral("garbled"); };
    state.PollPhase.counter = 1;
    runCycles();
    EXPECT_TRUE(host.displayVisible);
    // The test writes the sampler's entry itself. Until it is there, a failed read leaves the
    // display area visible although the reading is already "-1".
    state.LiveLog(0, 0) = DataLog::kNoReading;
    state.PollPhase.counter = 1;
    runCycles();
    EXPECT_FALSE(host.displayVisible);
    EXPECT_EQ(readVolt, "-1");
}

TEST_F(PollCycleTest, GarbledOrShortMeasuredValuesAreNotAccepted) {
    // The first reply is cut off before its end, the second has a letter among the voltage digits,
    // the third is a bare acknowledgement and the last is a time-out's empty text.
    const QString replies[] = {supply_replies::getd(1234, 1500).left(11),
                               QStringLiteral("12a41500,1OK\r"), QStringLiteral("OK\r"), QString()};
    for (const QString& reply : replies) {
        SCOPED_TRACE(reply.toStdString());
        readVolt = QStringLiteral("7.00");
        // No accepted reading lies behind the failure, so there is no grace and "7.00" has to fall
        // to "-1" at once.
        state.PollPhase = {1, false};
        host.answer = [&](const QString&) { return reply; };
        runCycles();
        EXPECT_EQ(readVolt, "-1");
        EXPECT_EQ(host.readouts, 0);
    }
}

TEST_F(PollCycleTest, MeasuredValuesAreDecodedAndDrawn) {
    state.PollPhase.counter = 1;
    // 1200 is 12.00 V, 1500 is 1.500 A, and their product of 18 W is written "0018". The '0'
    // reports constant current.
    host.answer = [](const QString&) { return supply_replies::getd(1200, 1500, '0'); };
    runCycles();
    EXPECT_EQ(readVolt, "12.00");
    EXPECT_EQ(readCurr, "1.500");
    EXPECT_EQ(readWatt, "0018");
    EXPECT_TRUE(ccMode);
    EXPECT_TRUE(host.regulationCc);
    EXPECT_EQ(host.readouts, 1);
    EXPECT_EQ(host.lampToggles, 1);
    EXPECT_TRUE(state.PollPhase.accepted);
}

TEST_F(PollCycleTest, WithoutARatedVoltageADueFrontPanelIsNotAskedFor) {
    // The cycle whose GPAL is left out sends nothing in its place but still advances the counter,
    // so the second cycle reads with GETD.
    state.MaxV = 0;
    EXPECT_EQ(commandsPerCycle(2).join(' '), "- GETD");
    EXPECT_EQ(readVolt, "12.34") << "the GETD cycle still reads";
}

TEST_F(PollCycleTest, FrontPanelIsMirrored) {
    state.SetVText = QStringLiteral("5.0");
    state.SetCText = QStringLiteral("1.50");
    panel.volt = QStringLiteral("12.34");
    panel.curr = QStringLiteral("1.500");
    panel.setVolt = QStringLiteral("12.0");
    panel.cc = QLatin1Char('0');
    runCycles();
    EXPECT_EQ(state.PanelVolt, "12.34");
    EXPECT_EQ(readVolt, "12.34");
    EXPECT_EQ(readCurr, "1.500");
    EXPECT_EQ(readWatt, "18.51");
    EXPECT_EQ(state.SetVText, "12.0") << "both set values are replaced when one differs";
    EXPECT_EQ(state.SetCText, "1.50");
    EXPECT_EQ(host.setValueDraws, QList<int>({0, 1}));
    EXPECT_TRUE(ccMode);
    EXPECT_TRUE(state.PanelLockLamp);

    host.setValueDraws.clear();
    // Four cycles are needed to reach the next GPAL, as three GETDs come first.
    runCycles(4); // the same set values again: nothing redrawn
    EXPECT_TRUE(host.setValueDraws.isEmpty());
}

TEST_F(PollCycleTest, MouseStepDuringAFrontPanelReadIsNotOverwritten) {
    state.SetVText = QStringLiteral("12.0");
    state.SetCText = QStringLiteral("1.50");
    panel.setVolt = QStringLiteral("12.0");
    // The operator steps the voltage while the front-panel reply is on its way.
    const auto plainAnswer = host.answer;
    // The step falls between the sending of the GPAL and the reading of its reply, which still
    // carries 12.0. If that reply were mirrored, the operator's 12.3 would be lost and the old
    // voltage sent. The fourth cycle is the one that reaches phase 3 and sends VOLT123.
    host.answer = [&](const QString& command) {
        if (command == QLatin1String("GPAL") && !state.LcdSetPending[0]) {
            state.SetVText = QStringLiteral("12.3");
            state.LcdSetPending[0] = true;
        }
        return plainAnswer(command);
    };
    runCycles(4);
    EXPECT_EQ(state.SetVText, "12.3");
    EXPECT_TRUE(host.sent.contains(QStringLiteral("VOLT123")));
}

TEST_F(PollCycleTest, FrontPanelFlagsMoveThePictures) {
    struct Case {
        char lock;
        char output;
        PictureItem lockBefore, lockAfter;
        PictureItem outputBefore, outputAfter;
    };
    using P = PictureItem;
    // A lock flag of '0' means locked, and the other characters here unlock. An output flag of '1'
    // means off, and the others here mean on. A hover picture stays a hover picture, and where no
    // picture is shown none appears.
    const Case cases[] = {
        {'0', '1', P::Unlocked, P::Locked, P::OutputOn, P::OutputOff},
        {'1', '1', P::Locked, P::Unlocked, P::OutputOnHover, P::OutputOffHover},
        {':', '0', P::Locked, P::Unlocked, P::OutputOff, P::OutputOn},
        {'?', '?', P::kNone, P::kNone, P::OutputOffHover, P::OutputOnHover},
        {'0', '1', P::kNone, P::kNone, P::kNone, P::kNone},
    };
    for (const Case& c : cases) {
        // The extra parentheses keep the macro from splitting its argument at the comma inside the
        // braces.
        SCOPED_TRACE((std::string{c.lock, c.output}));
        state.PollPhase.counter = 0;
        state.ImageLock = c.lockBefore;
        state.ImageOnOff = c.outputBefore;
        panel.lock = QLatin1Char(c.lock);
        panel.output = QLatin1Char(c.output);
        runCycles();
        EXPECT_EQ(state.ImageLock, c.lockAfter);
        EXPECT_EQ(state.ImageOnOff, c.outputAfter);
        EXPECT_EQ(state.PanelOutputOff, c.output == '1');
    }
}

TEST_F(PollCycleTest, ProgramTimerCaptionAndRunState) {
    struct Case {
        const char* a;
        const char* b;
        const char* caption;
    };
    // The two parts are taken as text, not as numbers: "5" with "00" gives the word, while "5."
    // with the same "00" gives a time, and empty parts still leave the colon.
    const Case cases[] = {{"5", "00", "Sh:ft"},
                          {"12", "05", "Timer  12:05"},
                          {"5.", "00", "Timer  5.:00"},
                          {"", "", "Timer  :"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Put back to Run for each row, so that the Stop expected below must come from this row's
        // lit timer.
        host.caption = RunStopCaption::Run;
        state.PollPhase.counter = 0;
        panel.timer = QLatin1Char('0');
        panel.timerA = QString::fromLatin1(c.a);
        panel.timerB = QString::fromLatin1(c.b);
        panel.line3 = QStringLiteral("1234");
        runCycles();
        EXPECT_EQ(host.timerCaption, c.caption);
        EXPECT_TRUE(host.timerVisible);
        EXPECT_EQ(host.caption, RunStopCaption::Stop) << "a lit timer means a program runs";
        EXPECT_EQ(state.PanelLine3, "1234");
    }
}

TEST_F(PollCycleTest, DarkTimerEndsTheSuppliesProgramOnlyOnItsPage) {
    struct Case {
        Page page;
        int ended;
    };
    // The dark timer ends the run only while the internal program's page is shown; on the other
    // page the running mark and the Stop caption's program are left alone.
    const Case cases[] = {{Page::InternalTimedProgram, 1}, {Page::ExternalTimedProgram, 0}};
    for (const Case& c : cases) {
        host.page = c.page;
        host.programEnded = host.tableButtonUpdates = 0;
        // The Stop caption also makes each cycle a front-panel read, so the second row needs no
        // reset of the counter.
        host.caption = RunStopCaption::Stop;
        state.IntProgramRunning = true;
        panel.timer = QLatin1Char('1');
        runCycles();
        EXPECT_FALSE(host.timerVisible);
        EXPECT_EQ(host.programEnded, c.ended);
        EXPECT_EQ(host.tableButtonUpdates, c.ended);
        EXPECT_EQ(state.IntProgramRunning, c.ended == 0);
        EXPECT_EQ(host.programPictureVisible, c.ended == 1);
    }
}

TEST_F(PollCycleTest, VoltageDisplayThatIsNoReadingLeavesTheReadings) {
    // None of these texts is a voltage: one has no decimal point, one is empty and one is a point
    // alone. The current is then left alone as well, so the pair stays consistent.
    const char* displays[] = {"232", "", "."};
    for (const char* shown : displays) {
        SCOPED_TRACE(shown);
        readVolt = QStringLiteral("7.00");
        readCurr = QStringLiteral("0.700");
        state.PollPhase.counter = 0;
        panel.volt = QString::fromLatin1(shown);
        panel.cc = QLatin1Char('0');
        runCycles();
        EXPECT_EQ(readVolt, "7.00");
        EXPECT_EQ(readCurr, "0.700");
        EXPECT_TRUE(ccMode) << "lamps are mirrored all the same";
        EXPECT_TRUE(state.PollPhase.accepted);
    }
}

TEST_F(PollCycleTest, SkippedPanelReadKeepsThePreviousDisplayOnce) {
    panel.volt = QStringLiteral("12.34");
    runCycles();
    // The flag covers one front-panel read: the 0.00 reported next is ignored and the flag
    // cleared, and the GPAL after that takes the same 0.00 over.
    state.SkipPanelRead = true;
    state.PollPhase.counter = 0;
    panel.volt = QStringLiteral("0.00");
    runCycles();
    EXPECT_EQ(readVolt, "12.34");
    EXPECT_FALSE(state.SkipPanelRead);
    state.PollPhase.counter = 0;
    runCycles();
    EXPECT_EQ(readVolt, "0.00");
}

TEST_F(PollCycleTest, CycleOfAClosedOpeningTouchesNothing) {
    state.PollPhase.counter = 1;
    // The opening closes while the reply is on its way, so the cycle has to look at the token
    // again after the exchange. Otherwise a late reply would write into a panel that has been
    // cleared.
    host.duringExchange = [this](const QString&) { opening->unloading = true; };
    runCycles();
    EXPECT_EQ(host.sent, QStringList({"GETD"}));
    EXPECT_EQ(readVolt, "-1");
    EXPECT_EQ(host.readouts, 0);
    EXPECT_FALSE(host.lampHidden);
    host.sent.clear();
    runCycles();
    EXPECT_TRUE(host.sent.isEmpty()) << "a closed opening starts no cycle";
}

TEST_F(PollCycleTest, BusyLineOrRunningCycleSkipsTheTick) {
    host.busy = true;
    EXPECT_EQ(commandsPerCycle(1).join(' '), "-");
    host.busy = false;
    // Lets the second cycle start only once, so that a cycle which wrongly sent something would
    // not start another from inside its own exchange.
    bool nested = false;
    host.duringExchange = [&](const QString&) {
        if (!nested) {
            nested = true;
            test_support::runTask(cycle.run(opening));
        }
    };
    EXPECT_EQ(commandsPerCycle(1).join(' '), "GPAL") << "the second cycle did nothing";
}

TEST_F(PollCycleTest, AFailureInsideAStartedTickIsReportedAndTheNextTickPollsAgain) {
    host.duringExchange = [](const QString& command) {
        if (command == QLatin1String("GPAL"))
            throw std::runtime_error("front panel unreadable");
    };
    testing::internal::CaptureStderr();
    // The exception leaves the cycle through its task and is written to stderr under the given
    // name. The scripted exchange fails without waiting, so the text is there as soon as this call
    // returns.
    platform::startDetached("TimerGETD_Timer", cycle.run(opening));
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("TimerGETD_Timer"), std::string::npos) << error;
    EXPECT_NE(error.find("front panel unreadable"), std::string::npos) << error;
    // If the mark outlived the failure, every later tick would take the cycle for still running
    // and polling would stop for good.
    EXPECT_FALSE(opening->pollRunning) << "the mark went with the failed cycle";
    host.duringExchange = [](const QString&) {};
    host.sent.clear();
    runCycles();
    // The failed cycle did not use up its phase, so the front panel is asked for again.
    EXPECT_EQ(host.sent, QStringList({"GPAL"}));
}

TEST(PollRulesTest, PowerText) {
    struct Case {
        const char* volt;
        const char* curr;
        const char* watt;
    };
    // Whole products are padded to four digits, as 40 x 5 = 200 gives "0200"; others keep two
    // decimals, as 12.34 x 1.5 = 18.51. An empty text counts as zero, and two missing readings
    // multiply to 1, hence "0001".
    const Case cases[] = {{"12.00", "1.500", "0018"}, {"12.34", "1.500", "18.51"},
                          {"0.00", "0.000", "0000"},  {"-1", "-1", "0001"},
                          {"40.00", "5.000", "0200"}, {"", "1.500", "0000"}};
    for (const Case& c : cases)
        EXPECT_EQ(poll_rules::powerText(c.volt, c.curr), c.watt) << c.volt << " x " << c.curr;
}

} // namespace

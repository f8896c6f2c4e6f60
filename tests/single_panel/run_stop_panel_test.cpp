// Run and Stop on the real single-supply panel against an emulated supply: the upload and RUNP,
// STOP, the preset recall, the cycle boxes, and an External Timed Program stepped in real time by
// the panel's own step timer and poll cycle.

#include "grid_panel.h"

#include "shell/m_str.h"
#include "tests/program_tables/grid_rows.h"
#include "tests/support/wait_until.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using program_tables::GridKind;
using program_tables::test::gridOf;
using test_support::runTask;
using test_support::waitUntil;

constexpr int kInternalPage = 0, kExternalPage = 1, kPresetPage = 2;

// A command as the supply received it, without its address and CR, and when its CR arrived.
struct Received {
    std::string command; // "VOLT050"
    Clock::time_point at;
};

long long ms(Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

class RunStopPanelTest : public GridPanelTest {
protected:
    void startConnected(const std::string& supply) {
        start({supply});
        openSingle();
        ASSERT_TRUE(panel->state.Connected);
    }

    // Runs CmdRunStop_Click to its end.
    void click() { runTask(panel->CmdRunStop_Click(), 10s); }
    QString caption() const { return w().CmdRunStop->text(); }
    emulators::SupplyState supply() { return line->supply(0).state(); }

    // The commands with these words that the supply received, oldest first.
    std::vector<Received> received(const std::vector<std::string>& words) const {
        std::vector<Received> list;
        for (const auto& entry : line->traffic()) {
            if (entry.direction != emulators::TrafficEntry::Direction::Received ||
                entry.text.size() < 7)
                continue;
            const std::string word = entry.text.substr(0, 4);
            if (std::find(words.begin(), words.end(), word) != words.end())
                list.push_back({word + entry.text.substr(6, entry.text.size() - 7), entry.at});
        }
        return list;
    }
    std::vector<std::string> commands(const std::vector<std::string>& words) const {
        std::vector<std::string> list;
        for (const Received& r : received(words))
            list.push_back(r.command);
        return list;
    }

    // The rows of a run of 5 s and 10 s, once: the output on for the first step, off for the
    // second.
    void putTwoStepProgram() {
        w().gridE = gridOf(GridKind::External, {{"05.0", "1.00", "00", "05"},
                                                {"07.5", "0.50", "00", "10"},
                                                {"00.0", "0.00", "00", "00"}});
        w().showGrid(w().gridE);
        w().OutputCK[1]->setChecked(true);
        w().OutputCK[2]->setChecked(false);
        w().TextCycle[1]->setText(QStringLiteral("1"));
    }

    bool externalControlsEnabled() const {
        bool all = w().FGridE->isEnabled() && w().CmdCT->isEnabled() &&
                   w().TextCycle[1]->isEnabled() && w().CmbTableName[1]->isEnabled();
        for (int step = 1; step <= 20; ++step)
            all = all && w().OutputCK[step]->isEnabled();
        return all;
    }
};

TEST_F(RunStopPanelTest, RunUploadsTheProgramUpToItsEndRowAndStopEndsIt) {
    startConnected("00:20V/5A");
    w().gridP = gridOf(GridKind::Program, {{"05.0", "1.00", "05", "00"},
                                           {"12.5", "0.50", "00", "30"},
                                           {"00.0", "0.00", "00", "00"},
                                           {"09.9", "2.00", "01", "00"}});
    w().TextCycle[0]->setText(QStringLiteral("12"));
    showPage(kInternalPage);
    ASSERT_EQ(caption(), MStr.Run);
    line->clearTraffic();

    click();
    EXPECT_EQ(commands({"PROP", "RUNP"}),
              (std::vector<std::string>{"PROP000501000500", "PROP011250500030", "PROP020000000000",
                                        "RUNP0012"}));
    EXPECT_TRUE(supply().programRunning);
    EXPECT_EQ(line->supply(0).program()[1], (emulators::ProgramStep{125, 50, 0, 30}));
    EXPECT_EQ(caption(), MStr.Stop);
    EXPECT_TRUE(panel->state.IntProgramRunning);
    EXPECT_FALSE(w().CmdRS->isEnabled());
    EXPECT_FALSE(w().TextCycle[0]->isEnabled());
    // The front-panel readings show the supply's timer lit: the run goes on.
    ASSERT_TRUE(waitUntil([&] { return panel->state.PanelTimerOn; }));
    EXPECT_EQ(caption(), MStr.Stop);

    click();
    EXPECT_EQ(commands({"STOP"}), std::vector<std::string>{"STOP"});
    EXPECT_FALSE(supply().programRunning);
    EXPECT_EQ(caption(), MStr.Run);
    EXPECT_FALSE(panel->state.IntProgramRunning);
    EXPECT_TRUE(w().CmdRS->isEnabled());
    EXPECT_TRUE(w().TextCycle[0]->isEnabled());
}

TEST_F(RunStopPanelTest, PresetRunStoresTheSelectedPresetThenRecallsIt) {
    startConnected("00:20V/5A,v=1,i=0.1");
    std::vector<QStringList> presets(9, {"01.0", "0.10"});
    presets[2] = {"12.5", "1.50"};
    w().gridM = gridOf(GridKind::Preset, presets);
    showPage(kPresetPage);
    w().showGrid(w().gridM);
    w().Option1[3]->click();
    ASSERT_TRUE(w().CmdRunStop->isEnabled());
    line->clearTraffic();

    // The button itself: its click runs on by itself.
    w().CmdRunStop->click();
    EXPECT_TRUE(waitUntil([&] { return commands({"PROM", "RUNM"}).size() >= 2; }));
    EXPECT_EQ(commands({"PROM", "RUNM"}), (std::vector<std::string>{"PROM3125150", "RUNM3"}));
    EXPECT_TRUE(waitUntil([&] { return supply().setVolts == 12.5; }));
    EXPECT_DOUBLE_EQ(supply().setAmps, 1.5);
    EXPECT_EQ(caption(), MStr.Run);
    EXPECT_FALSE(panel->state.IntProgramRunning);
}

TEST_F(RunStopPanelTest, CycleBoxesSelectOnFocusAndTakeAWholeCountOnLeaving) {
    startConnected("00:20V/5A");
    showActive();
    showPage(kInternalPage);
    struct Case {
        const char* typed;
        const char* left;
    };
    const Case cases[] = {{"12345", "9999"}, {"2.5", "3"}, {"-5", "-5"}, {"x7", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        w().TextCycle[0]->setText(QString::fromLatin1(c.typed));
        w().TextCycle[0]->setFocus();
        ASSERT_TRUE(waitUntil([&] { return w().TextCycle[0]->hasSelectedText(); }));
        EXPECT_EQ(w().TextCycle[0]->selectedText(), QString::fromLatin1(c.typed));
        EXPECT_EQ(w().TextCycle[1]->selectedText(), w().TextCycle[1]->text()) << "both boxes";
        w().TextTableD[0]->setFocus();
        ASSERT_TRUE(waitUntil([&] { return w().TextTableD[0]->hasFocus(); }));
        EXPECT_EQ(w().TextCycle[0]->text(), QString::fromLatin1(c.left));
    }
}

TEST_F(RunStopPanelTest, ExternalProgramStepsTheSupplyThroughThePollCycle) {
    startConnected("00:20V/5A,out=off");
    slowedTimeOuts.setFactor(1); // the steps fall due on the platform clock, in real seconds
    putTwoStepProgram();
    showPage(kExternalPage);
    // The first front-panel reading has shown the supply's output off.
    ASSERT_TRUE(waitUntil([&] { return showsOutputOff(panel->state.ImageOnOff); }));

    // When each step fell due (after the panel's own handling of the tick), and when the run
    // ended.
    struct Tick {
        Clock::time_point at;
        int row;
    };
    std::vector<Tick> ticks;
    std::optional<Clock::time_point> endedAt;
    QObject::connect(&panel->TimerE, &QTimer::timeout, panel, [&] {
        const MainFrmState& s = panel->state;
        if (s.ExtStepDue && (ticks.empty() || ticks.back().row != s.ExtStep))
            ticks.push_back({Clock::now(), s.ExtStep});
        else if (!s.ExtProgramRunning && !endedAt)
            endedAt = Clock::now();
    });
    line->clearTraffic();
    const Clock::time_point clicked = Clock::now();
    w().CmdRunStop->click();
    ASSERT_TRUE(panel->state.ExtProgramRunning);
    EXPECT_EQ(caption(), MStr.Stop);
    EXPECT_FALSE(w().FGridE->isEnabled());
    EXPECT_FALSE(w().OutputCK[1]->isEnabled());

    // The supply follows the steps.
    EXPECT_TRUE(waitUntil([&] {
        const auto s = supply();
        return s.outputOn && s.setVolts == 5.0 && s.setAmps == 1.0;
    }));
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto s = supply();
            return !s.outputOn && s.setVolts == 7.5 && s.setAmps == 0.5;
        },
        15s));
    ASSERT_TRUE(waitUntil([&] { return !panel->state.ExtProgramRunning; }, 20s));
    EXPECT_EQ(caption(), MStr.Run);
    EXPECT_EQ(w().gridE.row(), 1);
    EXPECT_TRUE(externalControlsEnabled());
    // Nothing more goes out for the program; the supply keeps the last step.
    letThePollRun(3);
    EXPECT_EQ(received({"VOLT", "CURR", "SOUT"}).size(), 6u);
    EXPECT_DOUBLE_EQ(supply().setVolts, 7.5);

    // Each step goes out in one poll cycle: the output switch, the voltage and the current back
    // to back, before the cycle's reading.
    const std::vector<Received> traffic = received({"VOLT", "CURR", "SOUT", "GETD", "GPAL"});
    std::vector<std::string> order;
    std::vector<std::size_t> stepStarts;
    for (std::size_t k = 0; k < traffic.size(); ++k) {
        const std::string word = traffic[k].command.substr(0, 4);
        if (word == "GETD" || word == "GPAL")
            continue;
        order.push_back(traffic[k].command);
        if (word == "SOUT")
            stepStarts.push_back(k);
    }
    ASSERT_EQ(order, (std::vector<std::string>{"SOUT0", "VOLT050", "CURR100", "SOUT1", "VOLT075",
                                               "CURR050"}));
    ASSERT_EQ(stepStarts.size(), 2u);
    for (std::size_t start : stepStarts) {
        ASSERT_LT(start + 2, traffic.size());
        EXPECT_EQ(traffic[start + 1].command.substr(0, 4), "VOLT");
        EXPECT_EQ(traffic[start + 2].command.substr(0, 4), "CURR");
    }

    // Each step's commands follow its tick. The stepper times every step from the one before,
    // beginning 1 ms after the click, so however loaded the machine, the second step cannot
    // reach the supply sooner than 5 s after the click, nor the run end sooner than 15 s after
    // it. (The steps' accuracy and the commands' delay after a tick are measured by
    // bench/external_program_bench.)
    ASSERT_EQ(ticks.size(), 2u);
    ASSERT_TRUE(endedAt);
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step + 1);
        EXPECT_EQ(ticks[step].row, step + 1);
        EXPECT_GT(traffic[stepStarts[step]].at, ticks[step].at);
    }
    EXPECT_GE(ms(traffic[stepStarts[1]].at - clicked), 5000);
    EXPECT_GE(ms(*endedAt - clicked), 15000);
}

TEST_F(RunStopPanelTest, StopLeavesTheSupplyAtTheLastStepSent) {
    startConnected("00:20V/5A,out=off");
    putTwoStepProgram();
    showPage(kExternalPage);
    w().CmdRunStop->click();
    ASSERT_TRUE(waitUntil([&] { return !received({"CURR"}).empty(); }));
    const std::size_t sent = received({"VOLT", "CURR", "SOUT"}).size();

    w().CmdRunStop->click();
    EXPECT_FALSE(panel->state.ExtProgramRunning);
    EXPECT_FALSE(panel->TimerE.isActive());
    EXPECT_EQ(panel->state.ExtStep, 0);
    EXPECT_EQ(caption(), MStr.Run);
    EXPECT_EQ(w().gridE.row(), 1) << "a step was sent in this cycle";
    EXPECT_TRUE(w().TextE->isHidden());
    EXPECT_TRUE(externalControlsEnabled());
    letThePollRun();
    EXPECT_EQ(received({"VOLT", "CURR", "SOUT"}).size(), sent) << "a Stop sends nothing";
    EXPECT_DOUBLE_EQ(supply().setVolts, 5.0);
}

TEST_F(RunStopPanelTest, ClosingThePanelEndsTheExternalProgramButKeepsTheSupplyRun) {
    startConnected("00:20V/5A,out=off");
    putTwoStepProgram();
    showPage(kExternalPage);
    w().CmdRunStop->click();
    ASSERT_TRUE(waitUntil([&] { return !received({"CURR"}).empty(); }));
    panel->state.IntProgramRunning = true; // as after a RUNP: the supply may still run it

    runTask(panel->unload(), 10s);
    EXPECT_FALSE(panel->state.ExtProgramRunning);
    EXPECT_FALSE(panel->state.ExtStepDue);
    EXPECT_EQ(panel->state.ExtStep, 0);
    EXPECT_FALSE(panel->TimerE.isActive());
    EXPECT_TRUE(panel->state.IntProgramRunning);

    openSingle();
    showPage(kExternalPage);
    EXPECT_EQ(caption(), MStr.Run) << "the reopened panel shows no run";
}

} // namespace

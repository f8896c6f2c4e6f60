#pragma once

#include "platform/clock.h"
#include "program_tables/program_grid.h"

#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace program_tables {

// The External Timed Program: the PC times each step of FGridE itself and leaves the sending to
// the poll cycle, which takes the step due mark and sends the row's voltage and current. The
// stepper never writes to the port.

// The window-state variables of a run; they live in the window state, which outlives the
// controls, and the poll cycle reads the same ones.
struct ExternalRunFields {
    bool& ExtProgramRunning;
    std::int32_t& ExtStep;       // row of FGridE sent next: 1 at the start, 0 after Stop
    std::int32_t& ExtLastStep;   // last row of the program, 1 to 20
    std::int32_t& ExtCyclesDone; // number of the cycle in progress, 1 for the first
    std::int32_t& ExtStepMs;     // duration of the step made due last, ms
    bool& ExtStepDue;            // row ExtStep waits for the poll cycle
    bool& OutputTogglePending;   // the poll cycle switches the output over
};

// One step as the stepper times it.
struct ExternalStep {
    std::int32_t durationMs = 0; // above 0; at most 99:59, 5 999 000 ms, from the cell editor
    bool outputOn = false;       // OutputCK ticked: the output is on during the step
};

inline constexpr int kMaxExternalSteps = 20;
inline constexpr int kMaxCycleCount = 9999; // 0 runs until Stop

// A step's duration in ms: the number in the minute cell x 60 000 plus the number in the second
// cell x 1 000, rounded to whole ms. A row whose duration is 0 or less ends the program.
std::int32_t stepDurationMs(const ProgramGrid& grid, int row);

// The steps of FGridE up to the row before the first end row, at most 20; `outputTicked(r)` is
// OutputCK(r). Empty when row 1 already ends the program.
std::vector<ExternalStep> externalStepsOf(const ProgramGrid& grid,
                                          const std::function<bool(int row)>& outputTicked);

// Whether a step needs the output switched over: its box is ticked while the output switch
// ImageOnOff shows item 6 or 8 (off), or unticked while it shows 5 or 7 (on). A picture showing
// no item (any other number) needs nothing.
bool outputToggleNeeded(bool ticked, int outputPictureItem);

// The stepper of one panel: its step timer is MainFrm.TimerE, re-armed single-shot at every tick
// with the time left of the step, read on platform::clock(); a wake-up before the step is over
// only re-arms, so one step may last up to 99:59.
class ExternalProgram {
public:
    // The item number of ImageOnOff's picture (5 to 8, anything else for none).
    using OutputPicture = std::function<int()>;

    ExternalProgram(ExternalRunFields fields, QTimer& timer, OutputPicture outputPicture);

    // The start on page 1: ExtLastStep from the steps, cycle 1, step 1, the first tick 1 ms
    // later. Refused, changing nothing, without a step or with a cycle count outside 0-9999.
    bool start(std::vector<ExternalStep> steps, int cycles);
    // Stop: the run's bookkeeping ends, the timer stops, a step made due and not yet sent is
    // dropped, ExtStep becomes 0. Returns the row of FGridE to make current: 2 when ExtStep was 1
    // (no step sent yet in this cycle), else 1. Sends nothing; the supply keeps the last step.
    int stop();
    // Closing the window ends a running program's bookkeeping as Stop does: its timer stops with
    // the window, so a reopened panel must not show it running.
    void windowClosed();

    // MainFrm.TimerE_Timer: the step timer fired.
    void TimerE_Timer();

    // The poll cycle takes the due step: clears the mark and returns the row to send, advancing
    // ExtStep past it. A mark that names no row of the running program is dropped (nullopt).
    std::optional<int> takeDueStep();

    bool running() const { return f_.ExtProgramRunning; }
    int cycles() const { return cycles_; }
    // When the next tick is due; meaningful while running.
    platform::Clock::time_point nextTickAt() const { return nextTick_; }

    // The run ended by itself after its last cycle: the window shows row 1 of FGridE, Run on
    // CmdRunStop and the program's controls enabled again.
    std::function<void()> onEnded;

private:
    void tick(platform::Clock::time_point now);
    void end();
    void arm(std::chrono::steady_clock::duration left);

    ExternalRunFields f_;
    QTimer& timer_;
    OutputPicture outputPicture_;
    std::vector<ExternalStep> steps_;
    int cycles_ = 0;
    platform::Clock::time_point nextTick_{};
};

} // namespace program_tables

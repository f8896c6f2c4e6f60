#include "program_tables/external_program.h"

#include "platform/number_text.h"
#include "program_tables/cell_numbers.h"

#include <algorithm>
#include <chrono>

namespace program_tables {

namespace {

using std::chrono::milliseconds;

constexpr int kOutputOn = 5;
constexpr int kOutputOff = 6;
constexpr int kOutputOnHover = 7;
constexpr int kOutputOffHover = 8;
constexpr milliseconds kFirstTick{1};

} // namespace

std::int32_t stepDurationMs(const ProgramGrid& grid, int row) {
    const double minutes = plainNumber(grid.text(row, grid.columnOf(ColumnKind::Minute)));
    const double seconds = plainNumber(grid.text(row, grid.columnOf(ColumnKind::Second)));
    return platform::roundToInt32(minutes * 60000.0 + seconds * 1000.0);
}

std::vector<ExternalStep> externalStepsOf(const ProgramGrid& grid,
                                          const std::function<bool(int row)>& outputTicked) {
    std::vector<ExternalStep> steps;
    const int lastRow = std::min(grid.dataRows(), kMaxExternalSteps);
    for (int row = 1; row <= lastRow; ++row) {
        const std::int32_t duration = stepDurationMs(grid, row);
        // A step of no length would arm the timer with nothing to time: the program ends there.
        if (duration <= 0)
            break;
        steps.push_back({duration, outputTicked(row)});
    }
    return steps;
}

bool outputToggleNeeded(bool ticked, int outputPictureItem) {
    const bool shownOn = outputPictureItem == kOutputOn || outputPictureItem == kOutputOnHover;
    const bool shownOff = outputPictureItem == kOutputOff || outputPictureItem == kOutputOffHover;
    return ticked ? shownOff : shownOn;
}

ExternalProgram::ExternalProgram(ExternalRunFields fields, QTimer& timer,
                                 OutputPicture outputPicture)
    : f_(fields), timer_(timer), outputPicture_(std::move(outputPicture)) {
    // Re-armed at every tick with the time left, so a step keeps its length whatever the
    // interval the timer had; a coarse timer could end a step 5 % early or late.
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
}

bool ExternalProgram::start(std::vector<ExternalStep> steps, int cycles) {
    if (steps.empty() || cycles < 0 || cycles > kMaxCycleCount)
        return false;
    if (steps.size() > kMaxExternalSteps)
        steps.resize(kMaxExternalSteps);
    steps_ = std::move(steps);
    cycles_ = cycles;
    f_.ExtProgramRunning = true;
    f_.ExtLastStep = static_cast<std::int32_t>(steps_.size());
    f_.ExtCyclesDone = 1;
    f_.ExtStep = 1;
    nextTick_ = platform::clock().now() + kFirstTick;
    arm(kFirstTick);
    return true;
}

int ExternalProgram::stop() {
    const int row = f_.ExtStep == 1 ? 2 : 1;
    f_.ExtProgramRunning = false;
    timer_.stop();
    // A step made due before the Stop is not sent: after Stop ExtStep names no program row.
    f_.ExtStepDue = false;
    f_.ExtStep = 0;
    return row;
}

void ExternalProgram::windowClosed() {
    if (f_.ExtProgramRunning)
        stop();
}

void ExternalProgram::TimerE_Timer() {
    if (!f_.ExtProgramRunning) {
        timer_.stop();
        return;
    }
    const auto now = platform::clock().now();
    if (now < nextTick_) {
        arm(nextTick_ - now);
        return;
    }
    tick(now);
}

void ExternalProgram::tick(platform::Clock::time_point now) {
    // The last step's time is over: the next pass, or the end of the run.
    if (f_.ExtStep > f_.ExtLastStep) {
        if (cycles_ != 0) {
            ++f_.ExtCyclesDone;
            if (cycles_ < f_.ExtCyclesDone) {
                end();
                return;
            }
        }
        f_.ExtStep = 1;
    }
    // A step still due (no poll cycle ran since the last tick) is timed again from now: ExtStep
    // has not advanced, so no row is skipped and the held-up step lasts longer.
    const int row = std::clamp<int>(f_.ExtStep, 1, f_.ExtLastStep);
    const ExternalStep& step = steps_[row - 1];
    f_.ExtStepMs = step.durationMs;
    nextTick_ = now + milliseconds(step.durationMs);
    arm(milliseconds(step.durationMs));
    if (outputToggleNeeded(step.outputOn, outputPicture_()))
        f_.OutputTogglePending = true;
    f_.ExtStepDue = true;
}

void ExternalProgram::end() {
    f_.ExtProgramRunning = false;
    f_.ExtStepDue = false;
    timer_.stop();
    if (onEnded)
        onEnded();
}

void ExternalProgram::arm(std::chrono::steady_clock::duration left) {
    const auto ms = std::chrono::ceil<milliseconds>(left).count();
    timer_.start(static_cast<int>(std::clamp<decltype(ms)>(ms, 1, 0x7fffffff)));
}

std::optional<int> ExternalProgram::takeDueStep() {
    if (!f_.ExtStepDue)
        return std::nullopt;
    f_.ExtStepDue = false;
    const int row = f_.ExtStep;
    if (!f_.ExtProgramRunning || row < 1 || row > f_.ExtLastStep)
        return std::nullopt;
    f_.ExtStep = row + 1;
    return row;
}

} // namespace program_tables

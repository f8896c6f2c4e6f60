#pragma once

namespace program_tables {

// The caption of CmdRunStop: the panel's program-running state for the current page.
enum class RunCaption { Run, Stop, Other };

// What the panel shows and remembers of the Internal Timed Program that the supply runs.
struct InternalRunView {
    RunCaption caption = RunCaption::Run; // CmdRunStop
    bool IntProgramRunning = false;
    bool controlsEnabled = true; // CmdRS, CmdSS, CmdCT, TextCycle(0)
    bool operator==(const InternalRunView&) const = default;
};

enum class InternalRunEvent {
    UploadBegins,     // Run on page 0 with a program to run: the controls go off
    RunpAcknowledged, // a RUNP try was answered "OK"
    RunpUnanswered,   // both RUNP tries failed
    StopAcknowledged, // a STOP try was answered "OK"
    StopUnanswered,   // all STOP tries failed
    TimerLit,         // a front-panel reading shows the supply's program timer lit
    TimerDark,        // ... and dark
    PageShown,        // the page changed to the current one
};

// The run state after an event. The flag follows the attempt, the caption and the controls
// only an acknowledged reply; the supply's program timer, seen in the front-panel readings,
// puts the caption right later: lit turns Run into Stop on any page, dark ends a Stop on the
// Internal Timed Program's page. `internalPage`: page 0 of Tab1 is current.
InternalRunView nextInternalRun(InternalRunView view, InternalRunEvent event, bool internalPage);

} // namespace program_tables

#include "program_tables/run_stop_state.h"

namespace program_tables {

InternalRunView nextInternalRun(InternalRunView view, InternalRunEvent event, bool internalPage) {
    switch (event) {
    case InternalRunEvent::UploadBegins:
        view.controlsEnabled = false;
        break;
    case InternalRunEvent::RunpAcknowledged:
        view.caption = RunCaption::Stop;
        view.IntProgramRunning = true;
        break;
    case InternalRunEvent::RunpUnanswered:
        // Counted as started; the controls stay off until a reading shows the program end.
        view.IntProgramRunning = true;
        break;
    case InternalRunEvent::StopAcknowledged:
        view = {RunCaption::Run, false, true};
        break;
    case InternalRunEvent::StopUnanswered:
        // Counted as stopped; the caption keeps Stop until a dark timer ends the run.
        view.IntProgramRunning = false;
        break;
    case InternalRunEvent::TimerLit:
        if (view.caption == RunCaption::Run)
            view.caption = RunCaption::Stop;
        break;
    case InternalRunEvent::TimerDark:
        if (view.caption == RunCaption::Stop && internalPage)
            view = {RunCaption::Run, false, true};
        break;
    case InternalRunEvent::PageShown:
        if (internalPage)
            view.caption = view.IntProgramRunning ? RunCaption::Stop : RunCaption::Run;
        break;
    }
    return view;
}

} // namespace program_tables

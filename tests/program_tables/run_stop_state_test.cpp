// The run state of the supply's own program: RUNP and STOP acknowledged or not, put right by the
// program timer that the front-panel readings show.

#include "program_tables/run_stop_state.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace program_tables {

void PrintTo(const InternalRunView& view, std::ostream* out) {
    static const char* const captions[] = {"Run", "Stop", "Other"};
    *out << "{" << captions[static_cast<int>(view.caption)]
         << (view.IntProgramRunning ? ", running" : ", not running")
         << (view.controlsEnabled ? ", controls on}" : ", controls off}");
}

namespace {

using RE = InternalRunEvent;
constexpr RunCaption kRun = RunCaption::Run;
constexpr RunCaption kStop = RunCaption::Stop;

const InternalRunView kIdle{kRun, false, true};
const InternalRunView kUploading{kRun, false, false};
const InternalRunView kStarted{kStop, true, false};
const InternalRunView kStartUnconfirmed{kRun, true, false};
const InternalRunView kStopUnconfirmed{kStop, false, false};

struct Transition {
    InternalRunView from;
    RE event;
    bool internalPage;
    InternalRunView to;
};

TEST(InternalRunState, Transitions) {
    const std::vector<Transition> table{
        {kIdle, RE::UploadBegins, true, kUploading},
        {kUploading, RE::RunpAcknowledged, true, kStarted},
        {kUploading, RE::RunpUnanswered, true, kStartUnconfirmed},
        {kStarted, RE::StopAcknowledged, true, kIdle},
        {kStarted, RE::StopUnanswered, true, kStopUnconfirmed},
        {kStopUnconfirmed, RE::StopAcknowledged, true, kIdle},
        // The timer lit: the program runs, whatever the flag says, on any page.
        {kStartUnconfirmed, RE::TimerLit, true, kStarted},
        {kStopUnconfirmed, RE::TimerLit, true, kStopUnconfirmed},
        {kIdle, RE::TimerLit, false, {kStop, false, true}},
        {kStarted, RE::TimerLit, true, kStarted},
        // The timer dark ends a Stop only on the program's own page.
        {kStarted, RE::TimerDark, true, kIdle},
        {kStopUnconfirmed, RE::TimerDark, true, kIdle},
        {kStarted, RE::TimerDark, false, kStarted},
        {kStartUnconfirmed, RE::TimerDark, true, kStartUnconfirmed},
        {kIdle, RE::TimerDark, true, kIdle},
        // Coming back to page 0 shows the flag.
        {kStartUnconfirmed, RE::PageShown, true, kStarted},
        {kStopUnconfirmed, RE::PageShown, true, {kRun, false, false}},
        {kStartUnconfirmed, RE::PageShown, false, kStartUnconfirmed},
    };
    for (const Transition& t : table) {
        EXPECT_EQ(nextInternalRun(t.from, t.event, t.internalPage), t.to)
            << ::testing::PrintToString(t.from) << " event " << static_cast<int>(t.event)
            << (t.internalPage ? " on page 0" : " on another page");
    }
}

TEST(InternalRunState, UnconfirmedStatesAreResolvedByTheTimer) {
    // A start the supply did not take: Run until the page is shown again, then a dark timer
    // on page 0 ends it.
    InternalRunView view = nextInternalRun(kUploading, RE::RunpUnanswered, true);
    view = nextInternalRun(view, RE::TimerDark, true);
    EXPECT_EQ(view, kStartUnconfirmed);
    view = nextInternalRun(view, RE::PageShown, true);
    view = nextInternalRun(view, RE::TimerDark, true);
    EXPECT_EQ(view, kIdle);

    // A stop the supply did not take: Stop while the timer is lit, until the program ends.
    view = nextInternalRun(kStarted, RE::StopUnanswered, true);
    view = nextInternalRun(view, RE::TimerLit, true);
    EXPECT_EQ(view.caption, kStop);
    EXPECT_FALSE(view.controlsEnabled);
    EXPECT_EQ(nextInternalRun(view, RE::TimerDark, true), kIdle);
}

} // namespace
} // namespace program_tables

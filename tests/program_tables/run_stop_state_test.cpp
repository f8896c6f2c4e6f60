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

using E = InternalRunEvent;
constexpr RunCaption kRun = RunCaption::Run;
constexpr RunCaption kStop = RunCaption::Stop;

const InternalRunView kIdle{kRun, false, true};
const InternalRunView kUploading{kRun, false, false};
const InternalRunView kStarted{kStop, true, false};
const InternalRunView kStartUnconfirmed{kRun, true, false};
const InternalRunView kStopUnconfirmed{kStop, false, false};

struct Transition {
    InternalRunView from;
    E event;
    bool internalPage;
    InternalRunView to;
};

TEST(InternalRunState, Transitions) {
    const std::vector<Transition> table{
        {kIdle, E::UploadBegins, true, kUploading},
        {kUploading, E::RunpAcknowledged, true, kStarted},
        {kUploading, E::RunpUnanswered, true, kStartUnconfirmed},
        {kStarted, E::StopAcknowledged, true, kIdle},
        {kStarted, E::StopUnanswered, true, kStopUnconfirmed},
        {kStopUnconfirmed, E::StopAcknowledged, true, kIdle},
        // The timer lit: the program runs, whatever the flag says, on any page.
        {kStartUnconfirmed, E::TimerLit, true, kStarted},
        {kStopUnconfirmed, E::TimerLit, true, kStopUnconfirmed},
        {kIdle, E::TimerLit, false, {kStop, false, true}},
        {kStarted, E::TimerLit, true, kStarted},
        // The timer dark ends a Stop only on the program's own page.
        {kStarted, E::TimerDark, true, kIdle},
        {kStopUnconfirmed, E::TimerDark, true, kIdle},
        {kStarted, E::TimerDark, false, kStarted},
        {kStartUnconfirmed, E::TimerDark, true, kStartUnconfirmed},
        {kIdle, E::TimerDark, true, kIdle},
        // Coming back to page 0 shows the flag.
        {kStartUnconfirmed, E::PageShown, true, kStarted},
        {kStopUnconfirmed, E::PageShown, true, {kRun, false, false}},
        {kStartUnconfirmed, E::PageShown, false, kStartUnconfirmed},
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
    InternalRunView view = nextInternalRun(kUploading, E::RunpUnanswered, true);
    view = nextInternalRun(view, E::TimerDark, true);
    EXPECT_EQ(view, kStartUnconfirmed);
    view = nextInternalRun(view, E::PageShown, true);
    view = nextInternalRun(view, E::TimerDark, true);
    EXPECT_EQ(view, kIdle);

    // A stop the supply did not take: Stop while the timer is lit, until the program ends.
    view = nextInternalRun(kStarted, E::StopUnanswered, true);
    view = nextInternalRun(view, E::TimerLit, true);
    EXPECT_EQ(view.caption, kStop);
    EXPECT_FALSE(view.controlsEnabled);
    EXPECT_EQ(nextInternalRun(view, E::TimerDark, true), kIdle);
}

} // namespace
} // namespace program_tables

// Closing the frame window with its close box while the single-supply panel is still connecting:
// once the supply has acknowledged SESS, the close ends the session with ENDS after the exchange
// under way, and nothing follows; before that, no ENDS goes out. The program ends with 0.

#include "panel_fixture.h"

#include "emulators/fault_plan.h"
#include "platform/clock.h"
#include "platform/detached_task.h"
#include "platform/scope_guard.h"
#include "tests/support/slowed_clock.h"
#include "tests/support/wait_until.h"

#include <QWindow>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using namespace std::chrono_literals;

struct FrameCloseCase {
    const char* name;
    const char* word; // the exchange the close lands in: its frame has reached the supply
};

void PrintTo(const FrameCloseCase& c, std::ostream* os) {
    *os << c.name;
}

// The frame with the single panel opening on a fresh line.
class FrameClose : public PanelTest {
protected:
    // Opens the panel on a fresh line whose supply answers `word` as `fault` says, and presses
    // the frame's close box as soon as that frame has reached the supply (on a busy machine the
    // close may land in a later exchange). Returns the frames the supply received once the
    // program has ended.
    // `afterClose` runs once the close box has been pressed.
    QStringList closeDuring(const QString& word, const std::string& fault,
                            const std::function<void()>& afterClose = {}) {
        TearDown();
        endedWith.reset();
        panel = nullptr;
        start({"00:40V/5A"});
        line->supply(0).setFaults(emulators::parseFaultPlan(fault + ",only=" + word.toStdString()));
        frame->show();
        platform::startDetached("MnuSC_S_Click", frame->MnuSC_S_Click());
        const bool reached = test_support::waitUntil([&] {
            const QStringList sent = frames();
            return std::any_of(sent.begin(), sent.end(),
                               [&](const QString& f) { return f.startsWith(word); });
        });
        EXPECT_TRUE(reached) << frames().join(' ').toStdString();
        if (!reached)
            return {};
        // The close box: the window system asks the frame to close.
        frame->windowHandle()->close();
        if (afterClose)
            afterClose();
        const bool ended = test_support::waitUntil([&] { return endedWith.has_value(); }, 10s);
        EXPECT_TRUE(ended) << frames().join(' ').toStdString();
        if (!ended)
            return {};
        EXPECT_EQ(*endedWith, 0);
        // The panel has closed: its exchanges send nothing any more.
        EXPECT_FALSE(panel->isOpen());
        return frames();
    }
};

class FrameCloseAfterSess : public FrameClose,
                            public ::testing::WithParamInterface<FrameCloseCase> {};

TEST_P(FrameCloseAfterSess, EndsTheSessionLast) {
    // The connect sequence's time-outs ten times longer, so that a loaded machine does not move
    // the close past the exchange it is meant for.
    const test_support::SlowedClock slowed;
    // The reply held until after the close, and the reply arriving as the close lands (its
    // first character 0 to 20 ms after the request), so that the end of the session goes out
    // while the reply's tail is still on the line.
    for (const char* fault : {"late=500", "none", "late=5", "late=10", "late=20"}) {
        SCOPED_TRACE(fault);
        const QStringList sent = closeDuring(QString::fromLatin1(GetParam().word), fault);
        if (sent.isEmpty())
            continue;
        EXPECT_EQ(sent.back(), "ENDS00") << sent.join(' ').toStdString();
        EXPECT_EQ(sent.count("ENDS00"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(ClosingTheFrame, FrameCloseAfterSess,
                         ::testing::Values(FrameCloseCase{"AtGetp", "GETP"},
                                           FrameCloseCase{"AtGetm", "GETM"},
                                           FrameCloseCase{"AtGeep", "GEEP"},
                                           FrameCloseCase{"AtGets", "GETS"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Closed while GOVP waits for its reply, before SESS: no ENDS. The exchange's time-out stands
// still, so SESS cannot go out and be acknowledged before the close, however slow the machine;
// once the close is asked for, the time-out passes, and with it the wait for GOVP's reply that
// the closing port holds the line for.
TEST_F(FrameClose, BeforeSessSendsNoEnds) {
    platform::ManualClock manual;
    platform::setClock(&manual);
    const platform::ScopeExit restore([] { platform::setClock(nullptr); });
    const QStringList sent =
        closeDuring(QStringLiteral("GOVP"), "silence", [&] { manual.advance(1h); });
    EXPECT_EQ(sent, QStringList({"GMAX00", "GOVP00"}));
}

} // namespace

#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/support/phased_clock.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;
using namespace calibration_wizard;
using protocol::CallSite;
using protocol::Request;
using test_support::runTask;
using test_support::waitUntil;
using trimwell_test::TrimwellRun;

// What a procedure does after its wait: it looks for the window and tries to send.
struct AfterTheWait {
    bool resumed = false;
    bool sawWindow = false;
    QString reply = "unset";
};

// The waits outlast every deadline of the test, so a procedure that resumes has been cut short
// by the close.
QCoro::Task<> delayThenSend(FrmMain& frm, AfterTheWait& after) {
    co_await frm.Delay(600.0f);
    after.resumed = true;
    after.sawWindow = frm.view() != nullptr;
    after.reply =
        co_await frm.SupplyExchange(Request::sout(protocol::Output::On), CallSite::CalWizardSout);
}

QCoro::Task<> exchangeThenSend(FrmMain& frm, AfterTheWait& after) {
    // The whole EEPROM awaits 1443 characters for up to 3 s, on a clock slowed to a minute.
    after.reply = co_await frm.SupplyExchange(Request::geepDump(), CallSite::CalDumpGeep);
    after.resumed = true;
    after.sawWindow = frm.view() != nullptr;
    co_await frm.SupplyExchange(Request::sess(), CallSite::CalStartSess);
}

// The reply to the EEPROM table read when the window closes. Either it arrives as the window
// closes (its first 100 characters come in a burst, the rest 200 ms of real time later, long
// after the waiting exchange has seen the close), or none of it has come when the window closes
// and it is let go only once the waiting exchange has ended. The ENDS goes out only after that
// reply, up to its CR: the supply has sent the whole reply before it takes the ENDS frame. The
// platform clock stands still meanwhile, so no time-out or tail time passes by itself, however
// late a busy machine delivers the reply.
constexpr const char* kReplyArrives = "split=100/200,only=GEEP";
constexpr const char* kReplyLate = "hold,only=GEEP,times=1";

TEST(Closing, SendsOneEndsAndNothingAfterItAlsoWhileProceduresWait) {
    const struct {
        const char* name;
        QCoro::Task<> (*procedure)(FrmMain&, AfterTheWait&);
        const char* supplyFaults = "silence,only=GEEP";
    } cases[] = {{"idle", nullptr},
                 {"a 10 min Delay waits", delayThenSend},
                 {"an exchange waits for a late reply", exchangeThenSend, kReplyLate},
                 {"a reply arrives", exchangeThenSend, kReplyArrives}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrimwellRun run(StationMode::Wizard);
        ASSERT_FALSE(run.start());
        FrmMain& frm = run.frm();
        frm.state.RunFailed = false; // as inside a wizard step
        const bool replyArrives = c.supplyFaults == kReplyArrives;
        const bool replyLate = c.supplyFaults == kReplyLate;
        run.bus().bus().setPacing(!replyArrives);
        run.bus().supply(0).setFaults(emulators::parseFaultPlan(c.supplyFaults));
        run.bus().clearTraffic();

        AfterTheWait after;
        run.slowExchanges(20);
        std::optional<test_support::PhasedClock> standing;
        if (replyArrives || replyLate)
            standing.emplace();
        std::optional<QCoro::Task<>> waiting;
        if (c.procedure) {
            waiting.emplace(c.procedure(frm, after));
            if (c.procedure == exchangeThenSend) {
                ASSERT_TRUE(waitUntil([&] { return !run.frames().empty(); }));
            }
            if (replyArrives) {
                ASSERT_TRUE(waitUntil([&] { return run.bus().waitingAtPort() > 0; }));
            }
        }
        run.window().widget.close();
        if (replyLate) {
            // The read has ended empty, and the ENDS waits for the reply it awaited: nothing
            // more goes out until the supply sends it.
            ASSERT_TRUE(waitUntil([&] { return frm.Comm1().line().replyOutstanding(); }));
            ASSERT_TRUE(run.settled());
            EXPECT_EQ(run.frames(), std::vector<std::string>{"GEEP00"});
            EXPECT_TRUE(run.programEnds().empty());
            run.bus().bus().releaseHeldReply();
        }
        // The program ends, and a waiting procedure resumes, long before its wait would be over.
        ASSERT_TRUE(waitUntil([&] { return !run.programEnds().empty(); }));
        EXPECT_EQ(run.programEnds(), std::vector<int>{0});
        EXPECT_TRUE(frm.state.QuitRequested);
        if (waiting)
            runTask(std::move(*waiting));
        // The ENDS reaches the supply (late on a busy machine); then anything that would still go
        // out has its chance to.
        EXPECT_TRUE(waitUntil([&] {
            const std::vector<std::string> sent = run.frames();
            return std::find(sent.begin(), sent.end(), "ENDS00") != sent.end();
        }));
        ASSERT_TRUE(run.settled());

        std::vector<std::string> frames = run.frames();
        if (c.procedure == exchangeThenSend) {
            ASSERT_FALSE(frames.empty());
            EXPECT_EQ(frames.front(), "GEEP00");
            frames.erase(frames.begin());
        }
        EXPECT_EQ(frames, std::vector<std::string>{"ENDS00"});
        if (replyArrives || replyLate) {
            EXPECT_TRUE(
                test_support::takenAfterTheReply(run.bus().traffic(), "GEEP00\r", "ENDS00\r"));
        }
        if (c.procedure) {
            EXPECT_TRUE(after.resumed);
            EXPECT_FALSE(after.sawWindow) << "a procedure resumed after the close finds no window";
            EXPECT_EQ(after.reply, "") << "a waiting or later exchange ends empty";
        }
        // A second close request sends nothing more.
        run.window().widget.close();
        ASSERT_TRUE(run.settled());
        EXPECT_EQ(run.programEnds().size(), 1u);
        EXPECT_EQ(run.frames().size(), frames.size() + (c.procedure == exchangeThenSend ? 1 : 0));
    }
}

TEST(Closing, AFormDestroyedWhileItReadsTheSerialNumberIsLeftAlone) {
    std::optional<QCoro::Task<>> reading;
    {
        TrimwellRun run(StationMode::Wizard);
        ASSERT_FALSE(run.start());
        run.bus().supply(0).setFaults(emulators::parseFaultPlan("silence,only=GEEP"));
        run.bus().clearTraffic();
        reading.emplace(run.frm().ReadSerialNumber());
        ASSERT_TRUE(waitUntil([&] { return !run.frames().empty(); }));
    }
    // The read wakes on its ended exchange and gives up; its busy pointer finds no form to reset.
    runTask(std::move(*reading));
}

} // namespace

#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/support/wait_until.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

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

QCoro::Task<> delayThenSend(FrmMain& frm, AfterTheWait& after) {
    co_await frm.Delay(5.0f);
    after.resumed = true;
    after.sawWindow = frm.view() != nullptr;
    after.reply =
        co_await frm.SupplyExchange(Request::sout(protocol::Output::On), CallSite::CalWizardSout);
}

QCoro::Task<> exchangeThenSend(FrmMain& frm, AfterTheWait& after) {
    // The whole EEPROM awaits 1443 characters for up to 3 s.
    after.reply = co_await frm.SupplyExchange(Request::geepDump(), CallSite::CalDumpGeep);
    after.resumed = true;
    after.sawWindow = frm.view() != nullptr;
    co_await frm.SupplyExchange(Request::sess(), CallSite::CalStartSess);
}

TEST(Closing, SendsOneEndsAndNothingAfterItAlsoWhileProceduresWait) {
    const struct {
        const char* name;
        QCoro::Task<> (*procedure)(FrmMain&, AfterTheWait&);
    } cases[] = {{"idle", nullptr},
                 {"a 5 s Delay waits", delayThenSend},
                 {"an exchange waits", exchangeThenSend}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrimwellRun run(StationMode::Wizard);
        ASSERT_FALSE(run.start());
        FrmMain& frm = run.frm();
        frm.state.RunFailed = false; // as inside a wizard step
        run.bus().supply(0).setFaults(emulators::parseFaultPlan("silence,only=GEEP"));
        run.bus().clearTraffic();

        AfterTheWait after;
        std::optional<QCoro::Task<>> waiting;
        if (c.procedure) {
            waiting.emplace(c.procedure(frm, after));
            if (c.procedure == exchangeThenSend) {
                ASSERT_TRUE(waitUntil([&] { return !run.frames().empty(); }));
            }
        }
        QElapsedTimer elapsed;
        elapsed.start();
        run.window().close();
        ASSERT_TRUE(waitUntil([&] { return !run.programEnds().empty(); }));
        EXPECT_LT(elapsed.elapsed(), 500) << "the waits end at once";
        EXPECT_EQ(run.programEnds(), std::vector<int>{0});
        EXPECT_TRUE(frm.state.QuitRequested);
        if (waiting)
            runTask(std::move(*waiting));
        // Let anything that would still go out do so.
        waitUntil([] { return false; }, 300ms);

        std::vector<std::string> frames = run.frames();
        if (c.procedure == exchangeThenSend) {
            ASSERT_FALSE(frames.empty());
            EXPECT_EQ(frames.front(), "GEEP00");
            frames.erase(frames.begin());
        }
        EXPECT_EQ(frames, std::vector<std::string>{"ENDS00"});
        if (c.procedure) {
            EXPECT_TRUE(after.resumed);
            EXPECT_FALSE(after.sawWindow) << "a procedure resumed after the close finds no window";
            EXPECT_EQ(after.reply, "") << "a waiting or later exchange ends empty";
        }
        // A second close request sends nothing more.
        run.window().close();
        waitUntil([] { return false; }, 50ms);
        EXPECT_EQ(run.programEnds().size(), 1u);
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

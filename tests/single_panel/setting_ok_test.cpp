// The Setting page's OK over a scripted supply and a fake window that writes down every step:
// the question before a new sampling time, the limit written and read back, the output state at
// power-on only when one is chosen, and an opening that closes meanwhile.

#include "recorded_steps.h"

#include "single_panel/setting_ok.h"
#include "tests/support/qt_printers.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

namespace {

using namespace single_panel;
using test_support::runTask;

// Exchanges, pauses and page updates all write into the one list of steps, so a test can compare
// their order across supply and window. Replies are scripted by command word.
class FakeView : public SettingView, public RecordedSteps {
public:
    QCoro::Task<QString> FutComm(protocol::Request request, protocol::CallSite) override {
        return exchange(std::move(request));
    }
    // Finishes at once, so no test waits for real time. The length is still recorded: 0.1f prints
    // as "0.1" because arg() keeps six significant digits.
    QCoro::Task<> Delay(float seconds) override {
        step(QStringLiteral("pause %1").arg(seconds));
        co_return;
    }
    QString samplingListText() const override { return list; }
    bool confirmSamplingChange() override {
        step("asked");
        return yes;
    }
    void showSamplingEntry(int seconds) override { step(QStringLiteral("list %1S").arg(seconds)); }
    void samplingIntervalChanged() override { step("sampler interval"); }
    void showStatusPanels(std::initializer_list<StatusPanel> panels) override {
        for (const StatusPanel panel : panels)
            step(QStringLiteral("status %1").arg(int(panel)));
    }
    void TextUVL_LostFocus() override { step("limit box left"); }
    QString uvlText() const override { return limit; }
    // True stands for ON at power-on, false for OFF, and no value for neither button chosen.
    std::optional<bool> powerOnChoice() const override { return powerOn; }
    void CheckPresetTable() override { step("check M"); }
    void CheckProgramTable() override { step("check P"); }

    // Matches the interval of 3 that the fixture sets, so OK asks nothing unless a test changes
    // one of them.
    QString list = QStringLiteral("3S");
    bool yes = true;
    QString limit = QStringLiteral("12.34V");
    std::optional<bool> powerOn = false;
};

class SettingOkTest : public ::testing::Test {
protected:
    // A connected supply is needed for OK to get past the sampling time. The old limit of 41
    // differs from the scripted read-back of 123 tenths, 12.3 V, so taking the new one is visible.
    SettingOkTest() {
        state.SamplingInterval = 3;
        state.Connected = true;
        state.Uvl = 41;
        view.replies["GOVP"] = {"123,"};
    }
    void pressOk() { runTask(ok.CmdOK_Click(opening)); }

    MainFrmState state;
    FakeView view;
    // Declared after the state and view it is built from, so both exist before it and outlive it.
    SettingOk ok{state, view};
    OpeningToken opening = std::make_shared<PanelOpening>();
};

TEST_F(SettingOkTest, LimitAndPowerOnStateGoOutInTheirOrder) {
    struct Case {
        const char* name;
        std::optional<bool> powerOn;
        QStringList govp;
        QStringList steps;
        float uvl;
    };
    // Common to all cases: the box is corrected before its text is read, 12.34V goes out as 123
    // tenths, and a pause separates the write from the read-back and the read-back from what
    // follows.
    const QStringList written = {"limit box left", "SOVP123", "pause 0.1", "GOVP", "pause 0.1"};
    // ON is sent as 0 and OFF as 1. The status panel and both table checks follow only when the
    // limit read back differs from the old one: 410 tenths equals 41 and skips them, while a
    // missing reply counts as 0 and does not.
    const Case cases[] = {
        {"ON, new limit",
         true,
         {"123,"},
         written + QStringList{"POWW0", "status 7", "check M", "check P"},
         12.3f},
        {"OFF, new limit",
         false,
         {"123,"},
         written + QStringList{"POWW1", "status 7", "check M", "check P"},
         12.3f},
        {"neither chosen: the supply keeps its own",
         std::nullopt,
         {"123,"},
         written + QStringList{"status 7", "check M", "check P"},
         12.3f},
        {"limit unchanged", false, {"410,"}, written + QStringList{"POWW1"}, 41},
        {"no read-back",
         false,
         {},
         written + QStringList{"POWW1", "status 7", "check M", "check P"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.Uvl = 41;
        view.steps.clear();
        view.powerOn = c.powerOn;
        view.replies["GOVP"] = c.govp;
        pressOk();
        EXPECT_EQ(view.steps, c.steps);
        EXPECT_FLOAT_EQ(state.Uvl, c.uvl);
    }
}

TEST_F(SettingOkTest, ANewSamplingTimeIsAskedForAndTakenOnlyAfterYes) {
    struct Case {
        const char* name;
        const char* list;
        bool yes;
        QStringList steps; // before the limit
        int interval;
    };
    // After No the list is put back to the interval in effect; after Yes the panel is updated
    // before the sampler.
    const Case cases[] = {
        {"Yes", "10S", true, {"asked", "status 6", "sampler interval"}, 10},
        {"No", "10S", false, {"asked", "list 3S"}, 3},
        {"the interval in effect", "3S", true, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.SamplingInterval = 3;
        // A sample to be erased: only a Yes may replace it with the end mark, which empties the
        // log.
        state.LiveLog(0, 0) = 12.5f;
        state.Connected = false; // OK then ends after the sampling time
        view.steps.clear();
        view.list = c.list;
        view.yes = c.yes;
        pressOk();
        EXPECT_EQ(view.steps, c.steps);
        EXPECT_EQ(state.SamplingInterval, c.interval);
        EXPECT_EQ(state.LiveLog(0, 0), c.interval == 10 ? DataLog::kLogEnd : 12.5f);
    }
}

TEST_F(SettingOkTest, ALimitTheFieldCannotHoldIsNotWrittenButStillReadBack) {
    // 1000 V would be 10000 tenths, while the highest value that can be sent is 999.
    view.limit = QStringLiteral("1000V");
    pressOk();
    EXPECT_TRUE(view.steps.filter("SOVP").isEmpty());
    EXPECT_TRUE(view.steps.contains("GOVP"));
}

TEST_F(SettingOkTest, AnOpeningThatClosesDuringAnExchangeIsLeftAlone) {
    // Closes the opening while the read-back is under way. The handler must notice this when it
    // resumes: no pause follows GOVP, and the reply of 12.3 V does not reach the state.
    view.duringExchange = [this](const QString& word) {
        if (word == QLatin1String("GOVP"))
            opening->unloading = true;
    };
    pressOk();
    EXPECT_EQ(view.steps.last(), "GOVP");
    EXPECT_EQ(state.Uvl, 41);
}

} // namespace

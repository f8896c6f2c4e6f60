// The connect sequence, the end of the session and the address change over a scripted supply and
// a fake window that writes down every step: the steps in their order for a supply and for none,
// what each reply leaves in the window state, an opening that closes meanwhile, and a failure
// inside a started address change.

#include "recorded_steps.h"

#include "platform/detached_task.h"
#include "single_panel/connection.h"
#include "tests/support/qt_printers.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace single_panel;
using program_tables::GridKind;
using test_support::runTask;

// Whatever is neither Program nor External counts as the preset grid, the same fallback as in
// tableGrid().
const char* kindName(GridKind kind) {
    return kind == GridKind::Program ? "P" : kind == GridKind::External ? "E" : "M";
}

// Stands in for the window. Calls that change something are written down as short texts in call
// order, so a test can compare a whole sequence as one list; plain questions such as
// addressListText() leave no step. Replies are scripted by command word.
class FakeView : public ConnectionView, public RecordedSteps {
public:
    // An exchange puts its command among the steps as well, so the order of sending and showing
    // can be checked. The call site is not recorded.
    QCoro::Task<QString> FutComm(protocol::Request request, protocol::CallSite) override {
        return exchange(std::move(request));
    }
    // The address picked in the list, which differs from supplyAddress(), the one in use, until a
    // change has taken it over.
    QString addressListText() const override { return list; }
    QString supplyAddress() const override { return address; }
    void setSupplyAddress(const QString& text) override {
        address = text;
        step("address " + text);
    }
    std::optional<RosterEntry> rosterEntry(const QString& text) override {
        // Written before the throw, so a lookup that fails still shows among the steps.
        step("roster " + text);
        if (rosterFails)
            throw std::runtime_error("roster unreadable");
        return roster;
    }
    void switchPoll(bool on) override { step(on ? "poll on" : "poll off"); }
    void switchSampler(bool on) override { step(on ? "sampler on" : "sampler off"); }
    void DrawChartGrid() override { step("chart grid"); }
    // The co_return makes this a coroutine. It never waits for anything, so its step lands exactly
    // where the connection calls it; the two reading methods below work the same way.
    QCoro::Task<> PollSupply() override {
        step("poll cycle");
        co_return;
    }
    QCoro::Task<> ReadProgramFromPS() override {
        step("read program");
        co_return;
    }
    void ResetExternalProgram() override { step("reset external"); }
    QCoro::Task<> ReadPresetsFromPS() override {
        step("read presets");
        co_return;
    }
    void PlaceOutputChecks() override { step("output boxes"); }
    void setBusyPointer(bool busy) override { step(busy ? "busy" : "pointer"); }
    void showIdentity(const QString& description, const QString& location) override {
        step("identity " + description + "/" + location);
    }
    // Logs the panel numbers of one call as one step: a test sees which panels were refreshed
    // together, not what they show.
    void showStatusPanels(std::initializer_list<StatusPanel> panels) override {
        QStringList numbers;
        for (const StatusPanel panel : panels)
            numbers << QString::number(int(panel));
        step("status " + numbers.join(' '));
    }
    void showLockPicture() override { step("lock picture"); }
    void setRemoteShown(bool shown) override { step(shown ? "remote shown" : "remote hidden"); }
    void setDisplayAreaVisible(bool visible) override {
        step(visible ? "display shown" : "display hidden");
    }
    void setUvlBoxText(const QString& text) override { step("limit box " + text); }
    void setSetValueBoxesEnabled(bool enabled) override {
        step(enabled ? "set boxes on" : "set boxes off");
    }
    // The colour is part of the step, so the outcome of the range check can be compared together
    // with the two texts.
    void showSetValueBoxes(const QString& volt, const QString& curr, bool inRange) override {
        step("set boxes " + volt + " " + curr + (inRange ? " green" : " black"));
    }
    // Gives a reference to a grid this view owns, so changes made through it last as long as the
    // view. Handing it out leaves no step; showGrid() does.
    program_tables::ProgramGrid& tableGrid(GridKind kind) override {
        return kind == GridKind::Program ? gridP : kind == GridKind::External ? gridE : gridM;
    }
    void showGrid(GridKind kind) override { step(QStringLiteral("show %1").arg(kindName(kind))); }
    void setRunStopEnabled(bool enabled) override { step(enabled ? "run on" : "run off"); }
    void setTransferButtonsEnabled(bool enabled) override {
        step(enabled ? "buttons on" : "buttons off");
    }
    void setAxisBoxesEnabled(bool enabled) override { step(enabled ? "axes on" : "axes off"); }
    void showAxisTexts() override { step("axis texts"); }
    // An empty choice is a third outcome, used when the reply is unreadable or no supply answers,
    // and must not be taken for OFF.
    void setPowerOnChoice(std::optional<bool> on) override {
        step(on ? (*on ? "power-on ON" : "power-on OFF") : "power-on neither");
    }
    void resetTableNameBoxes() override { step("table names"); }

    QString list = QStringLiteral("00");
    QString address = QStringLiteral("00");
    // Empty means that the address has no entry; the identity step then reads "identity /", with
    // both texts blank.
    std::optional<RosterEntry> roster;
    bool rosterFails = false;
    program_tables::ProgramGrid gridP{GridKind::Program};
    program_tables::ProgramGrid gridE{GridKind::External};
    program_tables::ProgramGrid gridM{GridKind::Preset};
};

class ConnectionTest : public ::testing::Test {
protected:
    // Scripts a supply that answers everything, and tests change single replies from there. The
    // ratings are 40 V and 5 A, the limit "410" is 41.0 V, "00000100" has "01" after its first
    // four characters and so means power-on, and the set values are 12.3 V and 1.50 A.
    ConnectionTest() {
        state.SamplingInterval = 3;
        view.replies["GMAX"] = {"400500,OK\r"};
        view.replies["GOVP"] = {"410,"};
        view.replies["SESS"] = {"OK\r"};
        view.replies["GEEP"] = {"00000100"};
        view.replies["GETS"] = {"123150,OK\r"};
    }

    // Has to stay above the connection, as do the readings and the view: the connection works on
    // these objects by reference, and members are built in the order they are declared.
    MainFrmState state;
    // Starts with readings as if from an earlier supply, so a test can see that connecting
    // replaces them.
    QString readVolt = QStringLiteral("1.00"), readCurr = QStringLiteral("0.100"), readWatt;
    bool ccMode = false;
    FakeView view;
    Connection connection{state, SupplyReadings{readVolt, readCurr, readWatt, ccMode}, view};
    // Passed to each call under test. Setting unloading on it while a call is running is how a
    // test closes the panel in the middle of a sequence.
    OpeningToken opening = std::make_shared<PanelOpening>();
};

TEST_F(ConnectionTest, ASupplyThatAnswersIsSetUpStepByStep) {
    view.roster = RosterEntry{"Rack 2", "Lab 3"};
    state.SetPending[0] = true;
    runTask(connection.ConnectSupply(opening));
    // The order is the point. The roster is asked before the first exchange, so it needs no answer
    // from the supply. Panels are refreshed after the reply they depend on: 1 4 5 6 after GMAX, 7
    // after GOVP. The remote sign and the table reads wait for SESS, and the pointer comes back
    // last. "GEEP004" includes the request's parameter, while its reply is scripted under "GEEP"
    // alone.
    EXPECT_EQ(view.steps,
              QStringList({"busy",         "roster 00",    "identity Rack 2/Lab 3",
                           "status 2 3",   "GMAX",         "status 1 4 5 6",
                           "GOVP",         "status 7",     "limit box 41V",
                           "SESS",         "lock picture", "remote shown",
                           "set boxes on", "read program", "reset external",
                           "read presets", "run off",      "buttons on",
                           "axes on",      "GEEP004",      "power-on ON",
                           "axis texts",   "table names",  "sampler on",
                           "poll cycle",   "GETS",         "set boxes 12.3V 1.50A green",
                           "pointer"}));
    EXPECT_TRUE(state.Connected);
    EXPECT_EQ(state.MaxV, 40);
    EXPECT_EQ(state.MaxC, 5);
    EXPECT_EQ(state.Uvl, 41);
    EXPECT_EQ(state.ImageLock, PictureItem::Locked);
    EXPECT_EQ(state.SupplyLocation, "Lab 3");
    // The product of the ratings: 40 V × 5 A.
    EXPECT_EQ(state.ChartWMax, 200);
    EXPECT_EQ(state.SetVText, "12.3");
    // GETS is the last exchange of the sequence, so its reply is the one that remains.
    EXPECT_EQ(state.LastReply, "123150,OK\r");
    EXPECT_FALSE(state.SetPending[0]) << "nothing asked for the previous supply goes on";
    // The reading of the earlier supply is gone, and the live log is empty: its end mark stands in
    // the very first place.
    EXPECT_EQ(readVolt, "-1");
    EXPECT_EQ(state.LiveLog(0, 0), DataLog::kLogEnd);
}

TEST_F(ConnectionTest, NoSupplyAtTheAddressGetsTheEmptyWindow) {
    view.replies.clear(); // nothing answers
    state.MaxV = 60;      // of the previous supply
    runTask(connection.ConnectSupply(opening));
    // The reply to GMAX decides. Without ratings the sequence skips GOVP, SESS, GEEP and the table
    // reads, hides the display and switches the controls off. The sampler, one poll cycle and GETS
    // still follow, and the pointer is put back as with a supply.
    EXPECT_EQ(view.steps, QStringList({"busy",
                                       "roster 00",
                                       "identity /",
                                       "status 2 3",
                                       "GMAX",
                                       "display hidden",
                                       "status 1 4 5 6 7",
                                       "show P",
                                       "show E",
                                       "output boxes",
                                       "show M",
                                       "run off",
                                       "buttons off",
                                       "axes off",
                                       "set boxes off",
                                       "power-on neither",
                                       "axis texts",
                                       "table names",
                                       "sampler on",
                                       "poll cycle",
                                       "GETS",
                                       "set boxes 0.0V 0.00A black",
                                       "pointer"}));
    EXPECT_FALSE(state.Connected);
    // The old rating of 60 must not survive. With no rating the chart falls back to 40 V and 5 A,
    // hence 200 W.
    EXPECT_EQ(state.MaxV, 0);
    EXPECT_EQ(state.ChartVMax, 40);
    EXPECT_EQ(state.ChartWMax, 200);
}

TEST_F(ConnectionTest, WhatEachReplyLeavesInTheWindow) {
    struct Case {
        const char* name;
        const char* word;
        QString reply;
        QString step;    // a step expected among the steps
        QString without; // a step that must not be there
    };
    // Each case replaces one reply and keeps the others. "000001" is too short for a power-on
    // field, so neither choice is set instead of OFF. "123600" reads as 12.3 V and 6.00 A: the
    // values are shown, but black, because the rating is 5 A. "123150,O" lacks its full "OK", so
    // both values become zero.
    const Case cases[] = {
        {"SESS refused", "SESS", "", "remote shown", "lock picture"},
        {"power-on off", "GEEP", "00000000", "power-on OFF", ""},
        {"power-on 1 and a DeviceHex digit", "GEEP", "00001:00", "power-on ON", ""},
        {"power-on unreadable", "GEEP", "000001", "power-on neither", "power-on OFF"},
        {"set values short", "GETS", "123150,O", "set boxes 0.0V 0.00A black", ""},
        {"set current above the rating", "GETS", "123600,OK\r", "set boxes 12.3V 6.00A black", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each case, so the steps of one case cannot satisfy the check of another.
        FakeView fresh;
        fresh.replies = view.replies;
        fresh.replies[c.word] = {c.reply};
        Connection connect{state, SupplyReadings{readVolt, readCurr, readWatt, ccMode}, fresh};
        // The state is shared by the cases, so the picture left by the connect before is cleared
        // first.
        state.ImageLock = PictureItem::kNone;
        runTask(connect.ConnectSupply(opening));
        EXPECT_TRUE(fresh.steps.contains(c.step)) << fresh.steps.join(" | ").toStdString();
        if (!c.without.isEmpty()) {
            EXPECT_FALSE(fresh.steps.contains(c.without));
        }
        // Whichever reply is bad, the sequence runs to its end and the busy pointer does not stay.
        EXPECT_EQ(fresh.steps.last(), "pointer");
    }
}

TEST_F(ConnectionTest, AnOpeningThatClosesDuringAnExchangeIsLeftAlone) {
    // The hook runs during the exchange, so the opening closes after the request is made and
    // before its reply is used.
    view.duringExchange = [this](const QString& word) {
        if (word == QLatin1String("GOVP"))
            opening->unloading = true;
    };
    runTask(connection.ConnectSupply(opening));
    // Not even "pointer" may follow: once the opening is closing, the sequence touches neither the
    // window nor the state, although the reply held a limit of 41.0 V.
    EXPECT_EQ(view.steps.last(), "GOVP");
    EXPECT_EQ(state.Uvl, 0) << "the limit of a closed opening is not taken";
}

TEST_F(ConnectionTest, EndOfTheSessionSendsEndsOnlyInRemoteMode) {
    struct Case {
        const char* name;
        PictureItem lock;
        QString reply;
        QStringList steps;
        PictureItem after;
    };
    // The picture decides whether ENDS is sent: only Locked counts as remote mode. Only an
    // acknowledged ENDS turns it to Unlocked, so after silence it stays Locked. The sampler is
    // stopped first and the remote sign hidden last in all three cases.
    const Case cases[] = {
        {"acknowledged",
         PictureItem::Locked,
         "OK\r",
         {"sampler off", "ENDS", "lock picture", "remote hidden"},
         PictureItem::Unlocked},
        {"unanswered",
         PictureItem::Locked,
         "",
         {"sampler off", "ENDS", "remote hidden"},
         PictureItem::Locked},
        {"lamp gone dark",
         PictureItem::Unlocked,
         "OK\r",
         {"sampler off", "remote hidden"},
         PictureItem::Unlocked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.steps.clear();
        view.replies["ENDS"] = {c.reply};
        state.ImageLock = c.lock;
        // Unlike ConnectSupply, EndSession must not stop because the opening is closing, or the
        // supply would be left in remote mode.
        opening->unloading = true; // the unload ends the session too
        runTask(connection.EndSession(opening));
        EXPECT_EQ(view.steps, c.steps);
        EXPECT_EQ(state.ImageLock, c.after);
    }
}

TEST_F(ConnectionTest, AnAddressChangeEndsTheOldSessionConnectsTheNewSupplyAndPollsAgain) {
    // Without the Locked picture no ENDS would be sent, and the steps compared below would be
    // fewer.
    state.ImageLock = PictureItem::Locked;
    view.replies["ENDS"] = {"OK\r"};
    view.list = QStringLiteral("13");
    runTask(connection.CmbAddr_Click(opening));
    const QStringList& s = view.steps;
    ASSERT_GE(s.size(), 8);
    // Poll and sampler stop before the session ends, and the new address is set only after ENDS,
    // so that ENDS still belongs to the old supply.
    EXPECT_EQ(s.mid(0, 8), QStringList({"chart grid", "poll off", "sampler off", "ENDS",
                                        "lock picture", "remote hidden", "address 13", "busy"}));
    // The poll starts again only when the connect sequence is through.
    EXPECT_EQ(s.mid(s.size() - 2), QStringList({"pointer", "poll on"}));
    // Goes up by one for each connect within the opening; the next test, with two connects, ends
    // at 2.
    EXPECT_EQ(opening->connection, 1);
    EXPECT_FALSE(opening->addressChanging);
}

TEST_F(ConnectionTest, AChoiceMadeDuringTheChangeIsTakenUpByIt) {
    // One reply for each connect: the first address gets 40 V and 5 A, the second 60 V and 3.30 A.
    view.replies["GMAX"] = {"400500,OK\r", "600330,OK\r"};
    bool chosen = false;
    view.duringExchange = [&](const QString& word) {
        // The flag lets only the first GMAX make a new choice; otherwise each connect would ask
        // for another and the change would go on.
        if (word == QLatin1String("GMAX") && !chosen) {
            chosen = true;
            view.list = QStringLiteral("05");
            // The list's handler runs again meanwhile and leaves the change to the one running.
            auto second = connection.CmbAddr_Click(opening);
            // The second call is done at once, without waiting for the running change, so two
            // connect sequences never overlap.
            EXPECT_TRUE(second.isReady());
        }
    };
    runTask(connection.CmbAddr_Click(opening));
    // The running change takes both addresses one after the other, with one GMAX for each.
    EXPECT_EQ(view.steps.filter("address "), QStringList({"address 00", "address 05"}));
    EXPECT_EQ(view.steps.filter("GMAX").size(), 2);
    EXPECT_EQ(view.steps.last(), "poll on");
    // The rating belongs to the address chosen last, not to the one the change began with.
    EXPECT_EQ(state.MaxV, 60);
    EXPECT_EQ(opening->connection, 2);
}

TEST_F(ConnectionTest, AFailureInsideAStartedAddressChangeIsReportedAndThePollGoesOn) {
    view.rosterFails = true;
    // A detached task has no caller to rethrow to, so its failure is looked for on stderr; the
    // capture has to begin before the task starts.
    testing::internal::CaptureStderr();
    platform::startDetached("CmbAddr_Click", connection.CmbAddr_Click(opening));
    ASSERT_TRUE(test_support::waitUntil([&] { return view.steps.contains("poll on"); }));
    const std::string error = testing::internal::GetCapturedStderr();
    // The report names the task as well as the exception's text, so a failure can be traced to its
    // handler.
    EXPECT_NE(error.find("CmbAddr_Click"), std::string::npos) << error;
    EXPECT_NE(error.find("roster unreadable"), std::string::npos) << error;
    // The lookup fails before anything is sent to the new supply. The pointer and the poll are put
    // back all the same, or the window would stay busy and without readings.
    EXPECT_EQ(view.steps.mid(view.steps.size() - 3),
              QStringList({"roster 00", "pointer", "poll on"}));
    EXPECT_FALSE(opening->addressChanging) << "the next choice of an address is taken";
}

} // namespace

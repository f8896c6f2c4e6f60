// "Read Fro PS", "Save To PS" and the reads of the connect sequence over a scripted supply and a
// fake window that writes down every step: the steps in their order per page, the tries, a
// transfer whose supply changes under it, and a failure inside a transfer started on its own.

#include "program_tables/table_transfer.h"

#include "grid_rows.h"
#include "platform/detached_task.h"
#include "tests/support/qt_printers.h"
#include "tests/support/wait_until.h"

#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace program_tables {
namespace {

using test_support::runTask;

const char* kindName(GridKind kind) {
    return kind == GridKind::Program ? "P" : kind == GridKind::External ? "E" : "M";
}

// A GETP reply that passes: 20 records of 10 characters, each followed by a separator, "OK" at
// 221 and CR; record 1 holds `first`.
QString getpReply(const QString& first) {
    // A record and its comma take 11 characters, so the 20 records end at 220 and the whole reply
    // has 223. The tests spoil it by length: left(222) loses the CR, left(221) the K as well.
    // `first` must be exactly 10 characters, or the OK moves.
    QString reply = first + ',';
    for (int k = 2; k <= 20; ++k)
        reply += QStringLiteral("0000000000,");
    return reply + QStringLiteral("OK\r");
}

// A GETM reply that passes: 9 records of 6 characters with separators, "OK" at 64.
QString getmReply(const QString& first) {
    QString reply = first + ',';
    for (int k = 2; k <= 9; ++k)
        reply += QStringLiteral("000000,");
    return reply + QStringLiteral("OK\r");
}

// Every call the transfer makes is one step; an exchange is written as the command sent.
class FakeHost : public TransferHost {
public:
    // The step is written before anything can fail, so a command that throws still shows in the
    // list. The hook runs before the reply is handed back, which lets a test change the supply in
    // the middle of an exchange. Once the script for a command is used up, the reply is an empty
    // string.
    QCoro::Task<QString> FutComm(protocol::Request request, protocol::CallSite) override {
        const QString word = QString::fromLatin1(protocol::commandWord(request.command()));
        steps << word + QString::fromStdString(request.parameter());
        if (throwOn == word)
            throw std::runtime_error("the line went away");
        if (afterExchange)
            afterExchange(word);
        QStringList& script = replies[word];
        co_return script.isEmpty() ? QString() : script.takeFirst();
    }
    QCoro::Task<bool> waitForLine(std::chrono::milliseconds timeout) override {
        steps << QStringLiteral("wait for the line %1 ms").arg(timeout.count());
        co_return true;
    }
    std::function<bool()> supplyGuard() const override {
        // The guard holds its own copy of the shared pointer and reads the flag at each call, so
        // one fetched when a transfer starts turns false as soon as a test clears *current.
        return [current = current] { return *current; };
    }
    void switchPoll(bool on) override { steps << (on ? "poll on" : "poll off"); }
    Page currentPage() const override { return page; }
    ProgramGrid& tableGrid(GridKind kind) override {
        return kind == GridKind::Program ? gridP : kind == GridKind::External ? gridE : gridM;
    }
    void showGrid(GridKind kind) override {
        steps << QStringLiteral("show %1").arg(kindName(kind));
    }
    void hideCellEditor(GridKind kind) override {
        steps << QStringLiteral("hide editor %1").arg(kindName(kind));
    }
    void setBusyPointer(bool busy) override { steps << (busy ? "busy" : "pointer"); }
    void setRunStopEnabled(bool enabled) override { steps << (enabled ? "run on" : "run off"); }
    void setTransferButtonsEnabled(bool enabled) override {
        steps << (enabled ? "buttons on" : "buttons off");
    }
    void focusTransferButton(TransferButton button) override {
        steps << (button == TransferButton::Read ? "focus read" : "focus save");
    }
    void showTransferRefusal(const QString& message) override { steps << "refused: " + message; }
    void EnablePresetOptions() override { steps << "selectors"; }
    void CheckProgramTable() override { steps << "check P"; }
    void CheckPresetTable() override { steps << "check M"; }

    QStringList steps;
    QHash<QString, QStringList> replies; // by command word, taken in turn; then empty
    QString throwOn;                     // the command word whose exchange throws
    std::function<void(const QString& word)> afterExchange;
    std::shared_ptr<bool> current = std::make_shared<bool>(true);
    Page page = Page::InternalTimedProgram;
    // Row 1 lasts 5 seconds, so this table allows Run as it stands. Its 22.2 V differs from the
    // 12.3 V of the scripted reply, which shows whether a read reached the grid.
    ProgramGrid gridP = test::gridOf(GridKind::Program, 20, {"22.2", "1.00", "00", "05"});
    ProgramGrid gridE{GridKind::External};
    ProgramGrid gridM = test::gridOf(GridKind::Preset, 9, {"22.2", "1.00"});
};

class TableTransferTest : public ::testing::Test {
protected:
    // The transfer works on these two by reference: a test clears Connected later and looks for
    // the reply in LastReply. v and host stand before transfer because members are built in order
    // of declaration.
    struct {
        bool Connected = true;
        QString LastReply;
    } v;
    FakeHost host;
    TableTransfer transfer{{v.Connected, v.LastReply}, host};
};

const QString kGetpReply = getpReply("1234500530");
const QString kPresets = getmReply("050100");

// Calls the two reads directly, so no wait, poll or button steps surround the exchange. A rejected
// or empty reply leads to one more try, then the read gives up. The table is checked either way,
// but shown only after it was filled.
TEST_F(TableTransferTest, ReadsTryTwiceAndFillOnlyFromAnAcceptedReply) {
    struct Case {
        const char* name;
        bool program;
        QStringList replies;
        QStringList steps;
        const char* voltage; // row 1 afterwards
    };
    const Case cases[] = {
        {"program at once", true, {kGetpReply}, {"GETP", "show P", "check P"}, "12.3"},
        {"program at the second try",
         true,
         {kGetpReply.left(222), kGetpReply},
         {"GETP", "GETP", "show P", "check P"},
         "12.3"},
        {"program never",
         true,
         {kGetpReply.left(222), kGetpReply.left(221)},
         {"GETP", "GETP", "check P"},
         "22.2"},
        {"presets at once", false, {kPresets}, {"GETM", "show M", "selectors", "check M"}, "05.0"},
        {"presets never", false, {}, {"GETM", "GETM", "check M"}, "22.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost fresh;
        // A new host per case keeps an earlier case's filled grid from passing for this result. v
        // is shared, so LastReply still holds the previous reply when a read starts.
        TableTransfer read{{v.Connected, v.LastReply}, fresh};
        fresh.replies[c.program ? "GETP" : "GETM"] = c.replies;
        runTask(c.program ? read.ReadProgramFromPS() : read.ReadPresetsFromPS());
        EXPECT_EQ(fresh.steps, c.steps);
        const ProgramGrid& grid = c.program ? fresh.gridP : fresh.gridM;
        EXPECT_EQ(grid.text(1, c.program ? 1 : 2), c.voltage);
        // A rejected reply is kept too, and a read without any answer replaces the earlier text
        // with an empty one.
        EXPECT_EQ(v.LastReply, c.replies.isEmpty() ? QString() : c.replies.last());
    }
}

// Of these pages, only the internal timed program goes through the pointer, Run and button steps.
// The external page and the data log send nothing, yet the poll is still switched off and on
// again. Run comes back because the reply gives step 1 a time of 05:30.
TEST_F(TableTransferTest, ReadFromPsTakesItsStepsInOrderOnEachPage) {
    struct Case {
        Page page;
        QStringList steps;
    };
    const Case cases[] = {
        {Page::InternalTimedProgram,
         {"wait for the line 200 ms", "poll off", "busy", "run off", "buttons off", "GETP",
          "show P", "check P", "hide editor P", "run on", "buttons on", "pointer", "poll on",
          "focus read"}},
        {Page::ExternalTimedProgram,
         {"wait for the line 200 ms", "poll off", "poll on", "focus read"}},
        {Page::InternalPresetMemory,
         {"wait for the line 200 ms", "poll off", "GETM", "show M", "selectors", "check M",
          "hide editor M", "poll on"}},
        {Page::DataLog, {"wait for the line 200 ms", "poll off", "poll on"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.page));
        host.steps.clear();
        host.page = c.page;
        // An exchange takes its reply out of the list, so both scripts are filled again for each
        // case.
        host.replies["GETP"] = {kGetpReply};
        host.replies["GETM"] = {kPresets};
        runTask(transfer.CmdRS_Click());
        EXPECT_EQ(host.steps, c.steps);
    }
}

// The last four digits of a record are minutes and seconds, so 0000 leaves step 1 without time.
// The second read is scripted with a time again, which leaves the missing connection as the reason
// under test.
TEST_F(TableTransferTest, RunStaysOffAfterAReadWhoseFirstStepHasNoTime) {
    host.replies["GETP"] = {getpReply("1234500000")};
    runTask(transfer.CmdRS_Click());
    EXPECT_TRUE(host.steps.contains("run off"));
    EXPECT_FALSE(host.steps.contains("run on"));
    v.Connected = false;
    host.replies["GETP"] = {kGetpReply};
    host.steps.clear();
    runTask(transfer.CmdRS_Click());
    EXPECT_FALSE(host.steps.contains("run on")) << "not while no supply is connected";
}

// No reply is scripted for PROP or PROM, so the save gets empty answers and still sends each row
// once. Program steps count from 00, which makes row 20 step 19, while presets count from 1. PROP
// 00 222 100 00 05 is the first step with 22.2 V, 1.00 A, 0 minutes and 5 seconds. On both pages
// the preset check comes after the poll is on again.
TEST_F(TableTransferTest, SaveToPsSendsEveryRowThenThePresetPass) {
    struct Case {
        Page page;
        QStringList before;
        QString first, last;
        int commands;
        QStringList after;
    };
    const Case cases[] = {
        {Page::InternalTimedProgram,
         {"wait for the line 200 ms", "poll off", "busy", "run off", "buttons off"},
         "PROP002221000005",
         "PROP192221000005",
         20,
         {"run on", "buttons on", "pointer", "poll on", "check M", "focus save"}},
        {Page::InternalPresetMemory,
         {"wait for the line 200 ms", "poll off"},
         "PROM1222100",
         "PROM9222100",
         9,
         {"poll on", "check M"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.page));
        host.steps.clear();
        host.page = c.page;
        runTask(transfer.CmdSS_Click());
        const QStringList& s = host.steps;
        // Ends the test on a wrong count, since the indexes below could then run past the end. The
        // timed page needs 5 + 20 + 6 = 31 steps.
        ASSERT_EQ(s.size(), c.before.size() + c.commands + c.after.size())
            << s.join(" | ").toStdString();
        EXPECT_EQ(s.mid(0, c.before.size()), c.before);
        EXPECT_EQ(s[c.before.size()], c.first);
        EXPECT_EQ(s[c.before.size() + c.commands - 1], c.last);
        EXPECT_EQ(s.mid(c.before.size() + c.commands), c.after);
    }
}

// The table is judged before the first command goes: rows 1 to 6 could be sent, yet no PROP
// appears. The closing steps are those of a finished save, so a refusal leaves neither the poll
// nor the buttons switched off.
TEST_F(TableTransferTest, ASaveThatCannotBeSentSaysWhyAndSendsNothing) {
    host.gridP.setText(7, 1, "123.4"); // more volts than the field holds
    runTask(transfer.CmdSS_Click());
    ASSERT_EQ(host.steps.filter("refused: ").size(), 1);
    EXPECT_TRUE(host.steps.filter("refused: ").first().contains("Step 7"));
    EXPECT_TRUE(host.steps.filter("PROP").isEmpty());
    EXPECT_EQ(host.steps.mid(host.steps.size() - 6),
              QStringList({"run on", "buttons on", "pointer", "poll on", "check M", "focus save"}));
}

// The flag falls during GETP, so a reply that would pass is neither stored in LastReply nor put in
// the grid, and the closing steps are left out as well.
TEST_F(TableTransferTest, ATransferWhoseSupplyChangesTouchesNothingMore) {
    host.afterExchange = [this](const QString&) { *host.current = false; };
    host.replies["GETP"] = {kGetpReply};
    runTask(transfer.CmdRS_Click());
    EXPECT_EQ(host.steps, QStringList({"wait for the line 200 ms", "poll off", "busy", "run off",
                                       "buttons off", "GETP"}))
        << "the poll is left to the address change";
    EXPECT_EQ(host.gridP.text(1, 1), "22.2");
    EXPECT_TRUE(v.LastReply.isEmpty());

    host.steps.clear();
    runTask(transfer.CmdSS_Click());
    EXPECT_TRUE(host.steps.isEmpty()) << "nothing starts for a supply no longer shown";
}

// The page is the default timed program, so the read fails at GETP and the save at its first PROP.
// The report must carry both the name given to startDetached and the exception's message.
TEST_F(TableTransferTest, AFailureInsideAStartedTransferIsReportedAndThePollGoesOn) {
    for (const char* word : {"GETP", "PROP"}) {
        SCOPED_TRACE(word);
        host.steps.clear();
        host.throwOn = word;
        const bool read = QLatin1String(word) == QLatin1String("GETP");
        testing::internal::CaptureStderr();
        platform::startDetached(read ? "CmdRS_Click" : "CmdSS_Click",
                                read ? transfer.CmdRS_Click() : transfer.CmdSS_Click());
        ASSERT_TRUE(test_support::waitUntil([&] { return host.steps.contains("poll on"); }));
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_NE(error.find(read ? "CmdRS_Click" : "CmdSS_Click"), std::string::npos) << error;
        EXPECT_NE(error.find("the line went away"), std::string::npos) << error;
        // The focus and preset check steps that end a normal click must not follow a failure.
        EXPECT_EQ(host.steps.last(), "poll on") << "switched on again as the transfer ends";
    }
}

} // namespace
} // namespace program_tables

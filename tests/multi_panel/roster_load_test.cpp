// The roster load over a MultiPS table and a fake window: what each row and reply gives a slot,
// and what is asked.

#include "fake_multi_host.h"

#include "multi_panel/roster_load.h"
#include "platform/database.h"
#include "shell/control_database.h"

#include "tests/support/wait_until.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using multi_panel::SupplySlot;
using protocol::CallSite;
using protocol::Command;
using test_support::runTask;

// Each test gets its own database file with a freshly created MultiPS table. Rows are changed
// through execute() first, then load() runs the roster load to its end against the fake window.
class RosterLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so the tests can use db
        // and roster without checking them.
        ASSERT_TRUE(folder.isValid());
        platform::db::Error error;
        db = platform::db::Database::open(folder.filePath("roster.db"), "pw", true, &error);
        ASSERT_TRUE(db) << error.message.toStdString();
        ASSERT_TRUE(shell::CreateTable(*db, "MultiPS", &error)) << error.message.toStdString();
        openRoster();
        opening = std::make_shared<supply_session::Opening>();
    }
    void openRoster() {
        platform::db::Error error;
        roster = db->openTable("MultiPS", &error);
        ASSERT_TRUE(roster) << error.message.toStdString();
    }
    void execute(const QString& sql, const QVariantList& params = {}) {
        platform::db::Error error;
        ASSERT_GE(db->execute(sql, params, &error), 0) << error.message.toStdString();
        // The recordset is opened anew after each statement, so that the load walks one opened
        // after the change.
        openRoster();
    }
    void load() { runTask(multi_panel::loadSupplyRoster(host, state, *roster, opening)); }
    // The commands sent to one address, in order.
    std::vector<Command> sentTo(const QString& address) const {
        std::vector<Command> commands;
        for (const auto& each : host.sent)
            if (each.address == address)
                commands.push_back(each.command);
        return commands;
    }

    // The order of these members matters: destruction runs backwards, so the recordset goes before
    // its database, and the database before the folder that holds its file.
    QTemporaryDir folder;
    std::unique_ptr<platform::db::Database> db;
    std::unique_ptr<platform::db::Recordset> roster;
    FakeMultiHost host;
    MultiFrmState state;
    supply_session::OpeningToken opening;
};

// GMAX gives volts in tenths from three characters and amps in hundredths from the rest, where a
// fourth digit counts: 500 is 5 A, 1000 is 10 A. Fewer than 6 characters mean a silent supply:
// ratings and limit become 0 and GOVP is not sent.
TEST_F(RosterLoadTest, RepliesGiveRatingsAndLimit) {
    struct Case {
        const char* name;
        QString gmax;
        QString govp;
        float volts, amps; // the slot held 12 V, 3 A and 7 V before
        int limit;
        bool asksLimit;
    };
    // A GMAX field that is not a number keeps the slot's old rating, so "4x0" leaves 12 V, while
    // an unreadable limit becomes 0 and does not keep 7. The limit is in tenths, rounded with
    // halves to even: 385 and 405 give 38 and 40, 395 and 415 give 40 and 42.
    const Case cases[] = {
        {"a full reply", "400500,OK\r", "405,", 40, 5, 40, true},
        {"a 10 A supply", "2001000OK\r", "210,", 20, 10, 21, true},
        {"5 characters: silent", "40050", "405,", 0, 0, 0, false},
        {"no reply: silent", "", "405,", 0, 0, 0, false},
        {"6 characters without digits", "abcdef", "415,", 12, 3, 42, true},
        {"voltage without digits", "4x0500,OK\r", "385,", 12, 5, 38, true},
        {"blanks around the digits", " 40 50,OK\r", "395,", 4, 0.5f, 40, true},
        {"no limit reply", "400500,OK\r", "", 40, 5, 0, true},
        {"limit reply without a number", "400500,OK\r", ",OK\r", 40, 5, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host empties the list of frames, so each case counts only its own.
        host = FakeMultiHost();
        host.reply = [&](const FakeMultiHost::Sent& sent) {
            // The other addresses stay silent.
            if (sent.address != "00")
                return QString();
            return sent.command == Command::Gmax ? c.gmax : c.govp;
        };
        SupplySlot& slot = state.Supply[0];
        // Set again for each case, because the slot outlives the load and would carry over the
        // ratings of the case before.
        slot.RatedV = 12;
        slot.RatedC = 3;
        slot.UVL = 7;
        load();
        EXPECT_FLOAT_EQ(slot.RatedV, c.volts);
        EXPECT_FLOAT_EQ(slot.RatedC, c.amps);
        EXPECT_EQ(slot.UVL, c.limit);
        const std::vector<Command> expected =
            c.asksLimit ? std::vector{Command::Gmax, Command::Govp} : std::vector{Command::Gmax};
        EXPECT_EQ(sentTo("00"), expected);
    }
    // The blank costs no digit: this is 40.5 rounded to 40, not 4. A negative limit counts as 0.
    EXPECT_EQ(multi_panel::uvlFromGovp(" 405,OK\r"), 40);
    EXPECT_EQ(multi_panel::uvlFromGovp("-405"), 0);
}

TEST_F(RosterLoadTest, EveryRowFillsItsSlotAndEveryAddressIsAsked) {
    execute("UPDATE MultiPS SET Location = 'Bench A', Description = 'left', Connect = 1, "
            "Visible = 1, MinC = 0.5, MaxC = 2.5, MinT = 30, MaxT = 91 WHERE AddressID = '01'");
    execute("UPDATE MultiPS SET Connect = 1, MaxV = NULL WHERE AddressID = '02'");
    // An address stored without its leading zero must still find slot 7 and be asked as "07".
    execute("UPDATE MultiPS SET AddressID = '7' WHERE AddressID = '07'");
    execute("DELETE FROM MultiPS WHERE AddressID IN ('30', '31')");
    // Every slot gets values no row contains, so that what the load wrote can be told from what it
    // left alone.
    for (SupplySlot& slot : state.Supply) {
        slot.Samples[0][1] = 5.5f;
        slot.AxisMaxV = 99;
        slot.Location = "old";
    }
    // Starts as true, so the check below fails if the hook never runs.
    bool timerDuringLoad = true;
    host.duringWait = [&](const FakeMultiHost::Sent&) { timerDuringLoad = host.pollTimer; };
    load();

    // 30 rows remain and no supply answers, so each address gets GMAX alone, whether connected or
    // not.
    ASSERT_EQ(host.sent.size(), 30u);
    for (std::size_t k = 0; k < host.sent.size(); ++k) {
        EXPECT_EQ(host.sent[k].address, QString::asprintf("%02zu", k));
        EXPECT_EQ(host.sent[k].site, CallSite::RosterGmax);
    }
    EXPECT_EQ(host.eventRuns, 30);
    EXPECT_FALSE(timerDuringLoad);
    EXPECT_TRUE(host.pollTimer);
    EXPECT_EQ(state.ConnectedCount, 2);
    EXPECT_EQ(state.VisibleCount, 1);

    const SupplySlot& one = state.Supply[1];
    EXPECT_EQ(one.Location, "Bench A");
    EXPECT_EQ(one.Description, "left");
    EXPECT_TRUE(one.Connect && one.Visible);
    EXPECT_FLOAT_EQ(one.AxisMinC, 0.5f);
    EXPECT_EQ(one.AxisMaxT, 91);
    const multi_panel::AxisLabels& labels = host.labels.at(1);
    EXPECT_EQ(labels.LabC[0], "0.50A");
    EXPECT_EQ(labels.LabC[1], "1.50A");
    // The middle label is the mean of both ends: (0.5 + 2.5) / 2 = 1.50 A.
    EXPECT_EQ(labels.LabC[2], "2.50A");
    EXPECT_EQ(labels.LabV[1], "20.0V");
    EXPECT_EQ(labels.LabW[2], "200W");
    EXPECT_EQ(labels.LabT[0], "30S");
    EXPECT_EQ(labels.LabT[1], "61S"); // 60.5, halves away from zero
    EXPECT_EQ(labels.LabT[2], "91S");

    // A Null maximum keeps the slot's value and the labels that need it.
    EXPECT_FLOAT_EQ(state.Supply[2].AxisMaxV, 99);
    EXPECT_EQ(host.labels.at(2).LabV[0], "0.0V");
    // The middle and top labels both need the maximum; without it they are left unset, while the
    // bottom one needs only the minimum.
    EXPECT_EQ(host.labels.at(2).LabV[1], std::nullopt);
    EXPECT_EQ(host.labels.at(2).LabV[2], std::nullopt);
    EXPECT_EQ(state.Supply[2].Location, ""); // Null reads empty
    EXPECT_EQ(state.Supply[7].AddressID, "07");

    // Every history starts afresh, the older columns stay; slots without a row are untouched.
    for (const SupplySlot& slot : state.Supply) {
        // Slots 30 and 31 are included here although they have no row: restarting the histories
        // covers the whole array, not just the rows loaded.
        EXPECT_EQ(slot.Samples[0][0], multi_panel::kEndOfHistory);
        EXPECT_EQ(slot.Samples[1][0], multi_panel::kEndOfHistory);
        // A restart writes only column 0; the end mark there comes before whatever older columns
        // still hold.
        EXPECT_FLOAT_EQ(slot.Samples[0][1], 5.5f);
    }
    EXPECT_EQ(state.Supply[30].Location, "old");
    EXPECT_FLOAT_EQ(state.Supply[31].AxisMaxV, 99);
}

TEST_F(RosterLoadTest, AClosedOpeningStopsTheLoadWithoutTouchingTheSlots) {
    state.Supply[2].RatedV = 30;
    state.Supply[2].Samples[0][0] = 1.5f;
    host.duringWait = [&](const FakeMultiHost::Sent& sent) {
        // The opening ends while address 02 waits for its reply, after 00 and 01 have been dealt
        // with.
        if (sent.address == "02")
            opening->unloading = true;
    };
    host.pollTimer = false;
    load();
    EXPECT_EQ(host.sent.size(), 3u);
    // Silence would normally set the rating to 0, so the 30 shows that the load stopped before
    // judging the reply.
    EXPECT_FLOAT_EQ(state.Supply[2].RatedV, 30); // its reply, cut short, is not read
    // The histories are not restarted by a load that is cut short.
    EXPECT_FLOAT_EQ(state.Supply[2].Samples[0][0], 1.5f);
    EXPECT_FALSE(host.labels.count(2));
}

} // namespace

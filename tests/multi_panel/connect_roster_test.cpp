// The connect set-up grid's marks written into the roster while another program holds the file.

#include "multi_panel/connect_roster.h"
#include "platform/database.h"
#include "shell/control_database.h"

#include "tests/support/peer_program.h"
#include "tests/support/stepping_clock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace multi_panel;

// Past the busy time-out the writing stops at the first record instead of waiting again for each
// of the 32, and the roster keeps its marks.
TEST(ConnectRosterTest, MarksStopAtTheFirstRecordAnotherProgramHoldsOff) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("VKT.DB");
    platform::db::Error error;
    auto db = platform::db::Database::open(file, "pw", true, &error);
    ASSERT_TRUE(db) << error.message.toStdString();
    ASSERT_TRUE(shell::CreateTable(*db, "MultiPS", &error)) << error.message.toStdString();
    auto roster = db->openTable("MultiPS", &error);
    ASSERT_TRUE(roster);
    ConnectGrid grid;
    fillConnectGrid(grid, *roster, {});
    for (int row = 1; row < grid.rows(); ++row)
        grid.setText(row, ConnectGrid::Connect, ConnectGrid::kMark);

    test_support::DatabasePeer other(file, "pw");
    ASSERT_EQ(other.open(), "opened");
    ASSERT_EQ(other.ask("hold"), "holding");
    {
        test_support::SteppingClock clock(std::chrono::seconds(1));
        EXPECT_FALSE(storeConnectMarks(grid, *roster, &error));
        EXPECT_EQ(error.kind, platform::db::Error::Kind::Busy);
        // One busy wait of five one-second readings, and its first reading.
        EXPECT_LE(clock.readings(), 7);
    }
    ASSERT_EQ(other.ask("release"), "released");
    EXPECT_EQ(other.query("SELECT count(*) FROM MultiPS WHERE Connect"), QStringList({"0"}));
}

} // namespace

// The scan over the rows of the connect set-up grid, with a fake window.

#include "fake_multi_host.h"

#include "multi_panel/connect_scan.h"

#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

namespace {

using multi_panel::ConnectGrid;
using test_support::runTask;

// Runs one scan over seven rows and compares the marks afterwards. The fake host answers each
// exchange at once from the same table, so neither a line nor a timeout is involved.
TEST(ConnectScan, AnsweringRowsAreMarkedAndSilentOnesLoseBothMarks) {
    struct Row {
        const char* address;
        const char* reply;
        const char* marksBefore; // connect and visible, "Y" or "-"
        const char* marksAfter;
    };
    // The expected marks hold the scan to "OK" at one fixed place, after seven characters.
    // "200500,OK" has seven before it and counts; "20050,OK" has six and is treated like silence.
    // An answer sets the connect mark and leaves the visible mark as it was.
    const Row rows[] = {
        {"00", "2001000OK\r", "--", "Y-"}, // answers: connected, visible mark kept
        {"01", "200500,OK\r", "YY", "YY"}, {"02", "", "YY", "--"}, // silent
        {"03", "200500,O", "Y-", "--"},                            // cut short before "OK"
        {"04", "20050,OK\r", "YY", "--"},                          // "OK" one place early
        {"5", "400500,OK\r", "--", "Y-"}, // the grid's text is the address asked
        {"", "400500,OK\r", "YY", "YY"},  // the reply decides, whatever was asked
    };
    auto grid = std::make_shared<ConnectGrid>();
    // The one row left is the heading, so the table's row r lands in grid row r + 1.
    grid->setRows(1);
    for (const Row& row : rows) {
        const auto mark = [](char c) { return c == 'Y' ? QString("Y") : QString(); };
        grid->addRow(QString(row.address) + "\tloc\t" + mark(row.marksBefore[0]) + "\t" +
                     mark(row.marksBefore[1]) + "\tdesc");
    }
    FakeMultiHost host;
    // Looks the reply up by the exact address text. If the scan asked "05" for the row holding
    // "5", no row would match and the empty reply would cost that row its mark.
    host.reply = [&](const FakeMultiHost::Sent& sent) {
        for (const Row& row : rows)
            if (sent.address == row.address)
                return QString(row.reply);
        return QString();
    };
    runTask(multi_panel::scanConnectGrid(host, grid, std::make_shared<supply_session::Opening>()));

    // Must stop the test on a mismatch, because the loop below indexes host.sent by table row.
    ASSERT_EQ(host.sent.size(), std::size(rows));
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(host.sent[r].address, rows[r].address);
        EXPECT_EQ(host.sent[r].site, protocol::CallSite::ScanGmax);
        const int row = int(r) + 1;
        const QString after = rows[r].marksAfter;
        EXPECT_EQ(grid->text(row, ConnectGrid::Connect), after[0] == 'Y' ? "Y" : "");
        EXPECT_EQ(grid->text(row, ConnectGrid::Visible), after[1] == 'Y' ? "Y" : "");
        EXPECT_EQ(grid->text(row, ConnectGrid::Location), "loc");
    }
    // One repaint for the whole scan, not one per row, and the busy pointer is set once and
    // released once.
    EXPECT_EQ(host.paints, 1);
    EXPECT_EQ(host.pointer, std::vector<bool>({true, false}));
}

// With no address to ask, the scan still sets and releases the pointer and repaints, so a caller
// sees the same ending as after a full scan.
TEST(ConnectScan, AGridOfOnlyItsHeadingRowSendsNothingAndRepaints) {
    auto grid = std::make_shared<ConnectGrid>();
    grid->setRows(1);
    FakeMultiHost host;
    runTask(multi_panel::scanConnectGrid(host, grid, std::make_shared<supply_session::Opening>()));
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(host.paints, 1);
    EXPECT_EQ(host.pointer, std::vector<bool>({true, false}));
}

TEST(ConnectScan, StopsWhenItsOpeningClosesAndCopesWithAGridCutMeanwhile) {
    struct Case {
        const char* name;
        bool close; // the panel closes during the second exchange
        int cutTo;  // rows the grid is cut to during the second exchange, 0 none
        std::size_t asked;
        int paints;
    };
    // Both cases end after the exchanges for 00 and 01 although four rows were there. A closed
    // panel must not be repainted; a shortened grid still is.
    const Case cases[] = {
        {"closed", true, 0, 2, 0},
        {"grid refilled with fewer rows", false, 2, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = std::make_shared<ConnectGrid>();
        grid->setRows(1);
        for (int i = 0; i < 4; ++i)
            grid->addRow(QString::asprintf("%02d\t\tY\tY\t", i));
        auto opening = std::make_shared<supply_session::Opening>();
        FakeMultiHost host;
        // The fake records an exchange before it calls this, so the one for 01 is already counted
        // when the change happens, and its reply arrives afterwards.
        host.duringWait = [&](const FakeMultiHost::Sent& sent) {
            if (sent.address != "01")
                return;
            if (c.close)
                opening->unloading = true;
            // Cutting to two rows leaves the heading and 00. The row for 01 is gone by the time
            // its reply comes back, so the scan must not write to it.
            if (c.cutTo)
                grid->setRows(c.cutTo);
        };
        runTask(multi_panel::scanConnectGrid(host, grid, opening));
        EXPECT_EQ(host.sent.size(), c.asked);
        EXPECT_EQ(host.paints, c.paints);
        // No reply function is set, so 00 got an empty reply and lost its mark before the
        // interruption. Work done up to that point stays.
        EXPECT_EQ(grid->text(1, ConnectGrid::Connect), "");
    }
}

} // namespace

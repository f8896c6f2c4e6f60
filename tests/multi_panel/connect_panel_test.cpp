// The connect set-up panel on an open window: the grid's editor writing to the roster, the marks
// applied by "Close", and the scan; against the emulated line.

#include "multi_fixture.h"

#include "multi_panel/connect_grid_view.h"
#include "multi_panel/millimetres.h"
#include "platform/database.h"

#include "tests/support/wait_until.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <map>

namespace {

using namespace std::chrono_literals;
using multi_panel::ConnectGrid;

class ConnectPanelTest : public MultiPanelTest {
protected:
    // Supplies at 00 (20 V / 10 A), 05 (60 V / 3.3 A, limit 30 V) and 13; the roster ends at 13.
    void open() {
        start({{"00:20V/10A", "05:60V/3.3A,uvl=30", "13:40V/5A"}});
        keepRosterRows(14);
        openMulti();
    }
    multi_panel::ConnectGridView& grid() const { return *window().FGridMulti(); }
    const ConnectGrid& cells() const { return window().connectGrid(); }

    void openGrid() {
        window().button(9)->trigger();
        ASSERT_TRUE(window().PBC()->isVisible());
        ASSERT_TRUE(window().button(9)->isChecked());
    }
    void clickCell(int row, int col) {
        QTableWidgetItem* item = grid().item(row - 1, col);
        ASSERT_NE(item, nullptr) << row << "," << col;
        grid().scrollToItem(item);
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {},
                          grid().visualItemRect(item).center());
    }
    // The roster as stored: address, location, description (Null as "<null>"), marks.
    struct Stored {
        QString location, description;
        bool connect = false, visible = false;
    };
    std::map<QString, Stored> stored() const {
        platform::db::Error error;
        auto rows = frame->controlData().Db->openQuery(
            "SELECT AddressID, Location, Description, Connect, Visible FROM MultiPS", {}, &error);
        std::map<QString, Stored> roster;
        const auto text = [](const QVariant& v) { return v.isNull() ? "<null>" : v.toString(); };
        for (rows->moveFirst(); !rows->eof(); rows->moveNext())
            roster[rows->value(0).toString()] = {text(rows->value(1)), text(rows->value(2)),
                                                 rows->value(3).toBool(), rows->value(4).toBool()};
        return roster;
    }
};

TEST_F(ConnectPanelTest, EditorWritesLocationAndDescriptionToTheRosterAtEveryKey) {
    open();
    execute("UPDATE MultiPS SET Description = 'bench 5' WHERE AddressID = '05'");
    openGrid();
    ASSERT_EQ(cells().rows(), 15);
    EXPECT_EQ(cells().text(0, 4), "Description");
    EXPECT_EQ(cells().text(6, 4), "bench 5");

    // A 21st character into a location: 20 in the cell, the editor and the roster.
    clickCell(6, ConnectGrid::Location);
    ASSERT_TRUE(window().TextP()->isVisible());
    EXPECT_TRUE(window().TextP()->hasFocus());
    QTest::keyClicks(window().TextP(), "abcdefghijklmnopqrstu");
    const QString twenty = "abcdefghijklmnopqrst";
    EXPECT_EQ(window().TextP()->text(), twenty);
    EXPECT_EQ(cells().text(6, ConnectGrid::Location), twenty);
    EXPECT_EQ(grid().item(5, ConnectGrid::Location)->text(), twenty);
    EXPECT_EQ(stored()["05"].location, twenty);

    // Down moves the editor to the next row's cell of the same column; Up back.
    QTest::keyClick(window().TextP(), Qt::Key_Down);
    EXPECT_EQ(grid().Row(), 7);
    EXPECT_EQ(window().TextP()->text(), "");
    QTest::keyClick(window().TextP(), Qt::Key_Up);
    EXPECT_EQ(grid().Row(), 6);
    EXPECT_EQ(window().TextP()->text(), twenty);
    EXPECT_EQ(stored()["06"].location, "<null>") << "passing over an empty cell stores nothing";

    // Emptying a description stores Null, and a refill shows an empty cell.
    clickCell(6, ConnectGrid::Description);
    EXPECT_EQ(window().TextP()->selectedText(), "bench 5");
    QTest::keyClick(window().TextP(), Qt::Key_Backspace);
    EXPECT_EQ(stored()["05"].description, "<null>");
    window().button(9)->trigger();
    openGrid();
    EXPECT_EQ(cells().text(6, ConnectGrid::Description), "");
    EXPECT_EQ(cells().text(6, ConnectGrid::Location), twenty);

    // A grid row whose address has no record keeps what is typed and writes nothing.
    execute("DELETE FROM MultiPS WHERE AddressID = '13'");
    requery();
    clickCell(14, ConnectGrid::Location);
    QTest::keyClicks(window().TextP(), "lab");
    EXPECT_EQ(cells().text(14, ConnectGrid::Location), "lab");
    clickCell(14, ConnectGrid::Connect);
    EXPECT_EQ(cells().text(14, ConnectGrid::Connect), "Y");
    window().CmdOKConnect()->click();
    EXPECT_EQ(stored().count("13"), 0u);
    EXPECT_EQ(stored().size(), 13u);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ConnectPanelTest, ClosingAppliesTheMarksAndTheScanMarksTheAnsweringAddresses) {
    open();
    multi->SelectChannel(3);
    for (auto& slot : multi->state.Supply)
        slot.Samples[0][0] = slot.Samples[1][0] = 1.5f; // a history under way everywhere
    openGrid();
    for (int address : {5, 13}) {
        clickCell(address + 1, ConnectGrid::Visible); // not without connect
        EXPECT_EQ(cells().text(address + 1, ConnectGrid::Visible), "");
        clickCell(address + 1, ConnectGrid::Connect);
        clickCell(address + 1, ConnectGrid::Visible);
        EXPECT_EQ(cells().rowColour(address + 1), ConnectGrid::kBothMarksColour);
    }
    clickCell(1, ConnectGrid::Connect); // 00 connected, then cleared again by Enter
    QTest::keyClick(grid().viewport(), Qt::Key_Return);
    EXPECT_EQ(cells().text(1, ConnectGrid::Connect), "");
    window().CmdOKConnect()->click();

    EXPECT_FALSE(window().PBC()->isVisible());
    EXPECT_FALSE(window().button(9)->isChecked());
    EXPECT_TRUE(window().PBM()->isVisible());
    for (const auto& [address, row] : stored()) {
        SCOPED_TRACE(address.toStdString());
        const bool marked = address == "05" || address == "13";
        EXPECT_EQ(row.connect, marked);
        EXPECT_EQ(row.visible, marked);
    }
    for (int i = 0; i < multi_panel::kSlots; ++i) {
        SCOPED_TRACE(i);
        const auto& slot = multi->state.Supply[std::size_t(i)];
        const bool marked = i == 5 || i == 13;
        EXPECT_EQ(slot.Connect, marked);
        EXPECT_EQ(slot.Visible, marked);
        if (i < 14) {
            EXPECT_EQ(slot.Samples[0][0], marked ? 1.5f : -2.0f);
            EXPECT_EQ(slot.Samples[1][0], marked ? 1.5f : -2.0f);
            EXPECT_EQ(window().TS(i)->isVisibleTo(window().PBM()), marked);
        }
    }
    EXPECT_EQ(multi->state.ConnectedCount, 2);
    EXPECT_EQ(multi->state.SelectedChannel, 5);
    EXPECT_EQ(statusPanel(8), "Connect:2 ");
    EXPECT_EQ(statusPanel(9), "Visible:2 ");
    EXPECT_EQ(statusPanel(10), "View:Now ");

    // The next pass asks the two connected addresses and no other.
    multi->TimerGETD.stop();
    line->clearTraffic();
    test_support::runTask(multi->TimerGETD_Timer(), 5s);
    EXPECT_EQ(frames(), QStringList({"GETD05", "GETD0="}));
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(multi->state.Supply[std::size_t(i)].Samples[0][0] == -2, i != 5 && i != 13) << i;
    multi->TimerGETD.start();

    // The scan marks the three answering addresses and clears the others' marks.
    openGrid();
    line->clearTraffic();
    window().CmdAutoScan()->click();
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            return frames().filter("GMAX").size() == 14 &&
                   window().form()->cursor().shape() == Qt::ArrowCursor;
        },
        10s));
    for (int address = 0; address < 14; ++address) {
        SCOPED_TRACE(address);
        const bool answers = address == 0 || address == 5 || address == 13;
        EXPECT_EQ(cells().text(address + 1, ConnectGrid::Connect), answers ? "Y" : "");
        EXPECT_EQ(cells().text(address + 1, ConnectGrid::Visible),
                  address == 5 || address == 13 ? "Y" : "");
    }
    EXPECT_EQ(stored()["00"].connect, false) << "the scan stores nothing";

    // Closing with no visible row hides every thumbnail and keeps the selection.
    for (int address : {5, 13})
        clickCell(address + 1, ConnectGrid::Visible);
    window().button(9)->trigger(); // released: the same as "Close"
    EXPECT_FALSE(window().PBC()->isVisible());
    for (int i = 0; i < 14; ++i)
        EXPECT_FALSE(window().TS(i)->isVisibleTo(window().PBM())) << i;
    EXPECT_EQ(statusPanel(8), "Connect:3 ");
    EXPECT_EQ(statusPanel(9), "Visible:0 ");
    EXPECT_EQ(multi->state.SelectedChannel, 5);
    EXPECT_TRUE(stored()["00"].connect);
}

// The first steps the README gives, on the supplies of ./run.sh and a fresh database.
TEST_F(ConnectPanelTest, TheReadmesFirstStepsShowRunShsThreeSupplies) {
    start({{"00:20V/10A,v=12.0,i=1.5,load=10,out=on", "05:60V/3.3A", "13:40V/5A,uvl=41"}});
    openMulti();
    // A fresh roster has every address out of the roster: the panel opens empty.
    EXPECT_EQ(statusPanel(8).trimmed(), "Connect:0");
    EXPECT_EQ(statusPanel(9).trimmed(), "Visible:0");
    for (QFrame* thumbnail : window().thumbnails())
        EXPECT_FALSE(thumbnail->isVisibleTo(window().form()));

    // The connect set-up, "AutoScan Connect", a Visible mark for each answering address, "Close".
    openGrid();
    ASSERT_EQ(grid().rowCount(), 32);
    window().CmdAutoScan()->click();
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            return frames().filter("GMAX").size() >= 32 + 3 &&
                   window().form()->cursor().shape() == Qt::ArrowCursor;
        },
        60s));
    for (int address = 0; address < 32; ++address) {
        const bool answers = address == 0 || address == 5 || address == 13;
        EXPECT_EQ(cells().text(address + 1, ConnectGrid::Connect), answers ? "Y" : "") << address;
        if (answers)
            clickCell(address + 1, ConnectGrid::Visible);
    }
    window().CmdOKConnect()->click();
    EXPECT_FALSE(window().PBC()->isVisible());
    EXPECT_EQ(statusPanel(8).trimmed(), "Connect:3");
    EXPECT_EQ(statusPanel(9).trimmed(), "Visible:3");
    for (int address = 0; address < 32; ++address)
        EXPECT_EQ(window().TS(address)->isVisibleTo(window().form()),
                  address == 0 || address == 5 || address == 13)
            << address;
}

TEST_F(ConnectPanelTest, LayoutFollowsTheWindowWhileTheGridIsOpen) {
    open();
    openGrid();
    const QRect before = window().FGridMulti()->geometry();
    EXPECT_EQ(window().PBC()->x(), multi_panel::mmToPixelsRounded(3));
    // The grid fills the panel but for the buttons' strip at the right.
    EXPECT_EQ(window().CmdAutoScan()->x(), window().CmdOKConnect()->x());
    EXPECT_GT(window().CmdAutoScan()->x(), before.right());
    EXPECT_LT(window().CmdOKConnect()->geometry().bottom(), window().PBC()->height());
}

} // namespace

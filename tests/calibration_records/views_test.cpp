/*
 * Drives the spot grid and the deviation chart with simulated clicks and keys on shown widgets,
 * and checks that the table, its view and the grid model agree. Input goes from the table to the
 * view, whose signals the fixture passes to the cell rules; these change the model, and the table
 * shows the result. The model counts its two header rows and the table does not, so model row 2 is
 * table row 0. The widgets have to be exposed before a test clicks, since the places to click are
 * taken from the laid-out table.
 */
#include "calibration_records/deviation_chart_view.h"
#include "calibration_records/grid_cell_rules.h"
#include "calibration_records/spot_settings.h"
#include "calibration_records/test_grid_view.h"
#include "platform/twips_colour.h"
#include "tests/calibration_records/qt_printing.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace calibration_records {
namespace {

// A shown voltage grid view of three spots, keys and leave-cell wired as in the window.
class TestGridViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.resize(260, 200);
        view = new TestGridView(&table, &grid);
        QObject::connect(view, &TestGridView::KeyPress, [this](int c) { outputKeyPress(grid, c); });
        QObject::connect(view, &TestGridView::KeyUp, [this](int key, Qt::KeyboardModifiers) {
            outputKeyUp(grid, key == Qt::Key_Delete);
        });
        // The signal comes before the move, so row() and column() still name the cell being left,
        // the one outputLeaveCell has to format and judge.
        QObject::connect(&grid, &TestGrid::leavingCell, [this] {
            left.emplace_back(grid.row(), grid.column());
            outputLeaveCell(grid);
        });
        fillSpots(grid, {1.0f, 10.5f, 20.0f});
        // Gives row 3 a display to judge its output against. Row 2 has none, so an output typed
        // there turns red.
        grid.setText(3, GridColumn::Display, QStringLiteral("10.50"));
        table.show();
        // A fatal failure in SetUp keeps the test body from running, so no test clicks on a table
        // that is not on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    }

    // Takes a model row, so row 3 becomes table row 1. Item rectangles are in viewport
    // coordinates, which is why the click goes to the viewport and not to the table.
    void clickCell(int row, int column) {
        const QRect r = table.visualItemRect(table.item(row - kFirstDataRow, column));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, r.center());
    }

    // Declared ahead of the table and therefore destroyed after it.
    TestGrid grid{GridKind::Voltage};
    QTableWidget table;
    TestGridView* view = nullptr;
    std::vector<std::pair<int, int>> left; // current cell at each LeaveCell
};

// At 15 twips a pixel, 450 twips make 30 pixels and 650 make 43.3, shown as 43. The table has a
// single header, twice a row high, in place of the model's two header rows.
TEST_F(TestGridViewTest, ShowsRowsTextsColoursAndTheTwipsWidths) {
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.item(1, 1)->text(), QStringLiteral("10.5"));
    EXPECT_EQ(table.item(1, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(table.columnWidth(0), 30); // 450 twips
    EXPECT_EQ(table.columnWidth(1), 43); // 650 twips
    EXPECT_EQ(table.horizontalHeader()->height(), 2 * view->rowHeight());
    EXPECT_EQ(table.item(1, 2)->textAlignment(), int(Qt::AlignCenter));

    grid.setColour(3, GridColumn::Display, kVerdictGreen);
    EXPECT_EQ(table.item(1, 2)->foreground().color(), QColor(0, 128, 0));
    // An empty colour must take the role away altogether; a black brush would not compare equal to
    // an empty QVariant.
    grid.setColour(3, GridColumn::Display, CellColour{});
    EXPECT_EQ(table.item(1, 2)->data(Qt::ForegroundRole), QVariant());

    fillSpots(grid, {});
    EXPECT_EQ(table.rowCount(), 0);
}

// Typing leaves the text as entered. Leaving the cell turns 10.6 into 10.60 and judges it against
// the display of 10.50, which is near enough for green.
TEST_F(TestGridViewTest, AClickLeavesTheOldCellWhileItIsStillCurrent) {
    clickCell(3, 3);
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.column(), 3);
    QTest::keyClicks(&table, "10.6");
    EXPECT_EQ(grid.text(3, GridColumn::Output), QStringLiteral("10.6"));

    clickCell(2, 3);
    EXPECT_EQ(left.back(), (std::pair{3, 3}));
    EXPECT_EQ(grid.text(3, GridColumn::Output), QStringLiteral("10.60"));
    EXPECT_EQ(grid.colour(3, GridColumn::Output), kVerdictGreen);
    EXPECT_EQ(table.item(1, 3)->text(), QStringLiteral("10.60"));

    // The Step column is fixed: a click there moves nothing.
    const auto leaves = left.size();
    clickCell(4, 0);
    EXPECT_EQ(left.size(), leaves);
    EXPECT_EQ(grid.row(), 2);
}

TEST_F(TestGridViewTest, KeysTypeDeleteAndNavigate) {
    clickCell(2, 3);
    QSignalSpy typed(view, &TestGridView::KeyPress);
    QTest::keyClick(&table, Qt::Key_1);
    QTest::keyClick(&table, Qt::Key_Backspace);
    QTest::keyClick(&table, Qt::Key_A);
    QTest::keyClick(&table, Qt::Key_Delete);
    // The three are 1, Backspace and A, so index 1 holds Backspace with its code 8. Delete reaches
    // the grid through KeyUp instead, and it empties the cell whatever the A left there.
    ASSERT_EQ(typed.count(), 3); // Delete types nothing
    EXPECT_EQ(typed.at(1).at(0).toInt(), 8);
    EXPECT_TRUE(grid.text(2, GridColumn::Output).isEmpty());

    QTest::keyClick(&table, Qt::Key_5);
    QTest::keyClick(&table, Qt::Key_Down); // moves, leaving the typed cell
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.text(2, GridColumn::Output), QStringLiteral("5.00"));
    EXPECT_EQ(grid.colour(2, GridColumn::Output), kVerdictRed); // display 0
    QTest::keyClick(&table, Qt::Key_Left);
    QTest::keyClick(&table, Qt::Key_Left);
    QTest::keyClick(&table, Qt::Key_Left); // column 0 is never current
    EXPECT_EQ(grid.column(), 1);
}

// The link works both ways: a cell set in the model moves the table, and a double click on table
// row 0 makes model row 2 current while raising DblClick once.
TEST_F(TestGridViewTest, TheTableFollowsTheModelsCurrentCellAndRaisesDoubleClicks) {
    grid.setCurrentCell(4, 2);
    EXPECT_EQ(table.currentRow(), 2);
    EXPECT_EQ(table.currentColumn(), 2);
    QSignalSpy clicks(view, &TestGridView::DblClick);
    const QRect r = table.visualItemRect(table.item(0, 1));
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.column(), 1);
}

TEST_F(TestGridViewTest, TopRowAndTheCurrentCellsPlaceInTwips) {
    // Twenty spots are more than a table 200 pixels high can show, so there is something to
    // scroll.
    std::vector<float> settings(20);
    for (std::size_t i = 0; i < settings.size(); ++i)
        settings[i] = 1.0f + float(i);
    fillSpots(grid, settings);
    QApplication::processEvents();
    EXPECT_EQ(view->topRow(), kFirstDataRow);
    const double row = platform::pixelsToTwips(view->rowHeight());
    const double firstTop = platform::pixelsToTwips(table.viewport()->geometry().top());
    EXPECT_NEAR(firstTop, 2 * row + platform::pixelsToTwips(table.frameWidth()), 1e-9)
        << "below the two header rows";

    // With row 6 on top, row 7 starts one row height below the first place. Once row 7 is on top
    // it takes that place itself.
    view->setTopRow(6);
    EXPECT_EQ(view->topRow(), 6);
    grid.setCurrentCell(7, int(GridColumn::Setting));
    EXPECT_NEAR(view->cellTopTwips(), firstTop + row, 1e-9);
    EXPECT_NEAR(view->cellHeightTwips(), row, 1e-9);
    view->setTopRow(7);
    EXPECT_NEAR(view->cellTopTwips(), firstTop, 1e-9);

    view->setTopRow(1); // a header row: nothing
    EXPECT_EQ(view->topRow(), 7);
    view->setTopRow(grid.rows() - 1); // the last row: as far as the rows below allow
    EXPECT_GT(view->topRow(), 7);
    EXPECT_LE(view->topRow(), grid.rows() - 1);
}

TEST(DeviationChartViewTest, PaintsTheChartAndRaisesDoubleClicks) {
    QWidget box;
    box.resize(200, 140);
    DeviationChartView view(&box, GridKind::Current);
    TestGrid grid(GridKind::Current);
    fillSpots(grid, {0.25f, 0.5f});
    // Output minus Display is 0.02 at both spots, so the curve between them is level and its
    // height can be worked out.
    for (int row : {2, 3}) {
        grid.setText(row, GridColumn::Display, QStringLiteral("0.400"));
        grid.setText(row, GridColumn::Output, QStringLiteral("0.420"));
    }
    view.setChart(deviationChart(grid, chartLimits(GridKind::Current, "0.05", "-0.05"), 2, 1));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QImage image = box.grab().toImage();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::black));
    // Deviation 0.02 between spots 1 and 2 of a scale 0-3 wide and 0.05 to -0.05 high.
    const QPoint p(int(200 * 1.5 / 3), int(140 * (0.05 - 0.02) / 0.1));
    // The point is at about (100, 42): half the width across, and 0.03 of the 0.1 span down from
    // the top.
    EXPECT_EQ(image.pixelColor(p), QColor(240, 0, 0));

    QSignalSpy clicks(&view, &DeviationChartView::DblClick);
    QTest::mouseDClick(&box, Qt::LeftButton, {}, QPoint(50, 50));
    // The single click must leave the count at one.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace
} // namespace calibration_records

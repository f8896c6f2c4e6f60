// The Qt views of the program grids: the events they raise and in which order, where cells
// are, and the cell editor's key codes and focus losses.

#include "program_tables/cell_editor_box.h"
#include "program_tables/output_checks.h"
#include "program_tables/program_grid_view.h"
#include "tests/program_tables/grid_rows.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace program_tables {
namespace {

using test::gridOf;

// A shown program grid of 20 steps that records its events with the current cell at each.
class GridViewTest : public ::testing::Test {
public:
    // The signals are connected only after the window is exposed, so events raised while it opens
    // do not reach the list. Each entry reads the grid's current cell at the moment of the signal,
    // which shows whether the cell had already changed by then.
    void SetUp() override {
        grid.setText(0, 1, "Voltage");
        view.resize(400, 200);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        const auto record = [this](const char* name) {
            return [this, name] {
                events << QStringLiteral("%1 %2,%3").arg(name).arg(grid.row()).arg(grid.col());
            };
        };
        QObject::connect(&view, &ProgramGridView::LeaveCell, record("Leave"));
        QObject::connect(&view, &ProgramGridView::EnterCell, record("Enter"));
        QObject::connect(&view, &ProgramGridView::Scroll, record("Scroll"));
        QObject::connect(&view, &ProgramGridView::RowColChange, record("RowCol"));
        QObject::connect(&view, &ProgramGridView::Click, record("Click"));
        QObject::connect(&view, &ProgramGridView::DblClick, record("DblClick"));
    }

    // For data rows only: the grid counts its header as row 0, while the view's items start at the
    // first data row, hence row - 1. The point is in viewport coordinates, so clicks on it go to
    // view.viewport().
    QPoint cellCentre(int row, int col) const {
        return view.visualItemRect(view.item(row - 1, col)).center();
    }

    // Declared before view, which is built from it, so the grid is there first and is destroyed
    // after the view. Column 0 holds the step number, columns 1 to 4 the values.
    ProgramGrid grid = gridOf(GridKind::Program, 20, {"05.0", "1.00", "00", "10"});
    ProgramGridView view{grid};
    QStringList events;
};

TEST_F(GridViewTest, MovesRaiseLeaveEnterAndRowColChangeInOrder) {
    ASSERT_EQ(grid.row(), 1);
    ASSERT_EQ(grid.col(), 1);
    view.moveTo(2, 3);
    EXPECT_EQ(events, QStringList({"Leave 1,1", "Enter 2,3", "RowCol 2,3"}));
    events.clear();
    // Moving to the cell that is already current raises nothing, and row 21 is one past the 20
    // data rows, so that move is ignored too.
    view.moveTo(2, 3);
    view.moveTo(21, 1); // outside the data rows
    EXPECT_TRUE(events.isEmpty()) << events.join(" | ").toStdString();

    // A cell below the rows shown scrolls into view between EnterCell and RowColChange.
    view.moveTo(20, 3);
    EXPECT_EQ(events, QStringList({"Leave 2,3", "Enter 20,3", "Scroll 20,3", "RowCol 20,3"}));
    // The first row shown whole, also when the last row is shown whole below a partial one.
    const int top = view.TopRow();
    // cellRect counts from the corner of the whole view, header included, so the upper edge of the
    // data area is taken in the same coordinates.
    const int viewportTop = view.viewport()->geometry().top();
    // Also makes sure that top - 1 below is a data row and not the header.
    EXPECT_GT(top, 1);
    EXPECT_GE(view.cellRect(top, 1).top(), viewportTop);
    EXPECT_LT(view.cellRect(top - 1, 1).top(), viewportTop);
}

TEST_F(GridViewTest, RefreshShowsTheModelWithoutEvents) {
    grid.setColour(1, 1, CellColour::Valid);
    grid.setColour(1, 2, CellColour::Invalid);
    grid.setText(3, 4, "42");
    // From the top, cutting the rows would not move the scroll bar, and a stray Scroll event could
    // not show up. The events of this move are cleared, since only refresh is under test.
    view.moveTo(20, 1); // scrolled down
    events.clear();
    view.refresh();
    // Grid row 3 is item row 2, because the view keeps the header apart from its items.
    EXPECT_EQ(view.item(2, 4)->text(), "42");
    EXPECT_EQ(view.item(0, 1)->foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(view.item(0, 2)->foreground().color(), QColor(192, 0, 0));
    EXPECT_EQ(view.horizontalHeaderItem(1)->text(), "Voltage");
    grid.cutToHeader(); // the scroll bar goes back to the top
    view.refresh();
    EXPECT_EQ(view.rowCount(), 0);
    EXPECT_TRUE(events.isEmpty()) << events.join(" | ").toStdString();
}

TEST_F(GridViewTest, CellRectanglesAreMeasuredFromTheGridsCorner) {
    const QRect header = view.cellRect(0, 2);
    const QRect cell = view.cellRect(1, 2);
    EXPECT_EQ(cell.left(), header.left());
    EXPECT_EQ(cell.top(), header.bottom() + 1);
    EXPECT_EQ(header.height(), view.RowHeight());
    EXPECT_EQ(cell.height(), view.RowHeight());
    EXPECT_EQ(cell.width(), 1400 / 15);
    // childAt takes coordinates of the view. Had cellRect measured from the viewport, the centre
    // of row 1 would land on the header and find another widget.
    EXPECT_EQ(view.childAt(cell.center()), view.viewport());
}

// One interaction with its expected result. mouseRow and mouseCol are the cell last hit by the
// mouse, with row 0 for the header and -1 where no row was hit or no mouse was used.
struct ClickCase {
    const char* name;
    std::function<void(GridViewTest&)> act;
    QStringList events;
    int mouseRow, mouseCol;
};

class GridClickTest : public GridViewTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(GridClickTest, RaisesItsEvents) {
    GetParam().act(*this);
    EXPECT_EQ(events, GetParam().events);
    EXPECT_EQ(view.MouseRow(), GetParam().mouseRow);
    EXPECT_EQ(view.MouseCol(), GetParam().mouseCol);
}

INSTANTIATE_TEST_SUITE_P(
    , GridClickTest,
    ::testing::Values(
        ClickCase{"ValueCell",
                  [](GridViewTest& t) {
                      QTest::mouseClick(t.view.viewport(), Qt::LeftButton, {}, t.cellCentre(3, 2));
                  },
                  {"Leave 1,1", "Enter 3,2", "RowCol 3,2", "Click 3,2"},
                  3,
                  2},
        ClickCase{"FixedColumnKeepsTheCell",
                  [](GridViewTest& t) {
                      // Column 0 cannot become current, so Click still reports 1,1 while MouseRow
                      // and MouseCol give the cell that was hit.
                      QTest::mouseClick(t.view.viewport(), Qt::LeftButton, {}, t.cellCentre(3, 0));
                  },
                  {"Click 1,1"},
                  3,
                  0},
        ClickCase{"HeaderRow",
                  [](GridViewTest& t) {
                      QHeaderView* header = t.view.horizontalHeader();
                      // The header has a viewport of its own, so the point is built from the left
                      // edge of section 2 and a few pixels inward.
                      const QPoint at(header->sectionViewportPosition(2) + 5, 5);
                      QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
                  },
                  {"Click 1,1"},
                  0,
                  2},
        ClickCase{"BelowTheLastRow",
                  [](GridViewTest& t) {
                      // One remaining row leaves empty space under it. The click lands three row
                      // heights below the centre of row 1, where row 4 would be: the column is
                      // still found, the row is not.
                      t.grid.cutToHeader();
                      t.grid.addRow({"1", "05.0", "1.00", "00", "10"});
                      t.view.refresh();
                      QTest::mouseClick(t.view.viewport(), Qt::LeftButton, {},
                                        t.cellCentre(1, 2) + QPoint(0, 3 * t.view.RowHeight()));
                  },
                  {"Click 1,1"},
                  -1,
                  2},
        ClickCase{"DoubleClickGivesOneClick",
                  [](GridViewTest& t) {
                      // As widgets get a double click: press, release, double click, release.
                      const QPoint at = t.cellCentre(2, 1);
                      // The first press and release give Click, the double click gives DblClick,
                      // and the release that ends it must not add a second Click.
                      QTest::mouseClick(t.view.viewport(), Qt::LeftButton, {}, at);
                      QTest::mouseDClick(t.view.viewport(), Qt::LeftButton, {}, at);
                      QTest::mouseRelease(t.view.viewport(), Qt::LeftButton, {}, at);
                  },
                  {"Leave 1,1", "Enter 2,1", "RowCol 2,1", "Click 2,1", "DblClick 2,1"},
                  2,
                  1},
        ClickCase{"ArrowKeysOfTheFocusedGridStayOnValueCells",
                  [](GridViewTest& t) {
                      QTest::keyClick(&t.view, Qt::Key_Left); // the step column is fixed
                      QTest::keyClick(&t.view, Qt::Key_Up);   // no row above row 1
                      QTest::keyClick(&t.view, Qt::Key_Down);
                  },
                  {"Leave 1,1", "Enter 2,1", "RowCol 2,1"},
                  -1,
                  -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CellEditorBox, ReportsKeyReleasesWithTheirKeyCodes) {
    const std::pair<int, int> keys[] = {
        {Qt::Key_Left, 37},   {Qt::Key_Up, 38},  {Qt::Key_Right, 39}, {Qt::Key_Down, 40},
        {Qt::Key_Return, 13}, {Qt::Key_4, 0x34}, {Qt::Key_A, 0x41},   {Qt::Key_F5, 0}};
    for (const auto& [qt, code] : keys)
        EXPECT_EQ(keyCodeOf(qt), code) << qt;

    CellEditorBox box;
    QSignalSpy keyUps(&box, &CellEditorBox::KeyUp);
    QTest::keyClick(&box, Qt::Key_Down);
    // The last argument marks the release as auto-repeat, as it comes while a key is held down. It
    // must not be reported, so the count stays at the one KeyUp of the click before.
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(&box, &repeated);
    ASSERT_EQ(keyUps.size(), 1);
    EXPECT_EQ(keyUps[0][0].toInt(), 40);
    EXPECT_TRUE(box.isHidden()) << "hidden until first placed";
    EXPECT_EQ(box.focusPolicy(), Qt::ClickFocus) << "outside the tab order";
}

TEST(CellEditorBox, LosesTheFocusOnlyToAnotherControlOfItsWindow) {
    struct Case {
        Qt::FocusReason reason;
        bool hidden;
        bool lost;
    };
    // Mouse, tab and other focus changes count as a move to another control. Activating another
    // window or opening a popup does not, and a hidden box reports nothing even for a mouse
    // change.
    const Case cases[] = {
        {Qt::MouseFocusReason, false, true},  {Qt::TabFocusReason, false, true},
        {Qt::OtherFocusReason, false, true},  {Qt::ActiveWindowFocusReason, false, false},
        {Qt::PopupFocusReason, false, false}, {Qt::MouseFocusReason, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        CellEditorBox box;
        box.setVisible(!c.hidden);
        QSignalSpy lost(&box, &CellEditorBox::LostFocus);
        QFocusEvent out(QEvent::FocusOut, c.reason);
        QCoreApplication::sendEvent(&box, &out);
        EXPECT_EQ(lost.size(), c.lost ? 1 : 0);
    }
}

TEST(OutputChecks, StandBesideTheirRowsInsideTheGrid) {
    const TwipsRect grid{240, 110, 6495, 4200}; // 17 rows of 240 twips fit its height
    // The row's top in a grid scrolled to topRow, rows and header 240 twips high.
    const auto rowTop = [](int step, int topRow) { return 240 * (step - topRow + 1); };
    struct Case {
        int step, topRow;
        bool dataRow;
        OutputCheckPlace place;
    };
    // Step 16 with topRow 1 ends at 3840 + 240 = 4080, within the height of 4200, while step 17
    // would end at 4320 and its check is hidden. A hidden check of a data row is still moved, so
    // shown and moved are compared apart.
    const Case cases[] = {
        {1, 1, true, {true, true, 5640, 110 + 240 + 60}},
        {16, 1, true, {true, true, 5640, 110 + 16 * 240 + 60}},
        {17, 1, true, {false, true, 5640, 110 + 17 * 240 + 60}}, // sticks out under the grid
        {4, 5, true, {false, true, 5640, 110 + 0 + 60}},         // scrolled out above
        {5, 5, true, {true, true, 5640, 110 + 240 + 60}},
        {20, 5, true, {true, true, 5640, 110 + 16 * 240 + 60}},
        {3, 1, false, {false, false, 0, 0}}, // no data row: hidden where it stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const OutputCheckPlace got =
            outputCheckPlace(c.step, grid, rowTop(c.step, c.topRow), c.topRow, 195, c.dataRow);
        EXPECT_EQ(got.shown, c.place.shown);
        EXPECT_EQ(got.moved, c.place.moved);
        EXPECT_EQ(got.left, c.place.left);
        EXPECT_EQ(got.top, c.place.top);
    }
}

} // namespace
} // namespace program_tables

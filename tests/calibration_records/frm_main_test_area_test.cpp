/*
 * Drives the test area inside a started station and reads the outcome from the grids, the labels
 * and the frames on the bus. TestAreaRun starts one run for each of its tests; input goes in
 * either as mouse and key events on the window's widgets or by calling a handler directly. Tests
 * that compare frames clear the bus traffic before the action, so that start-up's frames don't
 * count. Positions are in twips. The last test starts its own run in wizard mode, where grids and
 * charts stay hidden.
 */
#include "calibration_records/frm_main_test_area.h"
#include "calibration_records/test_panel_arrangement.h"
#include "calibration_wizard/twips_geometry.h"
#include "platform/twips_colour.h"
#include "tests/calibration_records/qt_printing.h"
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/support/wait_until.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace calibration_records {
namespace {

using calibration_wizard::StationMode;
using calibration_wizard::twipsGeometry;
using test_support::runTask;
using test_support::waitUntil;
using trimwell_test::TrimwellRun;
using trimwell_test::WindowControls;

// A station run of mode 0 on a 20 V / 10 A supply, started, with its test area.
class TestAreaRun : public ::testing::Test {
protected:
    void SetUp() override {
        // start() returns something that is true on failure. A failed ASSERT here keeps the test
        // body from running, so tests can use area and w without a null check.
        ASSERT_FALSE(run.start());
        area = testAreaOf(run.frm());
        ASSERT_TRUE(area);
        w = &run.window();
    }

    // Double-clicks a data cell of a grid's table.
    void doubleClick(QTableWidget* table, int row, int column) {
        // The table holds data rows only, while grid rows count the headings as well, so row 2 of
        // the grid is item row 0.
        QTableWidgetItem* item = table->item(row - kFirstDataRow, column);
        table->scrollToItem(item);
        const QPoint at = table->visualItemRect(item).center();
        // The view must have registered a press on this item first, since Qt treats a double-click
        // on any other item as a plain press.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    }

    bool received(const std::string& frame) {
        // Frames arrive some time after the click, so this polls, taking a new list each time;
        // false means the wait ran out.
        return waitUntil([&] {
            const auto frames = run.frames();
            return std::find(frames.begin(), frames.end(), frame) != frames.end();
        });
    }

    TrimwellRun run{StationMode::Full};
    FrmMainTestArea* area = nullptr;
    WindowControls* w = nullptr;
};

TEST_F(TestAreaRun, StartUpFillsFortySpotsAndLabelsTheCharts) {
    EXPECT_EQ(area->FGridV().rows(), 42);
    EXPECT_EQ(area->FGridC().rows(), 42);
    EXPECT_EQ(area->FGridV().text(41, GridColumn::Setting), QStringLiteral("20.0"));
    // Spot 40 is labelled 10.00A but is set to 9.99, which goes out as 999 hundredths in the frame
    // CURR00999.
    EXPECT_EQ(area->FGridC().text(41, GridColumn::Setting), QStringLiteral("9.99"));
    EXPECT_EQ(w->FGridV->rowCount(), 40);
    EXPECT_TRUE(w->FGridV->isVisibleTo(&w->widget))
        << "modes 0 and 1 show the grids before results";
    EXPECT_EQ(w->LVT[0]->text(), QStringLiteral("0.5V"));
    EXPECT_EQ(w->LVT[1]->text(), QStringLiteral("20.0V"));
    EXPECT_EQ(w->LCT[0]->text(), QStringLiteral("0.25A"));
    EXPECT_EQ(w->LCT[1]->text(), QStringLiteral("10.00A"));
    EXPECT_EQ(w->LC[0]->text(), QStringLiteral("0.10A")) << "the 20 V model's limits, redrawn";

    // The labels sit under spots 1 and 40 and the zero label on the middle line.
    const QRectF box = twipsGeometry(w->PVV);
    const QRectF first = twipsGeometry(w->LVT[0]);
    const QRectF last = twipsGeometry(w->LVT[1]);
    EXPECT_NEAR(first.center().x(), box.left() + box.width() / 41, 1e-6);
    // The last label is shifted by half the first label's width, not its own, so its centre
    // needn't lie exactly under spot 40.
    EXPECT_NEAR(last.left() + first.width() / 2, box.right() - box.width() / 41, 1e-6);
    EXPECT_EQ(first.top(), box.bottom() + 60);
    EXPECT_NEAR(twipsGeometry(w->LVA).top() +
                    platform::pixelsToTwips(w->LVA->fontMetrics().height()) / 2,
                box.center().y(), 1e-6);
    EXPECT_TRUE(w->LVA->isVisibleTo(w->PB[0]));
}

TEST_F(TestAreaRun, DoubleClickingASettingSendsIt) {
    area->FGridV().setText(20, GridColumn::Setting, QStringLiteral("12.5"));
    run.bus().clearTraffic();
    doubleClick(w->FGridV, 20, int(GridColumn::Display)); // another column: nothing
    doubleClick(w->FGridV, 20, int(GridColumn::Setting));
    // Voltages travel in tenths, 12.5 as 125, and currents in hundredths, 9.99 as 999.
    ASSERT_TRUE(received("VOLT00125"));
    doubleClick(w->FGridC, 41, int(GridColumn::Output));
    doubleClick(w->FGridC, 41, int(GridColumn::Setting));
    ASSERT_TRUE(received("CURR00999"));
    // The clicks on other columns sent nothing between.
    EXPECT_EQ(run.frames(), (std::vector<std::string>{"VOLT00125", "CURR00999"}));
}

TEST_F(TestAreaRun, ASettingBeyondTheFieldIsNotSent) {
    area->FGridV().setText(2, GridColumn::Setting, QStringLiteral("100.0"));
    area->FGridV().setCurrentCell(2, int(GridColumn::Setting));
    run.bus().clearTraffic();
    runTask(area->FGridV_DblClick());
    // 100.0 V would be 1000 tenths and is held back, 99.9 V gives 999 and goes out. Its arrival
    // also ends the wait: a frame for 100.0 would have been sent before it and shown up in the
    // list.
    area->FGridV().setText(3, GridColumn::Setting, QStringLiteral("99.9"));
    area->FGridV().setCurrentCell(3, int(GridColumn::Setting));
    runTask(area->FGridV_DblClick());
    ASSERT_TRUE(received("VOLT00999"));
    EXPECT_EQ(run.frames(), (std::vector<std::string>{"VOLT00999"}));
}

TEST_F(TestAreaRun, SpotCountChoiceReidentifiesAndRefills) {
    area->FGridV().setText(2, GridColumn::Output, QStringLiteral("1.00"));
    w->CmbSpots->setCurrentIndex(1); // "10"
    run.bus().clearTraffic();
    runTask(run.frm().CmbSpots_Click());
    // Identification opens the traffic. 10 spots and two heading rows then make 12 rows, the old
    // Output is gone, and the first labels become 20 V / 10 = 2.0 V and 10 A / 10 = 1.00 A.
    EXPECT_EQ(run.frames().front(), "GMAX00");
    EXPECT_EQ(area->FGridV().rows(), 12);
    EXPECT_EQ(area->FGridC().rows(), 12);
    EXPECT_TRUE(area->FGridV().text(2, GridColumn::Output).isEmpty());
    EXPECT_EQ(w->LVT[0]->text(), QStringLiteral("2.0V"));
    EXPECT_EQ(w->LCT[0]->text(), QStringLiteral("1.00A"));
    EXPECT_EQ(area->FGridC().text(11, GridColumn::Setting), QStringLiteral("9.99"));
}

TEST_F(TestAreaRun, SpotCountChoiceDoesNothingWhileBrowsing) {
    w->Check_SNs->setChecked(true);
    area->FGridV().setText(2, GridColumn::Output, QStringLiteral("1.00"));
    // The x and the Output above are markers: relabelling would overwrite the one and refilling
    // would clear the other, so both must survive.
    w->LVT[0]->setText(QStringLiteral("x"));
    w->CmbSpots->setCurrentIndex(1);
    run.bus().clearTraffic();
    runTask(run.frm().CmbSpots_Click());
    EXPECT_TRUE(run.frames().empty());
    EXPECT_EQ(area->FGridV().rows(), 42);
    EXPECT_EQ(area->FGridV().text(2, GridColumn::Output), QStringLiteral("1.00"));
    EXPECT_EQ(w->LVT[0]->text(), QStringLiteral("x"));
}

TEST_F(TestAreaRun, TypingIntoTheWindowsGridJudgesOnLeaving) {
    area->FGridV().setText(3, GridColumn::Display, QStringLiteral("1.50"));
    area->FGridV().setCurrentCell(3, int(GridColumn::Output));
    w->FGridV->setFocus();
    QTest::keyClicks(w->FGridV, "1.5");
    // Down leaves the cell, which formats 1.5 to 1.50 and judges it against the Display of 1.50.
    QTest::keyClick(w->FGridV, Qt::Key_Down);
    EXPECT_EQ(area->FGridV().text(3, GridColumn::Output), QStringLiteral("1.50"));
    EXPECT_EQ(area->FGridV().colour(3, GridColumn::Output), kVerdictGreen);
    EXPECT_EQ(area->FGridV().row(), 4);
}

TEST_F(TestAreaRun, LimitBoxesRedrawOnEnterAndOnLeaving) {
    w->LV[0]->setText(QStringLiteral("1"));
    w->LV[1]->setText(QStringLiteral("1"));
    w->widget.activateWindow();
    w->LV[1]->setFocus();
    // Equal limits are pulled apart on the redraw, and the box is selected again so that the next
    // typing replaces its text.
    QTest::keyClick(w->LV[1], Qt::Key_Return);
    EXPECT_EQ(w->LV[0]->text(), QStringLiteral("1.0V"));
    EXPECT_EQ(w->LV[1]->text(), QStringLiteral("0.9V"));
    EXPECT_EQ(w->LV[1]->selectedText(), QStringLiteral("0.9V"));
    EXPECT_FALSE(w->LVA->isVisibleTo(w->PB[0])) << "the zero line lies outside the chart";

    w->LC[0]->setText(QStringLiteral("0,1"));
    area->LC_LostFocus(0);
    EXPECT_EQ(w->LC[0]->text(), QStringLiteral("0.10A"));
    // Entering a box selects its text.
    w->LC[0]->deselect();
    area->LC_GotFocus(0);
    EXPECT_EQ(w->LC[0]->selectedText(), QStringLiteral("0.10A"));
}

TEST_F(TestAreaRun, DoubleClickingAChartTogglesItsViewAndLaysOut) {
    run.frm().state.ResultsShown = true;
    run.frm().resizeWindowOuterTwips(QSizeF(12000, 9000));
    run.frm().Form_Resize();
    ASSERT_TRUE(w->PB[0]->isVisibleTo(&w->widget));
    EXPECT_EQ(twipsGeometry(w->PB[0]).left(), 6025);

    QTest::mouseDClick(w->PVV, Qt::LeftButton, {}, QPoint(10, 10));
    // ChartView 0 shows the voltage chart alone, 1 the current chart alone and 2 both of them.
    // Double-clicking goes from both to the clicked chart alone and back: 2, 0, 2, then 1. A chart
    // on its own moves to the left margin at 150.
    EXPECT_EQ(run.frm().state.ChartView, 0);
    EXPECT_EQ(twipsGeometry(w->PB[0]).left(), 150);
    EXPECT_FALSE(w->PB[1]->isVisibleTo(&w->widget));
    EXPECT_FALSE(w->FGridV->isVisibleTo(&w->widget));
    EXPECT_FALSE(w->Frame2->isVisibleTo(&w->widget));

    QTest::mouseDClick(w->PVV, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(run.frm().state.ChartView, 2);
    EXPECT_EQ(twipsGeometry(w->PB[0]).left(), 6025);
    EXPECT_TRUE(w->PB[1]->isVisibleTo(&w->widget));
    EXPECT_TRUE(w->FGridV->isVisibleTo(&w->widget));

    QTest::mouseDClick(w->PCV, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(run.frm().state.ChartView, 1);
    EXPECT_FALSE(w->PB[0]->isVisibleTo(&w->widget));
    EXPECT_EQ(twipsGeometry(w->PB[1]).left(), 150);
    // A single click changes nothing.
    QTest::mouseClick(w->PCV, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(run.frm().state.ChartView, 1);
}

TEST(TestAreaWizard, ModeThreeKeepsTheTestAreaHiddenAndUnfilled) {
    TrimwellRun run(StationMode::Wizard);
    ASSERT_FALSE(run.start());
    FrmMainTestArea* area = testAreaOf(run.frm());
    ASSERT_TRUE(area);
    WindowControls& w = run.window();
    EXPECT_EQ(area->FGridV().rows(), 2);
    EXPECT_EQ(area->FGridC().rows(), 2);
    for (QWidget* hidden : {static_cast<QWidget*>(w.FGridV), static_cast<QWidget*>(w.FGridC),
                            static_cast<QWidget*>(w.PB[0]), static_cast<QWidget*>(w.PB[1])})
        EXPECT_FALSE(hidden->isVisibleTo(&w.widget)) << hidden->objectName().toStdString();
    // Start-up's spot-count choice identifies again, which sets the model's limit texts, and
    // redraws no chart in mode 3; a later port choice redraws the hidden current chart.
    EXPECT_EQ(w.LC[0]->text(), QStringLiteral("0.1A"));
    runTask(run.frm().CmbCommPort_Click());
    // The second decimal tells that a redraw took place, since redrawing writes amperes with two
    // decimals; the model's own text has one.
    EXPECT_EQ(w.LC[0]->text(), QStringLiteral("0.10A"));
}

} // namespace
} // namespace calibration_records

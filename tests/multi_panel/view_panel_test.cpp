// Views and selection on the open panel: clicks and double clicks on thumbnails and the enlarged
// view, the set-up panel over the enlarged view, a narrower window, and the enlarged view of a
// polled supply.

#include "multi_fixture.h"

#include "multi_panel/mm_geometry.h"
#include "multi_panel/plot_box.h"

#include "tests/support/wait_until.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

using namespace std::chrono_literals;
using test_support::runTask;

// The mouse as a window system delivers it: a click is press and release, a double click is
// press, release, double click and release.
void mouse(QWidget* control, QEvent::Type type, QPoint at = {3, 3}) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, control->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(control, &event);
}
void click(QWidget* control, QPoint at = {3, 3}) {
    mouse(control, QEvent::MouseButtonPress, at);
    mouse(control, QEvent::MouseButtonRelease, at);
}
void doubleClick(QWidget* control, QPoint at = {3, 3}) {
    click(control, at);
    mouse(control, QEvent::MouseButtonDblClick, at);
    mouse(control, QEvent::MouseButtonRelease, at);
}

QColor background(const QWidget* control) {
    return control->palette().color(QPalette::Window);
}

class ViewPanelTest : public MultiPanelTest {
protected:
    // An open panel whose roster has `rows` rows, `visible` of them with a thumbnail.
    void open(int rows, std::initializer_list<int> visible,
              const std::vector<std::string>& supplies = {"00:20V/10A"}) {
        start(supplies);
        keepRosterRows(rows);
        for (int address : visible)
            execute("UPDATE MultiPS SET Visible = 1 WHERE AddressID = ?",
                    {QString::asprintf("%02d", address)});
        requery();
        openMulti();
        multi->TimerGETD.stop();
    }
    bool shown(QWidget* control) const { return control->isVisibleTo(window().form()); }
    void saveWindow(const QString& name) {
        const QString dir = QCoreApplication::applicationDirPath() + "/artifacts";
        QDir().mkpath(dir);
        window().form()->grab().save(dir + "/" + name);
    }
};

TEST_F(ViewPanelTest, AClickSelectsAThumbnailAndTheStatusBarDescribesIt) {
    start({{"00:20V/10A"}});
    keepRosterRows(8);
    execute("UPDATE MultiPS SET Visible = 1, Location = 'Rack 2', Description = 'spare' "
            "WHERE AddressID = '03'");
    execute("UPDATE MultiPS SET Visible = 1 WHERE AddressID = '07'");
    requery();
    openMulti();
    const MultiWindowControls w = window();
    multi->SelectChannel(7);
    EXPECT_EQ(background(w.TS(7)), QColor(0, 0, 64));
    click(w.TS(3));
    EXPECT_EQ(multi->state.SelectedChannel, 3);
    EXPECT_EQ(background(w.TS(7)), QColor(Qt::black));
    EXPECT_EQ(background(w.TS(3)), QColor(0, 0, 64));
    const QStringList panels = {"Address : 03", "Location : Rack 2", "Description : spare",
                                "MaxV : 0",     "MaxC : 0",          "VUL : 0"};
    for (int panel = 1; panel <= 6; ++panel)
        EXPECT_EQ(statusPanel(panel), panels[panel - 1]) << panel;
    // The selected frame clicked again stays highlighted; a click on a plot or a label selects
    // its address too, once.
    click(w.TP(3));
    EXPECT_EQ(background(w.TS(3)), QColor(0, 0, 64));
    click(w.LabW(22));
    EXPECT_EQ(multi->state.SelectedChannel, 7);
    EXPECT_EQ(statusPanel(1), "Address : 07");
    EXPECT_EQ(statusPanel(4), "MaxV : 0");
    EXPECT_EQ(multi->state.Supply[0].RatedV, 20); // 00 answered: its panels would read 20 and 10
    multi->SelectChannel(0);
    EXPECT_EQ(statusPanel(4), "MaxV : 20");
    EXPECT_EQ(statusPanel(5), "MaxC : 10");
    EXPECT_EQ(statusPanel(6), "VUL : 21");
}

TEST_F(ViewPanelTest, DoubleClicksEnlargeAndTheBackgroundReturnsToTheMatrix) {
    open(16, {2, 15});
    const MultiWindowControls w = window();
    ASSERT_TRUE(w.LabT(47)->isVisible());
    doubleClick(w.LabT(47));
    EXPECT_EQ(multi->state.SelectedChannel, 15);
    EXPECT_TRUE(w.pressed(6));
    EXPECT_FALSE(w.pressed(7));
    EXPECT_TRUE(shown(w.PBS()));
    EXPECT_FALSE(shown(w.PBM()));
    EXPECT_TRUE(shown(w.Toolbar2()));
    for (int b = 2; b <= 4; ++b)
        EXPECT_FALSE(w.button(b)->isEnabled());
    EXPECT_EQ(w.LabST(2)->text(), "180S");
    EXPECT_EQ(w.LabSV(10)->text(), "40.0V");
    EXPECT_EQ(w.CmbTLen()->currentText(), "180S");
    saveWindow("enlarged_view_15.png");

    // A click on the plot or on a label does nothing; on the background it returns.
    click(w.TPS());
    click(w.LabSC(4));
    EXPECT_TRUE(w.pressed(6));
    click(w.PBS(), {2, 2});
    EXPECT_TRUE(w.pressed(7));
    EXPECT_FALSE(w.pressed(6));
    EXPECT_TRUE(shown(w.PBM()));
    EXPECT_TRUE(shown(w.VS1()));
    EXPECT_FALSE(shown(w.PBS()));
    EXPECT_FALSE(shown(w.Toolbar2()));
    for (int b = 2; b <= 4; ++b)
        EXPECT_TRUE(w.button(b)->isEnabled());

    // A double click on the enlarged plot returns as well.
    doubleClick(w.TP(2));
    EXPECT_EQ(multi->state.SelectedChannel, 2);
    EXPECT_TRUE(w.pressed(6));
    doubleClick(w.TPS());
    EXPECT_TRUE(w.pressed(7));
}

TEST_F(ViewPanelTest, TheConnectSetUpOverTheEnlargedViewHidesTheAxisBar) {
    open(4, {1});
    const MultiWindowControls w = window();
    w.button(6)->trigger();
    ASSERT_TRUE(shown(w.Toolbar2()));
    w.button(9)->trigger();
    EXPECT_FALSE(shown(w.Toolbar2()));
    EXPECT_TRUE(shown(w.PBC()));
    for (int b = 2; b <= 4; ++b)
        EXPECT_FALSE(w.button(b)->isEnabled());
    // Picture1 reaches down to the status bar.
    EXPECT_NEAR(w.Picture1()->geometry().bottom() + 1, w.StatusBar1()->geometry().top(), 1);
}

TEST_F(ViewPanelTest, ANarrowerWindowRearrangesTheColumnsAndKeepsTheFrames) {
    open(8, {0, 1, 2, 3, 4, 5, 6, 7});
    const MultiWindowControls w = window();
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(w.form()->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->resize(1100, 700);
    QCoreApplication::processEvents();
    const QSize frameSize = w.TS(0)->size();
    const int wide = multi->state.GridColumns;
    EXPECT_EQ(multi->state.VisibleCount, 8);
    EXPECT_GE(wide, 3);
    saveWindow("matrix_wide.png");
    sub->resize(600, 700);
    QCoreApplication::processEvents();
    EXPECT_LT(multi->state.GridColumns, wide);
    EXPECT_EQ(w.TS(0)->size(), frameSize);
    EXPECT_EQ(multi->state.GridRows, (8 + multi->state.GridColumns - 1) / multi->state.GridColumns);
    // Frames in address order, row by row.
    EXPECT_LT(w.TS(0)->x(), w.TS(1)->x());
    EXPECT_GT(w.TS(multi->state.GridColumns)->y(), w.TS(0)->y());
    saveWindow("matrix_narrow.png");

    // The scroll bar moves the matrix.
    sub->resize(600, 400);
    QCoreApplication::processEvents();
    ASSERT_GT(w.VS1()->maximum(), 10);
    w.VS1()->setValue(10);
    EXPECT_NEAR(multi_panel::mmGeometry(w.PBM()).top(), -10, 1e-9);
}

TEST_F(ViewPanelTest, TheEnlargedViewOfAPolledSupplyDrawsItsTracesOnItsStoredRanges) {
    start({{"05:60V/3.3A,v=12.3,i=2,load=10,out=on"}});
    keepRosterRows(6);
    execute("UPDATE MultiPS SET Connect = 1, Visible = 1, MaxV = 20, MinV = 10, MaxC = 2, "
            "MinC = 0, MaxW = 40, MinW = 0, MaxT = 60, MinT = 0 WHERE AddressID = '05'");
    requery();
    openMulti();
    multi->TimerGETD.stop();
    for (int n = 0; n < 3; ++n)
        runTask(multi->TimerGETD_Timer(), 5s);
    const MultiWindowControls w = window();
    multi->SelectChannel(5);
    multi->ShowSingleAlleyway();
    EXPECT_EQ(w.LabSV(0)->text(), "10.0V");
    EXPECT_EQ(w.LabSV(3)->text(), "13.0V");
    EXPECT_EQ(w.LabSV(10)->text(), "20.0V");
    EXPECT_EQ(w.LabSC(10)->text(), "2.00A");
    EXPECT_EQ(w.LabSW(5)->text(), "20W");
    EXPECT_EQ(w.LabST(0)->text(), "0S");
    EXPECT_EQ(w.LabST(1)->text(), "30S");
    EXPECT_EQ(w.LabST(2)->text(), "60S");
    EXPECT_EQ(w.CmbVMax()->currentText(), "20V");
    EXPECT_EQ(w.CmbTLen()->currentText(), "60S");
    EXPECT_EQ(w.TPS()->scale(), (program_tables::UserScale{60, 1, 0, 0}));
    saveWindow("enlarged_view_05.png");

    // Three readings 6 s apart at the right of a 60 s window: the voltage at (12.3 - 10) / 10 of
    // the height, the current at 1.23 / 2, the power at 15.13 / 40.
    const QImage plot = w.TPS()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int right = plot.width() - 1, bottom = plot.height() - 1;
    const int x = right - int(std::lround(6.0 / 60 * right));
    const auto near = [&](double fraction, const QColor& colour) {
        const int row = int(std::lround((1 - fraction) * bottom));
        for (int dy = -1; dy <= 1; ++dy)
            if (plot.pixelColor(x, row + dy) == colour)
                return true;
        return false;
    };
    EXPECT_TRUE(near(0.23, QColor(255, 255, 0)));
    EXPECT_TRUE(near(0.615, QColor(255, 0, 0)));
    EXPECT_TRUE(near(12.3 * 1.23 / 40, QColor(0, 255, 0)));
}

} // namespace

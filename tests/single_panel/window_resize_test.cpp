// The window layout applied to the single-supply window as its size and page change.

#include "panel_fixture.h"

#include "platform/twips_colour.h"
#include "single_panel/window_layout.h"

#include "tests/support/wait_until.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

using namespace single_panel;

// Resizes the single-supply window through its enclosing MDI subwindow and compares where the real
// widgets end up with what layoutWindow computes or with fixed heights. Each test starts the
// supply, opens the window and shows the frame before it takes the controls. Sizes are set in
// pixels but checked in twips, at 15 twips to the pixel.
class WindowResizeTest : public PanelTest {
protected:
    PanelControls window() { return PanelControls(*panel); }
    QMdiSubWindow* subWindow() {
        // The cast gives null when the form's parent is not an MDI subwindow, so the resize test
        // asserts on it before growBy dereferences it.
        return qobject_cast<QMdiSubWindow*>(window().form->parentWidget());
    }
    // The window's size in twips, with the border and caption it was designed with.
    QSizeF outerTwips() {
        return QSizeF(platform::pixelsToTwips(window().form->width()) + 165,
                      platform::pixelsToTwips(window().form->height()) + 405);
    }
    // The change is relative to the current size, so successive calls add up.
    void growBy(QSize pixels) { subWindow()->resize(subWindow()->size() + pixels); }
};

TEST_F(WindowResizeTest, WindowIsHeldAtItsMinimumAndItsControlsFollowItsSize) {
    start({"05:40V/5A"});
    openSingle();
    frame->show();
    PanelControls w = window();
    ASSERT_NE(subWindow(), nullptr);
    EXPECT_GE(outerTwips().width(), design::kMinimumWindow.width());
    EXPECT_GE(outerTwips().height(), design::kMinimumWindow.height());

    // 200 by 100 pixels is 3000 by 1500 twips, which has to exceed whatever the window opened with
    // above its minimum, as the next check expects exactly the minimum.
    growBy({-200, -100}); // dragged smaller: it springs back
    EXPECT_EQ(outerTwips(), design::kMinimumWindow);

    growBy({54, 30}); // 810 twips wider, 450 taller
    const QSizeF outer = outerTwips();
    // The growth starts from the minimum just reached: 54 * 15 = 810 and 30 * 15 = 450. The layout
    // below is computed from this size.
    ASSERT_EQ(outer, QSizeF(11910 + 810, 6630 + 450));
    const WindowLayout l = layoutWindow(outer, Page::InternalTimedProgram, 0, 120);
    EXPECT_EQ(w.Tab1->geometry(), platform::twipsToPixelRect(l.Tab1));
    EXPECT_EQ(w.Picture3->geometry(), platform::twipsToPixelRect(l.Picture3));
    EXPECT_EQ(w.Picture4->geometry(), platform::twipsToPixelRect(l.Picture4));
    EXPECT_EQ(w.CmdCT->geometry(), platform::twipsToPixelRect(l.CmdCT));
    EXPECT_EQ(w.CmbTLen->geometry(), platform::twipsToPixelRect(l.axisBoxes[7]));
    EXPECT_EQ(w.PP->geometry(), platform::twipsToPixelRect(l.PP));
    EXPECT_EQ(w.PLabW[1]->geometry(), platform::twipsToPixelRect(l.PLabW[1]));
    EXPECT_EQ(w.P_Light->geometry(), platform::twipsToPixelRect(l.P_Light));
    // Controls on a page stand where the layout puts them relative to the page control.
    const auto inTab = [&](QWidget* control) {
        // A control's own geometry is relative to its direct parent, so its origin is mapped up to
        // Tab1 before comparing.
        return QRect(control->mapTo(w.Tab1, QPoint(0, 0)), control->size());
    };
    EXPECT_EQ(inTab(w.FGridP), platform::twipsToPixelRect(l.FGridP));
    EXPECT_EQ(inTab(w.Picture1), platform::twipsToPixelRect(l.Picture1));
    EXPECT_EQ(inTab(w.CmdOK), platform::twipsToPixelRect(l.CmdOK));
    // Along the bottom: the strip ends 40 twips above the status bar, as designed.
    EXPECT_EQ(w.Picture3->geometry().bottom() + 1,
              w.form->height() - platform::twipsToPixelsRounded(295));
}

TEST_F(WindowResizeTest, PageChoosesTheStripAndTheTablePanelHeight) {
    start({"05:40V/5A"});
    openSingle();
    frame->show();
    PanelControls w = window();
    // Each row reverses both expectations of the row before, so a layout left over from the
    // previous page fails.
    const struct {
        int page;
        bool buttonStrip;
        double picture2Height;
    } cases[] = {{3, false, 1400}, {1, true, 1740}, {4, false, 1400}, {0, true, 1740}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        w.Tab1->setCurrentIndex(c.page);
        // isVisibleTo reports the strip's own hidden state, whether or not the form itself is on
        // screen.
        EXPECT_EQ(w.Picture3->isVisibleTo(w.form), c.buttonStrip);
        EXPECT_EQ(w.Picture2->height(), platform::twipsToPixelsRounded(c.picture2Height));
    }
}

TEST_F(WindowResizeTest, MinimisedWindowKeepsItsPlacements) {
    start({"05:40V/5A"});
    openSingle();
    frame->show();
    PanelControls w = window();
    const QRect tab = w.Tab1->geometry();
    subWindow()->showMinimized();
    // Without this wait the next check could run before the window is minimised and prove nothing.
    ASSERT_TRUE(test_support::waitUntil([&] { return subWindow()->isMinimized(); }));
    EXPECT_EQ(w.Tab1->geometry(), tab);
    subWindow()->showNormal();
    EXPECT_EQ(w.Tab1->geometry(), tab);
}

} // namespace

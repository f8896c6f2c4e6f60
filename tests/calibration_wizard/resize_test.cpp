/*
 * Checks the window's layout arithmetic in twips, in station mode Line. One run is measured at the
 * design size of 12135 by 7110 and again after shrinking to 6000 by 5010, so the second set of
 * checks depends on the layout and the cursor left by the first.
 */
#include "calibration_wizard/twips_geometry.h"
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/support/wait_until.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using namespace calibration_wizard;
using trimwell_test::TrimwellRun;
using trimwell_test::WindowControls;

using Box = std::array<double, 4>;
Box box(QWidget* control) {
    const QRectF r = twipsGeometry(control);
    return {r.left(), r.top(), r.width(), r.height()};
}

TEST(FormResize, FitsTheWindowAndResetsTheMousePointer) {
    TrimwellRun run(StationMode::Line); // shown at its design size
    ASSERT_FALSE(run.start());
    WindowControls& w = run.window();
    ASSERT_EQ(run.frm().windowOuterTwips(), QSizeF(12135, 7110));
    EXPECT_TRUE(w.StatusBar1->isVisible());
    // This gives 5855 by 5795, the sizes the next checks build on: FGrid3 gets 5885 - 1500 - 600 =
    // 3785, which puts Command3 at 5385.
    EXPECT_EQ(box(w.PEEP), (Box{6025, 510, 12135 - 6280, 7110 - 1315}));
    EXPECT_EQ(box(w.Grid1), (Box{0, 1005, 5855 - 60, 5795 - 1005 - 60}));
    EXPECT_EQ(box(w.Frame3), (Box{6025, 450, 5855, 5795 + 90}));
    EXPECT_EQ(box(w.FGrid3), (Box{120, 1500, 5460, 5885 - 1500 - 600}));
    EXPECT_EQ(twipsGeometry(w.Command3).top(), 3785 + 1500 + 100);
    EXPECT_EQ(twipsGeometry(w.LBTotal).top(), 3785 + 1500 + 100 + 45);
    for (QPushButton* button : {w.CmdWrite, w.CmdRead, w.CmdClear})
        EXPECT_EQ(twipsGeometry(button).left(), 5855 - 1125 - 120);
    EXPECT_EQ(twipsGeometry(w.FGridV).height(), 7110 - 3045 - 255 - 430);
    EXPECT_EQ(twipsGeometry(w.FGridC).height(), twipsGeometry(w.FGridV).height());
    EXPECT_EQ(twipsGeometry(w.Line1[0]).right(), 12135 + 500);
    EXPECT_EQ(twipsGeometry(w.Line1[1]).right(), 12135 + 500);
    EXPECT_FALSE(w.FGridV->isVisible());
    EXPECT_FALSE(w.PB[0]->isVisible());

    // A step's busy pointer returns to the default one with the next resize; a narrow window
    // keeps the editor panel where it is.
    run.frm().view()->setBusyCursor(true);
    ASSERT_EQ(w.widget.cursor().shape(), Qt::BusyCursor);
    run.frm().resizeWindowOuterTwips({6000, 5010}); // whole pixels
    // The checks below would read the old layout if they ran before the new size had arrived.
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return run.frm().windowOuterTwips() == QSizeF(6000, 5010); }));
    EXPECT_EQ(w.widget.cursor().shape(), Qt::ArrowCursor);
    // At 6000 wide the formula would give 6000 - 6280 = -280, so the old box stays, height
    // included, while FGridV still shrinks to 1280.
    EXPECT_EQ(box(w.PEEP), (Box{6025, 510, 12135 - 6280, 7110 - 1315}));
    EXPECT_EQ(twipsGeometry(w.FGridV).height(), 5010 - 3045 - 255 - 430);
}

} // namespace

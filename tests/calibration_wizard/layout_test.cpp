/*
 * Pins the coordinates that wizardModeLayout() and resizeLayout() return, without creating a
 * window. The resize tests go through designInput(), which pairs a window size with the
 * design-time rectangles, so the size is all that differs between cases. Several expected values
 * are left as sums to show which margins come off.
 */
#include "calibration_wizard/frm_main_design.h"
#include "calibration_wizard/frm_main_layout.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace calibration_wizard;
namespace d = calibration_wizard::design;

using Box = std::array<double, 4>; // left, top, width, height: prints readably on failure
// Arrays compare exactly, whereas QRectF's own == tolerates tiny differences.
Box box(const QRectF& r) {
    return {r.left(), r.top(), r.width(), r.height()};
}

TEST(WizardModeLayout, StepsAToO) {
    const WizardModeLayout l = wizardModeLayout();
    EXPECT_EQ(l.window, QSizeF(6765, 5175));
    EXPECT_EQ(l.labelPort0Caption, "Setup  ");
    EXPECT_EQ(box(l.LineS), (Box{1980, d::LineSTop, 105, 0}));
    EXPECT_EQ(box(l.Frame2), (Box{150, 450, 6765 - 300 - 120, 5175 - 1365}));
    EXPECT_EQ(box(l.Command1_1), (Box{4160, 2560, 1200, 405}));
    EXPECT_EQ(l.command1FontPoints, 10);
    EXPECT_EQ(l.Label4_4, QPointF(600, 2940));
    EXPECT_EQ(box(l.ProgressBar1), (Box{450, 3260, 5460, d::ProgressBar1.height()}));
    EXPECT_EQ(box(l.PC), (Box{555, 855, 5545, 1800}));
    EXPECT_EQ(l.statusPanel1, "Connected power supply rating");
}

ResizeInput designInput(QSizeF window) {
    ResizeInput in;
    in.window = window;
    in.FGridV = d::FGridV;
    in.statusBarHeight = d::kStatusBarHeight;
    in.PB0 = d::PB[0];
    in.PEEP = d::PEEP;
    in.Grid1 = d::Grid1;
    in.Frame2 = d::Frame2;
    in.FGrid3 = d::FGrid3;
    in.CmdWrite = d::CmdWrite;
    return in;
}

// The moved panel gets what lies beyond 6280 across and 1315 down: 6765 - 6280 = 485 and 5175 -
// 1315 = 3860. Grid1 follows from it, 60 narrower and 1065 shorter.
TEST(ResizeLayout, TheWizardWindow) {
    const ResizeLayout l = resizeLayout(designInput({6765, 5175}));
    EXPECT_EQ(l.gridHeight, 5175 - 3045 - 255 - 430);
    EXPECT_EQ(l.line1Right, 7265);
    EXPECT_TRUE(l.peepMoved);
    EXPECT_EQ(box(l.PEEP), (Box{6025, 510, 485, 3860}));
    ASSERT_TRUE(l.Grid1);
    EXPECT_EQ(box(*l.Grid1), (Box{0, 1005, 425, 2795}));
    EXPECT_EQ(box(l.Frame3), (Box{6025, 450, 485, 3950}));
    EXPECT_EQ(box(l.FGrid3), (Box{120, 1500, 5460, 1850}));
    EXPECT_EQ(l.Command3Top, 3450);
    EXPECT_EQ(l.LBTotalTop, 3495);
    EXPECT_EQ(l.editorButtonsLeft, 1700);
}

TEST(ResizeLayout, ASmallWindowKeepsThePanelButFitsWhatIsInIt) {
    // Too narrow, too low, and both: one short dimension is enough to keep the panel at its design
    // place.
    const QSizeF small[] = {{6280, 5175}, {8000, 1330}, {6280, 1330}};
    for (const QSizeF& window : small) {
        SCOPED_TRACE(std::to_string(window.width()) + " x " + std::to_string(window.height()));
        const ResizeLayout l = resizeLayout(designInput(window));
        EXPECT_FALSE(l.peepMoved);
        EXPECT_EQ(box(l.PEEP), box(d::PEEP));
        ASSERT_TRUE(l.Grid1);
        EXPECT_EQ(box(*l.Grid1), (Box{0, 1005, 5745, 870}));
        EXPECT_EQ(box(l.Frame3), (Box{150, 450, 5805, 2025}));
        // FGrid3 would get a negative height: it keeps its height but takes the width.
        EXPECT_EQ(box(l.FGrid3), (Box{120, 1500, 5460, 3795}));
        EXPECT_EQ(l.Command3Top, 3795 + 1500 + 100);
        EXPECT_EQ(l.editorButtonsLeft, 5805 - 1125 - 120);
    }
}

// The panel still moves here, but at 685 high it would leave Grid1 685 - 1065 = -380, so no
// rectangle is returned for Grid1.
TEST(ResizeLayout, AGridThatWouldGetANegativeSizeStaysAsItWas) {
    const ResizeLayout l = resizeLayout(designInput({7000, 2000}));
    EXPECT_EQ(box(l.PEEP), (Box{6025, 510, 720, 685}));
    EXPECT_FALSE(l.Grid1);
}

TEST(ResizeLayout, EditorButtonsOfANarrowPanel) {
    const struct {
        double width;
        double left;
    } cases[] = {{6280 + 2600, 1700}, {6280 + 2601, 2601 - 1125 - 120}, {6280 + 5000, 3755}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(resizeLayout(designInput({c.width, 6000})).editorButtonsLeft, c.left);
    }
}

TEST(ResizeLayout, GridHeightFromTheSpaceBelowTheVoltageGrid) {
    const struct {
        double space;
        double height;
    } cases[] = {{300, 1200}, {400, 1200}, {415, 1200}, {430, 0}, {431, 1}, {2000, 1570}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.space);
        const double H = c.space + 3045 + 255;
        EXPECT_EQ(resizeLayout(designInput({9000, H})).gridHeight, c.height);
    }
}

} // namespace

/*
 * Checks where the voltage and current panels, their chart boxes and the frames around them end
 * up, and which of them show, for a given window size, view, mode and result state. Each test
 * builds a start area, passes it with its conditions through arrangeTestPanels and compares the
 * area that comes back. Some tests feed one result into the next call, because the outcome also
 * depends on where the panels already stand. Visibility is compared as one condensed value,
 * geometry as exact rectangles.
 */
#include "calibration_records/test_panel_arrangement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace calibration_records {

// GoogleTest finds this overload through the argument's namespace, so it stays outside the unnamed
// namespace below. Without it a failed comparison would print the rectangle as raw bytes.
void PrintTo(const TwipsRect& r, std::ostream* out) {
    *out << '(' << r.left << ", " << r.top << ", " << r.width << ", " << r.height << ')';
}

namespace {

ArrangeConditions conditions(double w, double h, ChartView view, bool results, int mode) {
    return {w, h, view, results, mode};
}

// What shows of the test area.
struct Shown {
    // The expected values below fill these six flags by position. Changing their order would still
    // compile but would silently change what each table row means.
    bool grids, voltagePanel, currentPanel, chartBoxes, frame2, frame4;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* out) {
    *out << "grids " << s.grids << " PB(0) " << s.voltagePanel << " PB(1) " << s.currentPanel
         << " boxes " << s.chartBoxes << " Frame2 " << s.frame2 << " Frame4 " << s.frame4;
}

Shown shown(const TestArea& a) {
    // The two chart boxes share one flag that is true only when both show, so a false here does
    // not prove that both are hidden.
    return {a.gridsVisible,         a.voltage.panelVisible,
            a.current.panelVisible, a.voltage.chartBoxVisible && a.current.chartBoxVisible,
            a.wizardFrameVisible,   a.headerFrameVisible};
}

// The area as start-up leaves it in a mode: Frame4 hidden in mode 3.
TestArea startArea(int mode) {
    // The voltage panel starts hidden at (6450, 545) with a size of 4000 x 2505, the values the
    // refused case at the end expects back unchanged.
    TestArea a = designTestArea();
    a.headerFrameVisible = mode != 3;
    return a;
}

TEST(TestPanelArrangement, WhatShowsByModeAndResults) {
    struct Case {
        const char* name;
        int mode;
        bool results;
        Shown expected;
        bool redraw;
    } const cases[] = {
        {"mode 3 keeps the test area hidden",
         3,
         false,
         {false, false, false, false, true, false},
         false},
        {"mode 0 shows the grids before results",
         0,
         false,
         {true, false, false, false, true, true},
         true},
        {"mode 1 likewise", 1, false, {true, false, false, false, true, true}, true},
        {"mode 2 shows nothing before results",
         2,
         false,
         {false, false, false, false, true, true},
         true},
        {"mode 2 with results shows everything",
         2,
         true,
         {true, true, true, true, true, true},
         true},
    };
    for (const Case& c : cases) {
        // The same flags are expected at all three sizes. The 3000 wide window is too narrow for
        // the panels to move, so this also shows that visibility is settled independently of the
        // move.
        for (const auto& [w, h] :
             {std::pair{6765.0, 5175.0}, {12000.0, 9000.0}, {3000.0, 2000.0}}) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << w << " x " << h);
            const Arrangement out = arrangeTestPanels(
                startArea(c.mode), conditions(w, h, ChartView::Normal, c.results, c.mode));
            EXPECT_FALSE(out.refused);
            EXPECT_EQ(shown(out.area), c.expected);
            EXPECT_EQ(out.redrawCharts, c.redraw);
        }
    }
}

TEST(TestPanelArrangement, NormalViewPutsBothPanelsRightOfTheFrames) {
    const Arrangement out =
        arrangeTestPanels(startArea(0), conditions(12000, 9000, ChartView::Normal, true, 0));
    const TestArea& a = out.area;
    // The width is 12000 - 6025 - 255 = 5720 and the height 9000 / 2 - 725 = 3775. The lower panel
    // starts 100 below the upper one: 545 + 3775 + 100 = 4420.
    EXPECT_EQ(a.voltage.panel, (TwipsRect{6025, 545, 5720, 3775}));
    EXPECT_EQ(a.current.panel, (TwipsRect{6025, 4420, 5720, 3775}));
    // A chart box is 925 narrower and 500 lower than its panel: 5720 - 925 = 4795 and 3775 - 500 =
    // 3275.
    EXPECT_EQ(a.voltage.chartBox, (TwipsRect{630, 90, 4795, 3275}));
    EXPECT_EQ(a.current.chartBox, (TwipsRect{630, 90, 4795, 3275}));
    // The lower limit box ends 60 below the chart box, the zero label halfway between the boxes.
    EXPECT_EQ(a.voltage.lowerBox.top, 3203);
    EXPECT_EQ(a.voltage.upperBox.top, 60);
    // (60 + 3203) / 2 = 1631.5: the half is kept, so positions must not be rounded to whole
    // numbers.
    EXPECT_EQ(a.voltage.zeroLabel.top, 1631.5);
    EXPECT_EQ(a.current.zeroLabel.top, 1631.5);
}

TEST(TestPanelArrangement, PanelsMoveOnlyInAWindowWiderThan6280) {
    // Laid out in a wide window first, so both panels stand at 6025 and fit at 6280.
    const TestArea before =
        arrangeTestPanels(startArea(0), conditions(12000, 9000, ChartView::Normal, true, 0)).area;
    const Arrangement exact =
        arrangeTestPanels(before, conditions(6280, 7000, ChartView::Normal, true, 0));
    EXPECT_EQ(exact.area.voltage.panel, before.voltage.panel);
    EXPECT_EQ(exact.area.current.panel, before.current.panel);
    const Arrangement wider =
        arrangeTestPanels(before, conditions(6281, 7000, ChartView::Normal, true, 0));
    // One unit past the limit leaves a width of 6281 - 6025 - 255 = 1. At 6280 the same sum gives
    // 0, which is why the limit itself must not move the panels.
    EXPECT_EQ(wider.area.voltage.panel, (TwipsRect{6025, 545, 1, 2775}));
    EXPECT_EQ(wider.area.current.panel, (TwipsRect{6025, 3420, 1, 2775}));
}

TEST(TestPanelArrangement, APanelWithoutRoomBesideItStaysButItsVisibilityIsDecided) {
    TestArea before = startArea(2);
    before.current.panel.left = 6600; // W - left = 210: no fit for PB(1)
    const Arrangement out =
        arrangeTestPanels(before, conditions(6810, 9000, ChartView::Normal, true, 2));
    // The fit is judged from the place the panel had before the call, here 6450, and not from the
    // 6025 it moves to.
    EXPECT_EQ(out.area.voltage.panel.left, 6025); // 360 beside it: fits and moves
    EXPECT_EQ(out.area.current.panel, before.current.panel);
    EXPECT_TRUE(out.area.current.panelVisible);
    EXPECT_TRUE(out.area.voltage.panelVisible);

    // A grid whose half height is 70 or less lets no panel fit.
    before = startArea(2);
    before.voltageGrid.height = 140;
    const Arrangement low =
        arrangeTestPanels(before, conditions(12000, 9000, ChartView::Normal, true, 2));
    EXPECT_EQ(low.area.voltage.panel, before.voltage.panel);
    EXPECT_EQ(low.area.current.panel, before.current.panel);
}

TEST(TestPanelArrangement, EnlargedViewsAndBackToNormal) {
    const double w = 12000, h = 9000;
    TestArea area = startArea(0);
    area = arrangeTestPanels(area, conditions(w, h, ChartView::Normal, true, 0)).area;

    TestArea view0 =
        arrangeTestPanels(area, conditions(w, h, ChartView::VoltageEnlarged, true, 0)).area;
    // An enlarged panel takes nearly the whole window: 12000 - 400 = 11600 wide and 9000 - 1345 =
    // 7655 high.
    EXPECT_EQ(view0.voltage.panel, (TwipsRect{150, 545, 11600, 7655}));
    EXPECT_EQ(shown(view0), (Shown{false, true, false, true, false, false}));

    TestArea back = arrangeTestPanels(view0, conditions(w, h, ChartView::Normal, true, 0)).area;
    // The enlarged panel left 150 again, so a return to the normal view must set the position anew
    // and cannot rely on the old one being kept.
    EXPECT_EQ(back.voltage.panel.left, 6025);
    EXPECT_EQ(back.current.panel.left, 6025);
    EXPECT_EQ(shown(back), (Shown{true, true, true, true, true, true}));

    TestArea view1 =
        arrangeTestPanels(back, conditions(w, h, ChartView::CurrentEnlarged, true, 0)).area;
    EXPECT_EQ(view1.current.panel, (TwipsRect{150, 545, 11600, 7655}));
    EXPECT_EQ(view1.voltage.panel.left, 6025);
    EXPECT_EQ(shown(view1), (Shown{false, false, true, true, false, false}));

    // Back to normal in a window too narrow to move the panels: the enlarged one stays.
    TestArea narrow =
        arrangeTestPanels(view1, conditions(6000, h, ChartView::Normal, true, 0)).area;
    EXPECT_EQ(narrow.current.panel.left, 150);
    // The frames return with the normal view even here, but the grids and the voltage panel stay
    // hidden as long as the current panel is still at its enlarged place.
    EXPECT_EQ(shown(narrow), (Shown{false, false, true, true, true, true}));
}

TEST(TestPanelArrangement, SmallPanelsKeepTheirChartBox) {
    for (const auto& [width, height] : {std::pair{1000.0, 2505.0}, {4000.0, 500.0}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        TestArea before = startArea(0);
        before.voltage.panel.width = width;
        before.voltage.panel.height = height;
        // A window not wider than 6280 leaves the panel's size alone.
        const Arrangement out =
            arrangeTestPanels(before, conditions(6280, 9000, ChartView::Normal, true, 0));
        // The first size is too narrow, since 1000 - 925 would leave a box only 75 wide, and the
        // second too low, since 500 - 500 leaves nothing. Either one alone keeps the whole box.
        EXPECT_EQ(out.area.voltage.chartBox, before.voltage.chartBox);
        // The limit box is still placed, from the kept chart box: 90 + 2115 - 222 + 60 = 2043.
        EXPECT_EQ(out.area.voltage.lowerBox.top, 90 + 2115 - 222 + 60);
    }
}

TEST(TestPanelArrangement, ASizeTheWindowRefusesEndsTheArrangement) {
    // Too low for an enlarged panel: H - 1345 < 0. The frames were already hidden, nothing after
    // the refused move happens (no redraw, visibility as before).
    TestArea before = startArea(0);
    before.gridsVisible = false;
    const Arrangement out =
        arrangeTestPanels(before, conditions(12000, 1300, ChartView::VoltageEnlarged, true, 0));
    EXPECT_TRUE(out.refused);
    EXPECT_FALSE(out.redrawCharts);
    // 1300 - 1345 = -45 is no valid height, so the panel keeps its whole start rectangle and not
    // just its old height.
    EXPECT_EQ(out.area.voltage.panel, (TwipsRect{6450, 545, 4000, 2505}));
    EXPECT_FALSE(out.area.wizardFrameVisible);
    EXPECT_FALSE(out.area.voltage.panelVisible);
}

} // namespace
} // namespace calibration_records

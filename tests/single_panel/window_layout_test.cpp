/*
 * Checks the pure arithmetic that places the single-supply window's parts. Each test hands
 * layoutWindow an outer size in twips, a page and the two numbers of the chart's time window, then
 * compares the returned rectangles and flags; no widget is created. Absolute numbers are pinned at
 * the minimum size of 11910 x 6630. Larger sizes are mostly checked as differences from that
 * layout, so a changed design constant shows in the first test and a changed stretching rule in
 * the later ones.
 */
#include "single_panel/window_layout.h"

#include <gtest/gtest.h>

#include <array>

using namespace single_panel;

namespace {

using Box = std::array<double, 4>; // left, top, width, height: prints readably on failure
// Arrays compare each number exactly, whereas QRectF's own equality tolerates tiny differences.
Box box(const QRectF& r) {
    return {r.left(), r.top(), r.width(), r.height()};
}
using Pos = std::array<double, 2>;
// For parts whose place alone is checked; their size is left out of the comparison.
Pos pos(const QRectF& r) {
    return {r.left(), r.top()};
}

TEST(WindowLayout, WorkedExampleAtTheMinimumSize) {
    const WindowLayout l = layoutWindow({11910, 6630}, Page::InternalTimedProgram, 0, 120);
    EXPECT_FALSE(l.resize);
    EXPECT_EQ(box(l.Picture3), (Box{4440, 5570, 7200, 360}));
    EXPECT_EQ(box(l.Picture4), (Box{170, 5570, 11460, 360}));
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        // Eight slots of 1437.5 each; box 1 starts at 1437.5 + 580 = 2017.5. These halves are
        // exact in binary, so exact comparison holds.
        EXPECT_EQ(box(l.axisBoxes[k]), (Box{1437.5 * k + 580, 15, 817.5, 315}));
        EXPECT_EQ(l.P4Lable4[k].left(), 1437.5 * k);
    }
    EXPECT_EQ(box(l.Tab1), (Box{4410, 120, 7200, 5390}));
    for (const QRectF& grid : {l.FGridP, l.FGridE, l.FGridM})
        EXPECT_EQ(box(grid), (Box{220, 510, 6760, 4680}));
    EXPECT_EQ(box(l.Picture1), (Box{220, 525, 6730, 4650}));
    EXPECT_EQ(box(l.PP), (Box{540, 210, 4945, 3855}));
    // The time labels run from right to left: index 0 stands furthest right, index 2 furthest
    // left.
    EXPECT_EQ(pos(l.PLabT[0]), (Pos{4270, 4250}));
    EXPECT_EQ(pos(l.PLabT[1]), (Pos{2330, 4250}));
    EXPECT_EQ(pos(l.PLabT[2]), (Pos{495, 4250}));
    // Index 0 is the bottom row. With the chart at top 210 and 3855 high, the rows are 210 + 3855
    // - 180 = 3885, then 210 + 3855 / 2 - 90 = 2047.5, expected as 2048, then 210.
    const double rows[3] = {3885, 2048, 210};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pos(l.PLabV[i]), (Pos{0, rows[i]}));
        EXPECT_EQ(pos(l.PLabC[i]), (Pos{5545, rows[i]}));
        EXPECT_EQ(pos(l.PLabW[i]), (Pos{5865, rows[i]}));
    }
    EXPECT_EQ(pos(l.Option2[0]), (Pos{5930, 660}));
    EXPECT_EQ(pos(l.Option2[1]), (Pos{5930, 990}));
    EXPECT_EQ(pos(l.P_Light), (Pos{6000, 780}));
    EXPECT_EQ(box(l.CmdCT), (Box{5580, 30, 1320, 300}));
    EXPECT_EQ(box(l.CmdDefault), (Box{3800, 4790, 975, 285}));
    EXPECT_EQ(box(l.CmdOK), (Box{5200, 4790, 975, 285}));
    // The shape surrounds PP: 15 twips beyond it at the left and top, 35 at the right and bottom.
    EXPECT_EQ(box(l.PPBackShape), (Box{525, 195, 4995, 3905}));
}

// Width and height are held separately: 40000 x 6000 keeps its width and only the height rises to
// 6630.
TEST(WindowLayout, AResizeBelowTheMinimumHoldsTheMinimum) {
    const struct {
        QSizeF asked, held;
    } cases[] = {
        {{10000, 5000}, {11910, 6630}}, {{40000, 6000}, {40000, 6630}},
        {{11000, 9000}, {11910, 9000}}, {{11910, 6630}, {11910, 6630}},
        {{13000, 7000}, {13000, 7000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.asked.width()) + " x " + std::to_string(c.asked.height()));
        const WindowLayout l = layoutWindow(c.asked, Page::DataLog, 0, 120);
        EXPECT_EQ(l.window, c.held);
        // The flag is set only when the held size differs from the asked one; a size exactly at
        // the minimum leaves it clear.
        EXPECT_EQ(l.resize, c.asked != c.held);
        // The pass works with the held size: the same placements as a window of that size.
        const WindowLayout atHeld = layoutWindow(c.held, Page::DataLog, 0, 120);
        EXPECT_EQ(box(l.Tab1), box(atHeld.Tab1));
        EXPECT_EQ(box(l.Picture4), box(atHeld.Picture4));
        EXPECT_EQ(box(l.PP), box(atHeld.PP));
    }
}

// Growing the window moves and stretches exactly what follows its right and bottom edges.
TEST(WindowLayout, LargerWindows) {
    const WindowLayout a = layoutWindow({11910, 6630}, Page::DataLog, 0, 120);
    const WindowLayout wide = layoutWindow({11910 + 800, 6630}, Page::DataLog, 0, 120);
    for (const auto& [small, large] : {std::pair{a.Tab1, wide.Tab1},
                                       {a.FGridP, wide.FGridP},
                                       {a.Picture1, wide.Picture1},
                                       {a.PP, wide.PP},
                                       {a.Picture3, wide.Picture3}}) {
        EXPECT_EQ(large.width() - small.width(), 800);
        EXPECT_EQ(large.height(), small.height());
    }
    // These keep their size-independent distance from the right edge, so they move by the full
    // 800.
    for (const auto& [small, large] : {std::pair{a.CmdCT, wide.CmdCT},
                                       {a.Option2[0], wide.Option2[0]},
                                       {a.Option2[1], wide.Option2[1]},
                                       {a.P_Light, wide.P_Light},
                                       {a.PLabC[1], wide.PLabC[1]},
                                       {a.PLabW[2], wide.PLabW[2]},
                                       {a.CmdOK, wide.CmdOK}})
        EXPECT_EQ(large.left() - small.left(), 800);
    EXPECT_EQ(wide.PLabV[0].left(), a.PLabV[0].left());
    EXPECT_EQ(wide.PLabT[2].left(), a.PLabT[2].left());
    for (int k = 0; k < 8; ++k) {
        // The extra 800 is shared by eight slots, 100 each. A box takes its slot's whole gain in
        // width and is pushed along by the slots before it, so box 7 moves 700.
        EXPECT_EQ(wide.axisBoxes[k].width() - a.axisBoxes[k].width(), 100);
        EXPECT_EQ(wide.axisBoxes[k].left() - a.axisBoxes[k].left(), 100 * k);
    }

    // The odd 501 makes the chart 3855 + 501 = 4356 high, an even number, so the middle row needs
    // no rounding here.
    const WindowLayout tall = layoutWindow({11910, 6630 + 501}, Page::DataLog, 0, 120);
    EXPECT_EQ(tall.Picture3.top() - a.Picture3.top(), 501);
    EXPECT_EQ(tall.Picture4.top(), tall.Picture3.top());
    EXPECT_EQ(tall.Tab1.height() - a.Tab1.height(), 501);
    EXPECT_EQ(tall.PP.height() - a.PP.height(), 501);
    EXPECT_EQ(tall.PLabT[0].top() - a.PLabT[0].top(), 501);
    EXPECT_EQ(tall.CmdDefault.top() - a.CmdDefault.top(), 501);
    EXPECT_EQ(tall.PLabV[1].top(), 2298); // 210 + 4356 / 2 - 90
    // The bottom row follows the chart's lower edge: 210 + 4356 - 180.
    EXPECT_EQ(tall.PLabV[0].top(), 4386);
}

TEST(WindowLayout, PageDependentParts) {
    const struct {
        Page page;
        double picture2Height;
        bool strip, outputChecks, chart;
    } cases[] = {
        {Page::InternalTimedProgram, 1740, true, false, false},
        {Page::ExternalTimedProgram, 1740, true, true, false},
        {Page::InternalPresetMemory, 1400, true, false, false},
        {Page::DataLog, 1400, false, false, true},
        {Page::Setting, 1400, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.page));
        // The size is above the minimum, so nothing is held. 30 and 750 differ so that swapping
        // them would show in the chart scale, where 750 comes first and 30 third.
        const WindowLayout l = layoutWindow({12000, 7000}, c.page, 30, 750);
        EXPECT_EQ(box(l.Picture2), (Box{180, 4200, 4155, c.picture2Height}));
        EXPECT_EQ(l.picture3Shown, c.strip);
        EXPECT_EQ(l.placeOutputChecks, c.outputChecks);
        EXPECT_EQ(l.drawChart, c.chart);
        // The chart's scale follows the time window on every page.
        EXPECT_EQ(l.chartScale, (ChartScale{750, 10, 30, 0}));
    }
}

} // namespace

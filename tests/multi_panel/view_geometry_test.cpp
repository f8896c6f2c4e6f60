// The views' geometry as pure functions: the worked examples of the thumbnail layout, the matrix
// and the enlarged view, the table of the view buttons, and the enlarged view's texts.

#include "multi_panel/enlarged_view.h"
#include "multi_panel/view_geometry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace multi_panel;

// Feeds plain structs of sizes, positions and button states to the layout functions and compares
// the returned geometry with worked numbers, without a window. designGeometry, matrixOf and viewOf
// build the inputs, with recognisable old values where a result may keep what was there. Many
// results are optional, and an empty one means that the layout sets nothing for that item. The
// cases go from the thumbnail through the matrix and the choice of view to the enlarged view and
// its texts. Positions are compared within this tolerance, since the expected numbers are rounded.
constexpr double kTolerance = 1e-3;

// Left, top, width and height are compared one by one, so a failure names the side that is off.
void expectRect(const QRectF& actual, const QRectF& expected) {
    EXPECT_NEAR(actual.left(), expected.left(), kTolerance);
    EXPECT_NEAR(actual.top(), expected.top(), kTolerance);
    EXPECT_NEAR(actual.width(), expected.width(), kTolerance);
    EXPECT_NEAR(actual.height(), expected.height(), kTolerance);
}

// What a layout leaves unchanged shows as these values.
ThumbnailGeometry designGeometry() {
    // The label positions 1 to 9 all differ, so a label that is moved, or swapped with another,
    // shows up in the comparison.
    ThumbnailGeometry g;
    g.readout = {1, 1, 35, 8};
    g.plot = {10, 10, 35, 26};
    g.frame = {65, 40};
    g.valueLabelTops = {7, 8, 9};
    g.labVLeft = 1;
    g.labCLeft = 2;
    g.labWLeft = 3;
    g.timeLabelTop = 4;
    g.timeLabelLefts = {5, 6, 7};
    return g;
}

TEST(ThumbnailLayout, TheWorkedExampleOf35By26InEachMode) {
    const double w = kThumbTimeLabelSize.width();
    const auto mode0 = layoutThumbnails(0, 35, 26, designGeometry(), w);
    ASSERT_TRUE(mode0);
    EXPECT_TRUE(mode0->readoutShown);
    EXPECT_FALSE(mode0->plotShown);
    // The readout's height is a sixth of its width, 35 / 6 = 5.8333. The frame adds 4 to both
    // sizes, which gives 39 by 9.8333.
    expectRect(mode0->geometry.readout, {1.9, 1.9, 35, 5.8333});
    EXPECT_NEAR(mode0->geometry.frame.width(), 39, kTolerance);
    EXPECT_NEAR(mode0->geometry.frame.height(), 9.8333, kTolerance);
    // Every label below the frame's visible area, the lefts and the plot unchanged.
    for (double top : mode0->geometry.valueLabelTops)
        EXPECT_NEAR(top, 9.8333, kTolerance);
    EXPECT_NEAR(mode0->geometry.timeLabelTop, 9.8333, kTolerance);
    EXPECT_EQ(mode0->geometry.plot, designGeometry().plot);
    EXPECT_EQ(mode0->geometry.labCLeft, 2);
    EXPECT_EQ(mode0->geometry.timeLabelLefts, designGeometry().timeLabelLefts);
    EXPECT_EQ(mode0->readoutPen, 1);

    const auto mode1 = layoutThumbnails(1, 35, 26, designGeometry(), w);
    ASSERT_TRUE(mode1);
    EXPECT_FALSE(mode1->readoutShown);
    EXPECT_TRUE(mode1->plotShown);
    EXPECT_EQ(mode1->geometry.readout, designGeometry().readout);
    // Without a readout the plot moves up to 2. The frame is 30 wider than the plot, 35 + 30 = 65,
    // and 34.8 high.
    expectRect(mode1->geometry.plot, {10, 2, 35, 26});
    EXPECT_NEAR(mode1->geometry.frame.width(), 65, kTolerance);
    EXPECT_NEAR(mode1->geometry.frame.height(), 34.8, kTolerance);
    // The labels run from the bottom of the plot to its top. The lowest stands 22.9 below the
    // plot's top, 2 + 22.9 = 24.9, and mode 2 keeps that distance from its lower plot.
    const std::array<double, 3> tops1{24.9, 13.45, 1.8};
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(mode1->geometry.valueLabelTops[k], tops1[k], kTolerance);
    EXPECT_NEAR(mode1->geometry.labVLeft, 0.5, kTolerance);
    // The current and power labels stand right of the plot, which ends at 10 + 35 = 45: one at 46,
    // the other 9 further on.
    EXPECT_NEAR(mode1->geometry.labCLeft, 46, kTolerance);
    EXPECT_NEAR(mode1->geometry.labWLeft, 55, kTolerance);
    EXPECT_NEAR(mode1->geometry.timeLabelTop, 29.6, kTolerance);
    // The middle label's left is the mean of the outer two: (24.997 + 10) / 2 = 17.4985.
    const std::array<double, 3> lefts{24.997, 17.4985, 10};
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(mode1->geometry.timeLabelLefts[k], lefts[k], kTolerance);
    // A mode without a readout returns no pen for it.
    EXPECT_FALSE(mode1->readoutPen);

    const auto mode2 = layoutThumbnails(2, 35, 26, designGeometry(), w);
    ASSERT_TRUE(mode2);
    EXPECT_TRUE(mode2->readoutShown && mode2->plotShown);
    expectRect(mode2->geometry.readout, {10, 2, 35, 5.8333});
    // The plot makes room for the readout above it: 2 + 5.8333 and a gap of 1.5 give 9.3333.
    expectRect(mode2->geometry.plot, {10, 9.3333, 35, 26});
    EXPECT_NEAR(mode2->geometry.frame.width(), 65, kTolerance);
    EXPECT_NEAR(mode2->geometry.frame.height(), 41.8333, kTolerance);
    EXPECT_NEAR(mode2->geometry.valueLabelTops[0], 9.3333 + 22.9, kTolerance);
    EXPECT_NEAR(mode2->geometry.timeLabelTop, 36.6333, kTolerance);

    // Modes other than 0, 1 and 2 give no layout at all, so a caller has to test the result before
    // using it.
    EXPECT_FALSE(layoutThumbnails(3, 35, 26, designGeometry(), w));
    EXPECT_FALSE(layoutThumbnails(-1, 35, 26, designGeometry(), w));
    for (const auto& [width, pen] : {std::pair{35.0, 1}, {36.0, 2}, {17.0, 1}, {17.5, 1}})
        EXPECT_EQ(layoutThumbnails(2, width, 26, designGeometry(), w)->readoutPen, pen) << width;
}

TEST(ThumbnailLayout, TheLayoutDrawsAReadoutInMode0AndInMode2WithAReading) {
    struct Case {
        int mode;
        float amps;
        bool drawn;
    };
    // A current of 0 A counts as a reading, so mode 2 draws it, while both marks suppress it. The
    // mode 1 row has a valid current, which shows that there the mode alone decides.
    const Case cases[] = {{0, kNoReading, true},  {0, kEndOfHistory, true},  {2, 0, true},
                          {2, kNoReading, false}, {2, kEndOfHistory, false}, {1, 1.5f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(layoutDrawsReadout(c.mode, c.amps), c.drawn) << c.mode << " " << c.amps;
}

// The visible slots are spread over the 32: eight of them become 0, 4, 8 and so on up to 28. This
// separates a frame's place among the visible ones from its slot number, which would coincide if
// the first eight were taken.
MatrixInput matrixOf(QSizeF picture1, int visible, QRectF pbm = {0, 0, 100, 100}) {
    MatrixInput in;
    in.picture1 = picture1;
    in.frame = {65, 34.8};
    in.visibleCount = visible;
    for (int i = 0; i < visible; ++i)
        in.visible[std::size_t(i * 32 / std::max(visible, 1))] = true;
    // An unusual row count, so the case without visible slots can show that the previous rows are
    // kept.
    in.previousRows = 7;
    in.pbm = pbm;
    in.vs1Height = 120;
    return in;
}

TEST(MatrixArrangement, TheWorkedExamplesCentreTheMatrixAndSetTheScrollRange) {
    const MatrixArrangement eight = arrangeMatrix(matrixOf({270, 150}, 8));
    // Frames repeat every 68 across and 36.8 down. 270 holds three whole steps of 68, and eight
    // frames in three columns need three rows.
    EXPECT_EQ(eight.columns, 3);
    EXPECT_EQ(eight.rows, 3);
    ASSERT_TRUE(eight.pbm);
    // The matrix is centred in Picture1 and shifted left by 0.5: (270 - 201.3) / 2 - 0.5 = 33.85,
    // and (150 - 113.4) / 2 = 18.3 from the top.
    expectRect(*eight.pbm, {33.85, 18.3, 201.3, 113.4});
    // The fifth visible frame (slot 16 here) in column 1 of row 1.
    ASSERT_TRUE(eight.frames[16]);
    EXPECT_NEAR(eight.frames[16]->x(), 68.2, kTolerance);
    EXPECT_NEAR(eight.frames[16]->y(), 38.8, kTolerance);
    // Slot 1 isn't among the visible ones, so it gets no position.
    EXPECT_FALSE(eight.frames[1]);
    EXPECT_FALSE(eight.scrollMaximum); // 113.4 is below the scroll bar's 120
    // Counted from 0, this is the cell of the last visible frame: the eighth is index 7, in row 2
    // and column 1.
    EXPECT_EQ(eight.layoutCol, 1);
    EXPECT_EQ(eight.layoutRow, 2);

    const MatrixArrangement all = arrangeMatrix(matrixOf({270, 150}, 32));
    EXPECT_EQ(all.columns, 3);
    EXPECT_EQ(all.rows, 11);
    // At 407.8 the matrix is taller than Picture1's 150, so it starts at the top instead of being
    // centred vertically.
    expectRect(*all.pbm, {33.85, 0, 201.3, 407.8});
    EXPECT_EQ(all.scrollMaximum, 288); // 407.8 - 120, rounded
    EXPECT_EQ(all.scrollLargeChange, 408);
    EXPECT_NEAR(all.frames[31]->y(), 10 * 36.8 + 2, kTolerance);
}

TEST(MatrixArrangement, EdgeCasesOfTheArrangement) {
    // No visible slot: no column, the rows as before, PBM where it was, every frame hidden.
    const MatrixArrangement none = arrangeMatrix(matrixOf({270, 150}, 0, {5, 6, 70, 80}));
    EXPECT_EQ(none.columns, 0);
    EXPECT_EQ(none.rows, 7);
    // An empty rectangle tells the caller to leave PBM alone; one of zero size would have moved
    // it.
    EXPECT_FALSE(none.pbm);
    EXPECT_FALSE(none.scrollMaximum); // from PBM's previous height of 80
    for (const auto& frame : none.frames)
        EXPECT_FALSE(frame);

    const MatrixArrangement one = arrangeMatrix(matrixOf({270, 150}, 1));
    EXPECT_EQ(one.columns, 1);
    EXPECT_EQ(one.rows, 1);
    expectRect(*one.pbm, {(270 - 65.3) / 2 - 0.5, (150 - 39.8) / 2, 65.3, 39.8});

    // Narrower than one frame: one column of five, PBM at -0.5 reaching past the right edge.
    const MatrixArrangement narrow = arrangeMatrix(matrixOf({60, 150}, 5));
    EXPECT_EQ(narrow.columns, 1);
    EXPECT_EQ(narrow.rows, 5);
    // When the matrix is wider than Picture1 there is no centring, and just the shift of 0.5
    // remains.
    EXPECT_NEAR(narrow.pbm->left(), -0.5, kTolerance);
    EXPECT_NEAR(narrow.pbm->width(), 65.3, kTolerance);

    // Exactly as wide as Picture1: not centred.
    const MatrixArrangement exact = arrangeMatrix(matrixOf({65.3, 150}, 3));
    EXPECT_EQ(exact.columns, 1);
    EXPECT_NEAR(exact.pbm->left(), -0.5, kTolerance);

    // Exactly as tall as the scroll bar: a maximum of 0.
    MatrixInput tall = matrixOf({270, 150}, 3);
    // Three frames fit in one row, which is 39.8 high. Equal heights still set a maximum, namely
    // 0; a lower matrix leaves the maximum unset.
    tall.vs1Height = 39.8;
    EXPECT_EQ(arrangeMatrix(tall).scrollMaximum, 0);
}

ViewInput viewOf(bool b6, bool b7, bool b9, bool b10) {
    ViewInput in;
    in.pressed6 = b6;
    in.pressed7 = b7;
    in.pressed9 = b9;
    in.pressed10 = b10;
    // Picture1 comes out 270 x 150 with Toolbar2 shown.
    in.toolbar1Height = 6.35;
    in.toolbar2Height = 6.35;
    in.statusBarHeight = 5.292;
    // The inner height is built up from the parts around Picture1, so both toolbars and the status
    // bar leave exactly 150.
    in.inner = {270, 150 + 6.35 + 6.35 + 5.292};
    in.vs1 = {270 - 4.498, 6.35, 4.498, 150 + 6.35};
    // Old positions made of the numbers 1 to 12, so a result that kept one of them is easy to
    // recognise.
    in.picture1 = {1, 2, 3, 4};
    in.pbs = {5, 6, 7, 8};
    in.tps = {9, 10, 11, 12};
    return in;
}

TEST(ViewMode, TheButtonsDecideWhatIsShownAndWherePicture1Stands) {
    struct Case {
        const char* name;
        bool b6, b7, b9, b10;
        // An empty value means that the view leaves the item as it is, which is different from
        // hiding it.
        std::optional<bool> modeButtons, toolbar2, vs1, pbm, pbs;
        std::optional<QRectF> picture1;
        bool thumbSetup, connect;
    };
    const double full = 150 + 6.35 + 6.35;
    // Without Toolbar2 its 6.35 goes to Picture1, whose height becomes 156.35. The matrix gives up
    // 4.498 of its width while VS1 is shown and takes the full 270 when a set-up panel hides the
    // bar.
    const Case cases[] = {
        {"enlarged", true, false, false, false, false, true, false, false, true,
         QRectF(0, 6.35, 270, 150), false, false},
        {"enlarged under the connect set-up", true, false, true, false, false, false, false, false,
         true, QRectF(0, 6.35, 270, full - 6.35), false, true},
        {"enlarged under the size panel", true, false, false, true, false, false, false, false,
         true, QRectF(0, 6.35, 270, full - 6.35), true, false},
        {"matrix", false, true, false, false, true, false, true, true, false,
         QRectF(1, 6.35, 270 - 4.498, full - 6.35), false, false},
        {"matrix under the connect set-up", false, true, true, false, true, false, false, false,
         false, QRectF(1, 6.35, 270, full - 6.35), false, true},
        {"matrix under both set-up panels", false, true, true, true, true, false, false, false,
         false, QRectF(1, 6.35, 270, full - 6.35), true, true},
        {"neither view", false, false, false, true, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewLayout v = applyViewMode(viewOf(c.b6, c.b7, c.b9, c.b10));
        EXPECT_EQ(v.modeButtonsEnabled, c.modeButtons);
        EXPECT_EQ(v.toolbar2Shown, c.toolbar2);
        EXPECT_EQ(v.vs1Shown, c.vs1);
        EXPECT_EQ(v.pbmShown, c.pbm);
        EXPECT_EQ(v.pbsShown, c.pbs);
        // Button 6 alone decides this, so the enlarged view is also built while a set-up panel
        // covers the matrix.
        EXPECT_EQ(v.buildEnlarged, c.b6);
        // The presence is asserted first, because the comparison below dereferences both values.
        ASSERT_EQ(v.picture1.has_value(), c.picture1.has_value());
        if (c.picture1)
            expectRect(*v.picture1, *c.picture1);
        EXPECT_EQ(v.layoutThumbSetupPanel, c.thumbSetup);
        EXPECT_EQ(v.layoutConnectPanel, c.connect);
    }
}

TEST(ViewMode, TheEnlargedViewOfPicture1Of270By150) {
    const ViewLayout v = applyViewMode(viewOf(true, false, false, false));
    ASSERT_TRUE(v.pbs && v.tps);
    // PBS is Picture1 less 9 in width and 5 in height, and TPS is PBS less 30 and 12: 270 gives
    // 261 and then 231.
    expectRect(*v.pbs, {4, 2, 261, 145});
    expectRect(*v.tps, {10, 3, 231, 133});
    // Row 10 stands at the top of the plot, at 3, and row 0 lowest, at 3 + 129.825, so the values
    // on the labels grow upward.
    for (int k = 0; k <= 10; ++k)
        EXPECT_NEAR(v.enlarged.rowTops[std::size_t(k)], 3 + 12.9825 * (10 - k), kTolerance) << k;
    EXPECT_NEAR(v.enlarged.labSVLeft, 0.5, kTolerance);
    EXPECT_NEAR(v.enlarged.labSCLeft, 241.5, kTolerance);
    EXPECT_NEAR(v.enlarged.labSWLeft, 251, kTolerance);
    // The first entry is the rightmost label, and the middle one is the mean of the others:
    // (210.996 + 10) / 2 = 110.498.
    const double lefts[] = {210.996, 110.498, 10};
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(v.enlarged.timeLabels[std::size_t(j)].x(), lefts[j], kTolerance);
        EXPECT_NEAR(v.enlarged.timeLabels[std::size_t(j)].y(), 138, kTolerance);
    }

    // Too low a window keeps Picture1; too small a Picture1 refuses PBS, and TPS follows the one
    // PBS keeps.
    ViewInput low = viewOf(true, false, false, false);
    // The toolbars and the status bar need 17.992 together, so a height of 15 leaves nothing for
    // Picture1.
    low.inner.setHeight(15);
    EXPECT_EQ(applyViewMode(low).picture1, QRectF(1, 2, 3, 4));
    ViewInput narrow = viewOf(true, false, false, false);
    // A width of 8 less PBS's margin of 9 is negative, so no new PBS is returned.
    narrow.inner.setWidth(8);
    const ViewLayout refused = applyViewMode(narrow);
    EXPECT_FALSE(refused.pbs);
    EXPECT_FALSE(refused.tps); // PBS's 7 x 8 leaves no room for TPS
    // With a kept PBS of 100 by 80 there is room again, and TPS comes out as 100 - 30 = 70 by 80 -
    // 12 = 68.
    narrow.pbs = {4, 2, 100, 80};
    expectRect(*applyViewMode(narrow).tps, {10, 3, 70, 68});
}

TEST(EnlargedTexts, BoxesAndLabelsFromTheRowAndTheSlot) {
    SupplySlot slot;
    slot.AxisMaxV = 40;
    slot.AxisMaxC = 10;
    slot.AxisMaxW = 200;
    slot.AxisMaxT = 180;
    RosterRow row;
    row.MaxV = 40;
    row.MinV = 0;
    row.MaxC = 10;
    row.MinC = 0;
    row.MaxW = 200;
    row.MinW = 0;
    row.MaxT = 180;
    row.MinT = 0;
    const EnlargedTexts fresh = enlargedTexts(slot, row);
    const char* combos[] = {"0V", "40V", "0.0A", "10.0A", "0W", "200W", "0S", "180S"};
    for (int k = 0; k < kAxisCombos; ++k)
        EXPECT_EQ(fresh.combos[std::size_t(k)], QString(combos[k])) << k;
    for (int k = 0; k <= 10; ++k) {
        // A label is the slot's minimum plus k steps, and a step is a tenth of the range in the
        // row: 40 V gives 4 V per label.
        SCOPED_TRACE(k);
        EXPECT_EQ(fresh.LabSV[std::size_t(k)], QString::asprintf("%d.0V", 4 * k));
        EXPECT_EQ(fresh.LabSC[std::size_t(k)], QString::asprintf("%d.00A", k));
        EXPECT_EQ(fresh.LabSW[std::size_t(k)], QString::asprintf("%dW", 20 * k));
    }
    EXPECT_EQ(fresh.plotScale, (program_tables::UserScale{180, 1, 0, 0}));

    slot.AxisMinC = 0.5f;
    row.MinC = 0.5f;
    // The slot's maximum stays at 10 A while the row says 2.5 A. The labels follow the row, with a
    // step of (2.5 - 0.5) / 10 = 0.2 A.
    row.MaxC = 2.5f;
    const EnlargedTexts current = enlargedTexts(slot, row);
    EXPECT_EQ(current.combos[std::size_t(AxisCombo::CmbCMin)], "0.5A");
    EXPECT_EQ(current.combos[std::size_t(AxisCombo::CmbCMax)], "2.5A");
    EXPECT_EQ(current.LabSC[0], "0.50A");
    EXPECT_EQ(current.LabSC[1], "0.70A");
    EXPECT_EQ(current.LabSC[10], "2.50A");

    // A time window from 30 to 90 s; an empty field keeps its box.
    row.MinT = 30;
    row.MaxT = 90;
    row.MaxV.reset();
    const EnlargedTexts partial = enlargedTexts(slot, row);
    EXPECT_EQ(partial.combos[std::size_t(AxisCombo::CmbTMin)], "30S");
    // CmbTLen shows the length of the window, 90 - 30 = 60 s, and not its end. In the first case
    // the two are equal because the window starts at 0.
    EXPECT_EQ(partial.combos[std::size_t(AxisCombo::CmbTLen)], "60S");
    EXPECT_FALSE(partial.combos[std::size_t(AxisCombo::CmbVMax)]);
    EXPECT_EQ(partial.LabSV[10], "0.0V"); // no step without both voltage fields

    // No row: the boxes keep their texts, every label shows the slot's minimum.
    slot.AxisMinV = 12;
    const EnlargedTexts none = enlargedTexts(slot, std::nullopt);
    for (const auto& text : none.combos)
        EXPECT_FALSE(text);
    // With no row there is no step either, so the lowest and the highest label both show the
    // slot's 12 V.
    EXPECT_EQ(none.LabSV[0], "12.0V");
    EXPECT_EQ(none.LabSV[10], "12.0V");
    // A time window of no width can't be scaled to the plot, so no scale is returned.
    slot.AxisMinT = slot.AxisMaxT;
    EXPECT_FALSE(enlargedTexts(slot, row).plotScale);
}

} // namespace

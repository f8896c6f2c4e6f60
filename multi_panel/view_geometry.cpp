/*
 * Calculates where the multi-supply panel's parts go, in millimetres, for its thumbnails, their
 * matrix and the enlarged view. Each function is a calculation on its arguments and returns a
 * result struct for the caller to apply. layoutThumbnails settles the inside of one frame and the
 * frame's size, arrangeMatrix spreads frames of one size over the matrix, and applyViewMode
 * decides which view is shown and places its outer boxes. An optional left unset means no new
 * value, and later steps here then go on with the present one from the input.
 */
#include "multi_panel/view_geometry.h"

#include "platform/number_text.h"

#include <algorithm>
#include <cmath>

namespace multi_panel {

namespace {

// Constants of the thumbnail layout, mm.
constexpr QPointF kReadoutAlone{1.9, 1.9};
constexpr QPointF kTopOfFrame{10, 2};
constexpr double kReadoutAspect = 6;      // readout height: W / 6
constexpr double kReadoutToPlot = 3.5;    // mode 2: from the readout's height to the plot's top
constexpr double kReadoutFrameMargin = 4; // mode 0: frame beyond the readout
constexpr double kPlotFrameWidth = 30;    // modes 1 and 2: frame width beyond the plot
constexpr double kPlotFrameHeight = 8.8;  // mode 1: frame height beyond the plot
constexpr double kBothFrameHeight = 10;   // mode 2: beyond plot and readout
constexpr double kBottomRowAbove = 3.1;   // value labels: bottom row above the plot's bottom
constexpr double kTopRowAbove = 0.2;      // top row above the plot's top
constexpr double kLabVLeft = 0.5;
constexpr double kLabCFromRight = 19;
constexpr double kLabWFromRight = 10;
constexpr double kTimeLabelsUp = 5.2; // time labels' top above the frame's bottom
// Matrix.
constexpr QPointF kFirstCell{0.2, 2};
constexpr double kMatrixExtraWidth = 0.3;
constexpr double kMatrixExtraHeight = 5;
constexpr double kMatrixShift = 0.5; // PBM stands this far left of its computed place
// Enlarged view.
constexpr QRectF kPbsMargins{4, 2, 9, 5}; // left, top, and the width and height taken away
constexpr QRectF kTpsMargins{10, 3, 30, 12};
constexpr double kLabSVLeft = 0.5;
constexpr double kLabSCFromPlot = 0.5;
constexpr double kLabSWFromPlot = 10;
constexpr double kTimeLabelsBelow = 2;

// The result is placed relative to `outer`'s own corner: its left and top are not added. An outer
// box of 200 x 100 with kPbsMargins gives 191 x 95 at (4, 2). A size of exactly 0 is still
// accepted.
std::optional<QRectF> shrunk(const QRectF& outer, const QRectF& margins) {
    const double w = outer.width() - margins.width();
    const double h = outer.height() - margins.height();
    if (w < 0 || h < 0)
        return std::nullopt;
    return QRectF(margins.left(), margins.top(), w, h);
}

} // namespace

std::optional<ThumbnailLayout> layoutThumbnails(int mode, double W, double H,
                                                const ThumbnailGeometry& before,
                                                double timeLabelWidth) {
    if (mode < 0 || mode > 2)
        return std::nullopt;
    ThumbnailLayout layout;
    ThumbnailGeometry& g = layout.geometry;
    // Starting from the old geometry keeps whatever a mode does not set, such as the plot in mode
    // 0 and the readout in mode 1.
    g = before;
    const double d = W / kReadoutAspect;
    layout.readoutShown = mode != 1;
    layout.plotShown = mode != 0;
    if (mode == 0) {
        g.readout = QRectF(kReadoutAlone, QSizeF(W, d));
        g.frame = QSizeF(g.readout.width() + kReadoutFrameMargin, d + kReadoutFrameMargin);
        // Every label goes below the frame's visible area.
        g.valueLabelTops.fill(g.frame.height());
        g.timeLabelTop = g.frame.height();
    } else {
        if (mode == 2)
            g.readout = QRectF(kTopOfFrame, QSizeF(W, d));
        // For W 60 in mode 2 the readout is 10 high and ends at 12, and the plot starts at 13.5.
        // Without a readout the plot takes the top place itself.
        const double p = mode == 1 ? kTopOfFrame.y() : d + kReadoutToPlot;
        g.plot = QRectF(kTopOfFrame.x(), p, W, H);
        g.frame = QSizeF(W + kPlotFrameWidth,
                         mode == 1 ? H + kPlotFrameHeight : H + d + kBothFrameHeight);
        // Bottom, middle, top. With p 13.5 and H 40 they are 50.4, 31.95 and 13.3.
        g.valueLabelTops = {p + H - kBottomRowAbove, p + (H - kBottomRowAbove) / 2,
                            p - kTopRowAbove};
        g.labVLeft = kLabVLeft;
        // These count back from the frame's right edge and bottom, so g.frame has to be set before
        // them.
        g.labCLeft = g.frame.width() - kLabCFromRight;
        g.labWLeft = g.frame.width() - kLabWFromRight;
        g.timeLabelTop = g.frame.height() - kTimeLabelsUp;
        const double plotRight = g.plot.left() + g.plot.width();
        // Right edge, centre, left edge; the label's width is taken off so that the first ends at
        // the plot's right edge.
        g.timeLabelLefts = {plotRight - timeLabelWidth,
                            g.plot.left() + (g.plot.width() - timeLabelWidth) / 2, g.plot.left()};
    }
    if (mode != 1)
        layout.readoutPen = std::max(1, platform::roundHalfEvenInt(g.readout.width()) / 18);
    return layout;
}

bool layoutDrawsReadout(int mode, float newestAmps) {
    // In mode 2 a current of 0 still draws the readout; a newest sample without a reading does
    // not.
    return mode == 0 || (mode == 2 && newestAmps > kNoReading);
}

MatrixArrangement arrangeMatrix(const MatrixInput& in) {
    MatrixArrangement m;
    // A picture 300 wide with frames of 90 and a gap of 2 holds 300 / 92 = 3 columns. The lower
    // bound of 1 prevents a division by zero.
    int columns = platform::roundHalfEvenInt(in.picture1.width()) /
                  std::max(1, platform::roundHalfEvenInt(in.frame.width() + in.gapX));
    if (columns == 0)
        columns = 1;
    // Fewer visible frames than columns narrow the matrix so that it is centred around what it
    // shows. With none visible the columns become 0 and the previous row count stays.
    if (in.visibleCount < columns)
        columns = in.visibleCount;
    m.columns = qint16(columns);
    m.rows = in.previousRows;
    if (in.visibleCount > 0)
        m.rows = qint16((in.visibleCount + columns - 1) / columns);
    const int c = m.columns, r = m.rows;
    const double width = (c - 1) * in.gapX + c * in.frame.width() + kMatrixExtraWidth;
    const double height = (r - 1) * in.gapY + r * in.frame.height() + kMatrixExtraHeight;
    // A matrix as wide or high as the picture, or larger, starts at 0 in that direction instead of
    // being centred.
    const double x = width < in.picture1.width() ? (in.picture1.width() - width) / 2 : 0;
    const double y = height < in.picture1.height() ? (in.picture1.height() - height) / 2 : 0;
    if (width > 0 && height > 0)
        m.pbm = QRectF(x - kMatrixShift, y, width, height);
    const double pbmHeight = m.pbm ? m.pbm->height() : in.pbm.height();
    // A matrix lower than vs1 leaves both scroll values unset. One 500 high against 300 gets a
    // maximum of 200 and a large change of 500.
    if (pbmHeight >= in.vs1Height) {
        m.scrollMaximum = platform::roundHalfEvenInt(pbmHeight - in.vs1Height);
        m.scrollLargeChange = platform::roundHalfEvenInt(pbmHeight);
    }
    // Visible frames fill the matrix row by row in address order (a count of columns of 0,
    // only when the count of visible slots says none, places them in one column).
    const int perRow = std::max(c, 1);
    // n counts visible slots only, so hidden ones leave no hole: with 3 columns the fifth visible
    // frame has n 4 and goes to column 1, row 1. layoutCol and layoutRow end up as the cell of the
    // last visible frame.
    int n = 0;
    for (int i = 0; i < kSlots; ++i) {
        if (!in.visible[std::size_t(i)])
            continue;
        m.layoutCol = qint16(n % perRow);
        m.layoutRow = qint16(n / perRow);
        m.frames[std::size_t(i)] =
            QPointF(m.layoutCol * (in.gapX + in.frame.width()) + kFirstCell.x(),
                    m.layoutRow * (in.gapY + in.frame.height()) + kFirstCell.y());
        ++n;
    }
    return m;
}

ViewLayout applyViewMode(const ViewInput& in) {
    ViewLayout v;
    const bool setUp = in.pressed9 || in.pressed10;
    // pressed6 takes precedence over pressed7. With neither, only the two set-up flags at the end
    // are filled in.
    if (in.pressed6) {
        v.modeButtonsEnabled = false;
        v.toolbar2Shown = !setUp;
        v.vs1Shown = false;
        v.pbmShown = false;
        // The second toolbar's height is taken off only when that toolbar is shown, which it is
        // not during set-up.
        const double h = double(float(in.inner.height() - in.toolbar1Height -
                                      (setUp ? 0 : in.toolbar2Height) - in.statusBarHeight));
        v.picture1 = in.picture1;
        // Without a positive height picture1 keeps its present rectangle, and the boxes inside are
        // still fitted to it.
        if (h > 0)
            v.picture1 = QRectF(0, in.toolbar1Height, in.inner.width(), h);
        v.buildEnlarged = true;
        v.pbs = shrunk(*v.picture1, kPbsMargins);
        const QRectF pbs = v.pbs.value_or(in.pbs);
        v.tps = shrunk(pbs, kTpsMargins);
        const QRectF tps = v.tps.value_or(in.tps);
        EnlargedGeometry& e = v.enlarged;
        // Row 0 is the bottom one. The label's height is taken off in proportion, so the lowest
        // label ends at the plot's bottom and the highest starts at its top: for top 3, height 80
        // and label height 5, the rows 0, 5 and 10 lie at 78, 40.5 and 3.
        for (int k = 0; k <= 10; ++k) {
            const float rows = float(10 - k);
            e.rowTops[std::size_t(k)] = double(float(tps.top()) + float(tps.height()) / 10 * rows -
                                               float(in.valueLabelHeight) / 10 * rows);
        }
        e.labSVLeft = kLabSVLeft;
        e.labSCLeft = tps.left() + tps.width() + kLabSCFromPlot;
        e.labSWLeft = tps.left() + tps.width() + kLabSWFromPlot;
        const double top = tps.top() + tps.height() + kTimeLabelsBelow;
        e.timeLabels = {QPointF(tps.left() + tps.width() - in.timeLabelWidth, top),
                        QPointF(tps.left() + tps.width() / 2 - in.timeLabelWidth / 2, top),
                        QPointF(tps.left(), top)};
        v.pbsShown = true;
    } else if (in.pressed7) {
        v.modeButtonsEnabled = true;
        v.vs1Shown = !setUp;
        v.pbmShown = *v.vs1Shown;
        v.toolbar2Shown = false;
        v.pbsShown = false;
        // vs1's width is given up only while it is shown, and then a width of 0 or less leaves
        // picture1 unset. This reads vs1Shown, which therefore has to be set above.
        const double width = *v.vs1Shown ? in.inner.width() - in.vs1.width() : in.inner.width();
        if (!*v.vs1Shown || width > 0)
            v.picture1 = QRectF(in.picture1.left(), in.vs1.top(), width, in.vs1.height());
    }
    v.layoutThumbSetupPanel = in.pressed10;
    v.layoutConnectPanel = in.pressed9;
    return v;
}

} // namespace multi_panel

/*
 * Calculates where the window's controls go, from fixed margins, design positions and the sizes
 * passed in, without touching a widget. One function gives the fixed wizard arrangement, the other
 * the result of a resize, which Form_Resize measures for and then applies. The resize steps build
 * on each other: the PEEP area comes first, Frame3 and the inner grids follow from it, and the
 * buttons below follow from those.
 */
#include "calibration_wizard/frm_main_layout.h"

#include "calibration_wizard/frm_main_design.h"

namespace calibration_wizard {

namespace {

constexpr QSizeF kWizardWindow{6765, 5175};
constexpr double kFrame2WidthAllowance = 120; // beyond twice its left margin
constexpr double kFrame2HeightAllowance = 1365;

constexpr double kGridSpaceMinimum = 400; // FGridV is fitted only above this space
constexpr double kGridBottomMargin = 430;
constexpr double kLineOverhang = 500;
constexpr double kRightAreaLeft = 6025; // PEEP and Frame3 share the area right of this
constexpr double kRightAreaAllowance = 6280;
constexpr double kRightAreaMinimumHeight = 1330;
constexpr double kPeepHeightAllowance = 1315;
constexpr double kInnerMargin = 60;
constexpr double kFrame3ExtraHeight = 90;
constexpr double kFGrid3Width = 5460;
constexpr double kFGrid3BottomMargin = 600;
constexpr double kCommand3Gap = 100;
constexpr double kLBTotalOffset = 45;
constexpr double kNarrowPeep = 2600;
constexpr double kNarrowButtonsLeft = 1700;
constexpr double kButtonsRightMargin = 120;

} // namespace

WizardModeLayout wizardModeLayout() {
    namespace d = design;
    WizardModeLayout l;
    l.window = kWizardWindow;
    l.labelPort0Caption = QStringLiteral("Setup  ");
    l.LineS = QRectF(d::LabelPort[0].left(), d::LineSTop, d::kLineSLength, 0);
    // The height is 5175 - 1365 = 3810. With a left margin of 100, the width would be 6765 - 200 -
    // 120 = 6445.
    l.Frame2 = QRectF(d::Frame2.left(), d::Frame2.top(),
                      l.window.width() - 2 * d::Frame2.left() - kFrame2WidthAllowance,
                      l.window.height() - kFrame2HeightAllowance);
    l.Command1_1 = QRectF(4160, 2560, 1200, 405);
    l.Label4_4 = QPointF(600, 2940);
    l.ProgressBar1 = QRectF(450, 3260, 5460, d::ProgressBar1.height());
    l.PC = QRectF(555, 855, 5545, 1800);
    l.statusPanel1 = QStringLiteral("Connected power supply rating");
    return l;
}

ResizeLayout resizeLayout(const ResizeInput& in) {
    const double W = in.window.width();
    const double H = in.window.height();
    ResizeLayout l;

    l.gridHeight = in.FGridV.height();
    const double space = H - in.FGridV.top() - in.statusBarHeight;
    // With 420 of space the first test passes, but 420 - 430 is negative, so the grid keeps its
    // height. With 6700 it becomes 6270.
    if (space > kGridSpaceMinimum && space - kGridBottomMargin >= 0)
        l.gridHeight = space - kGridBottomMargin;

    l.line1Right = W + kLineOverhang;

    l.PEEP = in.PEEP;
    // Both limits keep the new size positive: the width loses 6280, and a height just above 1330
    // still leaves more than 15 after 1315 is taken off.
    if (W > kRightAreaAllowance && H > kRightAreaMinimumHeight) {
        l.PEEP =
            QRectF(kRightAreaLeft, in.PB0.top(), W - kRightAreaAllowance, H - kPeepHeightAllowance);
        l.peepMoved = true;
    }

    // Uses PEEP as it now stands, moved or kept. A PEEP narrower than 60 gives a negative width,
    // and Grid1 is then left empty so that the caller does not move it.
    const double gridWidth = l.PEEP.width() - kInnerMargin;
    const double gridHeight = l.PEEP.height() - in.Grid1.top() - kInnerMargin;
    if (gridWidth >= 0 && gridHeight >= 0)
        l.Grid1 = QRectF(0, in.Grid1.top(), gridWidth, gridHeight);

    // Left and width follow PEEP, but the top comes from Frame2.
    l.Frame3 = QRectF(l.PEEP.left(), in.Frame2.top(), l.PEEP.width(),
                      l.PEEP.height() + kFrame3ExtraHeight);

    l.FGrid3 = QRectF(in.FGrid3.left(), in.FGrid3.top(), kFGrid3Width, in.FGrid3.height());
    // A Frame3 height of 6000 and a grid top of 500 give 6000 - 500 - 600 = 4900. A negative
    // result keeps the present height.
    const double fGrid3Height = l.Frame3.height() - in.FGrid3.top() - kFGrid3BottomMargin;
    if (fGrid3Height >= 0)
        l.FGrid3.setHeight(fGrid3Height);

    // Must follow the height step above, since it uses the final grid: 4900 + 500 + 100 puts the
    // button at 5500 and the total at 5545.
    l.Command3Top = l.FGrid3.height() + l.FGrid3.top() + kCommand3Gap;
    l.LBTotalTop = l.Command3Top + kLBTotalOffset;

    // A PEEP 4000 wide with a button of 1200 gives 4000 - 1200 - 120 = 2680. At 2600 or less the
    // buttons stay at 1700.
    l.editorButtonsLeft = l.PEEP.width() > kNarrowPeep
                              ? l.PEEP.width() - in.CmdWrite.width() - kButtonsRightMargin
                              : kNarrowButtonsLeft;
    return l;
}

} // namespace calibration_wizard

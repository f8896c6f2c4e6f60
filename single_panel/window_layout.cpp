/*
 * Computes the window's placements in one pass from its outer size, the page and the chart's time
 * range, without touching a widget. The size is first raised to the minimum, then each container
 * fixes what lies in it: the strip near the bottom limits Tab1, Tab1 gives the grids and Picture1,
 * Picture1 gives PP, and PP gives the labels around it. The steps follow that chain, so a
 * rectangle must be set before the ones derived from it. The result also carries flags for work
 * left to the caller.
 */
#include "single_panel/window_layout.h"

#include <algorithm>
#include <cmath>

namespace single_panel {

namespace {

// Design values the layout keeps (twips).
constexpr QPointF kTab1Place{4410, 120};
// Zeros for a left, top, width or height in these rectangles mark sides that layoutWindow fills
// in, apart from real zero offsets such as none in kPicture2.
constexpr QRectF kPicture2{180, 4200, 4155, 0};
constexpr double kPicture2TallHeight = 1740; // shows the running-cycle row
constexpr double kPicture2ShortHeight = 1400;
constexpr QRectF kPicture3{4440, 0, 0, 360};
constexpr QRectF kCmdCT{0, 30, 1320, 300};
constexpr QRectF kPicture4{170, 0, 0, 360};
constexpr QRectF kAxisCaption{0, 90, 555, 195}; // the widest design caption serves every column
constexpr QRectF kAxisBox{0, 15, 0, 315};
constexpr double kGridTop = 510;
constexpr double kGridLeft = 220;
constexpr double kPicture1Top = 525;
constexpr QPointF kPPPlace{540, 210};
constexpr QPointF kPPBackShapePlace{525, 195};
constexpr double kPLabTWidth[3] = {1215, 1365, 1485};
constexpr double kPLabTHeight = 240;
constexpr double kPLabT2Left = 495;
constexpr QSizeF kPLabV{480, 180}, kPLabC{480, 180}, kPLabW{750, 180};
constexpr double kOption2Top[2] = {660, 990};
constexpr double kOption2Width[2] = {645, 615};
constexpr double kOption2Height = 315;
constexpr QRectF kPLight{0, 780, 75, 75};
constexpr QSizeF kSettingButton{975, 285};

// Level-label coordinates are whole twips, halves to even.
double wholeTwips(double v) {
    // nearbyint follows the current rounding mode, by default halves to even: 2.5 gives 2, where
    // std::round would give 3.
    return std::nearbyint(v);
}

} // namespace

QSizeF heldWindowSize(QSizeF outer) {
    return {std::max(outer.width(), design::kMinimumWindow.width()),
            std::max(outer.height(), design::kMinimumWindow.height())};
}

WindowLayout layoutWindow(QSizeF outer, Page page, int chartTStart, int chartTEnd) {
    WindowLayout l;
    l.window = heldWindowSize(outer);
    // Set when either side was raised: 10000 by 7000 is laid out as 11910 by 7000.
    l.resize = l.window != outer;
    const double w = l.window.width();
    const double h = l.window.height();

    l.PictureBack = design::PictureBack;
    l.StatusBar1 = design::StatusBar1;
    l.CmdRunStop = design::CmdRunStop;
    l.CmdRS = design::CmdRS;
    l.CmdSS = design::CmdSS;

    const double stripTop = h - 1060;
    l.Picture4 = {kPicture4.left(), stripTop, w - kPicture4.left() - 280, kPicture4.height()};

    const bool tableRows = page == Page::InternalTimedProgram || page == Page::ExternalTimedProgram;
    l.Picture2 = {kPicture2.left(), kPicture2.top(), kPicture2.width(),
                  tableRows ? kPicture2TallHeight : kPicture2ShortHeight};
    l.picture3Shown = page != Page::DataLog && page != Page::Setting;

    // The tab ends 60 above the strip. At the minimum window the strip starts at 5570, which
    // leaves the tab 7200 by 5390.
    l.Tab1 = {kTab1Place.x(), kTab1Place.y(), w - kTab1Place.x() - 300,
              stripTop - kTab1Place.y() - 60};
    const double tabW = l.Tab1.width();
    const double tabH = l.Tab1.height();
    l.Picture3 = {kPicture3.left(), stripTop, tabW, kPicture3.height()};

    l.CmdDefault = {{tabW - 3400, tabH - 600}, kSettingButton};
    l.CmdOK = {{tabW - 2000, tabH - 600}, kSettingButton};

    l.FGridP = {kGridLeft, kGridTop, tabW - 2 * kGridLeft, tabH - kGridTop - 200};
    l.FGridE = l.FGridP;
    l.FGridM = l.FGridP;
    l.Picture1 = {kGridLeft, kPicture1Top, l.FGridP.width() - 30, l.FGridP.height() - 30};
    l.placeOutputChecks = page == Page::ExternalTimedProgram;

    l.CmdCT = {tabW - kCmdCT.width() - 300, kCmdCT.top(), kCmdCT.width(), kCmdCT.height()};

    // Eight equal columns across the axis strip, computed in single precision.
    const float column = float(l.Picture4.width() + 40) / 8;
    for (int k = 0; k < 8; ++k) {
        const double left = double(float(k) * column);
        l.P4Lable4[k] = {left, kAxisCaption.top(), kAxisCaption.width(), kAxisCaption.height()};
        // Each box ends 40 before the next column. The 40 added to the strip width above makes the
        // last box end at the strip's edge: a strip of 11460 gives columns of 1437.5 and boxes of
        // 817.5.
        l.axisBoxes[k] = {double(float(k) * column + 580.0f), kAxisBox.top(),
                          double(column - 620.0f), kAxisBox.height()};
    }

    const double p1W = l.Picture1.width();
    const double p1H = l.Picture1.height();
    l.PP = {kPPPlace.x(), kPPPlace.y(), p1W - kPPPlace.x() - 1245, p1H - kPPPlace.y() - 585};
    const double ppRight = l.PP.left() + l.PP.width();

    const double timeTop = p1H - 400;
    // Index 0 ends at the chart's right edge, 1 is centred and 2 sits at the left, so the index
    // rises from right to left.
    const double timeLeft[3] = {ppRight - kPLabTWidth[0],
                                l.PP.left() + l.PP.width() / 2 - kPLabTWidth[1] / 2, kPLabT2Left};
    for (int i = 0; i < 3; ++i)
        l.PLabT[i] = {timeLeft[i], timeTop, kPLabTWidth[i], kPLabTHeight};

    const double x[3] = {0, wholeTwips(ppRight + 60), wholeTwips(p1W - kPLabW.width() - 115)};
    // Row 0 is the bottom one and row 2 the top. The three label kinds are equally high, so one
    // height serves them all; at the minimum window the rows are 3885, 2048 (from 2047.5) and 210.
    const double y[3] = {wholeTwips(l.PP.top() + l.PP.height() - kPLabW.height()),
                         wholeTwips(l.PP.top() + l.PP.height() / 2 - kPLabW.height() / 2),
                         wholeTwips(l.PP.top())};
    for (int i = 0; i < 3; ++i) {
        l.PLabV[i] = {{x[0], y[i]}, kPLabV};
        l.PLabC[i] = {{x[1], y[i]}, kPLabC};
        l.PLabW[i] = {{x[2], y[i]}, kPLabW};
    }

    const double optionLeft = p1W - 800;
    for (int i = 0; i < 2; ++i)
        l.Option2[i] = {optionLeft, kOption2Top[i], kOption2Width[i], kOption2Height};
    l.P_Light = {optionLeft + 70, kPLight.top(), kPLight.width(), kPLight.height()};

    // The shape starts 15 left of and above PP and is 50 larger, so it shows 15 on those sides and
    // 35 on the others.
    l.PPBackShape = {kPPBackShapePlace.x(), kPPBackShapePlace.y(), l.PP.width() + 50,
                     l.PP.height() + 50};

    // The end time is the left edge, so sample age grows to the left: with 0 and 60, age 60 is at
    // the left edge and 0 at the right.
    l.chartScale = {double(chartTEnd), 10, double(chartTStart), 0};
    l.drawChart = page == Page::DataLog;
    return l;
}

} // namespace single_panel

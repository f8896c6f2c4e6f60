#pragma once

#include "program_tables/pages.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>

namespace single_panel {

// Geometry of the single-supply window, in twips: Left and Top relative to the container, Width
// and Height outer sizes. Controls the layout never moves keep these design places.
namespace design {
inline constexpr QSizeF kMinimumWindow{11910, 6630}; // outer size, border and caption included
inline constexpr QSizeF kClientArea{11745, 6225};

inline constexpr QRectF PictureBack{180, 1410, 4110, 2685}; // front-panel display
inline constexpr QRectF StatusBar1{0, 5970, 11745, 255};    // along the bottom edge
inline constexpr QRectF CmdRunStop{360, 30, 1320, 300};     // in Picture3
inline constexpr QRectF CmdRS{1860, 30, 1440, 300};
inline constexpr QRectF CmdSS{3480, 30, 1440, 300};

// Inside Picture2.
inline constexpr QRectF Toolbar2{0, 60, 1785, 330};
inline constexpr QPointF TableNameCaption{0, 495}; // "Table Name :"
inline constexpr QRectF CmbTableName{1020, 465, 3090, 315};
inline constexpr QPointF TableDescriptionCaption{0, 810}; // "Table Descrption :"
inline constexpr QRectF TextTableD{30, 1050, 4085, 285};
inline constexpr QPointF RunningCycleCaption{0, 1470}; // "Running Cycle :"
inline constexpr QRectF TextCycle{1230, 1425, 2885, 285};

// Top-left corner of the window: address, identity and set-value fields.
inline constexpr QPointF DescriptionCaption{180, 120}; // "Descrption :"
inline constexpr QRectF TextEngineryD{180, 360, 4125, 285};
inline constexpr QPointF AddressCaption{180, 720};   // "Address :"
inline constexpr QPointF LocationCaption{1020, 720}; // "Location :"
inline constexpr QPointF VoltageCaption{2130, 720};  // "Voltage :"
inline constexpr QPointF CurrentCaption{3255, 720};  // "Current :"
inline constexpr QRectF CmbAddr{180, 960, 705, 315};
inline constexpr QRectF TextLocation{1020, 975, 915, 285};
inline constexpr QRectF TextSetVC[2] = {{2130, 975, 600, 285}, {3255, 975, 600, 285}};
inline constexpr QRectF ToolbarSetVolt{2790, 960, 360, 330};
inline constexpr QRectF ToolbarSetCurr{3930, 960, 360, 330};
} // namespace design

// Pages of `Tab1`.
using Page = program_tables::Page;

// User scale of the trend chart `PP`: (left, top)-(right, bottom).
struct ChartScale {
    double left, top, right, bottom;
    bool operator==(const ChartScale&) const = default;
};

// Every placement of one layout pass.
struct WindowLayout {
    QSizeF window;       // outer size after the minimum rule
    bool resize = false; // the window is below the minimum and must be resized to `window`

    QRectF Tab1, Picture2, PictureBack, Picture3, Picture4, StatusBar1; // in the window
    bool picture3Shown = false;

    QRectF CmdRunStop, CmdRS, CmdSS, CmdCT; // in Picture3
    // In Picture4, column k: caption P4Lable4(k) and box k of CmbVMin, CmbVMax, CmbCMin,
    // CmbCMax, CmbWMin, CmbWMax, CmbTMin, CmbTLen.
    std::array<QRectF, 8> P4Lable4, axisBoxes;

    QRectF FGridP, FGridE, FGridM, Picture1, CmdDefault, CmdOK; // on the pages of Tab1
    // In Picture1.
    QRectF PP, PPBackShape, P_Light;
    std::array<QRectF, 3> PLabT, PLabV, PLabC, PLabW;
    std::array<QRectF, 2> Option2;
    ChartScale chartScale;

    bool placeOutputChecks = false; // page 1: MainFrm::PlaceOutputChecks follows the grid
    bool drawChart = false;         // page 3: MainFrm::DrawChart redraws in the new size
};

// The outer size a window of this size is held at: no smaller than the minimum in either
// dimension, the other dimension unchanged.
QSizeF heldWindowSize(QSizeF outer);

// The layout for a window of this outer size showing `page`, with the chart's time window
// (MainFrm::ChartTStart, MainFrm::ChartTEnd, seconds of sample age). Below the minimum size the
// pass works with the held size and asks for the resize.
WindowLayout layoutWindow(QSizeF outer, Page page, int chartTStart, int chartTEnd);

} // namespace single_panel

#pragma once

// Geometry of the multi-supply window as designed: millimetres unless a name says otherwise.
// Controls that the layout procedures move start at these places.

#include <QRectF>
#include <QSizeF>

namespace multi_panel::design {

inline constexpr QSizeF kClientArea{240, 150};  // inner size of the window
inline constexpr double kToolbar1Height = 6.35; // along the top edge
inline constexpr double kToolbar2Height = 6.35; // along the bottom edge, above the status bar
inline constexpr double kStatusBarHeight = 5.292;
inline constexpr double kVS1Width = 4.498; // the matrix's scroll bar at the right edge

// Controls on Toolbar1 after its buttons.
inline constexpr double kCmbSampleWidth = 16;
inline constexpr double kCmbTableWidth = 40;
inline constexpr double kTextSetVCWidth = 16;

// A thumbnail frame TS(i) and what it holds.
inline constexpr QSizeF kThumbnailFrame{65, 40};
inline constexpr QRectF kReadout{1, 1, 35, 8};     // TD(i)
inline constexpr QRectF kPlot{10, 10, 35, 26};     // TP(i)
inline constexpr QSizeF kValueLabel{8.467, 3.175}; // LabV, LabC, LabW
inline constexpr QSizeF kTimeLabel{20.003, 4.233}; // LabT

// Inside the connect set-up panel PBC, in twips.
inline constexpr QRectF kFGridMultiTwips{180, 120, 3705, 1965};
inline constexpr QRectF kCmdAutoScanTwips{3990, 135, 825, 555};
inline constexpr QRectF kCmdOKConnectTwips{3990, 1740, 825, 312};
inline constexpr QRectF kTextPTwips{1260, 450, 795, 200};

// The tool strip PTool at the right edge of the thumbnail-size panel PBT.
inline constexpr double kPToolWidth = 18.5;

} // namespace multi_panel::design

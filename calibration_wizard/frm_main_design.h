#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>

// The recalibration window as designed, in twips: left, top, width, height in the coordinates of
// each control's container. Controls the layout never moves keep these places.
namespace calibration_wizard::design {

inline constexpr QSizeF kClientArea{12015, 6705};
// Border and caption around the client area; the window's outer size is the client area plus
// this allowance, whatever frame the platform draws.
inline constexpr QSizeF kFrameAllowance{120, 405};
inline constexpr QSizeF kWindow = kClientArea + kFrameAllowance;

// Top row.
inline constexpr QRectF LabelVC{150, 75, 780, 225}; // "Test Spots"
inline constexpr QRectF CmbSpots{960, 30, 885, 315};
inline constexpr std::array<QRectF, 2> LabelPort{{{1980, 75, 375, 225}, {3540, 75, 795, 225}}};
inline constexpr QRectF CmbCommPort{2370, 30, 1050, 315};
inline constexpr QRectF CmbEqPort{4350, 30, 1050, 315};
inline constexpr QRectF CekEEP{5460, 60, 660, 255};
inline constexpr QRectF CekReport{6180, 60, 900, 255};
inline constexpr QRectF CmdPrint{7140, 30, 615, 315};
inline constexpr QRectF Picture_SNs{7800, 0, 2625, 375};
inline constexpr QRectF Check_SNs{0, 60, 660, 255};  // in Picture_SNs
inline constexpr QRectF Cmb_SNs{690, 30, 1905, 315}; // in Picture_SNs
inline constexpr QRectF Picture1{10500, 60, 315, 225};
// The etched separator: two lines from the left edge; their right ends follow the window.
inline constexpr std::array<double, 2> Line1Top{435, 420};
inline constexpr double kLine1Right = 12015;
// Mode 3's short line under the "S" of "Setup  ": from the left of LabelPort(0), 105 long.
inline constexpr double LineSTop = 300;
inline constexpr double kLineSLength = 105;

// Wizard frame.
inline constexpr QRectF Frame2{150, 450, 2415, 2535};
inline constexpr QRectF Frame1{120, 240, 1095, 1335}; // "Process ", in Frame2
inline constexpr std::array<QRectF, 3> ImgPro{
    // in Frame1
    {{120, 300, 240, 240}, {120, 630, 240, 240}, {120, 960, 240, 240}}};
inline constexpr std::array<QRectF, 3> LabPro{
    // in Frame1
    {{420, 330, 600, 225}, {420, 660, 600, 225}, {420, 990, 600, 225}}};
inline constexpr QRectF CekOnlyRead{1320, 330, 1050, 255}; // in Frame2
inline constexpr QRectF CekSmallCal{1320, 660, 1050, 255};
inline constexpr std::array<QRectF, 2> Command1{// in Frame2: 0 back, 1 forward
                                                {{120, 1680, 1035, 405}, {1260, 1680, 1035, 405}}};
inline constexpr QRectF Label4_4{120, 2160, 900, 195}; // "Progress", in Frame2
inline constexpr QRectF ProgressBar1{120, 2340, 2175, 135};

// Test header frame.
inline constexpr QRectF Frame4{2640, 450, 3315, 2535};
// In Frame4: the captions Label4(3), Label4(0), Label4(1), Label4(2), Label3, Label2 and the
// boxes TxtH(0) to TxtH(4) and CmbModel, one row each. The caption column holds the longest
// caption, "Ambient Temp (Deg C)", at the smallest readable size.
inline constexpr double kHeaderCaptionLeft = 120;
inline constexpr double kHeaderBoxLeft = 1710;
inline constexpr double kHeaderBoxWidth = 1485;
inline constexpr std::array<double, 5> TxtHTop{240, 600, 960, 1320, 1680};
inline constexpr double kTextBoxHeight = 285;
inline constexpr double kCaptionHeight = 195;
inline constexpr double kCaptionOffset = 45;          // caption top below its box's top
inline constexpr QRectF TxtH4{1710, 1680, 1125, 285}; // serial number, beside CmdReadSN
inline constexpr QRectF CmdReadSN{2880, 1680, 315, 285};
inline constexpr QRectF CmbModel{1710, 2040, 1485, 315};

// Instruction panel, grids, charts.
inline constexpr QRectF PC{1200, 2280, 1095, 195};
inline constexpr QRectF FGridV{150, 3045, 2880, 1200};
inline constexpr QRectF FGridC{3090, 3045, 2880, 1200};
inline constexpr std::array<QRectF, 2> PB{{{6450, 510, 4000, 2505}, {6450, 3060, 4000, 2535}}};
inline constexpr QRectF ChartBox{630, 90, 2925, 2115}; // PVV, PCV in their panel
inline constexpr std::array<QRectF, 2> LimitBox{{{60, 60, 525, 222}, {60, 2040, 525, 222}}};
inline constexpr QRectF LVA{240, 1530, 330, 195};
inline constexpr QRectF LCA{150, 1290, 420, 195};
inline constexpr std::array<QRectF, 2> LVT{{{990, 2250, 90, 195}, {3300, 2250, 180, 195}}};
inline constexpr std::array<QRectF, 2> LCT{{{960, 2250, 90, 195}, {3300, 2250, 180, 195}}};

// Statistics panel and its contents.
inline constexpr QRectF Frame3{6120, 480, 5775, 5895};
inline constexpr QRectF Label6{120, 240, 5460, 315}; // "TEST REPORT"
inline constexpr std::array<QRectF, 3> Label5{
    // captions of Cmb3(0), Cmb3(1), TxtDate
    {{120, 660, 1140, 195}, {3000, 660, 900, 195}, {120, 1080, 1140, 195}}};
inline constexpr std::array<QRectF, 2> Cmb3{{{1320, 600, 1575, 315}, {3960, 600, 1620, 315}}};
inline constexpr std::array<QRectF, 2> TxtDate{{{1320, 1020, 1455, 285}, {2880, 1020, 1455, 285}}};
inline constexpr QRectF Cmd3{4560, 990, 1020, 345};
inline constexpr QRectF FGrid3{120, 1500, 5460, 3795};
inline constexpr QRectF Command3{120, 5395, 5460, 360};
inline constexpr QRectF LBTotal{240, 5440, 5220, 255};

// EEPROM editor panel and its contents.
inline constexpr QRectF PEEP{150, 4380, 5805, 1935};
inline constexpr QRectF Frame5{0, 0, 4365, 945}; // "Single Row Handle", in PEEP
// In Frame5: captions Label1(0..5) above the boxes Text1(0..5) ("Add", "ED1".."ED4", "+").
inline constexpr std::array<QRectF, 6> Text1{{{120, 480, 555, 285},
                                              {780, 480, 405, 285},
                                              {1260, 480, 405, 285},
                                              {1740, 480, 405, 285},
                                              {2220, 480, 405, 285},
                                              {2760, 480, 405, 285}}};
inline constexpr double kText1CaptionTop = 255;
inline constexpr QRectF CmdWrite_a_R{3300, 450, 915, 345};
inline constexpr QRectF CmdRead{4560, 30, 1125, 300}; // in PEEP
inline constexpr QRectF CmdWrite{4560, 345, 1125, 300};
inline constexpr QRectF CmdClear{4560, 660, 1125, 300};
inline constexpr QRectF Grid1{0, 1005, 5745, 870};

// Status bar along the bottom edge of the client area.
inline constexpr double kStatusBarHeight = 255;
inline constexpr double kStatusPanel1Width = 2550;

} // namespace calibration_wizard::design

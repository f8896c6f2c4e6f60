#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// Layout arithmetic of the recalibration window in twips: the wizard mode's set-up and the
// layout of every resize. Widget-free: sizes and current places in, places out.
namespace calibration_wizard {

// Mode 3 lays the window out as the wizard, once, at start-up. Controls not named keep their
// places; what it hides and shows is fixed (see FrmMain's start-up).
struct WizardModeLayout {
    QSizeF window;               // outer size: 6765 x 5175
    QString labelPort0Caption;   // "Setup  "
    QRectF LineS;                // a line: left, top, length; height 0
    QRectF Frame2;               // keeps left and top; fits the window
    QRectF Command1_1;           // the wizard button inside Frame2
    int command1FontPoints = 10; // its font size
    QPointF Label4_4;            // "Progress", moved inside Frame2
    QRectF ProgressBar1;         // moved and widened, height kept
    QRectF PC;                   // the instruction panel, in front of Frame2
    QString statusPanel1;        // "Connected power supply rating"
};

WizardModeLayout wizardModeLayout();

// What Form_Resize reads of the window: its outer size and the current places of the controls
// its steps refer to.
struct ResizeInput {
    QSizeF window; // outer width W and height H
    QRectF FGridV;
    double statusBarHeight = 0;
    QRectF PB0; // PB(0)
    QRectF PEEP;
    QRectF Grid1; // in PEEP
    QRectF Frame2;
    QRectF FGrid3;   // in Frame3
    QRectF CmdWrite; // in PEEP
};

// Every placement of one resize. A place the window cannot take (a negative size) is nullopt:
// that control stays as it was, and the later steps work on what it then is.
struct ResizeLayout {
    double gridHeight = 0; // FGridV's height after the resize, and FGridC takes it
    double line1Right = 0; // right end of Line1(0) and Line1(1)
    QRectF PEEP;           // where PEEP ends up (moved, or kept)
    bool peepMoved = false;
    std::optional<QRectF> Grid1;
    QRectF Frame3;
    QRectF FGrid3; // its width always becomes 5460; its height only when not negative
    double Command3Top = 0;
    double LBTotalTop = 0;
    double editorButtonsLeft = 0; // CmdWrite, CmdRead, CmdClear
};

ResizeLayout resizeLayout(const ResizeInput& in);

} // namespace calibration_wizard

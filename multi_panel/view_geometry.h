#pragma once

// Where the multi-supply window's views put their controls, in millimetres, as pure functions:
// the thumbnail layout for a display mode and thumbnail size, the matrix of the visible frames
// with its scroll range, and the panels the toolbar's view buttons ask for with the enlarged
// view's geometry. The window converts millimetres to pixels and only applies the results; a
// step that fails where a form would skip it gives "unchanged" (nullopt).

#include "multi_panel/supply_slot.h"

#include <QRectF>
#include <QSizeF>
#include <QtGlobal>

#include <array>
#include <optional>

namespace multi_panel {

// Fixed sizes of the axis labels.
inline constexpr QSizeF kValueLabelSize{8.467, 3.175};      // LabV, LabC, LabW, LabSV, LabSC, LabSW
inline constexpr QSizeF kThumbTimeLabelSize{20.003, 4.233}; // LabT
inline constexpr QSizeF kEnlargedTimeLabelSize{30.004, 4.233}; // LabST

// ---- LayoutThumbnails ----

// The geometry of a thumbnail's contents, inside its frame (from the frame's inner top-left
// corner); every slot takes slot 0's.
struct ThumbnailGeometry {
    QRectF readout;                         // TD
    QRectF plot;                            // TP
    QSizeF frame;                           // TS, border included
    std::array<double, 3> valueLabelTops{}; // LabV, LabC, LabW (3i + k), k = 0 bottom to 2 top
    double labVLeft = 0, labCLeft = 0, labWLeft = 0;
    double timeLabelTop = 0;                // LabT (3i + k)
    std::array<double, 3> timeLabelLefts{}; // k = 0 right, 1 middle, 2 left
    bool operator==(const ThumbnailGeometry&) const = default;
};

struct ThumbnailLayout {
    ThumbnailGeometry geometry;
    bool readoutShown = false; // TD(i)
    bool plotShown = false;    // TP(i)
    // Modes 0 and 2 give the readouts the scale (0, 0)-(124, 14) and this pen, in pixels.
    std::optional<int> readoutPen;
};

// The layout of display mode 0 (readout), 1 (plot) or 2 (both) for the thumbnail size W x H,
// starting from the geometry the controls have (`before`: what a mode leaves unchanged stays);
// `timeLabelWidth` is the width of LabT(0). Another mode gives nullopt: nothing more is done.
std::optional<ThumbnailLayout> layoutThumbnails(int mode, double W, double H,
                                                const ThumbnailGeometry& before,
                                                double timeLabelWidth);

// Whether the layout draws a slot's readout: always in mode 0, in mode 2 only while its newest
// current reading is above -1.
bool layoutDrawsReadout(int mode, float newestAmps);

// ---- ArrangeThumbnails ----

struct MatrixInput {
    QSizeF picture1;           // P_w, P_h
    QSizeF frame;              // F_w, F_h: the size of TS(0)
    double gapX = 3, gapY = 2; // GapX, GapY
    int visibleCount = 0;      // VisibleCount
    std::array<bool, kSlots> visible{};
    qint16 previousRows = 0; // GridRows of the last arrangement
    QRectF pbm;              // PBM's place and size now
    double vs1Height = 0;    // VS1's height
};

struct MatrixArrangement {
    qint16 columns = 0, rows = 0;         // GridColumns, GridRows
    std::optional<QRectF> pbm;            // nullopt: PBM keeps its place and size
    std::optional<int> scrollMaximum;     // VS1's maximum; nullopt: its minimum (nothing to scroll)
    std::optional<int> scrollLargeChange; // nullopt: unchanged
    // The top-left corner of each visible frame inside PBM; nullopt: the frame is hidden and
    // keeps its place.
    std::array<std::optional<QPointF>, kSlots> frames;
    qint16 layoutCol = 0, layoutRow = 0; // LayoutCol, LayoutRow of the last frame placed
};

MatrixArrangement arrangeMatrix(const MatrixInput& in);

// ---- ApplyViewMode ----

struct ViewInput {
    bool pressed6 = false, pressed7 = false, pressed9 = false, pressed10 = false;
    QSizeF inner; // the window's inner size
    double toolbar1Height = 0, toolbar2Height = 0, statusBarHeight = 0;
    QRectF vs1;      // VS1 as Form_Resize placed it
    QRectF picture1; // the places the controls have now
    QRectF pbs;
    QRectF tps;
    double valueLabelHeight = kValueLabelSize.height();     // LabSV(0)
    double timeLabelWidth = kEnlargedTimeLabelSize.width(); // LabST(0)
};

// The enlarged view's places inside PBS.
struct EnlargedGeometry {
    std::array<double, 11> rowTops{}; // LabSV, LabSC, LabSW (k), k = 0 at the bottom
    double labSVLeft = 0, labSCLeft = 0, labSWLeft = 0;
    std::array<QPointF, 3> timeLabels{}; // LabST (j): j = 0 right, 1 middle, 2 left
};

struct ViewLayout {
    std::optional<bool> modeButtonsEnabled; // buttons 2, 3 and 4
    std::optional<bool> toolbar2Shown;
    std::optional<bool> vs1Shown;
    std::optional<bool> pbmShown;
    std::optional<bool> pbsShown;
    std::optional<QRectF> picture1;
    // The enlarged view is built (button 6): CheckAll cleared, combo texts, labels and the plot's
    // scale rewritten, the keyboard focus to Picture1.
    bool buildEnlarged = false;
    std::optional<QRectF> pbs; // nullopt: a negative size, refused
    std::optional<QRectF> tps;
    EnlargedGeometry enlarged;
    bool layoutThumbSetupPanel = false; // button 10
    bool layoutConnectPanel = false;    // button 9
};

ViewLayout applyViewMode(const ViewInput& in);

} // namespace multi_panel

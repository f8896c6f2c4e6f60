#pragma once

// What the multi-supply panel draws in its plots and readouts, as data: the enlarged plot's grid,
// a thumbnail's centre cross and address number, and the readout's text and strokes; the traces
// of a slot's history are the columns of trace_columns.h. The boxes (plot_box.h,
// stroke_glyphs::StrokeDisplay) paint them.

#include "multi_panel/supply_slot.h"
#include "program_tables/trend_chart.h"
#include "stroke_glyphs/strokes.h"

#include <QColor>
#include <QString>

#include <vector>

namespace multi_panel {

// A plot's user scale: x the sample age in seconds from AxisMaxT at the left edge to AxisMinT at
// the right, y the fraction of an axis range from 1 at the top to 0 at the bottom.
program_tables::UserScale plotScale(const SupplySlot& slot);

// Part of a box's kept picture: strokes in the box's user scale with one colour and a pen
// width in device pixels.
struct PictureLayer {
    QColor colour;
    int penPixels = 1;
    stroke_glyphs::StrokeList strokes;
    bool operator==(const PictureLayer&) const = default;
};
using Picture = std::vector<PictureLayer>;

// Colours of what the plots draw.
inline const QColor kVoltageTrace{255, 255, 0};
inline const QColor kCurrentTrace{255, 0, 0};
inline const QColor kPowerTrace{0, 255, 0};
inline const QColor kCentreCross{0, 0, 0};

// The enlarged plot's grid in `gridColour`: nine lines each way at tenths of the slot's time
// window and of the height, the fifth 2 pixels wide, the others 1; reaching 1 % above the top and
// 1 s beyond the left edge. The traces go over it (PlotBox::drawTraces, TraceColumns).
Picture enlargedGridPicture(const SupplySlot& slot, const QColor& gridColour);

// A thumbnail's centre cross at the middle of the slot's time window and at half height,
// reaching as the grid does; the traces go over it.
Picture thumbnailCrossPicture(const SupplySlot& slot);

// The address as two large digits behind a plot of user scale `scale`: with u a tenth of the
// scale's width (right to left), the cells start at x = 8u and 4u and are 2u wide towards the
// right, from y 0.8 at the top over 0.5 to 0.2 at the bottom.
stroke_glyphs::StrokeList channelNumberStrokes(int index, const program_tables::UserScale& scale);
// Its pen: a fifth of the plot's height in millimetres, rounded (halves to even), in pixels.
int channelNumberPen(double plotHeightMm);

// The readout's text: address, "_", volts ("0.00" padded to five characters), "V_", amperes
// ("0.000", padded to five when above 0), "A". A value without a reading (-1, or the end mark
// -2) is four blanks.
QString readoutText(const SupplySlot& slot);
// Its strokes in the readout's user scale (0, 0)-(124, 14): a cursor from x = 3, each digit, "A"
// and "V" in a cell 5 wide from y 2 over 7 to 12 and then 9 further; "_" moves 7, a blank 9; a
// point is a dot at (x - 2, 12) between two cells; any other character draws and moves nothing.
stroke_glyphs::StrokeList readoutStrokes(const QString& text);

// The readout's drawing space and its pen: the readout's width in millimetres, rounded, over
// 18, at least 1 pixel.
inline constexpr double kReadoutScaleWidth = 124;
inline constexpr double kReadoutScaleHeight = 14;
int readoutPen(double readoutWidthMm);

} // namespace multi_panel

#pragma once

// The multi-supply window measures in millimetres (its panels inside the connect set-up panel in
// twips, see platform/twips_colour.h). Qt's logical pixels are 96 an inch.

#include <QRect>
#include <QRectF>

namespace multi_panel {

inline constexpr double kPixelsPerMm = 96.0 / 25.4;

double mmToPixels(double mm);
double pixelsToMm(double pixels);
// Whole pixels for widget geometry: rounded, halves to the even neighbour.
int mmToPixelsRounded(double mm);
QRect pixelRect(const QRectF& mm);
// A widget's geometry in millimetres.
QRectF mmRect(const QRect& pixels);

} // namespace multi_panel

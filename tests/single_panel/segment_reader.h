#pragma once

// Reads back what a seven-segment display shows from its pixels, the way an eye would: a segment
// is lit when the pixels at its middle differ from the background.

#include "single_panel/seven_segment.h"

#include <QColor>
#include <QImage>
#include <QString>

// One line of `places` character places drawn in `image`, whose whole area maps onto `scale`.
// Digits read as "0" to "9", an empty place as a blank, a lit decimal point as "." before the
// place it precedes, and any other pattern of segments as "?".
QString readDisplayLine(const QImage& image, const QRectF& scale,
                        const single_panel::DisplayGeometry& g, double y0, int places,
                        const QColor& background);

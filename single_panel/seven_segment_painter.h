#pragma once

#include "single_panel/seven_segment.h"

#include <QPen>
#include <QTransform>

class QPainter;

namespace single_panel {

// Maps a display's user scale (x right, y down) onto a device rectangle, whatever its size.
QTransform userScaleTransform(const QRectF& scale, const QRectF& device);

// A pen whose width stays `pixels` device pixels under any scale, as the displays draw.
QPen strokePen(const QColor& colour, qreal pixels);

// Draws every stroke with the one pen; the painter's transform maps the user scale. A dot is a
// single point of the pen's width, an outline is drawn unfilled. Screen and printer share it.
void paintStrokes(QPainter& painter, const StrokeList& strokes, const QPen& pen);

} // namespace single_panel

#pragma once

#include "stroke_glyphs/strokes.h"

#include <QPen>
#include <QRectF>
#include <QTransform>

class QPainter;

namespace stroke_glyphs {

// Maps a user scale (x right, y down: the scale's left, top, width and height) onto a device
// rectangle, whatever its size. A scale with a negative width or height runs that axis
// backwards.
QTransform userScaleTransform(const QRectF& scale, const QRectF& device);

// A pen whose width stays `pixels` device pixels under any scale, as the displays draw.
QPen strokePen(const QColor& colour, qreal pixels);

// Draws every stroke with the one pen; the painter's transform maps the user scale. A dot is a
// single point of the pen's width, an outline is drawn unfilled, a path as one connected line.
// Screen and printer share it.
void paintStrokes(QPainter& painter, const StrokeList& strokes, const QPen& pen);

} // namespace stroke_glyphs

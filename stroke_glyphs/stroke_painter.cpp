/*
 * Turns strokes into painter calls, gathering runs of lines or of boxes into one call each.
 * paintStrokes sets the pen itself but relies on the caller to have set the transform, for which
 * userScaleTransform gives the matrix.
 */
#include "stroke_glyphs/stroke_painter.h"

#include <QPainter>
#include <QVarLengthArray>

namespace stroke_glyphs {

// The scale's width and height are divisors and must not be 0. A scale with left 10 and width -10
// on 200 pixels from 0 gives sx -20 and offset 200, so 10 lands on 0 and 0 on 200.
QTransform userScaleTransform(const QRectF& scale, const QRectF& device) {
    const qreal sx = device.width() / scale.width();
    const qreal sy = device.height() / scale.height();
    return QTransform(sx, 0, 0, sy, device.left() - scale.left() * sx,
                      device.top() - scale.top() * sy);
}

QPen strokePen(const QColor& colour, qreal pixels) {
    QPen pen(colour, pixels);
    pen.setCosmetic(true);
    return pen;
}

void paintStrokes(QPainter& painter, const StrokeList& strokes, const QPen& pen) {
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Without antialiasing, neighbouring lines and outlines go to the painter together, each
    // drawn as on its own; with it, where wide ones overlap they would blend otherwise.
    const bool together = !painter.testRenderHint(QPainter::Antialiasing);
    QVarLengthArray<QLineF, 64> lines;
    QVarLengthArray<QRectF, 16> boxes;
    const auto flush = [&] {
        if (!lines.isEmpty())
            painter.drawLines(lines.constData(), int(lines.size()));
        if (!boxes.isEmpty())
            painter.drawRects(boxes.constData(), int(boxes.size()));
        lines.clear();
        boxes.clear();
    };
    for (const Stroke& s : strokes) {
        // A pending batch goes out before a stroke of another kind, so at most one batch is filled
        // and the drawing order holds.
        if (!together || (s.kind != Stroke::Kind::Line && !lines.isEmpty()) ||
            (s.kind != Stroke::Kind::Box && !boxes.isEmpty()))
            flush();
        switch (s.kind) {
        case Stroke::Kind::Line:
            lines.append(QLineF(s.from, s.to));
            break;
        case Stroke::Kind::Box:
            // The corners may come in either order, as a cell's axes can run backwards.
            boxes.append(QRectF(s.from, s.to).normalized());
            break;
        case Stroke::Kind::Dot:
            painter.drawPoint(s.from);
            break;
        case Stroke::Kind::Path: {
            QVarLengthArray<QPointF, 8> path;
            path.append(s.from);
            path.append(s.via.data(), qsizetype(s.via.size()));
            path.append(s.to);
            painter.drawPolyline(path.constData(), int(path.size()));
            break;
        }
        }
    }
    // The last batch has no later stroke to send it out.
    flush();
    painter.restore();
}

} // namespace stroke_glyphs

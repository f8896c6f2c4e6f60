#include "stroke_glyphs/stroke_painter.h"

#include <QPainter>
#include <QPolygonF>

namespace stroke_glyphs {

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
    for (const Stroke& s : strokes) {
        switch (s.kind) {
        case Stroke::Kind::Line:
            painter.drawLine(s.from, s.to);
            break;
        case Stroke::Kind::Box:
            painter.drawRect(QRectF(s.from, s.to).normalized());
            break;
        case Stroke::Kind::Dot:
            painter.drawPoint(s.from);
            break;
        case Stroke::Kind::Path: {
            QPolygonF path;
            path.reserve(qsizetype(s.via.size()) + 2);
            path << s.from;
            for (const QPointF& p : s.via)
                path << p;
            path << s.to;
            painter.drawPolyline(path);
            break;
        }
        }
    }
    painter.restore();
}

} // namespace stroke_glyphs

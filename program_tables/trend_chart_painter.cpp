#include "program_tables/trend_chart_painter.h"

#include <QPainter>

#include <cmath>

namespace program_tables {

namespace {

QPen screenPen(const QColor& colour) {
    QPen pen(colour, 1);
    pen.setCosmetic(true);
    return pen;
}

constexpr std::array<ChartInk, 3> kTraceInks{ChartInk::Voltage, ChartInk::Current, ChartInk::Power};

} // namespace

ChartStyle screenChartStyle() {
    ChartStyle style;
    style.background = QColor(64, 64, 64);
    style.pens[int(ChartInk::Grid)] = screenPen(QColor(0, 0, 64));
    style.pens[int(ChartInk::MiddleGrid)] = screenPen(QColor(0, 0, 128));
    style.pens[int(ChartInk::Voltage)] = screenPen(QColor(255, 255, 0));
    style.pens[int(ChartInk::Current)] = screenPen(QColor(255, 0, 0));
    style.pens[int(ChartInk::Power)] = screenPen(QColor(0, 255, 0));
    return style;
}

QTransform userScaleTransform(const UserScale& s, const QRectF& target) {
    const double sx = target.width() / (s.right - s.left);
    const double sy = target.height() / (s.bottom - s.top);
    return QTransform(sx, 0, 0, sy, target.left() - s.left * sx, target.top() - s.top * sy);
}

void paintChart(QPainter& painter, const QRectF& target, const ChartGeometry& chart,
                const ChartStyle& style) {
    painter.save();
    if (style.background.isValid())
        painter.fillRect(target, style.background);
    painter.setClipRect(target, Qt::IntersectClip);
    painter.setBrush(Qt::NoBrush);
    // Points are mapped here rather than through the painter's transform, so pen widths stay in
    // the painter's units whatever the chart's scale. The scale's right and bottom edges land on
    // the target's last device pixel rather than just past it, so a trace at an axis's minimum
    // or at the window's start stays visible.
    const QLineF pixel = painter.deviceTransform().inverted().map(QLineF(0, 0, 1, 1));
    const QRectF plot = target.adjusted(0, 0, -std::abs(pixel.dx()), -std::abs(pixel.dy()));
    const QTransform map = userScaleTransform(chart.scale, plot);
    for (const ChartStroke& stroke : chart.grid) {
        painter.setPen(style.pens[int(stroke.ink)]);
        painter.drawLine(map.map(stroke.line));
    }
    // Segments that continue one another (as those of one unbroken stretch of a log do) go out
    // as one polyline per trace: far fewer calls than a line each, and the joins look the same.
    std::array<QPolygonF, 3> runs;
    std::array<QPointF, 3> runEnds; // user coordinates of each run's last point
    const auto flush = [&](std::size_t t) {
        if (runs[t].size() > 1) {
            painter.setPen(style.pens[int(kTraceInks[t])]);
            painter.drawPolyline(runs[t]);
        }
        runs[t].clear();
    };
    for (const TraceSegment& segment : chart.segments) {
        for (std::size_t t = 0; t < runs.size(); ++t) {
            const QLineF& line = segment.lines[t];
            if (!runs[t].isEmpty() && line.p1() != runEnds[t])
                flush(t);
            if (runs[t].isEmpty())
                runs[t] << map.map(line.p1());
            runs[t] << map.map(line.p2());
            runEnds[t] = line.p2();
        }
    }
    for (std::size_t t = 0; t < runs.size(); ++t)
        flush(t);
    painter.restore();
}

} // namespace program_tables

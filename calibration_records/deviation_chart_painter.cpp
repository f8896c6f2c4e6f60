#include "calibration_records/deviation_chart_painter.h"

#include "platform/twips_colour.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <optional>

namespace calibration_records {

namespace {

constexpr std::uint32_t kGridColour = 16384;    // RGB 0, 64, 0
constexpr std::uint32_t kBandColour = 5263440;  // RGB 80, 80, 80
constexpr std::uint32_t kVoltageColour = 65535; // RGB 255, 255, 0
constexpr std::uint32_t kCurrentColour = 240;   // RGB 240, 0, 0

QPen inkPen(ChartInk ink, int width, GridKind kind) {
    std::uint32_t value = kGridColour;
    if (ink == ChartInk::Band)
        value = kBandColour;
    else if (ink == ChartInk::Deviation)
        value = kind == GridKind::Voltage ? kVoltageColour : kCurrentColour;
    QPen pen(platform::colourFromValue(value), width);
    pen.setCosmetic(true); // widths in device pixels whatever the scale
    pen.setStyle(ink == ChartInk::Band ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Cuts a line to a rectangle (Liang-Barsky), so that lines far outside the chart, as a narrow
// limit range makes them, never reach the raster engine with huge coordinates.
std::optional<QLineF> clipped(const QLineF& line, const QRectF& rect) {
    double t0 = 0, t1 = 1;
    const double dx = line.dx(), dy = line.dy();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {line.x1() - rect.left(), rect.right() - line.x1(), line.y1() - rect.top(),
                         rect.bottom() - line.y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (!(t0 <= t1))
        return std::nullopt;
    return QLineF(line.pointAt(t0), line.pointAt(t1));
}

} // namespace

QTransform chartTransform(const ChartScale& s, const QRectF& target) {
    const double sx = target.width() / (s.right - s.left);
    const double sy = target.height() / (s.bottom - s.top);
    return QTransform(sx, 0, 0, sy, target.left() - s.left * sx, target.top() - s.top * sy);
}

void paintDeviationChart(QPainter& painter, const QRectF& target, const DeviationChart& chart,
                         GridKind kind) {
    painter.save();
    painter.fillRect(target, Qt::black);
    painter.setClipRect(target, Qt::IntersectClip);
    painter.setBrush(Qt::NoBrush);
    // Points are mapped here, not through the painter, so that huge or inverted scales never
    // reach the pen and a dotted line keeps its dots a pixel apart.
    const QTransform map = chartTransform(chart.scale, target);
    const QRectF bounds = target.adjusted(-2, -2, 2, 2);
    for (const ChartLine& line : chart.lines) {
        const QLineF mapped = map.map(line.line);
        if (!std::isfinite(mapped.x1()) || !std::isfinite(mapped.y1()) ||
            !std::isfinite(mapped.x2()) || !std::isfinite(mapped.y2()))
            continue;
        if (const auto inside = clipped(mapped, bounds)) {
            painter.setPen(inkPen(line.ink, line.width, kind));
            painter.drawLine(*inside);
        }
    }
    painter.restore();
}

} // namespace calibration_records

#include "multi_panel/plot_box.h"

#include "program_tables/trend_chart_painter.h"
#include "stroke_glyphs/stroke_painter.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace multi_panel {

namespace {

using stroke_glyphs::Stroke;

// Points this far outside the box (pixels) are cut before they reach the painter, which then
// only ever sees moderate coordinates.
constexpr double kFarOutside = 1e5;

bool finite(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

inline bool moderate(const QPointF& p) {
    return std::abs(p.x()) < kFarOutside && std::abs(p.y()) < kFarOutside;
}

// The pixel column of a moderate x: floor without a library call.
inline qint64 columnOf(double x) {
    const qint64 whole = qint64(x);
    return double(whole) > x ? whole - 1 : whole;
}

// Paints a path stroke through the map. Stretches between points that are not finite are drawn
// on their own; a stretch that reaches far outside the box is cut segment by segment, any other
// is thinned to the box's pixel columns and drawn as one polyline. The buffers are kept from one
// call to the next, so painting a long history allocates nothing.
void paintPath(QPainter& painter, const Stroke& stroke, const QTransform& map,
               const QRectF& bounds) {
    static QPolygonF mapped, thinned;
    mapped.clear();
    const double m11 = map.m11(), m22 = map.m22(), dx = map.dx(), dy = map.dy();
    const auto put = [&](const QPointF& p) {
        mapped << QPointF(m11 * p.x() + dx, m22 * p.y() + dy);
    };
    put(stroke.from);
    for (const QPointF& p : stroke.via)
        put(p);
    put(stroke.to);

    qsizetype start = 0;
    bool allModerate = true; // every point of the stretch from start on
    const auto flush = [&](qsizetype end) {
        if (end - start < 2)
            return;
        const auto first = mapped.cbegin() + start, last = mapped.cbegin() + end;
        if (allModerate) {
            thinForPixels(first, last, thinned);
            painter.drawPolyline(thinned);
        } else {
            for (auto p = first; p + 1 != last; ++p)
                if (const auto piece = clippedLine({*p, *(p + 1)}, bounds))
                    painter.drawLine(*piece);
        }
    };
    for (qsizetype i = 0; i < mapped.size(); ++i) {
        if (!finite(mapped[i])) {
            flush(i);
            start = i + 1;
            allModerate = true;
        } else if (!moderate(mapped[i])) {
            allModerate = false;
        }
    }
    flush(mapped.size());
}

} // namespace

PlotBox::PlotBox(QWidget* parent) : QFrame(parent) {}

void PlotBox::setScale(const program_tables::UserScale& scale) {
    if (scale.right == scale.left || scale.bottom == scale.top)
        return;
    scale_ = scale;
    update();
}

QColor PlotBox::foreColour() const {
    return palette().color(QPalette::WindowText);
}

void PlotBox::clear() {
    picture_.clear();
    update();
}

void PlotBox::draw(const Picture& more) {
    picture_.insert(picture_.end(), more.begin(), more.end());
    update();
}

void PlotBox::draw(Picture&& more) {
    if (picture_.empty())
        picture_ = std::move(more);
    else
        std::move(more.begin(), more.end(), std::back_inserter(picture_));
    update();
}

void PlotBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (picture_.empty() || width() < 1 || height() < 1)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(rect());
    const QRectF lastPixel(0, 0, width() - 1, height() - 1);
    const QTransform map = program_tables::userScaleTransform(scale_, lastPixel);
    for (const PictureLayer& layer : picture_) {
        painter.setPen(stroke_glyphs::strokePen(layer.colour, layer.penPixels));
        painter.setBrush(Qt::NoBrush);
        const double margin = layer.penPixels + 1;
        const QRectF bounds = QRectF(rect()).adjusted(-margin, -margin, margin, margin);
        for (const Stroke& stroke : layer.strokes) {
            switch (stroke.kind) {
            case Stroke::Kind::Line:
                if (const auto piece = clippedLine(map.map(QLineF(stroke.from, stroke.to)), bounds))
                    painter.drawLine(*piece);
                break;
            case Stroke::Kind::Box: {
                const QPointF a = map.map(stroke.from), b = map.map(stroke.to);
                if (finite(a) && finite(b) && moderate(a) && moderate(b))
                    painter.drawRect(QRectF(a, b).normalized());
                break;
            }
            case Stroke::Kind::Dot: {
                const QPointF p = map.map(stroke.from);
                if (finite(p) && moderate(p))
                    painter.drawPoint(p);
                break;
            }
            case Stroke::Kind::Path:
                paintPath(painter, stroke, map, bounds);
                break;
            }
        }
    }
}

void thinForPixels(QPolygonF::const_iterator first, QPolygonF::const_iterator last,
                   QPolygonF& thinned) {
    thinned.clear();
    auto start = first;
    while (start != last) {
        const qint64 column = columnOf(start->x());
        auto end = start + 1;
        auto top = start, low = start;
        for (; end != last && columnOf(end->x()) == column; ++end) {
            if (end->y() < top->y())
                top = end;
            if (end->y() > low->y())
                low = end;
        }
        // First, the extremes in their order, last; each point once.
        const std::array<QPolygonF::const_iterator, 4> keep{start, std::min(top, low),
                                                            std::max(top, low), end - 1};
        for (std::size_t k = 0; k < keep.size(); ++k)
            if (k == 0 || keep[k] != keep[k - 1])
                thinned << *keep[k];
        start = end;
    }
}

QPolygonF thinnedForPixels(const QPolygonF& points) {
    QPolygonF thinned;
    thinForPixels(points.cbegin(), points.cend(), thinned);
    return thinned;
}

std::optional<QLineF> clippedLine(const QLineF& line, const QRectF& rect) {
    const QPointF p = line.p1(), q = line.p2();
    if (!finite(p) || !finite(q))
        return std::nullopt;
    // Liang-Barsky: the line as p + t (q - p), t from 0 to 1, narrowed by each edge.
    const double dx = q.x() - p.x(), dy = q.y() - p.y();
    double t0 = 0, t1 = 1;
    const auto edge = [&](double denominator, double numerator) {
        if (denominator == 0)
            return numerator >= 0;
        const double t = numerator / denominator;
        if (denominator < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    if (!edge(-dx, p.x() - rect.left()) || !edge(dx, rect.right() - p.x()) ||
        !edge(-dy, p.y() - rect.top()) || !edge(dy, rect.bottom() - p.y()))
        return std::nullopt;
    return QLineF(p.x() + t0 * dx, p.y() + t0 * dy, p.x() + t1 * dx, p.y() + t1 * dy);
}

} // namespace multi_panel

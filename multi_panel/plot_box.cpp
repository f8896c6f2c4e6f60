/*
 * Draws a plot from two sources: a list of picture layers that grows until cleared, and the
 * measured traces of one supply slot. The public calls just store what is to be shown and ask for
 * an update; paintEvent later maps it from user scale to pixels and paints the frame, the layers
 * and, on top, the traces. Long paths are thinned to what the pixel columns can show, while lines
 * that reach far outside are cut at the box first, so the painter is not handed extreme
 * coordinates. The scratch buffers are shared by the painting steps and refilled by each.
 */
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

bool finite(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

inline bool moderate(const QPointF& p) {
    return nearThePlot(p.x()) && nearThePlot(p.y());
}

// Paints a path through points already mapped to device pixels. Stretches between points that
// are not finite are drawn on their own; a stretch that reaches far outside the box is cut
// segment by segment, any other is thinned to the box's pixel columns (into `thinned`) and drawn
// as one polyline.
void paintMappedPath(QPainter& painter, const QPolygonF& mapped, const QRectF& bounds,
                     QPolygonF& thinned) {
    // Index of the first point of the current stretch. Flushing draws from here up to, but
    // without, the given end.
    qsizetype start = 0;
    bool allModerate = true; // every point of the stretch from start on
    const auto flush = [&](qsizetype end) {
        // One point alone makes no line.
        if (end - start < 2)
            return;
        const auto first = mapped.cbegin() + start, last = mapped.cbegin() + end;
        if (allModerate) {
            thinForPixels(first, last, thinned);
            painter.drawPolyline(thinned);
        } else {
            // Thinning is for coordinates near the box, so here each pair of neighbours is cut by
            // itself, and pairs that miss the box are dropped.
            for (auto p = first; p + 1 != last; ++p)
                if (const auto piece = clippedLine({*p, *(p + 1)}, bounds))
                    painter.drawLine(*piece);
        }
    };
    for (qsizetype i = 0; i < mapped.size(); ++i) {
        // The bad point belongs to neither side. With point 4 of 0 to 9 not finite, 0 to 3 are
        // drawn, then 5 to 9, with a gap between.
        if (!finite(mapped[i])) {
            flush(i);
            start = i + 1;
            allModerate = true;
        } else if (!moderate(mapped[i])) {
            allModerate = false;
        }
    }
    // The loop flushes at bad points alone, so the last stretch, or the whole of an unbroken path,
    // is drawn here.
    flush(mapped.size());
}

// Paints a path stroke through the map, its points mapped into `mapped`.
void paintPath(QPainter& painter, const Stroke& stroke, const QTransform& map, const QRectF& bounds,
               QPolygonF& mapped, QPolygonF& thinned) {
    mapped.clear();
    // Takes scale and shift alone, so the map must have no rotation or shear.
    const double m11 = map.m11(), m22 = map.m22(), dx = map.dx(), dy = map.dy();
    const auto put = [&](const QPointF& p) {
        mapped << QPointF(m11 * p.x() + dx, m22 * p.y() + dy);
    };
    put(stroke.from);
    for (const QPointF& p : stroke.via)
        put(p);
    put(stroke.to);
    paintMappedPath(painter, mapped, bounds, thinned);
}

// The margin around the box within which a line of this pen is still painted whole.
QRectF penBounds(const QRect& rect, int penPixels) {
    // Half the line width can reach into the box from outside. A pen of 1 pixel gives a margin of
    // 2, so a box 100 wide is cut at -2 and 102.
    const double margin = penPixels + 1;
    return QRectF(rect).adjusted(-margin, -margin, margin, margin);
}

} // namespace

PlotBox::PlotBox(QWidget* parent) : QFrame(parent) {}

void PlotBox::setScale(const program_tables::UserScale& scale) {
    // A scale without width or height cannot be mapped to pixels, so it is ignored and the former
    // one stays. Right below left, or bottom below top, is allowed and gives a reversed axis.
    if (scale.right == scale.left || scale.bottom == scale.top)
        return;
    scale_ = scale;
    update();
}

QColor PlotBox::foreColour() const {
    return palette().color(QPalette::WindowText);
}

// Hides the traces but leaves the data in traces_; the next drawTraces updates and shows it again.
// The scale stays too.
void PlotBox::clear() {
    picture_.clear();
    tracesShown_ = false;
    update();
}

void PlotBox::drawTraces(const SupplySlot& slot, qint32 interval) {
    traces_.update(slot, interval);
    tracesShown_ = true;
    update();
}

// Adds to the picture and replaces nothing; later layers are painted over earlier ones. For a
// fresh picture, call clear first.
void PlotBox::draw(const Picture& more) {
    picture_.insert(picture_.end(), more.begin(), more.end());
    update();
}

void PlotBox::draw(Picture&& more) {
    // An empty picture takes over the caller's whole list at once; otherwise the layers are moved
    // in one by one behind the existing ones.
    if (picture_.empty())
        picture_ = std::move(more);
    else
        std::move(more.begin(), more.end(), std::back_inserter(picture_));
    update();
}

void PlotBox::paintEvent(QPaintEvent*) {
    // The frame as QFrame paints it, with the one painter.
    QPainter painter(this);
    drawFrame(&painter);
    // With nothing to show, or no area to show it in, the frame is all that is painted.
    if ((picture_.empty() && !tracesShown_) || width() < 1 || height() < 1)
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(rect());
    // Pixel positions run from 0 to width - 1, so in a box 200 wide the far edge of the scale
    // falls on 199, the last visible column, and not just outside.
    const QRectF lastPixel(0, 0, width() - 1, height() - 1);
    const QTransform map = program_tables::userScaleTransform(scale_, lastPixel);
    for (const PictureLayer& layer : picture_) {
        painter.setPen(stroke_glyphs::strokePen(layer.colour, layer.penPixels));
        painter.setBrush(Qt::NoBrush);
        const QRectF bounds = penBounds(rect(), layer.penPixels);
        for (const Stroke& stroke : layer.strokes) {
            switch (stroke.kind) {
            case Stroke::Kind::Line:
                if (const auto piece = clippedLine(map.map(QLineF(stroke.from, stroke.to)), bounds))
                    painter.drawLine(*piece);
                break;
            case Stroke::Kind::Box: {
                const QPointF a = map.map(stroke.from), b = map.map(stroke.to);
                // A box is drawn whole or not at all: cutting it at the box's edge would show a
                // side that is not there. Normalizing is needed because a reversed axis swaps the
                // corners.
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
                paintPath(painter, stroke, map, bounds, scratch_.mapped, scratch_.thinned);
                break;
            }
        }
    }
    if (tracesShown_)
        paintTraces(painter, map);
}

void PlotBox::paintTraces(QPainter& painter, const QTransform& map) {
    static const QColor kColours[TraceColumns::kTraces] = {kVoltageTrace, kCurrentTrace,
                                                           kPowerTrace};
    constexpr int kPenPixels = 1;
    const QRectF bounds = penBounds(rect(), kPenPixels);
    // Must precede the calls of point and thinnedRun below, which give pixel positions for this
    // scale and shift.
    thinned_.update({map.m11(), map.dx(), map.m22(), map.dy()});
    std::vector<QPointF>& points = scratch_.points;
    // thinnedRun gets a bare pointer and cannot enlarge the buffer, so it must already have room
    // for the largest result.
    points.resize(ThinnedTraces::kMostPoints); // once: it keeps its size
    QPolygonF& mapped = scratch_.mapped;
    for (int t = 0; t < TraceColumns::kTraces; ++t) {
        painter.setPen(stroke_glyphs::strokePen(kColours[t], kPenPixels));
        for (const TraceColumns::Run& run : traces_.runs()) {
            // Both ends of a run are included, so a difference of 1 means two points, where
            // thinning could save nothing.
            if (run.last - run.first == 1) {
                // A single segment, as a line.
                if (const auto piece = clippedLine(
                        {thinned_.point(t, run.first), thinned_.point(t, run.last)}, bounds))
                    painter.drawLine(*piece);
                continue;
            }
            // An empty result means that the quick way does not suit this run, and the code below
            // maps its points one by one.
            if (const auto count = thinned_.thinnedRun(t, run, points.data())) {
                painter.drawPolyline(points.data(), *count);
                continue;
            }
            // A point not finite, or far outside the box: the general way.
            mapped.clear();
            for (int j = run.first; j <= run.last; ++j)
                mapped << thinned_.point(t, j);
            paintMappedPath(painter, mapped, bounds, scratch_.thinned);
        }
    }
}

// Draws the same picture with fewer points: of neighbouring points in one pixel column it keeps
// the first, the highest, the lowest and the last. Heights 5, 9, 2, 7 all stay, while 3, 4, 5
// become 3 and 5. The output is cleared first, so it must not be the polygon that is being read.
void thinForPixels(QPolygonF::const_iterator first, QPolygonF::const_iterator last,
                   QPolygonF& thinned) {
    thinned.clear();
    auto start = first;
    while (start != last) {
        const qint64 column = pixelColumn(start->x());
        auto end = start + 1;
        auto top = start, low = start;
        // Groups neighbours alone: a path that returns to a column later starts a new group there,
        // which preserves its course.
        for (; end != last && pixelColumn(end->x()) == column; ++end) {
            if (end->y() < top->y())
                top = end;
            if (end->y() > low->y())
                low = end;
        }
        // First, the extremes in their order, last; each point once.
        const std::array<QPolygonF::const_iterator, 4> keep{start, std::min(top, low),
                                                            std::max(top, low), end - 1};
        // The four positions are in path order, so repeats stand side by side and comparing with
        // the one before is enough. A lone point fills all four places and is written once.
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

// Gives the part of the line inside the rectangle, or nothing if it misses or an end is not
// finite. For x from -10 to 30 and a rectangle from 0 to 10, the left edge raises t0 to 10/40 =
// 0.25 and the right edge lowers t1 to 20/40 = 0.5, which gives x from 0 to 10.
std::optional<QLineF> clippedLine(const QLineF& line, const QRectF& rect) {
    const QPointF p = line.p1(), q = line.p2();
    if (!finite(p) || !finite(q))
        return std::nullopt;
    // Liang-Barsky: the line as p + t (q - p), t from 0 to 1, narrowed by each edge.
    const double dx = q.x() - p.x(), dy = q.y() - p.y();
    double t0 = 0, t1 = 1;
    const auto edge = [&](double denominator, double numerator) {
        // The line runs parallel to this edge, so no division is possible; it is kept if it lies
        // on the inner side or on the edge itself.
        if (denominator == 0)
            return numerator >= 0;
        const double t = numerator / denominator;
        // A negative denominator means the line enters across this edge, which can raise t0; a
        // positive one means it leaves, which can lower t1. Once the entry would lie behind the
        // exit, nothing is left inside.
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

#pragma once

#include "multi_panel/trace_columns.h"

#include <QPointF>
#include <QPolygonF>

#include <cmath>
#include <vector>

namespace multi_panel {

// Device coordinates this far outside a plot (pixels) are cut before they reach the painter,
// which then only ever sees moderate ones.
inline constexpr double kFarOutside = 1e5;

// Whether a device coordinate is moderate: finite and within kFarOutside.
inline bool nearThePlot(double v) {
    return std::abs(v) < kFarOutside;
}

// The pixel column of a moderate x: floor without a library call.
inline qint64 pixelColumn(double x) {
    const qint64 whole = qint64(x);
    return double(whole) > x ? whole - 1 : whole;
}

// How a plot maps a column's point (x its age in seconds, y a fraction) to device pixels:
// x' = m11 x + dx, y' = m22 y + dy.
struct PixelMap {
    double m11 = 0, dx = 0, m22 = 0, dy = 0;
    bool operator==(const PixelMap&) const = default;
};

// The traces of a plot's columns in its device pixels, thinned to its pixel columns. So that a
// paint costs what the plot shows, not what the history holds, it keeps by ring place
// (TraceColumns::place) where the highest and the lowest point of each trace lie among 2, 4, 8
// ... neighbouring columns: two such stretches cover a pixel column's points, so each pixel
// column is looked up, not walked. A poll pass adds one place; a new scale, box size, interval or
// recomputed history rebuilds what is kept.
class ThinnedTraces {
public:
    explicit ThinnedTraces(const TraceColumns& traces) : traces_(traces) {}

    // Brings what is kept up to the columns mapped by `map`.
    void update(const PixelMap& map);

    // Column j's point of trace t in device pixels.
    QPointF point(int trace, int column) const { return {x(column), y(trace, place(column))}; }

    // The points of a run thinned to the pixel columns as thinForPixels (plot_box.h) thins them:
    // where more than one falls into one pixel column, the first, the highest, the lowest and the
    // last of that column in their order, each once. False, with `thinned` undefined, when a
    // point of the run is not finite or lies kFarOutside or further out: such a run is drawn
    // point by point.
    bool thinnedRun(int trace, TraceColumns::Run run, QPolygonF& thinned) const;

    // How many places the last update added: one for each poll pass since the one before (none
    // when nothing had changed), every place of the ring when it rebuilt what is kept.
    int added() const { return added_; }

private:
    using Place = quint16;
    // The places of the highest (top) and the lowest point of a stretch of columns.
    struct Extremes {
        Place top, low;
    };
    static constexpr int kRing = TraceColumns::kRing;

    int place(int column) const { return (newest_ - column) & (kRing - 1); }
    double x(int column) const { return map_.m11 * double(traces_.x(column)) + map_.dx; }
    double y(int trace, int place) const {
        return map_.m22 * double(traces_.fraction(trace, place)) + map_.dy;
    }
    void mapColumns();
    void rebuild();
    void add(int place);
    Extremes extremes(int trace, int first, int last) const;
    std::size_t level(int trace, int k) const {
        return (std::size_t(trace) * std::size_t(levels_) + std::size_t(k - 1)) * kRing;
    }

    const TraceColumns& traces_;
    bool valid_ = false;
    PixelMap map_;
    qint32 interval_ = 0;
    quint64 recomputations_ = 0; // of the columns last taken in
    quint64 passes_ = 0;
    int newest_ = 0; // column 0's place
    // By column: the last column of the pixel column it falls into.
    std::vector<qint16> columnEnd_ = std::vector<qint16>(kHistoryLength);
    int levels_ = 0; // stretches of 2^1 ... 2^levels_ columns, enough for the widest pixel column
    // By trace, level k and ring place: the extremes of the 2^k columns from that place's on,
    // of equals the newer. A point that is not a number counts as both, so it is found.
    std::vector<Extremes> extremes_;
    int added_ = 0;
};

} // namespace multi_panel

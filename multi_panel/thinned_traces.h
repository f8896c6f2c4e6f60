#pragma once

#include "multi_panel/trace_columns.h"

#include <QPointF>

#include <cmath>
#include <optional>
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
// (TraceColumns::place), beside each column's fraction, where the highest and the lowest point
// of each trace lie among a stretch of neighbouring columns, as many as a power of two no wider
// than the widest pixel column: two such stretches cover a pixel column's points, so each pixel
// column is looked up, not walked, in memory a paint reads in order. A poll pass adds one place;
// a new scale, box size, interval or recomputed history rebuilds what is kept. A trace whose
// history holds a fraction that is not finite is left to the painter's general way.
class ThinnedTraces {
public:
    // Room for the points of any run: each point is a column of it, each column at most once.
    static constexpr int kMostPoints = kHistoryLength;

    explicit ThinnedTraces(const TraceColumns& traces) : traces_(traces) {}

    // Brings what is kept up to the columns mapped by `map`.
    void update(const PixelMap& map);

    // Column j's point of trace t in device pixels.
    QPointF point(int trace, int column) const {
        return {columnX_[std::size_t(column)], yOf(kept(trace)[place(column)].fraction)};
    }

    // Writes the points of a run thinned to the pixel columns as thinForPixels (plot_box.h)
    // thins them into `out` (room for kMostPoints): where more than one falls into one pixel
    // column, the first, the highest, the lowest and the last of that column in their order,
    // each once. Their count; none, with `out` undefined, when the trace holds a point that is
    // not finite or a point of the run lies kFarOutside or further out: such a run is drawn
    // point by point.
    std::optional<int> thinnedRun(int trace, TraceColumns::Run run, QPointF* out) const;

    // How many places the last update added: one for each poll pass since the one before (none
    // when nothing had changed), every place of the ring when it rebuilt what is kept.
    int added() const { return added_; }

private:
    using Place = quint16;
    // A column's fraction, and the places of the highest (top, the smaller device y) and the
    // lowest point of the stretch of columns from it on; of equals, the newer column's.
    struct Kept {
        float fraction;
        Place topAt, lowAt;
    };
    static constexpr int kRing = TraceColumns::kRing;

    int place(int column) const { return (newest_ + column) & (kRing - 1); }
    double yOf(float fraction) const { return map_.m22 * double(fraction) + map_.dy; }
    const Kept* kept(int trace) const { return kept_.data() + std::size_t(trace) * kRing; }
    Kept* kept(int trace) { return kept_.data() + std::size_t(trace) * kRing; }
    void mapColumns();
    void rebuild();
    // Takes in the fraction at ring place `at` and its stretch, whose older places are in.
    void add(int trace, int at);
    struct Heights;

    const TraceColumns& traces_;
    bool valid_ = false;
    PixelMap map_;
    qint32 interval_ = 0;
    quint64 recomputations_ = 0; // of the columns last taken in
    quint64 passes_ = 0;
    int newest_ = 0; // column 0's place
    // By column: its device x, and the last column of the pixel column it falls into.
    std::vector<double> columnX_ = std::vector<double>(kHistoryLength);
    std::vector<qint16> columnEnd_ = std::vector<qint16>(kHistoryLength);
    int stretch_ = 1;        // columns in a stretch
    std::vector<Kept> kept_; // by trace and ring place
    int added_ = 0;
};

} // namespace multi_panel

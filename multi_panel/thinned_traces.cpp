#include "multi_panel/thinned_traces.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace multi_panel {

namespace {

constexpr int kPlaceMask = TraceColumns::kRing - 1;

} // namespace

// The points of one trace's kept places compared by their device y, m22 f + dy of their
// fractions f. Every fraction is finite, so plain comparisons order them; of equals, the newer
// place (given first) is kept.
struct ThinnedTraces::Heights {
    const Kept* kept;
    double m22, dy;

    double y(int at) const { return m22 * double(kept[at].fraction) + dy; }
    int higher(int newer, int older) const { return y(older) < y(newer) ? older : newer; }
    int lower(int newer, int older) const { return y(older) > y(newer) ? older : newer; }
    // The places of the highest and the lowest point of `count` columns from place `at` on.
    std::pair<int, int> walked(int at, int count) const {
        int top = at, low = at;
        for (int k = 1; k < count; ++k) {
            const int older = (at + k) & kPlaceMask;
            top = higher(top, older);
            low = lower(low, older);
        }
        return {top, low};
    }
};

void ThinnedTraces::update(const PixelMap& map) {
    const bool sameColumns =
        valid_ && map.m11 == map_.m11 && map.dx == map_.dx && traces_.interval() == interval_;
    const bool sameRows = valid_ && map.m22 == map_.m22 && map.dy == map_.dy &&
                          traces_.recomputations() == recomputations_;
    const quint64 passes = traces_.passes() - passes_;
    const int stretch = stretch_;
    valid_ = true;
    map_ = map;
    interval_ = traces_.interval();
    recomputations_ = traces_.recomputations();
    passes_ = traces_.passes();
    if (!sameColumns)
        mapColumns();
    if (sameRows && stretch_ == stretch && passes < quint64(kRing)) {
        // Poll passes since the last update: a new place each, the older places as they were.
        for (quint64 k = 0; k < passes; ++k) {
            newest_ = (newest_ - 1) & kPlaceMask;
            for (int t = 0; t < TraceColumns::kTraces; ++t)
                add(t, newest_);
        }
        added_ = int(passes);
        return;
    }
    rebuild();
}

void ThinnedTraces::mapColumns() {
    int widest = 1;
    for (int j = kHistoryLength - 1; j >= 0; --j) {
        const double at = map_.m11 * double(traces_.x(j)) + map_.dx;
        const double older = j + 1 < kHistoryLength ? columnX_[std::size_t(j + 1)] : 0;
        const bool joins = j + 1 < kHistoryLength && nearThePlot(at) && nearThePlot(older) &&
                           pixelColumn(at) == pixelColumn(older);
        const int end = joins ? columnEnd_[std::size_t(j + 1)] : j;
        columnX_[std::size_t(j)] = at;
        columnEnd_[std::size_t(j)] = qint16(end);
        widest = std::max(widest, end - j + 1);
    }
    stretch_ = int(std::bit_floor(unsigned(widest)));
}

void ThinnedTraces::rebuild() {
    newest_ = traces_.place(0);
    kept_.resize(std::size_t(TraceColumns::kTraces * kRing));
    // Stretches of 1, 2, 4 ... columns, each two of the one before. Places beyond the history
    // make stretches no pixel column asks for.
    std::vector<Kept> halves(kRing);
    for (int t = 0; t < TraceColumns::kTraces; ++t) {
        Kept* kept = this->kept(t);
        for (int at = 0; at < kRing; ++at)
            kept[at] = {traces_.fraction(t, at), Place(at), Place(at)};
        const Heights heights{kept, map_.m22, map_.dy};
        for (int half = 1; half < stretch_; half *= 2) {
            std::copy(kept, kept + kRing, halves.begin());
            for (int at = 0; at < kRing; ++at) {
                const Kept& newer = halves[std::size_t(at)];
                const Kept& older = halves[std::size_t((at + half) & kPlaceMask)];
                kept[at].topAt = Place(heights.higher(newer.topAt, older.topAt));
                kept[at].lowAt = Place(heights.lower(newer.lowAt, older.lowAt));
            }
        }
    }
    added_ = kRing;
}

void ThinnedTraces::add(int trace, int at) {
    Kept* kept = this->kept(trace);
    kept[at].fraction = traces_.fraction(trace, at);
    const auto [top, low] = Heights{kept, map_.m22, map_.dy}.walked(at, stretch_);
    kept[at].topAt = Place(top);
    kept[at].lowAt = Place(low);
}

std::optional<int> ThinnedTraces::thinnedRun(int trace, TraceColumns::Run run, QPointF* out) const {
    const double* x = columnX_.data();
    // x runs one way along the columns: the run's ends bound it.
    if (!traces_.finite(trace) || !nearThePlot(x[run.first]) || !nearThePlot(x[run.last]))
        return std::nullopt;
    const Kept* kept = this->kept(trace);
    const Heights heights{kept, map_.m22, map_.dy};
    const int newest = newest_, stretch = stretch_;
    const auto at = [&](int column) { return (newest + column) & kPlaceMask; };
    QPointF* next = out;
    for (int j = run.first; j <= run.last;) {
        const int last = std::min(int(columnEnd_[std::size_t(j)]), run.last);
        // No pixel column is as wide as two stretches: two cover it, the second ending at its
        // last column.
        int top = 0, low = 0;
        if (last - j + 1 < stretch) {
            std::tie(top, low) = heights.walked(at(j), last - j + 1);
        } else {
            const Kept& newer = kept[at(j)];
            const Kept& older = kept[at(last - stretch + 1)];
            top = heights.higher(newer.topAt, older.topAt);
            low = heights.lower(newer.lowAt, older.lowAt);
        }
        const double topY = heights.y(top), lowY = heights.y(low);
        // Every point lies between these two.
        if (!nearThePlot(topY) || !nearThePlot(lowY))
            return std::nullopt;
        const int topAt = (top - newest) & kPlaceMask, lowAt = (low - newest) & kPlaceMask;
        const bool topFirst = topAt <= lowAt;
        const int earlier = topFirst ? topAt : lowAt, later = topFirst ? lowAt : topAt;
        // First, the extremes in their order, last; each point once.
        *next++ = {x[j], heights.y(at(j))};
        if (earlier != j)
            *next++ = {x[earlier], topFirst ? topY : lowY};
        if (later != earlier)
            *next++ = {x[later], topFirst ? lowY : topY};
        if (last != later)
            *next++ = {x[last], heights.y(at(last))};
        j = last + 1;
    }
    return int(next - out);
}

} // namespace multi_panel

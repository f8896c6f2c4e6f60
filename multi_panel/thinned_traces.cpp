#include "multi_panel/thinned_traces.h"

#include <algorithm>
#include <bit>

namespace multi_panel {

namespace {

constexpr int kPlaceMask = TraceColumns::kRing - 1;

// Whether the point at device y `candidate` is to be kept over the one at `held` as the highest
// (Top, the smaller y) or the lowest of its columns: a point that is not a number first, so that
// it cannot hide; of equals the one held, the newer.
template <bool Top> inline bool better(double candidate, double held) {
    if (std::isnan(candidate))
        return !std::isnan(held);
    return Top ? candidate < held : candidate > held;
}

} // namespace

void ThinnedTraces::update(const PixelMap& map) {
    const bool sameColumns =
        valid_ && map.m11 == map_.m11 && map.dx == map_.dx && traces_.interval() == interval_;
    const bool sameRows = valid_ && map.m22 == map_.m22 && map.dy == map_.dy &&
                          traces_.recomputations() == recomputations_;
    const quint64 passes = traces_.passes() - passes_;
    const int levels = levels_;
    valid_ = true;
    map_ = map;
    interval_ = traces_.interval();
    recomputations_ = traces_.recomputations();
    passes_ = traces_.passes();
    if (!sameColumns)
        mapColumns();
    if (sameRows && levels_ == levels && passes < quint64(kRing)) {
        // Poll passes since the last update: a new place each, the older places as they were.
        for (quint64 k = 0; k < passes; ++k) {
            newest_ = (newest_ + 1) & kPlaceMask;
            add(newest_);
        }
        added_ = int(passes);
        return;
    }
    rebuild();
}

void ThinnedTraces::mapColumns() {
    int widest = 1;
    double older = 0; // x of the next column
    for (int j = kHistoryLength - 1; j >= 0; --j) {
        const double at = x(j);
        const bool joins = j + 1 < kHistoryLength && nearThePlot(at) && nearThePlot(older) &&
                           pixelColumn(at) == pixelColumn(older);
        const int end = joins ? columnEnd_[std::size_t(j + 1)] : j;
        columnEnd_[std::size_t(j)] = qint16(end);
        widest = std::max(widest, end - j + 1);
        older = at;
    }
    levels_ = std::bit_width(unsigned(widest)) - 1;
}

void ThinnedTraces::rebuild() {
    extremes_.assign(std::size_t(TraceColumns::kTraces * levels_ * kRing), {0, 0});
    newest_ = traces_.place(0);
    // The oldest place first, so that each finds the older ones its stretches are made of. The
    // places beyond the history make stretches no pixel column asks for.
    for (int age = kRing - 1; age >= 0; --age)
        add(place(age));
    added_ = kRing;
}

void ThinnedTraces::add(int at) {
    for (int t = 0; t < TraceColumns::kTraces; ++t) {
        for (int k = 1; k <= levels_; ++k) {
            // The newer and the older half of the 2^k columns from this place.
            const int older = (at - (1 << (k - 1))) & kPlaceMask;
            const std::size_t below = k == 1 ? 0 : level(t, k - 1);
            const Extremes newerHalf =
                k == 1 ? Extremes{Place(at), Place(at)} : extremes_[below + std::size_t(at)];
            const Extremes olderHalf = k == 1 ? Extremes{Place(older), Place(older)}
                                              : extremes_[below + std::size_t(older)];
            Extremes& both = extremes_[level(t, k) + std::size_t(at)];
            both.top = better<true>(y(t, olderHalf.top), y(t, newerHalf.top)) ? olderHalf.top
                                                                              : newerHalf.top;
            both.low = better<false>(y(t, olderHalf.low), y(t, newerHalf.low)) ? olderHalf.low
                                                                               : newerHalf.low;
        }
    }
}

ThinnedTraces::Extremes ThinnedTraces::extremes(int trace, int first, int last) const {
    const int count = last - first + 1;
    if (count == 1)
        return {Place(place(first)), Place(place(first))};
    // Two stretches of 2^k columns that together cover the columns; of equals the newer one's.
    const int k = std::bit_width(unsigned(count)) - 1;
    const Extremes* stretches = extremes_.data() + level(trace, k);
    const Extremes newer = stretches[place(first)];
    const Extremes older = stretches[place(last - (1 << k) + 1)];
    return {better<true>(y(trace, older.top), y(trace, newer.top)) ? older.top : newer.top,
            better<false>(y(trace, older.low), y(trace, newer.low)) ? older.low : newer.low};
}

bool ThinnedTraces::thinnedRun(int trace, TraceColumns::Run run, QPolygonF& thinned) const {
    thinned.clear();
    // x runs one way along the columns: the run's ends bound it.
    if (!nearThePlot(x(run.first)) || !nearThePlot(x(run.last)))
        return false;
    const auto columnAt = [&](Place at) { return (newest_ - int(at)) & kPlaceMask; };
    for (int j = run.first; j <= run.last;) {
        const int last = std::min(int(columnEnd_[std::size_t(j)]), run.last);
        const Extremes found = extremes(trace, j, last);
        const double top = y(trace, found.top), low = y(trace, found.low);
        // Every point lies between these two, and one that is not a number is one of them.
        if (!nearThePlot(top) || !nearThePlot(low))
            return false;
        const int topAt = columnAt(found.top), lowAt = columnAt(found.low);
        const bool topFirst = topAt <= lowAt;
        const int earlier = topFirst ? topAt : lowAt, later = topFirst ? lowAt : topAt;
        // First, the extremes in their order, last; each point once.
        thinned << point(trace, j);
        if (earlier != j)
            thinned << QPointF(x(earlier), topFirst ? top : low);
        if (later != earlier)
            thinned << QPointF(x(later), topFirst ? low : top);
        if (last != later)
            thinned << point(trace, last);
        j = last + 1;
    }
    return true;
}

} // namespace multi_panel

#pragma once

#include "multi_panel/supply_slot.h"

#include <QtGlobal>

#include <array>
#include <vector>

namespace multi_panel {

// What a plot holds of a slot's history to draw its three traces (voltage, current, power):
// for each column j, sampled j x interval seconds before the newest, the values as fractions of
// their axis ranges, and the runs of segments the plot draws. A plot keeps it from one redraw to
// the next: after a poll pass, which makes every column one older and puts a new reading in
// front, only the new column is computed; an axis, the time window or the interval changed, or
// a history put in place (a stored log), computes every column again.
//
// The history and its fractions sit in a ring: a column keeps its place in it as it grows older
// (the next place up), so a pass writes one place, and what is kept by place
// (thinned_traces.h) stays valid behind it.
class TraceColumns {
public:
    static constexpr int kTraces = 3; // voltage, current, power
    // Places in the ring: a power of two, more than a history's columns and the one that left.
    static constexpr int kRing = 2048;
    static_assert(kRing > kHistoryLength && (kRing & (kRing - 1)) == 0);

    // Consecutive drawn segments, one connected line per trace through the points of columns
    // `first` to `last` (last > first).
    struct Run {
        int first;
        int last;
        bool operator==(const Run&) const = default;
    };

    // Brings the columns up to the slot's history sampled every `interval` seconds and to its
    // axes.
    void update(const SupplySlot& slot, qint32 interval);

    // The drawn segments, newest first: from column 0 up to the end mark, those whose two
    // voltages are 0 or more (a column without a reading interrupts all three traces) and that
    // overlap the slot's time window (see program_tables::overlapWalk).
    const std::vector<Run>& runs() const { return runs_; }
    // The point of column j: x its age in seconds, y the fraction of trace t's axis range,
    // (value - minimum) / (maximum - minimum), the power being volts x amperes of the column; all
    // in single precision.
    float x(int column) const { return float(qint64(column) * interval_); }
    float y(int trace, int column) const { return fraction(trace, place(column)); }

    // Column j's place in the ring, and the fraction of trace t held there.
    int place(int column) const { return (newest_ + column) & (kRing - 1); }
    float fraction(int trace, int place) const {
        return fractions_[std::size_t(trace)][std::size_t(place)];
    }
    // Whether every fraction of trace t's history is finite.
    bool finite(int trace) const { return notFinite_[std::size_t(trace)] == 0; }
    qint32 interval() const { return interval_; }
    // Counts the updates that computed every column, and the poll passes taken in since the
    // first: what a copy kept by place must redo, or add.
    quint64 recomputations() const { return recomputations_; }
    quint64 passes() const { return passes_; }

    // How many columns the last update computed: none when nothing had changed, one after a
    // poll pass, every one otherwise.
    int computed() const { return computed_; }

private:
    struct Axes {
        float maxV = 0, minV = 0, maxC = 0, minC = 0, maxW = 0, minW = 0;
        qint32 maxT = 0, minT = 0, interval = 0;
        bool operator==(const Axes&) const = default;
    };

    using RingRow = std::array<float, kRing>;

    // Whether `ring` holds the first `count` values of `row` as columns 0, 1 ...
    bool holds(const RingRow& ring, const float* row, int count) const;
    // Computes column j's fractions and counts those not finite.
    void computeColumn(int j);
    void findRuns(const SupplySlot& slot);

    bool valid_ = false;
    Axes axes_;
    qint32 interval_ = 0;
    // The history the columns were computed from (volts, amperes), by place.
    std::array<RingRow, 2> samples_{};
    std::array<RingRow, kTraces> fractions_{};
    int newest_ = 0;                       // column 0's place
    std::array<int, kTraces> notFinite_{}; // by trace: the history's fractions not finite
    std::vector<Run> runs_;
    int computed_ = 0;
    quint64 recomputations_ = 0;
    quint64 passes_ = 0;
};

} // namespace multi_panel

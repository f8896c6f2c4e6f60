/*
 * Keeps a ring copy of a slot's voltage and current samples with the fractions derived from them,
 * and recomputes as little as it can. update compares the copy with the slot: an unchanged history
 * returns at once, one shifted by a single column costs one computeColumn, anything else refills
 * every column. After either kind of change findRuns lists the segments to draw afresh. All access
 * by column goes through newest_, so it must be moved before a new column is written.
 */
#include "multi_panel/trace_columns.h"

#include "program_tables/trend_chart.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace multi_panel {

namespace {

// Equal limits divide by zero and give an infinity or NaN, which computeColumn counts.
float fractionOf(float value, float min, float max) {
    return (value - min) / (max - min);
}

} // namespace

bool TraceColumns::holds(const RingRow& ring, const float* row, int count) const {
    // Bit for bit, as the slot holds them; the places wrap at most once.
    const int from = place(0);
    // With column 0 at place 2000, the first 48 values lie up to the ring's end and the rest start
    // at place 0.
    const int head = std::min(count, kRing - from);
    return std::memcmp(ring.data() + from, row, sizeof(float) * std::size_t(head)) == 0 &&
           std::memcmp(ring.data(), row + head, sizeof(float) * std::size_t(count - head)) == 0;
}

void TraceColumns::computeColumn(int j) {
    const auto at = std::size_t(place(j));
    const float volts = samples_[0][at];
    const float amps = samples_[1][at];
    fractions_[0][at] = fractionOf(volts, axes_.minV, axes_.maxV);
    fractions_[1][at] = fractionOf(amps, axes_.minC, axes_.maxC);
    fractions_[2][at] = fractionOf(volts * amps, axes_.minW, axes_.maxW);
    for (int t = 0; t < kTraces; ++t)
        notFinite_[std::size_t(t)] += std::isfinite(fractions_[std::size_t(t)][at]) ? 0 : 1;
}

void TraceColumns::update(const SupplySlot& slot, qint32 interval) {
    const Axes axes{slot.AxisMaxV, slot.AxisMinV, slot.AxisMaxC, slot.AxisMinC, slot.AxisMaxW,
                    slot.AxisMinW, slot.AxisMaxT, slot.AxisMinT, interval};
    const bool sameAxes = valid_ && axes == axes_;
    // Whether the columns held are the slot's from column `shift` on.
    const auto heldAt = [&](int shift) {
        const int count = kHistoryLength - shift;
        return holds(samples_[0], slot.Samples[0].data() + shift, count) &&
               holds(samples_[1], slot.Samples[1].data() + shift, count);
    };
    // Comparing bytes lets a NaN sample match itself, so it does not force a recomputation each
    // time.
    if (sameAxes && heldAt(0)) {
        computed_ = 0;
        return;
    }
    // After a poll pass every column held is the next one of the slot's.
    const bool afterAPass = sameAxes && heldAt(1);
    // computeColumn reads axes_ and findRuns reads interval_, so both are set first.
    axes_ = axes;
    interval_ = interval;
    valid_ = true;
    if (afterAPass) {
        // The mask turns -1 into 2047 when column 0 was at place 0.
        newest_ = (newest_ - 1) & (kRing - 1);
        for (std::size_t row = 0; row < samples_.size(); ++row)
            samples_[row][std::size_t(newest_)] = slot.Samples[row][0];
        computeColumn(0);
        // The oldest column has left the history, its fractions as they were.
        for (int t = 0; t < kTraces; ++t)
            notFinite_[std::size_t(t)] -= std::isfinite(y(t, kHistoryLength)) ? 0 : 1;
        computed_ = 1;
        ++passes_;
    } else {
        // The tally restarts because computeColumn only ever adds to it.
        notFinite_ = {};
        for (int j = 0; j < kHistoryLength; ++j) {
            for (std::size_t row = 0; row < samples_.size(); ++row)
                samples_[row][std::size_t(place(j))] = slot.Samples[row][std::size_t(j)];
            computeColumn(j);
        }
        computed_ = kHistoryLength;
        ++recomputations_;
    }
    findRuns(slot);
}

void TraceColumns::findRuns(const SupplySlot& slot) {
    runs_.clear();
    Run run{0, 0}; // none yet
    program_tables::forEachSegment(
        slot.Samples, program_tables::overlapWalk(interval_, slot.AxisMinT, slot.AxisMaxT),
        [&](int segment) {
            // Segments 0, 1, 2, 5, 6 become the runs 0 to 3 and 5 to 7. If the first segment is
            // not 0, the empty starting run is dropped by the test below.
            if (segment == run.last) {
                run.last = segment + 1;
                return;
            }
            if (run.last > run.first)
                runs_.push_back(run);
            run = {segment, segment + 1};
        });
    if (run.last > run.first)
        runs_.push_back(run);
}

} // namespace multi_panel

#include "multi_panel/trace_columns.h"

#include "program_tables/trend_chart.h"

#include <cstring>

namespace multi_panel {

namespace {

float fractionOf(float value, float min, float max) {
    return (value - min) / (max - min);
}

// The older columns of `held` are the newer ones of `now` one column further on: `now` is `held`
// after a poll pass.
bool oneColumnOlder(const std::array<float, kHistoryLength>& held,
                    const std::array<float, kHistoryLength>& now) {
    return std::memcmp(held.data(), now.data() + 1, sizeof(float) * (kHistoryLength - 1)) == 0;
}

} // namespace

void TraceColumns::computeColumn(int j) {
    const float volts = samples_[0][std::size_t(j)];
    const float amps = samples_[1][std::size_t(j)];
    const auto at = std::size_t(place(j));
    fractions_[0][at] = fractionOf(volts, axes_.minV, axes_.maxV);
    fractions_[1][at] = fractionOf(amps, axes_.minC, axes_.maxC);
    fractions_[2][at] = fractionOf(volts * amps, axes_.minW, axes_.maxW);
}

void TraceColumns::update(const SupplySlot& slot, qint32 interval) {
    const Axes axes{slot.AxisMaxV, slot.AxisMinV, slot.AxisMaxC, slot.AxisMinC, slot.AxisMaxW,
                    slot.AxisMinW, slot.AxisMaxT, slot.AxisMinT, interval};
    const bool sameAxes = valid_ && axes == axes_;
    if (sameAxes && std::memcmp(&slot.Samples, &samples_, sizeof samples_) == 0) {
        computed_ = 0;
        return;
    }
    const bool afterAPass = sameAxes && oneColumnOlder(samples_[0], slot.Samples[0]) &&
                            oneColumnOlder(samples_[1], slot.Samples[1]);
    axes_ = axes;
    interval_ = interval;
    valid_ = true;
    samples_ = slot.Samples;
    if (afterAPass) {
        newest_ = (newest_ + 1) & (kRing - 1);
        computeColumn(0);
        computed_ = 1;
        ++passes_;
    } else {
        for (int j = 0; j < kHistoryLength; ++j)
            computeColumn(j);
        computed_ = kHistoryLength;
        ++recomputations_;
    }

    runs_.clear();
    const std::vector<int> drawn = program_tables::walkSegments(
        samples_, program_tables::overlapWalk(interval, slot.AxisMinT, slot.AxisMaxT));
    for (const int segment : drawn) {
        if (!runs_.empty() && runs_.back().last == segment)
            runs_.back().last = segment + 1;
        else
            runs_.push_back({segment, segment + 1});
    }
}

} // namespace multi_panel

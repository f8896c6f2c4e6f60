/*
 * Replaces the contents of the supply slots with a log that was read back, and narrows its numbers
 * to single precision. Every slot is cleared before the first supply is written, so supplies
 * missing from the log end up hidden. The log's interval is not applied here.
 */
#include "multi_panel/loaded_group.h"

#include <cmath>
#include <limits>

namespace multi_panel {

float sampleOf(double value) {
    constexpr double kMost = double(std::numeric_limits<float>::max());
    if (value > kMost)
        return std::numeric_limits<float>::infinity();
    if (value < -kMost)
        return -std::numeric_limits<float>::infinity();
    // NaN fails both comparisons above and comes through as NaN.
    return float(value);
}

AppliedGroup applyLoadedGroup(const LoadedGroup& group, std::array<SupplySlot, kSlots>& supply) {
    for (SupplySlot& slot : supply) {
        slot.Connect = slot.Visible = false;
        slot.startHistoryAfresh();
    }
    AppliedGroup applied;
    for (const LoadedSupply& loaded : group.supplies) {
        if (loaded.address < 0 || loaded.address >= kSlots)
            continue;
        SupplySlot& slot = supply[std::size_t(loaded.address)];
        if (!applied.firstAddress)
            applied.firstAddress = loaded.address;
        slot.Connect = slot.Visible = true;
        ++applied.visible;
        std::size_t j = 0;
        for (const auto& [volts, amps] : loaded.samples) {
            if (j >= std::size_t(kHistoryLength))
                break;
            slot.Samples[0][j] = volts;
            slot.Samples[1][j] = amps;
            ++j;
        }
        // Three samples fill columns 0 to 2 and the mark goes to column 3; a supply without
        // samples gets it in column 0.
        if (j < std::size_t(kHistoryLength))
            slot.Samples[0][j] = slot.Samples[1][j] = kEndOfHistory;
        // Without a text in the log, the slot keeps the one it had.
        if (loaded.Location)
            slot.Location = *loaded.Location;
        if (loaded.Description)
            slot.Description = *loaded.Description;
    }
    return applied;
}

} // namespace multi_panel

#pragma once

// The histories of the group-log file tests: supply 3 with five samples (one without a reading)
// and supply 7 whose history is empty, both chosen; the golden file holds them.

#include "multi_panel/supply_slot.h"

#include <array>

namespace group_file_data {

inline constexpr const char* kGoldenFile = "group_03_07.xls";
inline constexpr int kInterval = 6; // s

inline std::array<multi_panel::SupplySlot, multi_panel::kSlots> supplies() {
    std::array<multi_panel::SupplySlot, multi_panel::kSlots> supply{};
    for (auto& slot : supply)
        slot.startHistoryAfresh();
    auto& three = supply[3];
    three.Location = "Lab, bay 2"; // a comma: the address line is still one record
    three.Description = "North rack";
    const float volts[] = {12.34f, 12.3f, -1, 0.5f, 30};
    const float amps[] = {0.567f, 1, -1, 0.001f, 3.3f};
    for (int j = 0; j < 5; ++j) {
        three.Samples[0][std::size_t(j)] = volts[j];
        three.Samples[1][std::size_t(j)] = amps[j];
    }
    // The block ends where either series holds -2; older samples stand behind it.
    three.Samples[0][5] = 11;
    three.Samples[1][5] = multi_panel::kEndOfHistory;
    three.Samples[0][6] = three.Samples[1][6] = 9;
    supply[7].Location = "Shelf";
    supply[7].Samples[0][1] = supply[7].Samples[1][1] = 5; // behind its -2 at 0
    return supply;
}

inline std::array<bool, multi_panel::kSlots> chosen() {
    std::array<bool, multi_panel::kSlots> chosen{};
    chosen[3] = chosen[7] = true;
    return chosen;
}

} // namespace group_file_data

#pragma once

#include "tests/support/supply_journal.h"

#include <vector>

namespace trimwell_test {

// The SEEPs the supply received with each run of repeats of one write counted once. On a loaded
// machine a reply can come after its time-out, and an unread frame is flushed by the next
// exchange; both show as a repeated try, which the procedures allow.
inline std::vector<test_support::RowWrite>
withoutRetries(const std::vector<test_support::RowWrite>& writes) {
    std::vector<test_support::RowWrite> once;
    for (const auto& write : writes)
        if (once.empty() || !(once.back() == write))
            once.push_back(write);
    return once;
}

} // namespace trimwell_test

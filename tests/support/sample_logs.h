#pragma once

#include "program_tables/data_log.h"

#include <cstddef>
#include <set>
#include <vector>

namespace test_support {

// A data log of `samples` readings, volts(i) and amperes(i) for sample i, with the end mark after
// the last sample unless the log is full.
template <class Volts, class Amperes>
program_tables::LogValues sampleLog(int samples, Volts volts, Amperes amperes) {
    program_tables::LogValues log{};
    for (int i = 0; i < program_tables::kLogSamples; ++i) {
        log[0][std::size_t(i)] = volts(i);
        log[1][std::size_t(i)] = amperes(i);
    }
    if (samples < program_tables::kLogSamples) {
        log[0][std::size_t(samples)] = program_tables::kLogEnd;
        log[1][std::size_t(samples)] = program_tables::kLogEnd;
    }
    return log;
}

// The integers first..last, less those in `without`.
inline std::vector<int> indexRange(int first, int last, const std::set<int>& without = {}) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i)
        if (!without.count(i))
            v.push_back(i);
    return v;
}

} // namespace test_support

#pragma once

#include "emulators/reply_stalls.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emulators {

// How the emulated multimeter misbehaves in its answers to ":READ?", for tests of the callers'
// reading rules. A plan disturbs the next `times` answers (0: until replaced).
struct MeterFault {
    bool silence = false;                // no answer at all
    std::optional<std::string> text;     // sent in place of the number ("inf", "nan", garbage)
    bool zero = false;                   // the reading is 0
    bool negative = false;               // the reading with a minus sign
    double offset = 0.0;                 // V added to the reading ...
    double gain = 0.0;                   // ... after it was scaled by 1 + gain
    std::chrono::milliseconds lateBy{0}; // added to the answer delay
    Stalls stalls;                       // pauses inside the answer as it goes out
    int times = 0;

    bool operator==(const MeterFault&) const = default;
};

// Plans applied in turn: when one has disturbed its `times` answers the next one starts; after
// the last the meter answers faithfully.
using MeterFaults = std::vector<MeterFault>;

// Parses "offset=0.01,times=1;silence,times=1"; plans are separated by ";", items by ",":
// silence, garbage[=TEXT], inf, nan, zero, negative, offset=V, gain=FRACTION, late=MS,
// split=AT/MS[+AT/MS...], times=N, none. Throws std::invalid_argument naming the bad item.
MeterFaults parseMeterFaults(std::string_view notation);

// The plans in the same notation ("none" for no plan).
std::string describe(const MeterFaults& faults);

} // namespace emulators

#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace emulators {

// A pause inside a reply: the characters from `at` (0-based: after `at` characters) on follow
// only after `pause`, as from an instrument that stalls part-way or a USB serial adapter that
// hands a reply on in bursts.
struct Stall {
    std::size_t at = 0;
    std::chrono::milliseconds pause{0};
    bool operator==(const Stall&) const = default;
};

// The stalls of one reply, in the order of their places.
using Stalls = std::vector<Stall>;

// Parses "AT/MS[+AT/MS...]" ("4/16+6/16": a pause of 16 ms after 4 characters and another
// after 6). Throws std::invalid_argument naming `item` when the text is not of that form.
Stalls parseStalls(std::string_view item, std::string_view value);

// The stalls in the same notation.
std::string describe(const Stalls& stalls);

} // namespace emulators

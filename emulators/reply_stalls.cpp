/*
 * Converts between the AT/MS notation and a list of stalls sorted by place; a malformed part
 * throws, quoting the caller's whole item.
 */
#include "emulators/reply_stalls.h"

#include "emulators/device_hex.h"

#include <algorithm>
#include <stdexcept>

namespace emulators {

namespace {

[[noreturn]] void badStalls(std::string_view item) {
    throw std::invalid_argument("fault item '" + std::string(item) + "' needs AT/MS[+AT/MS...]");
}

// Takes at most six digits: 999999 passes, 1000000 throws.
int wholeNumber(std::string_view item, std::string_view text) {
    if (!isDigits(text) || text.size() > 6)
        badStalls(item);
    return digitsValue(text);
}

} // namespace

Stalls parseStalls(std::string_view item, std::string_view value) {
    // The loop below ends as soon as rest is empty, so without this test an empty value would give
    // no stalls instead of an error.
    if (value.empty() || value.back() == '+')
        badStalls(item);
    Stalls stalls;
    for (std::string_view rest = value; !rest.empty();) {
        const std::string_view one = nextItem(rest, '+');
        const auto slash = one.find('/');
        if (slash == std::string_view::npos)
            badStalls(item);
        stalls.push_back({static_cast<std::size_t>(wholeNumber(item, one.substr(0, slash))),
                          std::chrono::milliseconds(wholeNumber(item, one.substr(slash + 1)))});
    }
    // The sort is stable, so pauses at the same place keep their written order: 6/5+4/16+6/9
    // becomes 4/16, 6/5, 6/9.
    std::stable_sort(stalls.begin(), stalls.end(),
                     [](const Stall& a, const Stall& b) { return a.at < b.at; });
    return stalls;
}

std::string describe(const Stalls& stalls) {
    std::string text;
    for (const Stall& stall : stalls)
        text += (text.empty() ? "" : "+") + std::to_string(stall.at) + "/" +
                std::to_string(stall.pause.count());
    return text;
}

} // namespace emulators

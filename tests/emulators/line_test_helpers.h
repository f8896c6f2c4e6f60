#pragma once

#include "raw_line.h"
#include "tests/support/emulated_bus.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>

// The digits a run of SegmentByte characters shows: each two DeviceHex characters are one
// digit, a set bit 7 adds "." after it, patterns that are no digit add nothing.
inline std::string panelDigits(const std::string& segmentText) {
    static const std::string kPatterns[] = {"3?", "06", "5;", "4?", "66",
                                            "6=", "7=", "07", "7?", "6?"};
    std::string digits;
    for (std::size_t i = 0; i + 1 < segmentText.size(); i += 2) {
        const char high = static_cast<char>(segmentText[i] & ~0x08); // drop the point bit
        const std::string pattern{high, segmentText[i + 1]};
        for (int d = 0; d < 10; ++d)
            if (kPatterns[d] == pattern)
                digits += static_cast<char>('0' + d);
        if (segmentText[i] >= '8')
            digits += '.';
    }
    return digits;
}

// Characters first..last (1-based, inclusive) of a reply, as the layouts count them.
inline std::string chars(const std::string& text, std::size_t first, std::size_t last) {
    return first <= text.size() ? text.substr(first - 1, last - first + 1) : std::string{};
}

// Repeats `probe` every few milliseconds until it returns true or the deadline passes.
inline bool eventually(const std::function<bool()>& probe, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (probe())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return probe();
}

inline emulators::BusOptions unpaced() {
    emulators::BusOptions options;
    options.pacing = false;
    options.answerDelay = std::chrono::microseconds(0);
    return options;
}

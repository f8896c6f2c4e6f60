#pragma once

#include <cstddef>
#include <string_view>

namespace protocol {

// How a caller decides that a reply is the one it asked for. All conditions must hold.
struct AcceptanceTest {
    std::size_t minLength = 0;   // at least this many characters
    std::size_t exactLength = 0; // exactly this many characters; 0 = any length
    std::size_t okAt = 0;        // characters okAt and okAt+1 (from 1) are "OK"; 0 = not tested
    bool accepts(std::string_view reply) const;
};

// The tests the callers use. "OK at n" alone accepts a longer reply with "OK" in its place.
namespace acceptance {
inline constexpr AcceptanceTest kOkReply{.okAt = 1};                          // SESS, ENDS, SEEP
inline constexpr AcceptanceTest kRunOrStop{.minLength = 3, .okAt = 1};        // RUNP, STOP
inline constexpr AcceptanceTest kPresetStoreOrRun{.minLength = 2, .okAt = 1}; // PROM, RUNM
inline constexpr AcceptanceTest kGmax{.okAt = 8};
inline constexpr AcceptanceTest kGmaxRatings{.minLength = 6}; // the multi panel's roster load
inline constexpr AcceptanceTest kGets{.minLength = 10};
inline constexpr AcceptanceTest kGetd{.okAt = 11};
inline constexpr AcceptanceTest kNotEmpty{.minLength = 1};           // recalibration readings
inline constexpr AcceptanceTest kGetdCurrentReading{.minLength = 8}; // current point readings
inline constexpr AcceptanceTest kGpal{.okAt = 70};
inline constexpr AcceptanceTest kGetp{.exactLength = 223, .okAt = 221};
inline constexpr AcceptanceTest kGetm{.okAt = 64};
inline constexpr AcceptanceTest kGeepRow{.minLength = 8};
inline constexpr AcceptanceTest kGeepDump{.minLength = 1443, .okAt = 1441};
} // namespace acceptance

} // namespace protocol

#pragma once

#include "emulators/reply_stalls.h"

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace emulators {

// Characters written over a reply from a place on, as a garbled line would deliver them.
struct Overwrite {
    std::size_t position = 1; // 1-based, as the reply layouts count
    std::string text;
    bool operator==(const Overwrite&) const = default;
};

// How a supply misbehaves on the wire, for tests of the callers' acceptance rules. Every
// mode applies to the replies of the commands in `commands` (all commands when empty), after
// the first `after` of them have passed undisturbed, for the next `times` replies (0: until
// cleared).
struct FaultPlan {
    bool silence = false;                // no reply at all
    std::optional<Overwrite> overwrite;  // characters replaced from a place on
    std::optional<int> truncateTo;       // only the first N characters of the reply
    int okShift = 0;                     // "OK" moved N places later (negative: earlier)
    std::string trailing;                // characters sent after the reply
    bool duplicate = false;              // the reply sent twice in a row
    std::chrono::milliseconds lateBy{0}; // added to the answer delay
    bool hold = false;                   // the reply waits until the bus lets it go
    Stalls stalls;                       // pauses inside the reply as it goes out
    std::optional<char> gpalFlag;        // every GPAL lamp/output flag character
    std::optional<char> separator;       // every separator character of data replies
    std::optional<char> unused;          // every GPAL character that callers do not read
    std::set<std::string> commands;      // command words the plan applies to; empty: all
    int after = 0;                       // requests left to pass before the plan starts
    int times = 0;                       // replies left to disturb; 0: no limit

    bool empty() const;
    bool appliesTo(std::string_view word) const;
};

// Parses "late=300,only=GPAL+GETD,times=2"; keys: silence, put=POS:TEXT, truncate=N,
// okshift=N, extra[=TEXT], dup, late=MS, hold, split=AT/MS[+AT/MS...], flags=C, sep=C, unused=C,
// only=WORD[+WORD...], after=N, times=N, none. Throws std::invalid_argument naming the bad item.
FaultPlan parseFaultPlan(std::string_view notation);

// The plan in the same notation (for logs and the tool's "show").
std::string describe(const FaultPlan& plan);

// Applies the text-level modes (put, okshift, truncate, extra, duplicate, in that order) to a
// complete reply.
std::string disturbReply(const FaultPlan& plan, std::string reply);

} // namespace emulators

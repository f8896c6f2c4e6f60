/*
 * Turns a fault notation into a FaultPlan, prints a plan back in the same notation and applies the
 * modes that change a reply's text. Parsing cuts the notation at commas and each item at its first
 * "=", and throws at the first item it cannot accept, so no half-filled plan gets out.
 * disturbReply() handles only the text changes; silence, delay, hold, stalls and the character
 * substitutions stay in the plan for its user to carry out.
 */
#include "emulators/fault_plan.h"

#include "emulators/device_hex.h"

#include <algorithm>
#include <stdexcept>

namespace emulators {

namespace {

// Takes an optional minus and 1 to 6 digits, so the value fits an int. A lone "-" or a leading "+"
// is refused.
int signedNumber(std::string_view item, std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (!isDigits(digits) || digits.size() > 6)
        throw std::invalid_argument("bad number in fault item '" + std::string(item) + "'");
    return negative ? -digitsValue(digits) : digitsValue(digits);
}

char oneChar(std::string_view item, std::string_view text) {
    if (text.size() != 1)
        throw std::invalid_argument("fault item '" + std::string(item) +
                                    "' needs exactly one character");
    return text.front();
}

} // namespace

bool FaultPlan::empty() const {
    // commands, after and times are left out because they only narrow when a fault acts.
    // truncateTo counts as set even at 0, since it then cuts the whole reply.
    return !silence && !overwrite && !truncateTo && okShift == 0 && trailing.empty() &&
           !duplicate && lateBy.count() == 0 && !hold && stalls.empty() && !gpalFlag &&
           !separator && !unused;
}

bool FaultPlan::appliesTo(std::string_view word) const {
    return commands.empty() || commands.count(std::string(word)) > 0;
}

FaultPlan parseFaultPlan(std::string_view notation) {
    FaultPlan plan;
    std::string_view rest = notation;
    while (!rest.empty()) {
        const std::string_view item = nextItem(rest, ',');
        const auto eq = item.find('=');
        const std::string_view key = item.substr(0, eq);
        const bool hasValue = eq != std::string_view::npos;
        // Only the first "=" splits the item, so a value may contain more of them, but never a
        // comma.
        const std::string_view value = hasValue ? item.substr(eq + 1) : std::string_view{};
        auto needValue = [&] {
            if (!hasValue)
                throw std::invalid_argument("fault item '" + std::string(item) + "' needs a value");
        };
        // Empty items are skipped like "none", so doubled commas do no harm. Neither resets what
        // earlier items have set.
        if (key == "none" || key.empty()) {
        } else if (key == "silence") {
            plan.silence = true;
        } else if (key == "put") {
            needValue();
            const auto colon = value.find(':');
            // A missing colon gives position 0, which the next check refuses before it uses colon
            // in arithmetic. "put=5:AB" gives position 5 and text "AB"; "put=5:" is refused for
            // its empty text.
            const int position =
                colon == std::string_view::npos ? 0 : signedNumber(item, value.substr(0, colon));
            if (position < 1 || colon + 1 >= value.size())
                throw std::invalid_argument("fault item '" + std::string(item) +
                                            "' needs POSITION:TEXT, position from 1");
            plan.overwrite =
                Overwrite{static_cast<std::size_t>(position), std::string(value.substr(colon + 1))};
        } else if (key == "truncate") {
            needValue();
            // Negative numbers count as 0 here, and likewise for late, after and times.
            plan.truncateTo = std::max(0, signedNumber(item, value));
        } else if (key == "okshift") {
            plan.okShift = hasValue ? signedNumber(item, value) : 1;
        } else if (key == "extra") {
            plan.trailing = hasValue ? std::string(value) : std::string("##");
        } else if (key == "dup") {
            plan.duplicate = true;
        } else if (key == "late") {
            needValue();
            plan.lateBy = std::chrono::milliseconds(std::max(0, signedNumber(item, value)));
        } else if (key == "hold") {
            plan.hold = true;
        } else if (key == "split") {
            needValue();
            plan.stalls = parseStalls(item, value);
        } else if (key == "flags") {
            // No needValue() here or in the next two keys: a missing value is an empty text, which
            // oneChar() refuses.
            plan.gpalFlag = oneChar(item, value);
        } else if (key == "sep") {
            plan.separator = oneChar(item, value);
        } else if (key == "unused") {
            plan.unused = oneChar(item, value);
        } else if (key == "only") {
            needValue();
            // Words add up over repeated "only" items, whereas for the other keys with a value the
            // last item wins.
            for (std::string_view words = value; !words.empty();)
                plan.commands.insert(std::string(nextItem(words, '+')));
        } else if (key == "after") {
            needValue();
            plan.after = std::max(0, signedNumber(item, value));
        } else if (key == "times") {
            needValue();
            plan.times = std::max(0, signedNumber(item, value));
        } else {
            throw std::invalid_argument("unknown fault item '" + std::string(item) + "'");
        }
    }
    return plan;
}

// Items come out in a fixed order and default values are left out, so the text can differ from the
// one parsed: "times=2,late=300" prints as "late=300,times=2".
std::string describe(const FaultPlan& plan) {
    std::string text;
    auto add = [&](const std::string& item) { text += (text.empty() ? "" : ",") + item; };
    if (plan.silence)
        add("silence");
    if (plan.overwrite)
        add("put=" + std::to_string(plan.overwrite->position) + ":" + plan.overwrite->text);
    if (plan.truncateTo)
        add("truncate=" + std::to_string(*plan.truncateTo));
    if (plan.okShift != 0)
        add("okshift=" + std::to_string(plan.okShift));
    if (!plan.trailing.empty())
        add("extra=" + plan.trailing);
    if (plan.duplicate)
        add("dup");
    if (plan.lateBy.count() != 0)
        add("late=" + std::to_string(plan.lateBy.count()));
    if (plan.hold)
        add("hold");
    if (!plan.stalls.empty())
        add("split=" + describe(plan.stalls));
    if (plan.gpalFlag)
        add(std::string("flags=") + *plan.gpalFlag);
    if (plan.separator)
        add(std::string("sep=") + *plan.separator);
    if (plan.unused)
        add(std::string("unused=") + *plan.unused);
    if (!plan.commands.empty()) {
        std::string words;
        // The set is sorted, so "only=GPAL+GETD" prints as "only=GETD+GPAL".
        for (const std::string& w : plan.commands)
            words += (words.empty() ? "" : "+") + w;
        add("only=" + words);
    }
    if (plan.after != 0)
        add("after=" + std::to_string(plan.after));
    if (plan.times != 0)
        add("times=" + std::to_string(plan.times));
    return text.empty() ? "none" : text;
}

// The order of the steps matters: "OK" is moved before the cut, the trailing text is added after
// it and so survives, and duplication comes last.
std::string disturbReply(const FaultPlan& plan, std::string reply) {
    if (plan.overwrite) {
        // A reply shorter than the place gets the text at its end.
        const std::size_t at = std::min(plan.overwrite->position - 1, reply.size());
        // Replaces no more than is left of the reply, so text running past the end lengthens it:
        // "xy" at position 3 turns "ABCDEF" into "ABxyEF", at position 6 into "ABCDExy".
        reply.replace(at, std::min(plan.overwrite->text.size(), reply.size() - at),
                      plan.overwrite->text);
    }
    if (plan.okShift != 0) {
        // The last "OK" is the one moved; a reply without it stays as it is.
        const auto ok = reply.rfind("OK");
        if (ok != std::string::npos) {
            if (plan.okShift > 0) {
                // Padding uses the plan's own separator if it has one, else a comma. A shift of 2
                // turns "12,OK" into "12,,,OK".
                reply.insert(ok, static_cast<std::size_t>(plan.okShift),
                             plan.separator.value_or(','));
            } else {
                // Removes characters just before "OK", at most as many as there are. A shift of -2
                // turns "12,OK" into "1OK".
                const auto cut = std::min<std::size_t>(ok, static_cast<std::size_t>(-plan.okShift));
                reply.erase(ok - cut, cut);
            }
        }
    }
    // Compared first because resize() would pad a shorter reply with zero characters.
    if (plan.truncateTo && static_cast<std::size_t>(*plan.truncateTo) < reply.size())
        reply.resize(static_cast<std::size_t>(*plan.truncateTo));
    reply += plan.trailing;
    // The trailing text is doubled too: "OK" with "##" goes out as "OK##OK##".
    if (plan.duplicate)
        reply += reply;
    return reply;
}

} // namespace emulators

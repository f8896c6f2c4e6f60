/*
 * Parses the multimeter's fault notation into a list of plans and prints such a list back.
 * parseMeterFaults() cuts the text at semicolons, parsePlan() cuts each part at commas and fills
 * one MeterFault, and every refusal goes through fail(), which names the item. The order of the
 * list is the order in which the plans are used up.
 */
#include "emulators/meter_faults.h"

#include "emulators/device_hex.h"
#include "emulators/supply_config.h"

#include <cstdio>
#include <stdexcept>

namespace emulators {

namespace {

constexpr const char* kGarbage = "##GARBLED#TEXT#"; // as long as a number, never one

// Never returns, which is why callers can go on after their check without an else, and decimal()
// can dereference its value.
[[noreturn]] void fail(std::string_view item, const std::string& why) {
    throw std::invalid_argument("meter fault item '" + std::string(item) + "' " + why);
}

// At most 6 digits, so that the value fits an int. Signs are refused, unlike in decimal(), whose
// format parseNumber() decides.
int count(std::string_view item, std::string_view text) {
    if (!isDigits(text) || text.size() > 6)
        fail(item, "needs a whole number");
    return digitsValue(text);
}

double decimal(std::string_view item, std::string_view text) {
    const auto value = parseNumber(text);
    if (!value)
        fail(item, "needs a number");
    return *value;
}

std::string number(double value) {
    char buf[32];
    // %g keeps six significant digits, so a printed plan can be rounded: an offset of 0.12345678
    // shows as 0.123457.
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

MeterFault parsePlan(std::string_view notation) {
    MeterFault plan;
    std::string_view rest = notation;
    while (!rest.empty()) {
        const std::string_view item = nextItem(rest, ',');
        const auto eq = item.find('=');
        const std::string_view key = item.substr(0, eq);
        const bool hasValue = eq != std::string_view::npos;
        const std::string_view value = hasValue ? item.substr(eq + 1) : std::string_view{};
        auto needValue = [&] {
            if (!hasValue)
                fail(item, "needs a value");
        };
        if (key == "none" || key.empty()) {
        } else if (key == "silence") {
            plan.silence = true;
        } else if (key == "garbage") {
            // "garbage=" with nothing after it sets an empty text, which is not the same as no
            // text: the meter then answers with a bare line end.
            plan.text = hasValue ? std::string(value) : std::string(kGarbage);
        } else if (key == "inf" || key == "nan") {
            // The key itself is the text sent. As garbage, inf and nan share one field, the last
            // of them in a plan wins.
            plan.text = std::string(key);
        } else if (key == "zero") {
            plan.zero = true;
        } else if (key == "negative") {
            plan.negative = true;
        } else if (key == "offset") {
            needValue();
            plan.offset = decimal(item, value);
        } else if (key == "gain") {
            needValue();
            plan.gain = decimal(item, value);
        } else if (key == "late") {
            needValue();
            plan.lateBy = std::chrono::milliseconds(count(item, value));
        } else if (key == "split") {
            needValue();
            plan.stalls = parseStalls(item, value);
        } else if (key == "times") {
            needValue();
            plan.times = count(item, value);
        } else {
            fail(item, "is unknown");
        }
    }
    return plan;
}

std::string describePlan(const MeterFault& plan) {
    std::string text;
    auto add = [&](const std::string& item) { text += (text.empty() ? "" : ",") + item; };
    if (plan.silence)
        add("silence");
    // "garbage=inf" makes the same plan as "inf" and therefore prints as "inf".
    if (plan.text)
        add(*plan.text == "inf" || *plan.text == "nan" ? *plan.text : "garbage=" + *plan.text);
    if (plan.zero)
        add("zero");
    if (plan.negative)
        add("negative");
    // A zero offset or gain changes nothing and is left out, even if it was written in the
    // notation.
    if (plan.offset != 0.0)
        add("offset=" + number(plan.offset));
    if (plan.gain != 0.0)
        add("gain=" + number(plan.gain));
    if (plan.lateBy.count() != 0)
        add("late=" + std::to_string(plan.lateBy.count()));
    if (!plan.stalls.empty())
        add("split=" + describe(plan.stalls));
    if (plan.times != 0)
        add("times=" + std::to_string(plan.times));
    return text.empty() ? "none" : text;
}

} // namespace

MeterFaults parseMeterFaults(std::string_view notation) {
    MeterFaults faults;
    for (std::string_view rest = notation; !rest.empty();) {
        const MeterFault plan = parsePlan(nextItem(rest, ';'));
        // "none" alone clears; a plan that does nothing but count still holds later ones back.
        if (plan != MeterFault{})
            faults.push_back(plan);
    }
    return faults;
}

std::string describe(const MeterFaults& faults) {
    std::string text;
    // A plan without times never gives way, so plans printed after it are not reached.
    for (const MeterFault& plan : faults)
        text += (text.empty() ? "" : ";") + describePlan(plan);
    return text.empty() ? "none" : text;
}

} // namespace emulators

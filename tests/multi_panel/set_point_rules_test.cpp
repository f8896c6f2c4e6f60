// The set-point boxes' rules: Enter, leaving a box, the live colours and the tooltip.

#include "multi_panel/set_point_entry.h"

#include <gtest/gtest.h>

namespace {

using namespace multi_panel;

// The upper bound in the text is the supply's own limit; the lower bound of 1 is fixed.
constexpr const char* kVoltage30 = "Voltage must be 1 - 30 and 1 digit of precision .";

// Enter checks the typed value against the limits, rounds it to the digits shown, and sends those
// digits without the point: 12.34 shows as 12.3V and goes out as 123. A refusal resets the text,
// gives a message and makes no request.
TEST(MultiSetPointRules, EnterSendsTheValueAsShownOrRefusesIt) {
    struct Case {
        int box; // 0 voltage, 1 current
        const char* typed;
        SetPointLimits limits;
        const char* text;
        const char* parameter; // nullptr: nothing sent
        const char* message;   // empty: none
    };
    // The voltage limit comes first, then the current limit.
    const SetPointLimits supply05{30, 3.3f};
    const SetPointLimits supply00{21, 10.0f};
    // The limit is compared before rounding: 30.04 is refused although it would show as 30.0. 3.3
    // A must pass a limit of 3.3f, which as a double is slightly below 3.3, so a plain comparison
    // in double would refuse it. The lower bounds differ too: 0.5 V is refused, but 0.004 A is
    // taken and sent as 000.
    const Case cases[] = {
        {0, "12.34", supply05, "12.3V", "123", ""},
        {0, "12,5", supply05, "12.5V", "125", ""}, // the comma is the decimal point
        {0, "5", supply05, "5.0V", "050", ""},
        {0, "30", supply05, "30.0V", "300", ""},
        {0, "12.36V", supply05, "12.4V", "124", ""}, // a text read by its leading number
        {0, "30.04", supply05, "00.0V", nullptr, kVoltage30},
        {0, "0.5", supply05, "00.0V", nullptr, kVoltage30},
        {0, "", supply05, "00.0V", nullptr, kVoltage30},
        {0, "1e400", supply05, "00.0V", nullptr, kVoltage30},
        {0, "5", {0, 0}, "00.0V", nullptr, "Voltage must be 1 - 0 and 1 digit of precision ."},
        // VOLT holds three digits: 99.95 V shows as 100.0 V and is refused like a value above
        // the limit.
        {0, "99.94", {100, 5}, "99.9V", "999", ""},
        {0,
         "99.95",
         {100, 5},
         "00.0V",
         nullptr,
         "Voltage must be 1 - 100 and 1 digit of precision ."},
        {1, "0.004", supply05, "0.00A", "000", ""},
        {1, "2.5", supply05, "2.50A", "250", ""},
        {1, "3.3", supply05, "3.30A", "330", ""},
        {1, "1,25", supply05, "1.25A", "125", ""},
        {1, "3.31", supply05, "0.00A", nullptr,
         "Current must be 0.01 - 3.3 and 2 digit of precision ."},
        {1, "", supply05, "0.00A", nullptr,
         "Current must be 0.01 - 3.3 and 2 digit of precision ."},
        {1, "9.99", supply00, "9.99A", "999", ""},
        // CURR holds three digits: 10 A on a 10 A supply is refused.
        {1, "10", supply00, "0.00A", nullptr,
         "Current must be 0.01 - 10 and 2 digit of precision ."},
        {1, "9.996", supply00, "0.00A", nullptr,
         "Current must be 0.01 - 10 and 2 digit of precision ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box << ": \"" << c.typed << "\"");
        const SetPointEnter outcome = c.box == 0 ? voltageEnter(c.typed, c.limits, MStr)
                                                 : currentEnter(c.typed, c.limits, MStr);
        EXPECT_EQ(outcome.text, c.text);
        EXPECT_EQ(outcome.message, c.message);
        // Stops the test on a mismatch, so that the request is not read below when there is none.
        ASSERT_EQ(outcome.request.has_value(), c.parameter != nullptr);
        if (c.parameter) {
            EXPECT_EQ(outcome.request->command(),
                      c.box == 0 ? protocol::Command::Volt : protocol::Command::Curr);
            EXPECT_EQ(outcome.request->parameter(), c.parameter);
        }
    }
}

// Leaving formats differently from Enter: 5 becomes 05.0V here but 5.0V there, and a refused
// voltage shows 0.00V instead of 00.0V. The outcome carries text, colour and message, but no
// request.
TEST(MultiSetPointRules, LeavingABoxReformatsOrRefusesAndSendsNothing) {
    struct Case {
        int box;
        const char* typed;
        const char* text;
        std::uint32_t colour;
        const char* message;
    };
    const SetPointLimits limits{30, 3.3f};
    // The box's own output is read again when it is left once more, so the unit at the end must
    // not matter: 12.3V stays 12.3V.
    const Case cases[] = {
        {0, "5", "05.0V", kSetPointInRange, ""},
        {0, "12.3V", "12.3V", kSetPointInRange, ""},
        {0, "12,5", "12.5V", kSetPointInRange, ""},
        {0, "", "0.00V", kSetPointRefused, kVoltage30},
        {0, "0.00V", "0.00V", kSetPointRefused, kVoltage30}, // refused again after a refusal
        {1, "2.5", "2.50A", kSetPointInRange, ""},
        {1, "0.004", "0.00A", kSetPointInRange, ""},
        {1, "4", "0.00A", kSetPointRefused, "Current must be 0.01 - 3.3 and 2 digit o precision ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box << ": \"" << c.typed << "\"");
        const SetPointLeave outcome =
            c.box == 0 ? voltageLeave(c.typed, limits, MStr) : currentLeave(c.typed, limits, MStr);
        EXPECT_EQ(outcome.text, c.text);
        EXPECT_EQ(outcome.colour, c.colour);
        EXPECT_EQ(outcome.message, c.message);
    }
}

// One colour serves both boxes, so a single bad value takes the in-range colour from both. Each
// value must be above 0 and at most its limit; an empty box counts as not above 0. This is looser
// than Enter, which refuses 0.5 V.
TEST(MultiSetPointRules, LiveColourNeedsBothBoxesInRange) {
    struct Case {
        const char *volts, *amps;
        std::uint32_t colour;
    };
    // The limits themselves are in range: 30 V with 3.3 A passes, while 30.01 V or 3.31 A does
    // not.
    const Case cases[] = {
        {"12", "1.5", 0x8000}, {"0.5", "1.5", 0x8000}, // above 0 is enough here
        {"30", "3.3", 0x8000}, {"30.01", "1.5", 0},    {"12", "3.31", 0},       {"", "1.5", 0},
        {"12", "", 0},         {"12", "0", 0},         {"12,5", "0,5", 0x8000}, {"-1", "1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volts << " / " << c.amps);
        EXPECT_EQ(liveSetPointColour(c.volts, c.amps, {30, 3.3f}), c.colour);
    }
    // With both limits 0, no value can be above 0 and within its limit, so nothing typed is ever
    // in range.
    EXPECT_EQ(liveSetPointColour("1", "1", {0, 0}), kSetPointOutOfRange);
}

// The first argument picks the box, 0 for voltage and 1 for current. The address is shown in
// decimal with at least two digits, so 5 becomes 05 and 31 stays 31.
TEST(MultiSetPointRules, TooltipNamesTheSelectedAddress) {
    EXPECT_EQ(setPointTip(0, 5), "Set Address 05 PS Voltage");
    EXPECT_EQ(setPointTip(1, 7), "Set Address 07 PS Current");
    EXPECT_EQ(setPointTip(1, 31), "Set Address 31 PS Current");
}

} // namespace

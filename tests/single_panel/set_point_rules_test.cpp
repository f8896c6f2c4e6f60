/*
 * Checks the set-point rules as plain functions that take box texts and limits and return a
 * verdict or an outcome, with no window or supply. The tests follow a value in the order a user
 * meets the rules: the live test while typing, Enter in either box, then leaving a box. Apart from
 * the message test, each runs a table of cases against a voltage limit of 30 and a current limit
 * of 5, and the trace names the row that failed. The expected messages are shared constants, and
 * the first test ties them to the functions that build them.
 */
#include "single_panel/set_point_rules.h"

#include <gtest/gtest.h>

using namespace single_panel;

namespace {

const MStrRecord kEnglish; // the built-in English texts
const QString kVoltMessage = "Voltage must be 1 - 30 and 1 digit of precision .";
const QString kCurrEnterMessage = "Current must be 0.01 - 5 and 2 digit of precision .";
// Kept apart from the Enter text because the two differ by a letter and the comparison is exact.
const QString kCurrLeaveMessage = "Current must be 0.01 - 5 and 2 digit o precision .";
constexpr float kUvl = 30;
constexpr float kMaxC = 5;

using Focus = SetPointOutcome::Focus;

// The expected outcome of one case; an empty `text` means the box's text is left alone.
struct Want {
    QString message;
    QString text;
    bool markPending;
    Focus focus;
};

void expectOutcome(const SetPointOutcome& got, const Want& want) {
    EXPECT_EQ(got.message, want.message);
    // A missing text turns into an empty string here, which is why a row can write "" for a box
    // that is left alone.
    EXPECT_EQ(got.text.value_or(QString()), want.text);
    EXPECT_EQ(got.markPending, want.markPending);
    EXPECT_EQ(got.focus, want.focus);
}

// A whole limit is written without decimals and a fractional one with just the digits it needs: 30
// gives "30", 30.5 gives "30.5".
TEST(SetPointRules, RangeMessagesWriteTheLimitPlainly) {
    EXPECT_EQ(voltageRangeMessage(kUvl, kEnglish), kVoltMessage);
    EXPECT_EQ(currentRangeMessageOnEnter(kMaxC, kEnglish), kCurrEnterMessage);
    EXPECT_EQ(currentRangeMessageOnLeave(kMaxC, kEnglish), kCurrLeaveMessage);
    EXPECT_EQ(voltageRangeMessage(30.5f, kEnglish),
              "Voltage must be 1 - 30.5 and 1 digit of precision .");
    EXPECT_EQ(currentRangeMessageOnEnter(2.5f, kEnglish),
              "Current must be 0.01 - 2.5 and 2 digit of precision .");
}

// This test is looser than Enter at the low end: 0.5 V and 0.004 A pass here and are refused
// there. The upper limits are inclusive, a zero current or a text that is no number fails, and
// 1e40 is beyond the range of a float.
TEST(SetPointRules, LiveTestWhileTyping) {
    const struct {
        const char* volt;
        const char* curr;
        bool passes;
    } cases[] = {
        {"12.3", "1.00A", true},
        {"0.5", "1.00A", true},   // below the Enter floor, still accepted while typing
        {"30", "5", true},        // both at their limits
        {"30.1", "1.00A", false}, // 0.1 above the limit
        {"12.3", "5.01", false},
        {"12.3", "0", false},
        {"12.3", "0.004", true},
        {"", "1.00A", false},
        {"abc", "1.00A", false},
        {"12,3", "1,5", true},
        {"1"
         "0000000000"
         "0000000000"
         "0000000000"
         "0000000000",
         "1.00A", false}, // 1e40
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.volt) + " / " + c.curr);
        EXPECT_EQ(liveTestPasses(c.volt, c.curr, kUvl, kMaxC), c.passes);
    }
}

// With Set disabled there is no message and no mark, and the current decides where the focus goes:
// a zero current sends it to that box, while 9 A, above the limit, only selects the voltage text.
// Formatting keeps one decimal, so 12,34 becomes 12.3V.
TEST(SetPointRules, EnterInTheVoltageBox) {
    const struct {
        const char* volt;
        const char* curr;
        bool setEnabled;
        Want want;
    } cases[] = {
        {"12.3", "1.00A", true, {"", "12.3V", true, Focus::Keep}},
        {"12,34", "1.00A", true, {"", "12.3V", true, Focus::Keep}},
        {"30", "1.00A", true, {"", "30.0V", true, Focus::Keep}},
        {"1", "1.00A", true, {"", "1.0V", true, Focus::Keep}},
        {"0.5", "1.00A", true, {kVoltMessage, "00.0V", false, Focus::SelectAll}},
        {"30.1", "1.00A", true, {kVoltMessage, "00.0V", false, Focus::SelectAll}},
        {"12.3", "0.00A", false, {"", "", false, Focus::FocusCurrentBox}},
        {"12.3", "9A", false, {"", "", false, Focus::SelectAll}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.volt) + " / " + c.curr);
        expectOutcome(voltageEnter(c.volt, c.curr, c.setEnabled, kUvl, kEnglish), c.want);
    }
}

// The text ends up selected in every case, accepted or not. With Set disabled even a good 1.25 is
// neither formatted nor marked.
TEST(SetPointRules, EnterInTheCurrentBox) {
    const struct {
        const char* curr;
        bool setEnabled;
        Want want;
    } cases[] = {
        {"1.25", true, {"", "1.25A", true, Focus::SelectAll}},
        {"1.25", false, {"", "", false, Focus::SelectAll}},
        {"5", true, {"", "5.00A", true, Focus::SelectAll}},
        {"0.004", true, {kCurrEnterMessage, "0.00A", false, Focus::SelectAll}},
        {"0", true, {kCurrEnterMessage, "0.00A", false, Focus::SelectAll}},
        {"5.01", true, {kCurrEnterMessage, "0.00A", false, Focus::SelectAll}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.curr);
        expectOutcome(currentEnter(c.curr, c.setEnabled, kMaxC, kEnglish), c.want);
    }
}

// Leaving rounds to the box's decimals, so 1.255 becomes 1.26A, and pads a voltage below 10 to
// 05.0V. The 00.0V left by a refused Enter is itself below the minimum of 1, so leaving the box
// reports it again.
TEST(SetPointRules, LeavingABox) {
    const struct {
        int index;
        const char* text;
        QString message;
        const char* after;
        BoxColour colour;
    } cases[] = {
        {0, "12.3V", "", "12.3V", BoxColour::Valid},
        {0, "5", "", "05.0V", BoxColour::Valid},
        {0, "12,34", "", "12.3V", BoxColour::Valid},
        {0, "0.5", kVoltMessage, "0.00V", BoxColour::WindowText},
        {0, "30.1", kVoltMessage, "0.00V", BoxColour::WindowText},
        {0, "00.0V", kVoltMessage, "0.00V", BoxColour::WindowText}, // reported once more
        {1, "1.255", "", "1.26A", BoxColour::Valid},
        {1, "5", "", "5.00A", BoxColour::Valid},
        {1, "0.004", kCurrLeaveMessage, "0.00A", BoxColour::WindowText},
        {1, "0.00A", kCurrLeaveMessage, "0.00A", BoxColour::WindowText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const SetPointOutcome got = c.index == 0 ? voltageLeave(c.text, kUvl, kEnglish)
                                                 : currentLeave(c.text, kMaxC, kEnglish);
        EXPECT_EQ(got.message, c.message);
        // Compared with the optional itself, so unlike in expectOutcome a missing text fails:
        // leaving always has to supply one.
        EXPECT_EQ(got.text, QString(c.after));
        EXPECT_EQ(got.colour, c.colour);
        // Leaving only formats or refuses; marking a value for sending is left to Enter.
        EXPECT_FALSE(got.markPending);
    }
}

} // namespace

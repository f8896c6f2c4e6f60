/*
 * Checks the conversions between numbers and the fixed-width digit fields of the protocol. toUnits
 * scales a physical value to whole units, formatField writes units as digits, and fromUnits goes
 * back to the physical value. readNumber and fieldAt take fields out of replies, with positions
 * counted from 1. Values that a field cannot hold are refused with a message, while an unreadable
 * reply field gives nullopt.
 */
#include "protocol/number_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace protocol {
namespace {

using F = NumberField;

// The width belongs to the field and short numbers get leading zeros, so 5 is "005" for SetAmperes
// and 12 is "0012" for Cycles.
TEST(NumberFieldsTest, FormatsExactlyTheFieldWidth) {
    const struct {
        F field;
        int units;
        const char* digits;
    } cases[] = {
        {F::SetVolts, 123, "123"},
        {F::SetVolts, 50, "050"},
        {F::SetVolts, 0, "000"},
        {F::SetVolts, 999, "999"},
        {F::SetAmperes, 150, "150"},
        {F::SetAmperes, 5, "005"},
        {F::StepIndex, 0, "00"},
        {F::StepIndex, 19, "19"},
        {F::Minutes, 99, "99"},
        {F::Seconds, 59, "59"},
        {F::Preset, 1, "1"},
        {F::Preset, 9, "9"},
        {F::Cycles, 12, "0012"},
        {F::Cycles, 9999, "9999"},
        {F::EepromRow, 4, "004"},
        {F::EepromRow, 159, "159"},
        {F::MeasuredVolts, 1234, "1234"},
    };
    for (const auto& c : cases) {
        auto digits = formatField(c.field, c.units);
        ASSERT_TRUE(digits) << c.units;
        EXPECT_EQ(*digits, c.digits);
    }
}

// Written with "at least" the width, these would have made frames one character too long.
TEST(NumberFieldsTest, RefusesNumbersOutsideTheRange) {
    // The range can be narrower than the digits allow: 60 fits two digits but is no valid Seconds
    // value, and Preset has no 0.
    const struct {
        F field;
        int units;
    } cases[] = {
        {F::SetVolts, 1000}, {F::SetVolts, -1},          {F::SetAmperes, 1000}, {F::StepIndex, 20},
        {F::StepIndex, -1},  {F::Minutes, 100},          {F::Seconds, 60},      {F::Preset, 0},
        {F::Preset, 10},     {F::Cycles, 10000},         {F::Cycles, -1},       {F::EepromRow, 160},
        {F::EepromRow, -1},  {F::MeasuredAmperes, 10000}};
    for (const auto& c : cases) {
        auto digits = formatField(c.field, c.units);
        ASSERT_FALSE(digits) << c.units;
        EXPECT_EQ(digits.refusal().kind, RefusalKind::OutOfRange);
    }
}

// Rounding has to be to the nearest unit, because 1.15 * 100 is slightly below 115 in a double and
// cutting it off would give 114. A half goes up: 12.25 V is 122.5 tenths and becomes 123. The
// range applies to the rounded number, so -0.04 V becomes 0 and passes.
TEST(NumberFieldsTest, ValuesRoundToWholeUnits) {
    const struct {
        F field;
        double value;
        int units;
    } cases[] = {
        {F::SetVolts, 12.3, 123},  {F::SetVolts, 5.0, 50},     {F::SetVolts, 99.9, 999},
        {F::SetVolts, 12.25, 123}, {F::SetVolts, 12.24, 122},  {F::SetAmperes, 1.5, 150},
        {F::SetAmperes, 0.05, 5},  {F::SetAmperes, 1.15, 115}, {F::SetAmperes, 9.99, 999},
        {F::SetVolts, -0.04, 0},
    };
    for (const auto& c : cases) {
        auto units = toUnits(c.field, c.value);
        ASSERT_TRUE(units) << c.value;
        EXPECT_EQ(*units, c.units) << c.value;
    }
    // The scale depends on the field: set volts are in tenths, measured amperes in thousandths.
    EXPECT_DOUBLE_EQ(fromUnits(F::SetVolts, 405), 40.5);
    EXPECT_DOUBLE_EQ(fromUnits(F::MeasuredAmperes, 1500), 1.5);
}

TEST(NumberFieldsTest, RefusedValuesSayWhy) {
    auto tooHigh = toUnits(F::SetVolts, 100.0);
    ASSERT_FALSE(tooHigh);
    EXPECT_EQ(tooHigh.refusal().message, "set voltage 100.0 V is outside 0.0 V to 99.9 V");
    // Infinity and 1e300 do not fit an int, so they have to be refused before the conversion,
    // which would be undefined for them.
    for (double bad : {-0.1, std::nan(""), std::numeric_limits<double>::infinity(), 1e300})
        EXPECT_FALSE(toUnits(F::SetAmperes, bad)) << bad;
    EXPECT_EQ(formatField(F::Seconds, 60).refusal().message, "step seconds 60 is outside 0 to 59");
}

// Blanks around the digits are ignored but one between them is not, so " 12 " reads as 12 and "1
// 23" as nothing. A reply that ends inside the field gives no number, because "12" could be the
// start of a longer value. Position 0 lies before the first character and reads nothing.
TEST(NumberFieldsTest, ReadsOnlyWholeFieldsThatFormANumber) {
    const struct {
        const char* reply;
        std::size_t first;
        std::size_t width;
        std::optional<int> value;
    } cases[] = {
        {"123415000,OK\r", 1, 4, 1234},
        {"123415000,OK\r", 5, 4, 1500},
        {" 12 ", 1, 4, 12},
        {"12", 1, 4, std::nullopt},
        {"", 1, 3, std::nullopt},
        {"12a4", 1, 4, std::nullopt},
        {"-123", 1, 4, std::nullopt},
        {"1.23", 1, 4, std::nullopt},
        {"1 23", 1, 4, std::nullopt},
        {"    ", 1, 4, std::nullopt},
        {"abc123", 4, 3, 123},
        {"123", 0, 3, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readNumber(c.reply, c.first, c.width), c.value)
            << '"' << c.reply << "\" at " << c.first;
    // Unlike readNumber, fieldAt returns what is left of a field that is cut short, and empty text
    // past the end.
    EXPECT_EQ(fieldAt("12345", 4, 3), "45");
    EXPECT_EQ(fieldAt("12345", 6, 3), "");
}

} // namespace
} // namespace protocol

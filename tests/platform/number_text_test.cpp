/*
 * Pins down how numbers are read from text, rounded, clamped to integers and written back. Most
 * tests run a table of inputs through one function and compare exactly, since a result that is off
 * by one digit or one bit would already be a different answer. Two tests go further: one sends
 * thousands of random floats to text and back, and one repeats typical calls under a locale with a
 * decimal comma.
 */
#include "platform/number_text.h"

#include "tests/support/comma_locale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

using namespace platform;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Reading stops at the first character that can't continue the number, and a text that begins with
// none gives 0. "12,5" stops at the comma and gives 12; "1e+" has no exponent digits, so the
// exponent is dropped and 1 remains; "- 5" gives 0 because a blank parts the sign from its digit.
// Values too large for a double become infinity, and those too small become 0.
TEST(NumberTextTest, LeadingNumberReadsTheNumberATextBeginsWith) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12.3V", 12.3},
        {"  -4.5e1x", -45},
        {"12,5", 12},
        {"abc", 0},
        {"", 0},
        {".5", 0.5},
        {"-.5", -0.5},
        {"+3", 3},
        {"1.2.3", 1.2},
        {"1e", 1},
        {"1e+", 1},
        {"2E3A", 2000},
        {"\t7", 7},
        {"- 5", 0},
        {"  4S", 4},
        {"060", 60},
        {".", 0},
        {"-", 0},
        {"5.", 5},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0},
        {"0.000000000000000000001e5", 1e-16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Stricter than leadingNumber: blanks are allowed around the number but not inside it, and
// anything left over makes it fail. "12.5V" gives 12.5 there and false here.
TEST(NumberTextTest, ParseNumberTakesOnlyAWholeNumber) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {" 12.5 ", true, 12.5}, {"-3", true, -3},   {"1e3", true, 1000}, {"+.5", true, 0.5},
        {"12.5V", false, 0},    {"", false, 0},     {"-", false, 0},     {"1 2", false, 0},
        {"12,5", false, 0},     {"0x10", false, 0},
    };
    for (const auto& c : cases) {
        double value = 0;
        EXPECT_EQ(parseNumber(QString::fromUtf8(c.text), &value), c.ok) << c.text;
        // The value is compared only after a success, so nothing is promised here about what the
        // output holds after a failure.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// The double nearest to 1.005 lies slightly below it, so rounding the binary value would give
// "1.00"; expecting "1.01" forces rounding on the decimal digits. The pattern sets the least
// number of whole digits, not the most: 7 in "000" is padded, while 12345 in "000" keeps all its
// digits. A value that rounds to zero loses its sign, as -0.04 in "0.0" shows.
TEST(NumberTextTest, FormatPatternsRoundHalvesAwayFromZeroOnTheDecimalValue) {
    const struct {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {1.005, "0.00", "1.01"},
        {-1.005, "0.00", "-1.01"},
        {2.675, "0.00", "2.68"},
        {5, "00.0", "05.0"},
        {12.34, "00.0", "12.3"},
        {1.5, "0.00", "1.50"},
        {7, "00", "07"},
        {12.3, "0.0V", "12.3V"},
        {0.5, "0.00A", "0.50A"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.05, "0.0", "0.1"},
        {9.96, "0.0", "10.0"},
        {99.95, "00.0", "100.0"},
        {123, "0000", "0123"},
        {12345, "000", "12345"},
        {-0.04, "0.0", "0.0"},
        {-7, "000", "-007"},
        {0.5, ".0", ".5"},
        {1.23456, "0.000", "1.235"},
        {1e20, "0", "100000000000000000000"},
        {0.1 + 0.2, "0.00", "0.30"},
        {4.35, "0.0", "4.4"},
        {12.3, "00000000", "00000012"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text))
            << c.value << " " << c.pattern;
    }
    // A float is rounded on its own shortest text; the same float widened to double is not.
    EXPECT_EQ(formatSingle(1.005f, QStringLiteral("0.00")), QStringLiteral("1.01"));
    // Widened, the float reads as about 1.00499999523, which is under the half and so rounds down.
    EXPECT_EQ(formatNumber(double(1.005f), QStringLiteral("0.00")), QStringLiteral("1.00"));
    EXPECT_EQ(formatSingle(3.3f, QStringLiteral("0.0V")), QStringLiteral("3.3V"));
}

// Halves go to the even neighbour, unlike in formatNumber: 2.5 gives 2 and 3.5 gives 4. The
// integer forms then clamp: 2147483647.5 rounds to 2147483648, one more than 32 bits hold, and so
// becomes 2147483647.
TEST(NumberTextTest, RoundingToIntegersHalvesToEvenAndClamps) {
    const struct {
        double value;
        double even;
        std::int32_t int32;
        std::int16_t int16;
    } cases[] = {
        {2.5, 2, 2, 2},
        {3.5, 4, 4, 4},
        {-2.5, -2, -2, -2},
        {-3.5, -4, -4, -4},
        {0.5, 0, 0, 0},
        {2.4, 2, 2, 2},
        {2.6, 3, 3, 3},
        {770.5, 770, 770, 770},
        {771.5, 772, 772, 772},
        {40000, 40000, 40000, 32767},
        {-40000, -40000, -40000, -32768},
        {2147483647.5, 2147483648.0, 2147483647, 32767},
        {1e300, 1e300, 2147483647, 32767},
        {-kInf, -kInf, -2147483647 - 1, -32768},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundHalfEven(c.value), c.even) << c.value;
        EXPECT_EQ(roundToInt32(c.value), c.int32) << c.value;
        EXPECT_EQ(roundToInt16(c.value), c.int16) << c.value;
    }
    // NaN has no nearest integer and no side to clamp to, so 0 is the agreed result.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(roundToInt32(nan), 0);
    EXPECT_EQ(roundToInt16(nan), 0);
    // 1e19 is above the largest 64-bit value of about 9.22e18. A plain cast of an out-of-range
    // double is undefined in C++, so the range has to be tested before converting.
    EXPECT_EQ(clampToInt<std::int64_t>(1e19), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(clampToInt<std::int64_t>(-1e19), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(clampToInt<std::uint8_t>(-5), 0);
    EXPECT_EQ(clampToInt<std::uint8_t>(300), 255);
    // Without a rounding step first, the fraction is cut off towards zero: -2.7 gives -2, not -3.
    EXPECT_EQ(clampToInt<int>(-2.7), -2);
    EXPECT_EQ(clampToInt<int>(nan), 0);
}

TEST(NumberTextTest, RoundHalfAwayWorksOnTheDecimalValue) {
    EXPECT_EQ(roundHalfAway(2.5), 3);
    EXPECT_EQ(roundHalfAway(-2.5), -3);
    EXPECT_EQ(roundHalfAway(1.005, 2), 1.01);
    EXPECT_EQ(roundHalfAway(0.0005, 3), 0.001);
    EXPECT_EQ(roundHalfAway(1234.5678, 0), 1235);
}

// Floats and doubles switch to an exponent at different sizes: 16777216 is written out as a float,
// and a double keeps 15 whole digits but turns 1e15 into "1E+15". The sum 0.1 + 0.2, which is
// really 0.30000000000000004, must come out as "0.3".
TEST(NumberTextTest, ShortestAndPlainTexts) {
    const struct {
        float value;
        const char* text;
    } singles[] = {
        {40.0f, "40"},
        {3.3f, "3.3"},
        {40.5f, "40.5"},
        {0.1f, "0.1"},
        {-0.0f, "0"},
        {-12.25f, "-12.25"},
        {16777216.0f, "16777216"},
        {0.00001f, "0.00001"},
        {1.5e20f, "1.5E+20"},
        {123456.7f, "123456.7"},
    };
    for (const auto& c : singles)
        EXPECT_EQ(shortestText(c.value), QString::fromUtf8(c.text)) << c.text;

    const struct {
        double value;
        const char* text;
    } doubles[] = {
        {60, "60"},
        {32.5, "32.5"},
        {0.1 + 0.2, "0.3"},
        {-1.25, "-1.25"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {0.00001, "0.00001"},
    };
    for (const auto& c : doubles)
        EXPECT_EQ(plainText(c.value), QString::fromUtf8(c.text)) << c.text;
}

// The count is of significant digits, not decimals, and no exponent is ever expected. 12345678 at
// 7 digits rounds to 1234568 and is filled with a zero to "12345680"; 99.99999 at 6 carries over
// to 100, and the trailing zeros go.
TEST(NumberTextTest, SignificantTextsArePositional) {
    const struct {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {double(12.34f), 7, "12.34"},
        {-1, 7, "-1"},
        {0, 7, "0"},
        {-0.0, 7, "0"},
        {1.23456789, 7, "1.234568"},
        {0.00005, 7, "0.00005"},
        {1e20, 7, "100000000000000000000"},
        {12345678, 7, "12345680"},
        {99.99999, 6, "100"},
        {double(0.1f), 7, "0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(significantText(c.value, c.digits), QString::fromUtf8(c.text)) << c.text;
}

TEST(NumberTextTest, ShortestTextOfAFloatReadsBackToTheSameFloat) {
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t pattern = bits(random);
        float value = 0;
        // Random bit patterns reach tiny, huge and negative floats alike, which a uniform range of
        // values would hardly do. Infinities and NaNs also turn up and are skipped below.
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value))
            continue;
        const QString text = shortestText(value);
        double back = 0;
        ASSERT_TRUE(parseNumber(text, &back)) << text.toStdString();
        // Comparing with == lets negative zero pass, whose text "0" reads back as positive zero.
        ASSERT_EQ(float(back), value) << text.toStdString();
    }
}

// Numbers the programs write and read use "." whatever locale the process runs under.
TEST(NumberTextTest, NothingChangesUnderACommaLocale) {
    // The comma has to be in force both in the C library and in Qt's default locale; the two
    // asserts make sure of it, as otherwise the checks below would pass without proving anything.
    const CommaLocale comma;
    ASSERT_TRUE(comma.cLibraryUsesComma());
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(leadingNumber(QStringLiteral("12.5")), 12.5);
    EXPECT_EQ(leadingNumber(QStringLiteral("12,5")), 12);
    double value = 0;
    EXPECT_TRUE(parseNumber(QStringLiteral("2.25"), &value));
    EXPECT_EQ(value, 2.25);
    EXPECT_EQ(formatNumber(1.5, QStringLiteral("0.00")), QStringLiteral("1.50"));
    EXPECT_EQ(formatSingle(3.3f, QStringLiteral("00.0")), QStringLiteral("03.3"));
    EXPECT_EQ(shortestText(3.3f), QStringLiteral("3.3"));
    EXPECT_EQ(plainText(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(roundHalfAway(1.005, 2), 1.01);
}

} // namespace

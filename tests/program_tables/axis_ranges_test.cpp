/*
 * Drives applyAxisBox with texts as a user would type or pick them and checks what it leaves
 * behind. Each axis has two boxes and three labels in an AxisStrip, and its numbers live in
 * ChartRanges. A case fills both boxes, applies one of them, then compares the box text, the
 * stored number and the labels, and makes sure the partner box and the other axes' labels stay as
 * they were. Separate tests cover numbers too large for single precision and the entries offered
 * in the lists.
 */
#include "program_tables/axis_ranges.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace program_tables {
namespace {

using Labels = std::array<QString, 3>;

// The other box of the applied box's axis, and the label array the axis writes.
AxisBox partnerOf(AxisBox box) {
    // Flipping the lowest bit swaps the two boxes of an axis, so this works only while they are
    // numbered as an even number and the next odd one.
    return AxisBox(int(box) ^ 1);
}

// Returns a reference into the strip, not a copy: the main test compares addresses to tell whether
// two boxes share an axis. The two time boxes take the default branch.
Labels& labelsOf(AxisStrip& strip, AxisBox box) {
    switch (box) {
    case AxisBox::CmbVMin:
    case AxisBox::CmbVMax:
        return strip.PLabV;
    case AxisBox::CmbCMin:
    case AxisBox::CmbCMax:
        return strip.PLabC;
    case AxisBox::CmbWMin:
    case AxisBox::CmbWMax:
        return strip.PLabW;
    default:
        return strip.PLabT;
    }
}

// The range variable a box sets (the window end for the length box).
double storedBy(const ChartRanges& r, AxisBox box) {
    // The level ranges widen from float to double without loss, so the result can be compared
    // exactly with a float literal.
    switch (box) {
    case AxisBox::CmbVMin:
        return r.ChartVMin;
    case AxisBox::CmbVMax:
        return r.ChartVMax;
    case AxisBox::CmbCMin:
        return r.ChartCMin;
    case AxisBox::CmbCMax:
        return r.ChartCMax;
    case AxisBox::CmbWMin:
        return r.ChartWMin;
    case AxisBox::CmbWMax:
        return r.ChartWMax;
    case AxisBox::CmbTMin:
        return r.ChartTStart;
    // The length itself is not stored. A length of 720 with a start of 60 shows up here as 780.
    case AxisBox::CmbTLen:
        return r.ChartTEnd;
    }
    return 0;
}

ChartRanges rangesWith(float vMin, float vMax, float cMin, float cMax, std::int32_t tStart,
                       std::int32_t tEnd) {
    ChartRanges r;
    r.ChartVMin = vMin, r.ChartVMax = vMax, r.ChartCMin = cMin, r.ChartCMax = cMax;
    r.ChartTStart = tStart, r.ChartTEnd = tEnd;
    return r;
}

// Marker texts for labels a rule must not write: a maximum or a length leaves the first label
// alone, a level minimum leaves the last. These and kDefault must stay above kCases, which copies
// them during start-up in order of definition.
const QString o0 = QStringLiteral("old0"), o1 = QStringLiteral("old1"), o2 = QStringLiteral("old2");
const ChartRanges kDefault;

struct AxisCase {
    const char* name;
    AxisBox box;
    AxisEvent event;
    QString text;        // typed into or picked in the box
    // An input as well as a check: the applied value is ordered against this text. A 10V maximum
    // over "20V" becomes 21V, one volt above; a 9 typed as minimum under "8.0A" becomes 7.9A, a
    // tenth below.
    QString partnerText; // the axis's other box
    ChartRanges before;
    QString expectedText;
    // Fractions are written as float literals such as 7.9f, because the double 7.9 differs from
    // the widened float and would fail the exact comparison.
    double expectedValue; // the range variable the box sets
    // The middle label is halfway along the resulting range: 60 to 7260 gives 3660S, and 0 to 45
    // gives 23S after rounding 22.5. A new start writes all three, since the end moves along with
    // it: -30 with a length of 120 gives -30S, 30S and 90S.
    Labels expectedLabels;
};

using B = AxisBox;
using AE = AxisEvent;

// clang-format off
const AxisCase kCases[] = {
    {"10V picked over a 20V minimum", B::CmbVMax, AE::Pick, "10V", "20V",
     rangesWith(20, 40, 0, 5, 0, 120), "21V", 21, {o0, "20.5V", "21.0V"}},
    {"20.5 typed rounds half away", B::CmbVMax, AE::Enter, "20.5", "0V",
     kDefault, "21V", 21, {o0, "10.5V", "21.0V"}},
    {"abc as maximum over 0", B::CmbVMax, AE::Leave, "abc", "0V",
     kDefault, "1V", 1, {o0, "0.5V", "1.0V"}},
    {"minimum corrected below a maximum of 0", B::CmbVMin, AE::Leave, "5", "0V",
     rangesWith(0, 0, 0, 5, 0, 120), "-1V", -1, {"-1.0V", "-0.5V", o2}},
    {"9 typed under 8.0A", B::CmbCMin, AE::Enter, "9", "8.0A",
     rangesWith(0, 40, 0, 8, 0, 120), "7.9A", 7.9f, {"7.90A", "7.95A", o2}},
    {"0,5 typed under 0.3A", B::CmbCMin, AE::Enter, "0,5", "0.3A",
     rangesWith(0, 40, 0, 0.3f, 0, 120), "0.2A", 0.2f, {"0.20A", "0.25A", o2}},
    {"current maximum under 0,1 with commas", B::CmbCMax, AE::Leave, "0,05", "0,1",
     rangesWith(0, 40, 0.1f, 5, 0, 120), "0.2A", 0.2f, {o0, "0.15A", "0.20A"}},
    {"2.25 typed over 0", B::CmbCMax, AE::Enter, "2.25", "0.0A",
     kDefault, "2.3A", 2.3f, {o0, "1.15A", "2.30A"}},
    {"current entry picked gains its unit", B::CmbCMax, AE::Pick, "3.0", "0.0A",
     kDefault, "3.0A", 3, {o0, "1.50A", "3.00A"}},
    {"power entry picked", B::CmbWMax, AE::Pick, "400W", "0W",
     kDefault, "400W", 400, {o0, "200.0W", "400.0W"}},
    {"2h with a 60S start", B::CmbTLen, AE::Enter, "2h", "60S",
     rangesWith(0, 40, 0, 5, 60, 180), "7200S", 7260, {o0, "3660S", "7260S"}},
    {"1.5H drops the fraction first", B::CmbTLen, AE::Enter, "1.5H", "0S",
     kDefault, "3600S", 3600, {o0, "1800S", "3600S"}},
    {"90m", B::CmbTLen, AE::Leave, "90m", "0S",
     kDefault, "5400S", 5400, {o0, "2700S", "5400S"}},
    {"45s", B::CmbTLen, AE::Enter, "45s", "0S",
     kDefault, "45S", 45, {o0, "23S", "45S"}},
    {"-5 length", B::CmbTLen, AE::Enter, "-5", "0S",
     kDefault, "5S", 5, {o0, "3S", "5S"}},
    {"empty length left", B::CmbTLen, AE::Leave, "", "0S",
     kDefault, "1S", 1, {o0, "1S", "1S"}},
    {"0 length left", B::CmbTLen, AE::Leave, "0", "0S",
     kDefault, "1S", 1, {o0, "1S", "1S"}},
    {"length picked moves only the end", B::CmbTLen, AE::Pick, "720S", "60S",
     rangesWith(0, 40, 0, 5, 60, 180), "720S", 780, {o0, "420S", "780S"}},
    {"-30 start", B::CmbTMin, AE::Enter, "-30", "120S",
     kDefault, "-30S", -30, {"-30S", "30S", "90S"}},
    {"-2.5 start rounds down", B::CmbTMin, AE::Enter, "-2.5", "120S",
     kDefault, "-3S", -3, {"-3S", "57S", "117S"}},
    {"cleared start left", B::CmbTMin, AE::Leave, "", "120S",
     rangesWith(0, 40, 0, 5, 60, 180), "0S", 0, {"0S", "60S", "120S"}},
    // Beyond 32-bit whole seconds, texts and sums are held at the nearest end.
    {"start beyond 32 bits", B::CmbTMin, AE::Enter, "3e9", "120S",
     kDefault, "2147483647S", INT32_MAX, {"2147483647S", "2147483647S", "2147483647S"}},
    {"start below 32 bits", B::CmbTMin, AE::Enter, "-3e9", "120S",
     kDefault, "-2147483648S", INT32_MIN, {"-2147483648S", "-2147483588S", "-2147483528S"}},
    {"length in hours beyond 32 bits", B::CmbTLen, AE::Enter, "1000000h", "100S",
     rangesWith(0, 40, 0, 5, 100, 220), "2147483647S", INT32_MAX,
     {o0, "1073741874S", "2147483647S"}},
};
// clang-format on

TEST(AxisRanges, BoxRulesKeepOrderStoreRangesAndWriteLabels) {
    for (const AxisCase& c : kCases) {
        AxisStrip strip;
        // The labels of all four axes get the markers, so a write to the wrong axis shows as well
        // as one to the wrong position.
        for (auto* labels : {&strip.PLabV, &strip.PLabC, &strip.PLabW, &strip.PLabT})
            *labels = {o0, o1, o2};
        strip.box(c.box) = c.text;
        strip.box(partnerOf(c.box)) = c.partnerText;
        // A copy, because applyAxisBox changes the ranges in place and the case table is const.
        ChartRanges ranges = c.before;
        applyAxisBox(c.box, c.event, strip, ranges);

        EXPECT_EQ(strip.box(c.box), c.expectedText) << c.name;
        EXPECT_EQ(strip.box(partnerOf(c.box)), c.partnerText)
            << c.name << ": the other box is never changed";
        EXPECT_EQ(storedBy(ranges, c.box), c.expectedValue) << c.name;
        EXPECT_EQ(labelsOf(strip, c.box), c.expectedLabels) << c.name;
        // Nothing outside the applied axis moves.
        for (AxisBox other : {B::CmbVMin, B::CmbCMin, B::CmbWMin, B::CmbTMin}) {
            // Compares addresses, not contents: before a rule runs, all four label arrays hold
            // equal texts.
            if (&labelsOf(strip, other) != &labelsOf(strip, c.box)) {
                // The extra parentheses keep the commas inside the braces from splitting the
                // macro's arguments.
                EXPECT_EQ(labelsOf(strip, other), (Labels{o0, o1, o2})) << c.name;
            }
        }
    }
}

TEST(AxisRanges, LevelValuesAreHeldToSinglePrecision) {
    // 1e40 fits a double but not a float, while 1e999 overflows even a double, so both ways of
    // running over the top are covered.
    for (const char* typed : {"1e40", "1e999"}) {
        AxisStrip strip;
        strip.box(B::CmbVMax) = QString::fromLatin1(typed);
        strip.box(B::CmbVMin) = QStringLiteral("0V");
        ChartRanges ranges;
        applyAxisBox(AxisBox::CmbVMax, AxisEvent::Leave, strip, ranges);
        EXPECT_EQ(ranges.ChartVMax, FLT_MAX) << typed;
        // Only the middle and last labels are looked at, because a maximum does not write the
        // first one.
        for (const QString& label : {strip.PLabV[1], strip.PLabV[2]})
            EXPECT_FALSE(label.contains(QLatin1String("inf"), Qt::CaseInsensitive)) << typed;

        // A minimum typed at the top: its correction and the middle label stay finite (the
        // chart draws a range that single precision cannot keep open with the default span).
        strip.box(B::CmbVMin) = strip.box(B::CmbVMax);
        // Both boxes now hold the same text, so the minimum has to be corrected. At this size a
        // step of one volt is lost in single precision, hence the test asks only for a finite
        // result and not for a smaller one.
        applyAxisBox(AxisBox::CmbVMin, AxisEvent::Leave, strip, ranges);
        EXPECT_TRUE(std::isfinite(ranges.ChartVMin)) << typed;
        // Adding two values near FLT_MAX in single precision gives infinity, so the middle must be
        // found without such a sum.
        EXPECT_FALSE(strip.PLabV[1].contains(QLatin1String("inf"), Qt::CaseInsensitive));
    }
}

TEST(AxisRanges, ListEntries) {
    struct Lists {
        AxisBox box;
        int count;
        const char* first;
        const char* last;
    };
    // The level lists for a maximum begin one step above those for the minimum, 5V against 0V.
    // Current entries carry no unit; it is added once the entry is applied.
    for (const Lists& l :
         {Lists{B::CmbVMin, 12, "0V", "55V"}, Lists{B::CmbVMax, 12, "5V", "60V"},
          Lists{B::CmbCMin, 8, "0.0", "7.0"}, Lists{B::CmbCMax, 8, "1.0", "8.0"},
          Lists{B::CmbWMin, 8, "0W", "350W"}, Lists{B::CmbWMax, 8, "50W", "400W"},
          Lists{B::CmbTMin, 8, "0S", "360000S"}, Lists{B::CmbTLen, 8, "10S", "108000S"}}) {
        const QStringList entries = axisBoxEntries(l.box);
        EXPECT_EQ(entries.size(), l.count);
        EXPECT_EQ(entries.front(), QLatin1String(l.first));
        EXPECT_EQ(entries.back(), QLatin1String(l.last));
    }
    EXPECT_EQ(axisBoxEntries(B::CmbWMin).at(1), QStringLiteral("50W"));
}

} // namespace
} // namespace program_tables

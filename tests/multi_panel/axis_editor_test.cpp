// The axis-range editor and the thumbnail-size rules as pure functions: the Part's axis cases with
// their boxes, labels and stored ranges, the ranges MultiPS can hold, and the 4:3 rules.

#include "multi_panel/axis_editor.h"
#include "multi_panel/thumb_size.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace multi_panel;

// The boxes as the enlarged view of a fresh row shows them, with some texts changed.
AxisBoxes boxesWith(std::initializer_list<std::pair<AxisCombo, const char*>> changes) {
    // The texts stand in the order of AxisCombo, whose value is the index: minimum and maximum of
    // voltage, current and power, then the start and the length of the time window.
    AxisBoxes boxes{"0V", "40V", "0.0A", "10.0A", "0W", "200W", "0S", "180S"};
    for (const auto& [combo, text] : changes)
        boxes[std::size_t(combo)] = QString::fromLatin1(text);
    return boxes;
}

QStringList labelsOf(const std::array<QString, 11>& labels) {
    return QStringList(labels.begin(), labels.end());
}

// Eleven texts for the ends and the nine divisions between them. Each value is worked out from k,
// so rounding errors do not add up along the scale; the format brings decimals and unit.
QStringList series(double from, double step, const char* format) {
    QStringList texts;
    for (int k = 0; k <= 10; ++k)
        texts << QString::asprintf(format, from + k * step);
    return texts;
}

// Runs a handler and every Click its selections from code raise, as the window does.
AxisHandling run(AxisCombo box, AxisEvent event, AxisBoxes boxes, int* selections = nullptr) {
    // A handler may answer with a selection instead of a range. Four rounds are the limit, so that
    // two selections that keep raising each other fail the test instead of hanging it.
    for (int round = 0; round < 4; ++round) {
        AxisHandling h = handleAxisBox(box, event, boxes);
        if (!h.select)
            return h;
        if (selections)
            ++*selections;
        // The next round starts from the boxes as the handler left them, with the selected entry's
        // text put in, and always as a Click, whatever the first event was.
        boxes = h.boxes;
        box = h.select->first;
        boxes[std::size_t(box)] = axisComboEntries(box)[h.select->second];
        event = AxisEvent::Click;
    }
    // This failure does not stop the caller, which goes on with an empty result.
    ADD_FAILURE() << "the selections did not end";
    return {};
}

TEST(AxisEditor, APickThatBreaksTheSpanSelectsTheFirstFittingEntry) {
    // Current minimum 7.0A, then 2.0A picked as maximum: 8.0A is selected and 7-8 A applied.
    const AxisBoxes picked =
        boxesWith({{AxisCombo::CmbCMin, "7.0A"}, {AxisCombo::CmbCMax, "2.0A"}});
    // The first call only selects: 2.0A lies below 7.0 plus the span of 1 A, so 8.0A is chosen and
    // no range is applied yet. The Click raised by that selection applies it, which run() plays
    // through.
    const AxisHandling first = handleAxisBox(AxisCombo::CmbCMax, AxisEvent::Click, picked);
    ASSERT_TRUE(first.select);
    EXPECT_EQ(first.select->first, AxisCombo::CmbCMax);
    EXPECT_EQ(axisComboEntries(AxisCombo::CmbCMax)[first.select->second], "8.0A");
    const AxisHandling applied = run(AxisCombo::CmbCMax, AxisEvent::Click, picked);
    EXPECT_EQ(applied.axis, RangeAxis::Current);
    // One ampere in ten steps of 0.1 A, with two decimals.
    EXPECT_EQ(labelsOf(applied.labels), series(7, 0.1, "%.2fA"));
    EXPECT_DOUBLE_EQ(applied.min, 7);
    EXPECT_DOUBLE_EQ(applied.max, 8);

    // Voltage maximum 40V, then 55V picked as minimum: 35V (the last entry not above 39).
    int selections = 0;
    const AxisHandling minimum = run(AxisCombo::CmbVMin, AxisEvent::Click,
                                     boxesWith({{AxisCombo::CmbVMin, "55V"}}), &selections);
    // The Click on 35V must find the span in order and apply it; a second selection would mean
    // that the chosen entry did not fit.
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(minimum.boxes[std::size_t(AxisCombo::CmbVMin)], "35V");
    EXPECT_DOUBLE_EQ(minimum.min, 35);
    EXPECT_DOUBLE_EQ(minimum.max, 40);

    // 4.5-10 V applied, then 5V picked as maximum: 5.5 is not reached, 10V is selected.
    const AxisHandling again =
        run(AxisCombo::CmbVMax, AxisEvent::Click,
            boxesWith({{AxisCombo::CmbVMin, "4.5V"}, {AxisCombo::CmbVMax, "5V"}}));
    // 4.5 V plus the span of 1 V asks for at least 5.5 V, and 10V is the first entry that reaches
    // it.
    EXPECT_EQ(again.boxes[std::size_t(AxisCombo::CmbVMax)], "10V");
    EXPECT_DOUBLE_EQ(again.min, 4.5);
    EXPECT_DOUBLE_EQ(again.max, 10);

    // No entry wide enough: the maximum becomes the minimum plus the span, written plainly.
    const AxisHandling beyond =
        run(AxisCombo::CmbVMax, AxisEvent::Click, boxesWith({{AxisCombo::CmbVMin, "70V"}}));
    // 70 V needs a maximum of at least 71 V. The text is written without a unit, and the labels
    // then run from 70 to 71 V.
    EXPECT_EQ(beyond.boxes[std::size_t(AxisCombo::CmbVMax)], "71");
    EXPECT_EQ(labelsOf(beyond.labels), series(70, 0.1, "%.1fV"));
}

// Unlike a Click, these events select no list entry: the box itself is rewritten with the nearest
// value that keeps the span. For current that span is 0.1 A here, not the 1 A of a Click; for
// voltage it is 1 V in both.
TEST(AxisEditor, LeavingABoxOrEnterRewritesItThenApplies) {
    struct Case {
        const char* name;
        AxisCombo box;
        AxisEvent event;
        AxisBoxes boxes;
        AxisCombo rewritten;
        QString text; // the rewritten box
        // The range that is applied, which can differ from the text in the box: 40000 stays in the
        // box while 32767 is applied.
        double min, max;
    };
    // A limit that breaks the span is moved away from the other one: 3 A under 2.0 A becomes 2.0 -
    // 0.1 = 1.9A, and 3 V over 12.5 V becomes 13.5. Current boxes are rewritten with one decimal
    // and the unit even when the value stands, while a voltage typed as 32.5 is left alone. The
    // last case expects 4.5 W and 104.5 W to be applied as 5 and 105.
    const Case cases[] = {
        {"0 as current maximum over 0.0A", AxisCombo::CmbCMax, AxisEvent::LostFocus,
         boxesWith({{AxisCombo::CmbCMax, "0"}}), AxisCombo::CmbCMax, "0.1A", 0, 0.1},
        {"8 and Enter as current maximum", AxisCombo::CmbCMax, AxisEvent::Enter,
         boxesWith({{AxisCombo::CmbCMax, "8"}}), AxisCombo::CmbCMax, "8.0A", 0, 8},
        {"current minimum 3 under 2.0A", AxisCombo::CmbCMin, AxisEvent::LostFocus,
         boxesWith({{AxisCombo::CmbCMin, "3"}, {AxisCombo::CmbCMax, "2.0A"}}), AxisCombo::CmbCMin,
         "1.9A", 1.9, 2},
        {"current minimum 1 kept, written", AxisCombo::CmbCMin, AxisEvent::Enter,
         boxesWith({{AxisCombo::CmbCMin, "1"}}), AxisCombo::CmbCMin, "1.0A", 1, 10},
        {"4.5 as voltage minimum under 5V", AxisCombo::CmbVMin, AxisEvent::LostFocus,
         boxesWith({{AxisCombo::CmbVMin, "4.5"}, {AxisCombo::CmbVMax, "5V"}}), AxisCombo::CmbVMin,
         "4", 4, 5},
        {"voltage maximum below the span", AxisCombo::CmbVMax, AxisEvent::Enter,
         boxesWith({{AxisCombo::CmbVMin, "12.5V"}, {AxisCombo::CmbVMax, "3"}}), AxisCombo::CmbVMax,
         "13.5", 12.5, 13.5},
        {"a typed voltage maximum stays as typed", AxisCombo::CmbVMax, AxisEvent::LostFocus,
         boxesWith({{AxisCombo::CmbVMax, "32.5"}}), AxisCombo::CmbVMax, "32.5", 0, 32.5},
        {"power maximum 40000 is held to 16 bits", AxisCombo::CmbWMax, AxisEvent::LostFocus,
         boxesWith({{AxisCombo::CmbWMax, "40000"}}), AxisCombo::CmbWMax, "40000", 0, 32767},
        {"power minimum read back from its label", AxisCombo::CmbWMin, AxisEvent::LostFocus,
         boxesWith({{AxisCombo::CmbWMin, "4.5W"}, {AxisCombo::CmbWMax, "104.5W"}}),
         AxisCombo::CmbWMin, "4.5W", 5, 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AxisHandling h = run(c.box, c.event, c.boxes);
        EXPECT_EQ(h.boxes[std::size_t(c.rewritten)], c.text);
        EXPECT_DOUBLE_EQ(h.min, c.min);
        EXPECT_DOUBLE_EQ(h.max, c.max);
        // Enter and then leaving the box apply the same range again.
        const AxisHandling twice = run(c.box, AxisEvent::LostFocus, h.boxes);
        // The rewritten text must read back as the same value and meet the span, or each further
        // event would shift the range. 1.9A under 2.0A, for instance, must not be moved again.
        EXPECT_EQ(twice.boxes, h.boxes);
        EXPECT_DOUBLE_EQ(twice.min, h.min);
        EXPECT_DOUBLE_EQ(twice.max, h.max);
        EXPECT_EQ(twice.labels, h.labels);
    }
    // The labels of 0 to 0.1 A step by 0.01 A; those of 40000 W end at the stored 32767 W.
    EXPECT_EQ(labelsOf(run(AxisCombo::CmbCMax, AxisEvent::LostFocus,
                           boxesWith({{AxisCombo::CmbCMax, "0"}}))
                           .labels),
              series(0, 0.01, "%.2fA"));
    const AxisHandling watts =
        run(AxisCombo::CmbWMax, AxisEvent::LostFocus, boxesWith({{AxisCombo::CmbWMax, "40000"}}));
    // The labels are made from the range after it was held to 16 bits, not from the text in the
    // box. Half of 32767 is 16383.5, shown as 16384W.
    EXPECT_EQ(watts.labels[10], "32767W");
    EXPECT_EQ(watts.labels[5], "16384W");
}

// Start and end are rounded to whole seconds, and if both fall on the same one the length becomes
// 60 s. A length of 0.4 s from 0 ends at 0.4, which rounds to 0, so the window becomes 0 to 60.
TEST(AxisEditor, TheTimeWindowNeverHasZeroLength) {
    struct Case {
        const char* name;
        const char* start;
        const char* length;
        // Start, middle and end of the window. They come from the unrounded start: 2.5 s with 10 s
        // shows 2.5S, 7.5S and 12.5S, although 2 to 12 is applied.
        std::array<const char*, 3> labels;
        const char* lengthBox; // as the handler leaves it
        // Whole seconds as applied, with halves going to the even number: 2.5 to 2 and 12.5 to 12.
        double min, max;
    };
    const Case cases[] = {
        {"an empty length from 10S", "10S", "", {"10S", "40S", "70S"}, "60", 10, 70},
        {"a length of 0 from 10S", "10S", "0", {"10S", "40S", "70S"}, "60", 10, 70},
        {"45S from 0S", "0S", "45S", {"0S", "22.5S", "45S"}, "45S", 0, 45},
        {"0.4 s: the same whole second", "0S", "0.4", {"0S", "30S", "60S"}, "60", 0, 60},
        {"a start of 2.5 s rounds to the even 2",
         "2.5",
         "10S",
         {"2.5S", "7.5S", "12.5S"},
         "10S",
         2,
         12},
        {"letters count as 0", "abc", "30S", {"0S", "15S", "30S"}, "30S", 0, 30},
        {"an end beyond 32 bits is held to it",
         "2147483000",
         "108000S",
         {"2147483000S", "2147483323.5S", "2147483647S"},
         "108000S",
         2147483000,
         2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Either time box with any of the three events must give the same result, since the window
        // depends on both texts together. The handler is called directly, without run(), because
        // no selection may come back.
        for (AxisCombo box : {AxisCombo::CmbTMin, AxisCombo::CmbTLen}) {
            for (AxisEvent event : {AxisEvent::Click, AxisEvent::Enter, AxisEvent::LostFocus}) {
                const AxisHandling h = handleAxisBox(
                    box, event,
                    boxesWith({{AxisCombo::CmbTMin, c.start}, {AxisCombo::CmbTLen, c.length}}));
                ASSERT_FALSE(h.select);
                EXPECT_EQ(h.axis, RangeAxis::Time);
                EXPECT_EQ(h.timeLabels[0], c.labels[0]);
                EXPECT_EQ(h.timeLabels[1], c.labels[1]);
                EXPECT_EQ(h.timeLabels[2], c.labels[2]);
                // The box is rewritten only when the length was replaced by 60. In the 32-bit case
                // it keeps 108000S although the applied window is just 647 s long.
                EXPECT_EQ(h.boxes[std::size_t(AxisCombo::CmbTLen)], c.lengthBox);
                EXPECT_DOUBLE_EQ(h.min, c.min);
                EXPECT_DOUBLE_EQ(h.max, c.max);
            }
        }
    }
}

TEST(AxisEditor, AfterApplyingTheBoxesShowTheSlotsRangeExceptTheCurrentOnes) {
    SupplySlot slot;
    slot.AxisMinV = 4;
    slot.AxisMaxV = 5;
    slot.AxisMinC = 7;
    slot.AxisMaxC = 8;
    slot.AxisMinW = 5;
    slot.AxisMaxW = 32767;
    slot.AxisMinT = 10;
    slot.AxisMaxT = 70;
    // The current box holds 7 without its unit, so a rewrite of it would show up in the comparison
    // below.
    AxisBoxes boxes = boxesWith({{AxisCombo::CmbCMin, "7"}, {AxisCombo::CmbVMin, "4"}});
    // Current is passed like the others, to show that its call leaves both boxes untouched.
    for (RangeAxis axis :
         {RangeAxis::Voltage, RangeAxis::Current, RangeAxis::Power, RangeAxis::Time})
        showSlotRange(axis, slot, boxes);
    // The current maximum still reads 10.0A although the slot holds 8. The last box shows the
    // length, 70 - 10 = 60, not the end of the window.
    EXPECT_EQ(boxes, (AxisBoxes{"4V", "5V", "7", "10.0A", "5W", "32767W", "10S", "60S"}));
    // 4.5 is exact in single precision, so the text comes out without stray digits; whole values
    // are shown without decimals.
    slot.AxisMinV = 4.5f;
    showSlotRange(RangeAxis::Voltage, slot, boxes);
    EXPECT_EQ(boxes[0], "4.5V");
}

TEST(AxisEditor, RangesAreHeldToWhatTheSlotAndTheRowCanStore) {
    // Kept as a double so that the limit can be compared with values such as 1e39, which a float
    // cannot hold.
    constexpr double floatMax = std::numeric_limits<float>::max();
    struct Case {
        const char* name;
        RangeAxis axis;
        double min, max;
        double storedMin, storedMax;
    };
    // Watts are held to 16 bits, seconds to 32 bits, volts and amperes to single precision. When
    // both ends lie beyond the same limit, holding each alone would leave a range of zero length,
    // so the other end is set a least span inside: 10 W gives 32757 to 32767, and 1 s gives
    // 2147483646 to 2147483647.
    const Case cases[] = {
        {"a range that fits stays", RangeAxis::Power, -5, 40, -5, 40},
        {"watts beyond both ends", RangeAxis::Power, -40000, 40000, -32768, 32767},
        {"watts both above: the span kept", RangeAxis::Power, 40000, 50000, 32757, 32767},
        {"watts both below", RangeAxis::Power, -50000, -40000, -32768, -32758},
        {"seconds beyond 32 bits", RangeAxis::Time, 3e9, 4e9, 2147483646, 2147483647},
        {"volts beyond single precision", RangeAxis::Voltage, 0, 1e39, 0, floatMax},
        {"amperes below it", RangeAxis::Current, -1e39, 1, -floatMax, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [min, max] = storableRange(c.axis, c.min, c.max);
        EXPECT_DOUBLE_EQ(min, c.storedMin);
        EXPECT_DOUBLE_EQ(max, c.storedMax);
    }
}

TEST(ThumbSizeRules, TheFourToThreeRules) {
    struct Case {
        const char* name;
        ThumbSize size;
        ThumbSize kept;
    };
    // The side that is too long for 4:3 is cut to fit the other: 60 x 30 keeps its height and
    // takes 30 x 4/3 = 40 as width, 40 x 45 keeps its width and takes 40 x 3/4 = 30 as height. 35
    // x 26 stays because 35 x 3/4 = 26.25 rounds to 26.
    const Case kept[] = {
        {"60 x 30 ticked gives 40 x 30", {60, 30}, {40, 30}},
        {"40 x 45 gives 40 x 30", {40, 45}, {40, 30}},
        {"the seeded 35 x 26 stays", {35, 26}, {35, 26}},
        {"4:3 already", {40, 30}, {40, 30}},
    };
    for (const Case& c : kept) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keepThumbAspect(true, c.size), c.kept);
        // Without the tick a size passes through unchanged, whatever its shape.
        EXPECT_EQ(keepThumbAspect(false, c.size), c.size);
    }
    // Moving the width slider to 62 sets the height to 46 (46.5 to the even 46); with a height
    // of at most 45, a width of 64 gives 60 x 45.
    EXPECT_EQ(sliderHScrolled(true, {62, 20}, 100), (ThumbSize{62, 46}));
    // 64 asks for a height of 48. Held to 45, it would break the ratio, so the width is worked
    // back from it: 45 x 4/3 = 60.
    EXPECT_EQ(sliderHScrolled(true, {64, 20}, 45), (ThumbSize{60, 45}));
    EXPECT_EQ(sliderHScrolled(false, {64, 20}, 45), (ThumbSize{64, 20}));
    // The height slider mirrors it: 46 gives back 61, a width of at most 60 holds 48 to 45.
    EXPECT_EQ(sliderVScrolled(true, {10, 46}, 100), (ThumbSize{61, 46}));
    // 48 asks for a width of 64; held to 60, it brings the height down to 60 x 3/4 = 45.
    EXPECT_EQ(sliderVScrolled(true, {10, 48}, 60), (ThumbSize{60, 45}));
}

TEST(ThumbSizeRules, LayoutPreviewAndWhatOkStores) {
    const ThumbSetupLayout l = layoutThumbSetup({270, 150}, {12, 12, 60, 45}, {0, 0, 10, 10});
    // PBT comes out 7 narrower and 5 lower than the size passed in: 270 x 150 gives 263 x 145, and
    // 30 x 15 below gives 23 x 10.
    EXPECT_EQ(l.PBT, QRectF(3, 2, 263, 145));
    // 32 narrower and 17 lower than PBT; its width and height are also the two maxima.
    EXPECT_EQ(l.PBTB, QRectF(12, 12, 231, 128));
    EXPECT_EQ(l.maximumH, 231);
    EXPECT_EQ(l.maximumV, 128);
    EXPECT_DOUBLE_EQ(*l.pToolLeft, 244.5);
    EXPECT_DOUBLE_EQ(*l.cmdOKTop, 133);
    EXPECT_DOUBLE_EQ(*l.cmdCancelTop, 125);
    const ThumbSetupLayout tiny = layoutThumbSetup({30, 15}, {12, 12, 60, 45}, {0, 0, 10, 10});
    EXPECT_EQ(tiny.PBT, QRectF(3, 2, 23, 10));
    // 23 - 32 would be negative, so no rectangle is given, and maximumH is the 60 of the box
    // passed in.
    EXPECT_FALSE(tiny.PBTB);
    EXPECT_EQ(tiny.maximumH, 60);

    // Centred, less 0.6 in each direction: (231 - 35) / 2 - 0.6 = 97.4 and (128 - 26) / 2 - 0.6 =
    // 50.4. QRectF compares with a tolerance, so the decimals need not match bit for bit.
    EXPECT_EQ(thumbPreview({231, 128}, {35, 26}), QRectF(97.4, 50.4, 35, 26));

    struct Case {
        const char* name;
        // The rows as stored before OK; nullopt stands for a row that does not exist.
        std::optional<QString> width, height, scale;
        ThumbSize size;
        bool ticked;
        // What OK has to write; an empty value means that the row is left alone.
        std::optional<QString> storedW, storedH, storedScale;
    };
    // Widths and heights are compared as numbers, so 35.0 equals 35 and is not written again. A
    // missing row is not created, even when the size has changed. The scale row counts only as a
    // capital Y or N: a small y with no tick is replaced by N.
    const Case cases[] = {
        {"no change writes nothing", "35.0", "26", "N", {35, 26}, false, {}, {}, {}},
        {"a new width only", "35", "26", "N", {40, 26}, false, "40", {}, {}},
        {"both and the tick", "35", "26", "N", {40, 30}, true, "40", "30", "Y"},
        {"no width row", std::nullopt, "26", "Y", {40, 30}, true, {}, "30", {}},
        {"no scale row", "35", "26", std::nullopt, {35, 26}, true, {}, {}, {}},
        {"a scale row other than Y or N", "35", "26", "y", {35, 26}, false, {}, {}, "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ThumbSizeStore s = thumbSizeStore(c.width, c.height, c.scale, c.size, c.ticked);
        EXPECT_EQ(s.ThumbnailW, c.storedW);
        EXPECT_EQ(s.ThumbnailH, c.storedH);
        EXPECT_EQ(s.Scale43, c.storedScale);
    }
    // A difference of 1 is not enough for a new size to be taken, while 1.5 in width or 2 in
    // height is.
    EXPECT_FALSE(thumbnailsTakeSize(35, 26, 36, 26));
    EXPECT_TRUE(thumbnailsTakeSize(35, 26, 36.5f, 26));
    EXPECT_TRUE(thumbnailsTakeSize(35, 26, 35, 24));
}

} // namespace

// What the connect sequence reads from the replies and writes into the window.

#include "single_panel/connect_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace single_panel;

TEST(ConnectRules, RatingsNeedOkInPlaceAndDigitsInTheFields) {
    struct Case {
        const char* reply;
        std::optional<std::pair<float, float>> ratings;
    };
    // The first three digits are tenths of a volt and the next three hundredths of an ampere:
    // "033330" gives 3.3 V and 3.30 A. "OK" has to follow a comma after six digits, so "4005,OK"
    // fails by its place. The closing carriage return is not needed here.
    const Case cases[] = {
        {"400500,OK\r", std::pair{40.0f, 5.0f}},
        {"033330,OK\r", std::pair{3.3f, 3.3f}},
        {"400500,OK", std::pair{40.0f, 5.0f}},
        {"400500,O", std::nullopt},
        {"4005,OK\r", std::nullopt},
        {"4a0500,OK\r", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = ratingsOf(QString::fromLatin1(c.reply));
        // Stops on a mismatch, because c.ratings is dereferenced below once there is a result.
        ASSERT_EQ(got.has_value(), c.ratings.has_value()) << c.reply;
        if (got) {
            EXPECT_EQ(got->MaxV, c.ratings->first);
            EXPECT_EQ(got->MaxC, c.ratings->second);
        }
    }
}

TEST(ConnectRules, LimitPowerOnOutputAndSetValues) {
    // The limit is the first three digits in tenths, 405 being 40.5. Unlike the ratings it needs
    // no "OK", and a reply without digits gives 0 instead of an empty result.
    EXPECT_EQ(uvlOf("405,OK\r"), 40.5f);
    EXPECT_EQ(uvlOf("410"), 41.0f);
    EXPECT_EQ(uvlOf(""), 0.0f);
    EXPECT_EQ(uvlOf("OK\r"), 0.0f);

    struct PowerOn {
        const char* reply;
        const char* field;
        std::optional<bool> on; // nullopt: unreadable
    };
    // The field is the two characters after the first four: "12340156" gives "01", which is on.
    // With seven characters the field is still returned but the state stays unreadable, which
    // callers must keep apart from off. Anything after the eighth character is ignored.
    const PowerOn powerOn[] = {
        {"12340156", "01", true},   {"12340056", "00", false},       {"12341:56", "1:", true},
        {"1234=156", "=1", false},  {"12341056", "10", false},       {"12340156,OK\r", "01", true},
        {"1234", "", std::nullopt}, {"1234015", "01", std::nullopt}, {"", "", std::nullopt}};
    for (const PowerOn& c : powerOn) {
        const PowerOnOutput got = powerOnOutputOf(QString::fromLatin1(c.reply));
        EXPECT_EQ(got.field, c.field) << c.reply;
        EXPECT_EQ(got.on, c.on) << c.reply;
    }

    struct Gets {
        const char* reply;
        const char* volt;
        const char* curr;
        const char* voltBox;
        const char* currBox;
    };
    // Here the carriage return after "OK" is required: without it both values are zero, while
    // spaces after it do no harm. With a voltage of zero, as in "000150", the current text keeps
    // 1.50 but its box shows 0.00A.
    const Gets gets[] = {{"123150,OK\r", "12.3", "1.50", "12.3V", "1.50A"},
                         {"123150,OK\r  ", "12.3", "1.50", "12.3V", "1.50A"},
                         {"123150,OK", "0.0", "0.00", "0.0V", "0.00A"},
                         {"000150,OK\r", "0.0", "1.50", "0.0V", "0.00A"},
                         {"1a3150,OK\r", "0.0", "0.00", "0.0V", "0.00A"}};
    for (const Gets& c : gets) {
        const SetValues values = setValuesOf(QString::fromLatin1(c.reply));
        EXPECT_EQ(values.SetVText, c.volt) << c.reply;
        EXPECT_EQ(values.SetCText, c.curr) << c.reply;
        const SetValueBoxes boxes = setValueBoxesOf(values);
        EXPECT_EQ(boxes.volt, c.voltBox);
        EXPECT_EQ(boxes.curr, c.currBox);
    }
}

TEST(ConnectRules, SetValueBoxesAreGreenOnlyInRange) {
    // The limits themselves are in range: 41.0V passes and 41.1V does not, 5.00A passes and 5.01A
    // does not. A limit of zero makes nothing green, and neither do boxes that show zero.
    EXPECT_TRUE(setValueBoxesInRange("12.3V", "1.50A", 41, 5));
    EXPECT_TRUE(setValueBoxesInRange("41.0V", "5.00A", 41, 5));
    EXPECT_FALSE(setValueBoxesInRange("41.1V", "1.50A", 41, 5));
    EXPECT_FALSE(setValueBoxesInRange("12.3V", "5.01A", 41, 5));
    EXPECT_FALSE(setValueBoxesInRange("12.3V", "1.50A", 0, 5)) << "no limit read";
    EXPECT_FALSE(setValueBoxesInRange("0.0V", "0.00A", 41, 5));
}

TEST(ConnectRules, AxesAndStatusPanels) {
    MainFrmState state;
    state.SamplingInterval = 3;
    // Without a supply the axes take 40 V and 5 A, and the power axis takes their product, 200 W.
    // The middle label of each axis is half its top.
    setAxisRanges(state, false);
    AxisTexts t = axisTextsOf(state);
    EXPECT_EQ(t.PLabV, (std::array<QString, 3>{"0.0V", "20.0V", "40.0V"}));
    EXPECT_EQ(t.PLabC, (std::array<QString, 3>{"0.00A", "2.50A", "5.00A"}));
    EXPECT_EQ(t.PLabW, (std::array<QString, 3>{"0.0W", "100.0W", "200.0W"}));
    EXPECT_EQ(t.PLabT, (std::array<QString, 3>{"0S", "60S", "120S"}));
    EXPECT_EQ(t.CmbCMax, "5.0A");
    EXPECT_EQ(t.CmbWMax, "200W");
    EXPECT_EQ(t.CmbTMin, "0S");
    EXPECT_EQ(t.CmbTLen, "120S");

    // The location stays blank until one is set, and the last panel has two uses: "No Connection"
    // while Connected is false, the voltage limit once it is true.
    std::array<QString, 7> panels = statusPanelsOf(state, "07", MStrRecord());
    EXPECT_EQ(panels[0], "Address : 07");
    EXPECT_EQ(panels[1], "Location : ");
    EXPECT_EQ(panels[3], "MaxV : 0V");
    EXPECT_EQ(panels[5], "Now Sampling : 3S");
    EXPECT_EQ(panels[6], "No Connection");

    state.Connected = true;
    state.MaxV = 60;
    state.MaxC = 3.3f;
    state.Uvl = 40.5f;
    state.SupplyLocation = "Bench 3";
    // The axes now follow the ratings: 60 × 3.3 gives 198 W. An axis label keeps two decimals for
    // the current, "3.30A", while the status panel shows the same rating as "3.3A".
    setAxisRanges(state, true);
    t = axisTextsOf(state);
    EXPECT_EQ(t.PLabC[2], "3.30A");
    EXPECT_EQ(t.CmbWMax, "198W");
    panels = statusPanelsOf(state, "07", MStrRecord());
    EXPECT_EQ(panels[1], "Location : Bench 3");
    EXPECT_EQ(panels[3], "MaxV : 60V");
    EXPECT_EQ(panels[4], "MaxC : 3.3A");
    EXPECT_EQ(panels[6], "UVL : 40.5V");
}

} // namespace

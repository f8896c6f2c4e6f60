/*
 * Checks the Setting page's rules as plain functions, without window or supply. A typed limit is
 * first brought into range as text, then turned into the whole number that is sent; sampling times
 * are read from their list entries and found by seconds.
 */
#include "single_panel/setting_rules.h"

#include <gtest/gtest.h>

using namespace single_panel;

namespace {

TEST(SettingRules, LimitBoxIsBroughtWithinRange) {
    // Too high is tested before too low, and only one correction is made: with a rating of 0, "2"
    // drops to 0V but "0" rises to 1V.
    const struct {
        const char* typed;
        float maxV;
        const char* shown;
    } cases[] = {
        {"99", 40, "40V"},
        {"40", 40, "40V"},
        {"0.5", 40, "1V"},
        {"1", 40, "1V"},
        {"30.50", 40, "30.5V"},
        {"12,5V", 40, "12.5V"},
        {"abc", 40, "1V"},
        {"-3", 40, "1V"},
        {"2", 0, "0V"}, // no supply
        {"0", 0, "1V"},
        {"40.5", 40.5f, "40.5V"},
        {"1e39", 40, "40V"},
        {"40.000001", 40, "40.000001V"}, // equal to the rating in single precision
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(uvlBoxText(c.typed, c.maxV).toStdString(), c.shown);
    }
}

TEST(SettingRules, LimitUnitsForSovp) {
    // Units are rounded tenths, so 35.55V gives 356; 100V would need 1000, above the highest value
    // of 999.
    const struct {
        const char* text;
        std::optional<int> units;
    } cases[] = {{"12.34V", 123}, {"41V", 410},           {"35.55V", 356},      {"1V", 10},
                 {"99.9V", 999},  {"100V", std::nullopt}, {"-1V", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(uvlUnits(c.text), c.units);
    }
}

TEST(SettingRules, SamplingEntries) {
    const QStringList entries = {"1S",  "2S",  "3S",  "5S",  "6S", "10S",
                                 "12S", "15S", "20S", "30S", "60S"};
    EXPECT_EQ(samplingSecondsOf("10S"), 10);
    EXPECT_EQ(samplingEntryIndex(entries, 3), 2);
    EXPECT_EQ(samplingEntryIndex(entries, 60), 10);
    EXPECT_EQ(samplingEntryIndex(entries, 4), -1);
}

} // namespace

/*
 * Checks the rules of the verification runs as plain functions, with no window, supply or meter.
 * They cover a spot's way to its verdict: the supply's reply is read into display values, meter
 * readings are corrected, averaged and rounded, and the results are held against limits and bands
 * before the overall verdict. Most tests are tables of cases placed on or just beside a bound, so
 * a changed comparison or constant shows up as a named case.
 */
#include "calibration_records/verification_rules.h"
#include "tests/calibration_records/qt_printing.h"

#include <gtest/gtest.h>

#include <optional>

namespace calibration_records {
namespace {

// The first four characters are volts in hundredths, the next four amperes in thousandths: "1234"
// is 12.34 V and "0500" is 0.5 A. An unreadable field gives 0.0. Amperes are also missing
// altogether when "OK" is not at its place, which tells a bad reply from a real zero, while the
// volts are read regardless.
TEST(VerificationRules, DisplayValuesNeedDigitsAtTheirPlaces) {
    const struct {
        const char* reply;
        double volts;
        std::optional<double> amps;
    } cases[] = {
        {"123405001,OK\r", 12.34, 0.5},
        {"000099990,OK", 0.0, 9.999},
        {" 99500001,OK\r", 9.95, 0.0}, // a blank before the digits is allowed
        {"12:405001,OK\r", 0.0, 0.5},  // a garbled voltage field is no number
        {"12340:001,OK\r", 12.34, 0.0},
        {"1234", 12.34, std::nullopt},            // short: no "OK", amperes not read
        {"12", 0.0, std::nullopt},                // a short field is no number, not 0.12
        {"", 0.0, std::nullopt},                  // empty
        {"123405001,XX\r", 12.34, std::nullopt},  // no "OK" at 11-12: no display value
        {"1234050001,OK\r", 12.34, std::nullopt}, // "OK" one place late
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_DOUBLE_EQ(displayVolts(QString::fromLatin1(c.reply)), c.volts);
        const auto amps = displayAmps(QString::fromLatin1(c.reply));
        // Fatal, so that a mismatch ends the test before the comparison below reads a missing
        // expected value.
        ASSERT_EQ(amps.has_value(), c.amps.has_value());
        if (amps) {
            EXPECT_DOUBLE_EQ(*amps, *c.amps);
        }
    }
}

// The setting decides whether a reading can be a decade off. At a low setting such as 2 V a
// reading above 7 is divided by ten; at a setting above 9 V a reading such as 1.2 is multiplied by
// ten. A reading of 0.5 at 12 V stays, since ten times that would still be far from the setting.
TEST(VerificationRules, DecadeCorrectionPutsAReadingCaughtADecadeOffRight) {
    const struct {
        double setting;
        float reading;
        float corrected;
    } cases[] = {
        {2.0, 8.05f, 0.805f},                      // "+8.05000000E-0" of 0.805 V
        {1.0, 9.9f, 0.99f},   {1.0, 7.0f, 7.0f},   // 7 itself is not corrected
        {2.9, 10.0f, 10.0f},  {3.0, 8.05f, 8.05f}, // 3 V and above: no division
        {0.9, 8.05f, 8.05f},  {12.0, 1.2f, 12.0f}, // "+1.20000000E+0" of 12 V
        {12.3, 1.23f, 12.3f}, {9.5, 1.0f, 10.0f},
        {10.0, 7.0f, 7.0f}, // 7 and above: no multiplication
        {9.0, 1.2f, 1.2f},  // only above 9 V
        {12.0, 12.0f, 12.0f}, {12.0, 0.5f, 0.5f},
        {2.0, -1.0f, -1.0f}, // no reading stays no reading
        {12.0, -1.0f, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << " V spot reading " << c.reading);
        EXPECT_FLOAT_EQ(decadeCorrected(c.setting, c.reading), c.corrected);
    }
}

TEST(VerificationRules, AverageOfThePositiveReadingsAndTheOutputValue) {
    // A -1 is left out of the count as well as the sum: 5.01 and 4.99 average to 5.0, where
    // dividing by three would pull the result down. With nothing positive to average the result is
    // 0.
    EXPECT_DOUBLE_EQ(averageOfPositive({5.01, -1, 4.99}), 5.0);
    EXPECT_DOUBLE_EQ(averageOfPositive({-1, 0, -1}), 0.0);
    EXPECT_DOUBLE_EQ(averageOfPositive({}), 0.0);
    // Voltages are rounded to two decimals and currents to three, halves upwards.
    EXPECT_FLOAT_EQ(outputValue(GridKind::Voltage, 12.345), 12.35f);
    // This long value is what 0.805 becomes when a single-precision reading is widened to double.
    EXPECT_FLOAT_EQ(outputValue(GridKind::Voltage, 0.8050000071525574), 0.81f);
    EXPECT_FLOAT_EQ(outputValue(GridKind::Current, 1.6005), 1.601f);
    EXPECT_FLOAT_EQ(outputValue(GridKind::Current, 0.0004), 0.0f);
}

TEST(VerificationRules, DisplayLimitsIncludeTheirBounds) {
    // The limits are offsets from the setting, so 10.0 V accepts displays from 9.90 to 10.20 and
    // 1.00 A from 0.990 to 1.020. An empty display is outside, whatever the setting.
    const calibration_wizard::AcceptanceLimits limits; // 0.2 / -0.1 V, 0.02 / -0.01 A
    const struct {
        GridKind kind;
        const char* setting;
        const char* display;
        bool inside;
    } cases[] = {
        {GridKind::Voltage, "10.0", "10.05", true},  {GridKind::Voltage, "10.0", "10.20", true},
        {GridKind::Voltage, "10.0", "10.21", false}, {GridKind::Voltage, "10.0", "9.90", true},
        {GridKind::Voltage, "10.0", "9.89", false},  {GridKind::Voltage, "10.0", "10.35", false},
        {GridKind::Voltage, "1.0", "", false},       {GridKind::Current, "1.00", "1.020", true},
        {GridKind::Current, "1.00", "1.021", false}, {GridKind::Current, "1.00", "0.990", true},
        {GridKind::Current, "1.00", "0.989", false}, {GridKind::Current, "0.25", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << " displayed as " << c.display);
        EXPECT_EQ(displayInsideLimits(c.kind, QString::fromLatin1(c.setting),
                                      QString::fromLatin1(c.display), limits),
                  c.inside);
    }
    calibration_wizard::AcceptanceLimits narrow;
    // Moves the upper edge for 10.0 V down to 10.04. The display of 10.05 that passed above now
    // fails, which shows that the limits passed in are the ones used.
    narrow.VLimitOutUp = 0.04f;
    EXPECT_FALSE(displayInsideLimits(GridKind::Voltage, "10.0", "10.05", narrow));
}

// The output is compared with the display value, not with the setting. At 10.05 V an output of
// 10.15 is 0.10 away and inside the band of 0.1205, while 10.20 is 0.15 away and outside. A
// voltage display of 0 fails even with an output of 0, whereas a current display of 0 still has a
// band of 0.01 A.
TEST(VerificationRules, OutputBandsOfTheRuns) {
    const struct {
        const char* name;
        GridKind kind;
        double display;
        float output;
        bool inside;
    } cases[] = {
        {"10.05 V band 0.1205: 10.15 inside", GridKind::Voltage, 10.05, 10.15f, true},
        {"10.05 V: 10.20 outside", GridKind::Voltage, 10.05, 10.20f, false},
        {"5.00 V: 5.10 on the bound", GridKind::Voltage, 5.0, 5.10f, true},
        {"voltage display 0: outside", GridKind::Voltage, 0.0, 0.0f, false},
        {"current display 0: 0.01 A band", GridKind::Current, 0.0, 0.010f, true},
        {"current display 0: 0.011 outside", GridKind::Current, 0.0, 0.011f, false},
        {"0.25 A: 0.259 inside", GridKind::Current, 0.25, 0.259f, true},
        {"0.25 A: 0.261 outside", GridKind::Current, 0.25, 0.261f, false},
        {"0.6 A: 0.608 inside", GridKind::Current, 0.6, 0.608f, true},
        {"0.6 A: 0.609 outside", GridKind::Current, 0.6, 0.609f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verifiedOutputInside(c.kind, c.display, c.output), c.inside);
    }
}

// The arguments are the failure text, the stop flag and the results of the voltage and current
// runs. Each failing case changes just one of them, so each is shown to be enough to deny the
// pass.
TEST(VerificationRules, PassedOnlyWithoutFailureTextOrStopAndWithBothRuns) {
    EXPECT_TRUE(overallPassed("", false, true, true));
    EXPECT_FALSE(overallPassed("Cal.V failed !", false, true, true));
    EXPECT_FALSE(overallPassed("", true, true, true));
    EXPECT_FALSE(overallPassed("", false, false, true));
    EXPECT_FALSE(overallPassed("", false, true, false));
}

TEST(VerificationRules, TheSpotScrollsIntoViewInTheLastTwoCellHeights) {
    // A control 1200 twips high with cells 240 high: a cell whose top lies below 720 moves the
    // top row down, unless the top row is already the last row.
    EXPECT_FALSE(scrollsDown({1200, 720, 240, 2}, 42));
    EXPECT_TRUE(scrollsDown({1200, 721, 240, 2}, 42));
    EXPECT_TRUE(scrollsDown({1200, 960, 240, 40}, 42));
    // With 42 rows the last index is 41, so a top row of 41 cannot move further down, while 40
    // still can.
    EXPECT_FALSE(scrollsDown({1200, 960, 240, 41}, 42));
}

TEST(VerificationRules, MeterLinesAndStatusTexts) {
    // The range is written without needless decimals, 20 and not 20.0, but a fraction such as 32.5
    // is kept.
    EXPECT_EQ(meterVoltageRange(20.0f), ":CONF:VOLT:DC 20,0.01");
    EXPECT_EQ(meterVoltageRange(60.0f), ":CONF:VOLT:DC 60,0.01");
    EXPECT_EQ(meterVoltageRange(32.5f), ":CONF:VOLT:DC 32.5,0.01");
    // Only the leading word changes, and the hint in brackets is carried over. An empty step text
    // leaves "Verify" alone, with no blank after it.
    EXPECT_EQ(verifyStatusText("Calibration Voltage (Output terminals must be open)"),
              "Verify Voltage (Output terminals must be open)");
    EXPECT_EQ(verifyStatusText(""), "Verify");
}

} // namespace
} // namespace calibration_records

/*
 * Checks the pure functions behind supply identification, with no port or window. A reply is
 * parsed into ratings, the rated voltage selects a model, and the model selects status and limit
 * texts; the spot steps follow from ratings and spot count. The instruction screens are compared
 * line by line, with a fixed width rule in place of font measurement.
 */
#include "calibration_wizard/identification.h"
#include "calibration_wizard/instruction_screens.h"

#include <gtest/gtest.h>

namespace calibration_wizard {
// Lives in the namespace of PanelLine so that GoogleTest finds it by argument-dependent lookup and
// prints readable lines when two screens differ.
void PrintTo(const PanelLine& line, std::ostream* os) {
    *os << "(" << line.x << ", " << line.y << ", \"" << line.text.toStdString() << "\", "
        << (line.style.bold ? "bold" : "plain") << (line.style.underline ? " underlined" : "")
        << ")";
}
} // namespace calibration_wizard

namespace {

using namespace calibration_wizard;

struct GmaxCase {
    const char* name;
    const char* reply;
    // Two separate facts: a reply of the wrong form still counts as replied, but not as connected.
    bool replied, connected;
    float volts, amps;
    // An empty optional means that the current model is to be left alone, which differs from
    // kNoModel, a rating that matches none.
    std::optional<int> model;
    const char* rating;
};

TEST(Identification, FromTheGmaxReply) {
    // The first three digits are tenths of a volt and the current is in hundredths of an ampere,
    // so 600330 gives 60 V and 3.3 A. At 20 V and 20.5 V a three-digit 100 means 10 A, the same as
    // 1000, yet at 0 V it means 1 A. Replies that fail fall back to 30 V and 3 A.
    const GmaxCase cases[] = {
        {"20 V / 10 A, three-digit form", "200100,OK\r", true, true, 20, 10, 0, "20V/10A"},
        {"20 V / 10 A, four-digit form", "2001000OK\r", true, true, 20, 10, 0, "20V/10A"},
        {"40 V / 5 A", "400500,OK\r", true, true, 40, 5, 1, "40V/5A"},
        {"60 V / 3.3 A", "600330,OK\r", true, true, 60, 3.3f, 2, "60V/3.3A"},
        {"20.5 V is the 20 V model", "205100,OK\r", true, true, 20.5f, 10, 0, "20.5V/10A"},
        {"another rating", "300300,OK\r", true, true, 30, 3, kNoModel, "30V/3A"},
        {"0 V leaves the model", "000100,OK\r", true, true, 0, 1, std::nullopt, "0V/1A"},
        {"nine characters awaited", "400500,OK", true, true, 40, 5, 1, "40V/5A"},
        {"no reply", "", false, false, 30, 3, kNoModel, "30V/3A"},
        {"no OK", "400500,XX\r", true, false, 30, 3, kNoModel, "30V/3A"},
        {"OK in place, ratings not digits", "4a0500,OK\r", true, false, 30, 3, kNoModel, "30V/3A"},
        {"short reply", "400", true, false, 30, 3, kNoModel, "30V/3A"},
    };
    for (const GmaxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SupplyIdentity id = identityFromGmax(QString::fromLatin1(c.reply));
        EXPECT_EQ(id.replied, c.replied);
        EXPECT_EQ(id.connected, c.connected);
        EXPECT_EQ(id.ratedVolt, c.volts);
        EXPECT_EQ(id.ratedCurr, c.amps);
        EXPECT_EQ(modelIndexForVolts(id.ratedVolt), c.model);
        EXPECT_EQ(ratingText(id.ratedVolt, id.ratedCurr), QString::fromLatin1(c.rating));
    }
}

TEST(Identification, ModelTextsAndCurrentLimits) {
    EXPECT_EQ(modelStatusText(0), "20V/10A");
    EXPECT_EQ(modelStatusText(1), "40V/5A");
    EXPECT_EQ(modelStatusText(2), "60V/3.3A");
    EXPECT_EQ(modelStatusText(kNoModel), "");
    EXPECT_EQ(currentLimitTexts(0).upper, "0.1A");
    EXPECT_EQ(currentLimitTexts(0).lower, "-0.1A");
    for (int model : {1, 2, kNoModel}) {
        EXPECT_EQ(currentLimitTexts(model).upper, "0.05A");
        EXPECT_EQ(currentLimitTexts(model).lower, "-0.05A");
    }
}

TEST(Identification, SpotSteps) {
    const SpotSteps forty = spotSteps(20, 10, 40);
    // From 20 V, 40 spots spread 19 V over the 39 gaps between them, while the current divides 10
    // A by all 40. Counts of 0 and 1 would make a divisor zero and must give a step of 0.
    EXPECT_EQ(forty.volt, 19.0f / 39.0f);
    EXPECT_EQ(forty.curr, 0.25f);
    EXPECT_EQ(spotSteps(20, 10, 0).curr, 0.0f);
    EXPECT_EQ(spotSteps(20, 10, 1).volt, 0.0f);
}

// Widths of a fixed rule: 100 twips a character, 120 in bold.
double fixedWidth(const QString& text, TextStyle style) {
    return text.size() * (style.bold ? 120.0 : 100.0);
}

TEST(InstructionScreens, IdentificationScreensTextsPositionsAndStyles) {
    const std::vector<PanelLine> replied = {
        {1513, 100, "Voltage Recalibration", kBoldUnderlined},
        {200, 640, "Check Power Supply Ratings are same as shown at the", kPlain},
        {200, 940, "bottom bar.", kPlain},
        {200, 1240, "Click  ", kPlain},
        {900, 1240, "START.", kBold},
    };
    EXPECT_EQ(identificationScreen(true, 5545, fixedWidth), replied);
    // Each piece starts where the one before ends: 34 plain characters from 200 reach 3600, and
    // the bold S adds 120 to give 3720.
    const std::vector<PanelLine> silent = {
        {200, 500, "Check RS-232 Connection.", kPlain},
        {200, 800, "Select the right COM. Port in the ", kPlain},
        {3600, 800, "S", kBoldUnderlined},
        {3720, 800, "etup", kBold},
        {4220, 800, " drop menu.", kPlain}, // after "etup " measured plain
    };
    EXPECT_EQ(identificationScreen(false, 5545, fixedWidth), silent);
}

} // namespace

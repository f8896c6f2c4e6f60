/*
 * Checks the rule that turns ambient text into whole degrees, without a window, and that applying
 * it twice gives the same text.
 */
#include "calibration_wizard/header_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(HeaderRules, AmbientBoxKeepsWholeDegreesAtOrBelowItsNumber) {
    // Rounding is downwards, so -0.5 gives -1. A leading number counts despite text after it, "-0"
    // loses its sign, and text without a number gives 0.
    const struct {
        const char* text;
        const char* kept;
    } cases[] = {{"23.7", "23"}, {"", "0"},        {"-2.5", "-3"}, {"25.", "25"},
                 {"25", "25"},   {"abc", "0"},     {"-0", "0"},    {"-0.5", "-1"},
                 {"1e400", "0"}, {"12 Deg", "12"}, {" 7", "7"},    {"-", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString kept = calibration_wizard::ambientWholeDegrees(QString::fromLatin1(c.text));
        EXPECT_EQ(kept, QString::fromLatin1(c.kept));
        // The box is written with what it keeps; reading that again changes nothing.
        EXPECT_EQ(calibration_wizard::ambientWholeDegrees(kept), kept);
    }
}

} // namespace

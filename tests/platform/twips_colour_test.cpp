/*
 * Pins the conversions between twips, pixels, packed colour numbers and their text form. Lengths
 * are checked in both directions, exact and rounded; colours go from text to number to QColor, and
 * plain colours also back again. The conversions are called without any setup between the tests.
 */
#include "platform/twips_colour.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(TwipsColourTest, TwipsAndPixels) {
    EXPECT_EQ(twipsToPixels(15), 1);
    EXPECT_EQ(twipsToPixels(1440), 96);
    EXPECT_EQ(twipsToPixels(7.5), 0.5);
    EXPECT_EQ(pixelsToTwips(96), 1440);
    EXPECT_EQ(pixelsToTwips(twipsToPixels(11745)), 11745);
    // Halves go to the even neighbour: 22.5 twips are 1.5 pixels and give 2, 37.5 are 2.5 and also
    // give 2, 52.5 are 3.5 and give 4.
    const struct {
        double twips;
        int pixels;
    } rounded[] = {{22.5, 2}, {37.5, 2}, {52.5, 4}, {-22.5, -2}, {11745, 783}, {6225, 415}};
    for (const auto& c : rounded)
        EXPECT_EQ(twipsToPixelsRounded(c.twips), c.pixels) << c.twips;
}

TEST(TwipsColourTest, ColourValuesHoldRedInTheLowByte) {
    const struct {
        std::uint32_t value;
        QColor colour;
    } cases[] = {
        {0xFF, QColor(255, 0, 0)},         {0xC000, QColor(0, 192, 0)},
        {0xC0C0, QColor(192, 192, 0)},     {0x8000, QColor(0, 128, 0)},
        {0xFF0000, QColor(0, 0, 255)},     {0x404040, QColor(64, 64, 64)},
        {0xC0FFC0, QColor(192, 255, 192)}, {0, QColor(0, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colourFromValue(c.value), c.colour) << std::hex << c.value;
        EXPECT_EQ(colourValue(c.colour), c.value) << std::hex << c.value;
    }
}

TEST(TwipsColourTest, SystemColoursFollowThePalette) {
    const QPalette palette = QGuiApplication::palette();
    // With the top bit set, the rest is a number in the system colour list, not red, green and
    // blue. The expectation is read from the current palette, so the test holds under any theme.
    EXPECT_EQ(colourFromValue(0x80000005u), palette.color(QPalette::Base));
    EXPECT_EQ(colourFromValue(0x80000008u), palette.color(QPalette::Text));
    EXPECT_EQ(colourFromValue(0x8000000Fu), palette.color(QPalette::Button));
    EXPECT_EQ(colourFromValue(0x800000FFu), palette.color(QPalette::Window)); // unknown number
}

TEST(TwipsColourTest, ColourTexts) {
    const struct {
        const char* text;
        std::optional<std::uint32_t> value;
    } cases[] = {
        {"&H00FF00&", 0x00FF00},
        {"&hc0c0", 0xC0C0},
        {"&H80000005&", 0x80000005u},
        {" &HFF& ", 0xFF},
        {"32768", 32768},
        {"&HFFFFFFFF", 0xFFFFFFFFu},
        {"", std::nullopt},
        {"&H", std::nullopt},
        {"&H&", std::nullopt},
        {"&HG1", std::nullopt},
        {"0x10", std::nullopt},
        {"-5", std::nullopt},
        {"&H123456789", std::nullopt},
        {"12a", std::nullopt},
        {"&H-1", std::nullopt},
        {"99999999999", std::nullopt},
    };
    // Blanks around the text and the closing & are optional, but a sign, a stray letter or a
    // number above 32 bits gives no value.
    for (const auto& c : cases)
        EXPECT_EQ(parseColourValue(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_EQ(colourFromText(QStringLiteral("&H00FF00&")), QColor(0, 255, 0));
    EXPECT_EQ(colourFromText(QStringLiteral("green")), std::nullopt);
}

} // namespace

/*
 * Checks the conversions between values and the two-character digit texts kept in the supply's
 * memory, where the digits 10 to 15 are written as ":" to "?". One group covers single bytes and
 * calibration offsets in both directions. The other joins memory rows into a serial number and
 * maps its bytes through code page 1252. The functions are called directly with tables of inputs,
 * so no supply, window or database is involved.
 */
#include "calibration_wizard/eeprom_codecs.h"
#include "calibration_wizard/serial_number.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace calibration_wizard;

TEST(EepromCodecs, DigitsToValue) {
    // The first digit counts sixteen times and the second once: "7=" is 7 * 16 + 13 = 125. A
    // missing digit counts as zero, so a lone "5" is read as the high digit and gives 80.
    const struct {
        const char* digits;
        const char* value;
    } cases[] = {{"7=", "125"}, {"??", "255"}, {"00", "0"},  {"5:", "90"}, {"5", "80"},
                 {"", "0"},     {"=0", "208"}, {"0=", "13"}, {"==", "221"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(DigitsToValue(QString::fromLatin1(c.digits)), QString::fromLatin1(c.value));
    }
}

TEST(EepromCodecs, DecodeOffset) {
    // The top bit is the sign and the other seven bits count steps of 0.01 V or 0.001 A. "?:" is
    // 250, that is 128 + 122, and gives -0.122 A. "80" is a zero with the sign set and must decode
    // to plain zero. A text that is not exactly two valid digits gives no value, and the letter
    // "A" is not a digit here.
    const struct {
        const char* cell;
        CellScale scale;
        std::optional<float> value;
    } cases[] = {
        {"00", CellScale::Volts, 0.0f},         {"80", CellScale::Volts, 0.0f},
        {"80", CellScale::Amperes, 0.0f},       {"7?", CellScale::Volts, 1.27f},
        {"??", CellScale::Volts, -1.27f},       {"81", CellScale::Amperes, -0.001f},
        {"05", CellScale::Volts, 0.05f},        {"85", CellScale::Volts, -0.05f},
        {"?:", CellScale::Amperes, -0.122f},    {"7=", CellScale::Amperes, 0.125f},
        {"0", CellScale::Volts, std::nullopt},  {"0G", CellScale::Volts, std::nullopt},
        {"A0", CellScale::Volts, std::nullopt}, {"000", CellScale::Volts, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(DecodeOffset(QString::fromLatin1(c.cell), c.scale), c.value);
    }
}

TEST(EepromCodecs, EncodeOffset) {
    // The magnitude is rounded to whole steps, held at 127, and 128 is added for a negative value.
    // So -0.67 V is 67 steps, 128 + 67 = 195, written "<3".
    const struct {
        float value;
        CellScale scale;
        const char* cell;
    } cases[] = {
        {-0.004f, CellScale::Volts, "00"}, // rounds to zero: never "80"
        {0.0f, CellScale::Volts, "00"},
        {-0.05f, CellScale::Volts, "85"},
        {0.13f, CellScale::Volts, "0="},
        {-0.67f, CellScale::Volts, "<3"},
        {-1.5f, CellScale::Volts, "??"},
        {-1.28f, CellScale::Volts, "??"},
        {1.27f, CellScale::Volts, "7?"},
        {1.28f, CellScale::Volts, "7?"}, // held at +127 steps, not wrapped into the sign bit
        {50.0f, CellScale::Volts, "7?"},
        {0.125f, CellScale::Amperes, "7="},
        {0.27f, CellScale::Volts, "1;"},  // the worked example: 27 counts
        {-0.18f, CellScale::Volts, "92"}, // 128 + 18
        {0.005f, CellScale::Volts, "01"}, // half a step rounds away from zero
        {-0.005f, CellScale::Volts, "81"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(EncodeOffset(c.value, c.scale), QString::fromLatin1(c.cell));
    }
    // Every cell the encoder writes decodes to the value it encoded, within half a step.
    for (int steps = -127; steps <= 127; ++steps) {
        const float volts = static_cast<float>(steps) / 100.0f;
        const auto back = DecodeOffset(EncodeOffset(volts, CellScale::Volts), CellScale::Volts);
        ASSERT_TRUE(back);
        EXPECT_FLOAT_EQ(*back, volts) << steps;
    }
}

TEST(EepromCodecs, ByteToDigitsWritesThirteenAsEqualsInBothNibbles) {
    const struct {
        int value;
        const char* digits;
    } cases[] = {{13, "0="},  {208, "=0"}, {221, "=="}, {14, "0>"}, {300, "??"},
                 {255, "??"}, {0, "00"},   {-5, "00"},  {65, "41"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QString expected = QString::fromLatin1(c.digits);
        EXPECT_EQ(ByteToDigits(c.value), expected);
        EXPECT_EQ(SerialByteToDigits(c.value), expected);
    }
}

TEST(SerialNumber, RowsAppendTheirNonZeroBytesTrimmingSpaces) {
    // The rows are fed in one after another, each call extending the text so far. In "455:0000"
    // the pairs 45 and 5: are "E" and "Z" and the two zero bytes add nothing. A row with fewer
    // than eight digits or a wrong one is dropped whole, not read in part.
    const struct {
        const char* name;
        std::vector<const char*> rows;
        const char* serial;
    } cases[] = {
        {"the worked example", {"41424344", "455:0000", "00000000", "00000000"}, "ABCDEZ"},
        {"zero bytes anywhere are skipped", {"00410042"}, "AB"},
        {"spaces never survive", {"20412042", "41204220"}, "ABAB"},
        {"a reply with separator and OK", {"41424344,OK\r"}, "ABCD"},
        {"a short row adds nothing", {"4142434", "45000000"}, "E"},
        {"a stray character adds nothing", {"4142434G", "45000000"}, "E"},
        {"silent rows", {"", "", "", ""}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString serial;
        for (const char* row : c.rows)
            serial = appendSerialRow(serial, row);
        EXPECT_EQ(serial, QString::fromLatin1(c.serial));
    }
}

TEST(SerialNumber, CodePage1252WhateverTheMachine) {
    EXPECT_EQ(charFromCp1252(0x41), QChar(u'A'));
    EXPECT_EQ(charFromCp1252(0x80), QChar(u'\u20AC'));
    EXPECT_EQ(charFromCp1252(0x9F), QChar(u'\u0178'));
    EXPECT_EQ(charFromCp1252(0x81), QChar(u'\u0081'));
    EXPECT_EQ(charFromCp1252(0xE9), QChar(u'\u00E9'));
    // Each code from 1 to 255 must survive the way to a character and back. That includes 0x81,
    // which has no printable character in the code page and is kept as U+0081.
    for (int code = 1; code <= 255; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(cp1252Code(charFromCp1252(static_cast<std::uint8_t>(code))), code);
    }
    // A character outside the code page gives no code, where a substitute would store a wrong
    // serial number unnoticed.
    EXPECT_EQ(cp1252Code(QChar(u'\u0100')), std::nullopt);
    // The pairs are 80, >9 (0xE9), <9 (0xC9) and 00, and the last one is skipped.
    EXPECT_EQ(appendSerialRow(QString(), "80>9<900"), QString::fromUtf8("€éÉ"));
}

} // namespace

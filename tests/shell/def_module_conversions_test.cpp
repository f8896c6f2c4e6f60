/*
 * Runs three text conversions of DefModule over tables of inputs and expected results, without a
 * frame or a database. AddrCode gives either a field or a refusal, so accepted and refused texts
 * have a test each, while the other two return a plain string.
 */
#include "shell/def_module_conversions.h"

#include <gtest/gtest.h>

namespace {

// The address is split into sixteens and ones, each written as '0' plus its value, so 10 to 15
// become ":" to "?". For 29 that is 1 and 13, giving "1=".
TEST(DefModuleConversionsTest, AddrCode) {
    const struct {
        QString text;
        QString field;
    } cases[] = {{"00", "00"}, {"0", "00"},  {"5", "05"},  {"7", "07"},  {"07", "07"},
                 {"09", "09"}, {"10", "0:"}, {"13", "0="}, {"14", "0>"}, {"15", "0?"},
                 {"16", "10"}, {"26", "1:"}, {"29", "1="}, {"30", "1>"}, {"31", "1?"}};
    for (const auto& c : cases) {
        auto field = DefModule::AddrCode(c.text);
        ASSERT_TRUE(field) << c.text.toStdString();
        EXPECT_EQ(*field, c.field) << c.text.toStdString();
    }
}

// Each of these was once copied into the frame as it stood or grew a third character.
TEST(DefModuleConversionsTest, AddrCodeRefusesOtherTexts) {
    // 32 is the first number past the last address, 31. U+0663 is a digit in Unicode but not in
    // ASCII, so a check by Unicode class would let it through.
    for (const QString& text :
         {QString(), QString("32"), QString("256"), QString("5abc"), QString("0\r"), QString(" 7"),
          QString("-1"), QString("1,5"), QString::fromUtf16(u"\u0663")}) {
        auto field = DefModule::AddrCode(text);
        ASSERT_FALSE(field) << text.toStdString();
        EXPECT_EQ(field.refusal().kind, protocol::RefusalKind::BadAddress);
    }
}

// Two characters make one byte. In "06=;6=" they are 0x06, 0xDB and 0x6D: a 1, a 2 whose top bit
// adds the point, and a 5.
TEST(DefModuleConversionsTest, SegToDigits) {
    const struct {
        QString data;
        QString digits;
    } cases[] = {{"", ""},
                 {"00", ""},
                 {";?", "0."},
                 {"80", "."},
                 {"063", "1"},
                 {"0 6", "1"},
                 {"06=;6=", "12.5"},
                 // A character outside Latin-1 must be skipped, not read as "?".
                 {QString::fromUtf16(u"0\u20ac6"), "1"},
                 // So must unpaired surrogates: two of them once decoded as "8.".
                 {QString(QChar(0xDC00)) + QChar(0xD800) + "06", "1"},
                 {QString(QChar(0xDFFF)) + QChar(0xD83D), ""},
                 {QString("06") + QChar(0xD800) + QChar(0xD800) + "6=", "15"}};
    for (const auto& c : cases)
        EXPECT_EQ(DefModule::SegToDigits(c.data), c.digits) << c.data.toStdString();
}

// Only the first comma is replaced, and only if no point stands before it: "1,2,3" gives "1.2,3",
// while "1.234,5" stays.
TEST(DefModuleConversionsTest, FixDecimal) {
    const struct {
        QString text;
        QString fixed;
    } cases[] = {{"12,5", "12.5"}, {"12.5", "12.5"}, {"1,234.5", "1.234.5"}, {"1.234,5", "1.234,5"},
                 {",5", ".5"},     {"", ""},         {"125", "125"},         {"1,2,3", "1.2,3"}};
    for (const auto& c : cases)
        EXPECT_EQ(DefModule::FixDecimal(c.text), c.fixed) << c.text.toStdString();
}

} // namespace

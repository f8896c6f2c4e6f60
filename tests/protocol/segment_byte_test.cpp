#include "protocol/segment_byte.h"

#include <gtest/gtest.h>

namespace protocol {
namespace {

TEST(SegmentByteTest, DisplayDataToDigits) {
    const struct {
        const char* data;
        const char* digits;
    } cases[] = {
        {"", ""},      {"00", ""}, // a dark digit
        {";?", "0."},              // a zero with its point lit
        {"80", "."},               // a point alone
        {"063", "1"},              // an odd character left over
        {"0 6", "1"},              // a blank inside is skipped
        {"0\r6", "1"}, {"06=;6=", "12.5"}, {"3?065;4?666=7=077?6?", "0123456789"},
        {"0=06", "1"}, // a pattern that is no digit adds nothing
        {"7>", ""},    // 0x7E: one segment short of 8
        {"<?", "3."},  // 0xCF: a three with its point lit
    };
    for (const auto& c : cases)
        EXPECT_EQ(segToDigits(c.data), c.digits) << '"' << c.data << '"';
}

TEST(SegmentByteTest, PointAndSegmentBits) {
    const SegmentByte byte{0xDB};
    EXPECT_TRUE(byte.point());
    EXPECT_EQ(byte.segments(), 0x5B);
    EXPECT_EQ(byte.digit(), '2');
    EXPECT_EQ(SegmentByte{0x80}.digit(), std::nullopt);
}

} // namespace
} // namespace protocol

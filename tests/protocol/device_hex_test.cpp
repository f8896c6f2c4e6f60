/*
 * Checks the device's own hex notation, in which a nibble is written as '0' plus its value and the
 * digits therefore run from '0' to '?'. Single bytes and byte strings are encoded and decoded
 * again. Malformed text has to decode to nullopt.
 */
#include "protocol/device_hex.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace protocol {
namespace {

TEST(DeviceHexTest, EncodesHighNibbleFirstWithThirteenAsEquals) {
    const struct {
        std::uint8_t byte;
        const char* text;
    } cases[] = {{0x00, "00"}, {0x3F, "3?"}, {0x5B, "5;"}, {0xD0, "=0"}, {0x0D, "0="},
                 {0x0E, "0>"}, {221, "=="},  {0xFF, "??"}, {0x1A, "1:"}, {0xC3, "<3"}};
    // 0x5B splits into 5 and 11, and '0' + 11 is ';', hence "5;".
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceHex::encodeByte(c.byte), c.text) << int(c.byte);
        EXPECT_EQ(DeviceHex::decodeByte(c.text), c.byte) << c.text;
    }
}

TEST(DeviceHexTest, EveryByteSurvivesTheRoundTrip) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b) {
        const auto text = DeviceHex::encodeByte(static_cast<std::uint8_t>(b));
        ASSERT_TRUE(DeviceHex::isValid(text)) << b;
        EXPECT_EQ(DeviceHex::decodeByte(text), b);
    }
}

TEST(DeviceHexTest, RefusesAnythingButTwoDeviceHexCharacters) {
    // '/' and '@' are the direct neighbours of the range '0' to '?', and ordinary hex letters lie
    // outside it.
    for (const char* text : {"", "0", "000", "0@", "/0", "0A", "0a", " 0", "0\r"})
        EXPECT_EQ(DeviceHex::decodeByte(text), std::nullopt) << '"' << text << '"';
}

TEST(DeviceHexTest, ByteStrings) {
    const std::vector<std::uint8_t> bytes{0x41, 0x5A, 0x00, 0xFF};
    EXPECT_EQ(DeviceHex::encode(bytes), "415:00??");
    EXPECT_EQ(DeviceHex::decode("415:00??"), bytes);
    // Empty text is valid and gives no bytes, which differs from the nullopt of a failed decode.
    EXPECT_EQ(DeviceHex::decode(""), std::vector<std::uint8_t>{});
    EXPECT_EQ(DeviceHex::decode("415"), std::nullopt);  // odd length
    EXPECT_EQ(DeviceHex::decode("41,:"), std::nullopt); // a separator inside
    EXPECT_FALSE(DeviceHex::isValid("0=\r"));
}

} // namespace
} // namespace protocol

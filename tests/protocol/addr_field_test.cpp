/*
 * Checks the address rule in both directions: addrField turns a bus address from 0 to 31 into two
 * frame characters, and parseAddress turns decimal text into such an address. Valid inputs are
 * compared with tabled results. Bad inputs have to come back as a refusal of kind BadAddress.
 */
#include "protocol/addr_field.h"

#include <gtest/gtest.h>

namespace protocol {
namespace {

// Each character is '0' plus one nibble, so 10 to 15 run on past '9' as ':' to '?'. Address 29 is
// 1 and 13, which gives "1=".
TEST(AddrFieldTest, AddressByteInDeviceHex) {
    const struct {
        int address;
        const char* field;
    } cases[] = {{0, "00"},  {7, "07"},  {9, "09"},  {10, "0:"}, {13, "0="}, {14, "0>"},
                 {15, "0?"}, {16, "10"}, {26, "1:"}, {29, "1="}, {30, "1>"}, {31, "1?"}};
    for (const auto& c : cases) {
        auto field = addrField(c.address);
        ASSERT_TRUE(field) << c.address;
        EXPECT_EQ(*field, c.field) << c.address;
    }
}

TEST(AddrFieldTest, RefusesAddressesOffTheBus) {
    for (int address : {-1, 32, 255, 256}) {
        auto field = addrField(address);
        ASSERT_FALSE(field) << address;
        EXPECT_EQ(field.refusal().kind, RefusalKind::BadAddress);
    }
}

TEST(AddrFieldTest, ParsesTheAddressListTexts) {
    const struct {
        const char* text;
        int address;
    } cases[] = {{"0", 0}, {"00", 0}, {"5", 5}, {"7", 7}, {"07", 7}, {"13", 13}, {"31", 31}};
    for (const auto& c : cases) {
        auto address = parseAddress(c.text);
        ASSERT_TRUE(address) << c.text;
        EXPECT_EQ(*address, c.address) << c.text;
    }
}

// Texts that the address rule once copied into the frame as they stood.
TEST(AddrFieldTest, RefusesEveryOtherText) {
    // "007" has a valid value but three digits, and "1=" is the frame form of 29, not decimal
    // text.
    for (const char* text :
         {"", "32", "99", "007", " 7", "7 ", "-1", "+5", "1a", "5abc", "0\r", "1=", "0x1"}) {
        auto address = parseAddress(text);
        ASSERT_FALSE(address) << '"' << text << '"';
        EXPECT_EQ(address.refusal().kind, RefusalKind::BadAddress);
    }
}

} // namespace
} // namespace protocol

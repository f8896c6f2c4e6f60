/*
 * Checks the reading of EEPROM replies, either one row or a dump of all rows, and the map of row
 * ranges. A row is eight device hex characters for four bytes, kept as text and, where it decodes,
 * as bytes. The dump tests build their reply with dumpReply, whose rows differ so that a shifted
 * row would show.
 */
#include "protocol/eeprom.h"

#include "protocol/device_hex.h"

#include <gtest/gtest.h>

#include <string>

namespace protocol {
namespace {

// The whole EEPROM with every byte of row r equal to r, each row followed by a separator.
std::string dumpReply() {
    std::string reply;
    for (int r = 0; r < kEepromRowCount; ++r) {
        const auto b = DeviceHex::encodeByte(static_cast<std::uint8_t>(r));
        reply += b + b + b + b + ",";
    }
    return reply + "OK\r";
}

// The eight row characters are enough, so the trailing "OK" may be absent.
TEST(EepromTest, GeepRowAcceptedFromEightCharacters) {
    const struct {
        const char* reply;
        bool accepted;
    } cases[] = {{"41424344,OK\r", true}, {"41424344", true}, {"4142434", false}, {"", false}};
    for (const auto& c : cases) {
        auto geep = parseGeep(c.reply);
        ASSERT_EQ(geep.has_value(), c.accepted) << c.reply;
        if (!geep)
            continue;
        EXPECT_EQ(geep->row.text, "41424344");
        EXPECT_EQ(geep->row.bytes, (RowBytes{0x41, 0x42, 0x43, 0x44}));
        EXPECT_EQ(geep->row.cellText(1), "41");
        EXPECT_EQ(geep->row.cellText(4), "44");
        // Cells count from 1 and take two characters each, so cell 4 is the last and a fifth gives
        // empty text.
        EXPECT_EQ(geep->row.cellText(5), "");
    }
}

TEST(EepromTest, RowWithAStrayCharacterKeepsItsTextButHasNoBytes) {
    auto geep = parseGeep("4142434X,OK\r");
    ASSERT_TRUE(geep);
    EXPECT_EQ(geep->row.text, "4142434X");
    // One bad character drops all four bytes, not just the cell it is in.
    EXPECT_EQ(geep->row.bytes, std::nullopt);
    EXPECT_EQ(geep->row.cellText(2), "42");
}

TEST(EepromTest, DumpOfAllRows) {
    const std::string reply = dumpReply();
    // 160 rows of eight characters and a separator make 1440, and "OK" with its carriage return
    // adds 3.
    ASSERT_EQ(reply.size(), 1443u);
    auto dump = parseEepromDump(reply);
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->rows[0].text, "00000000");
    EXPECT_EQ(dump->rows[13].text, "0=0=0=0=");
    EXPECT_EQ(dump->rows[159].bytes, (RowBytes{159, 159, 159, 159}));
    EXPECT_TRUE(parseEepromDump(reply + "X"));
    // Extra characters at the end are tolerated, but a dump one short is refused even though its
    // "OK" is complete.
    EXPECT_FALSE(parseEepromDump(reply.substr(0, 1442)));
    EXPECT_FALSE(parseEepromDump(reply.substr(0, 1440) + "KO\r"));
}

TEST(EepromTest, RowMap) {
    EXPECT_TRUE(ProtectedRows.contains(8) && ProtectedRows.contains(57));
    EXPECT_FALSE(ProtectedRows.contains(7) || ProtectedRows.contains(58));
    EXPECT_TRUE(VoltageTableRows.contains(58) && VoltageTableRows.contains(108));
    EXPECT_FALSE(VoltageTableRows.contains(109) || CurrentTableRows.contains(109));
    EXPECT_TRUE(SerialRows.contains(156) && SerialRows.contains(159));
}

} // namespace
} // namespace protocol

// Reply layouts over a real pseudo-terminal, silence for frames that are not ours or not
// well formed, and the traffic log that records both.
#include "line_test_helpers.h"

#include <gtest/gtest.h>

using emulators::TrafficEntry;
using test_support::EmulatedBus;

namespace {

class LineReplies : public testing::Test {
protected:
    // The second address character runs from '0' to '?', sixteen values, so frames name 13 as
    // "0=", 29 as "1=" (16 + 13) and 31 as "1?" (16 + 15).
    EmulatedBus line{{"00:20V/10A,v=12.3,i=1.5,load=10,out=on", "05:60V/3.3A",
                      "13:40V/5A,v=12.3,i=1.5,uvl=41,out=on", "29:20V/10A", "31:40V/5A"},
                     unpaced()};
    // Declared after the line, since members are built in order and this one opens the port that
    // the line provides.
    RawLine client{line.portPath()};
};

TEST_F(LineReplies, EveryCommandAnswersInItsLayout) {
    // The cases share the supplies and run in order: the reads of 13 stand before the commands
    // that change it, so they see the settings given above. GETD00 shows 12.3 V across a load of
    // 10, hence 1.23 A, as "1230" and "1230"; at 13, which has no load, the current digits are
    // zero.
    const struct {
        const char* frame;
        const char* reply; // exact reply, or nullptr where only length and "OK" are fixed
        std::size_t length;
        std::size_t okAt; // 1-based position of "OK"
    } cases[] = {
        {"GMAX0=", "400500,OK\r", 10, 8},
        {"GMAX05", "600330,OK\r", 10, 8},
        // A 10 A rating needs four digits; they take the separator's place.
        {"GMAX00", "2001000OK\r", 10, 8},
        {"GMAX1=", "200100", 0, 0}, // prefix only: 20 V, 10 A at address 29
        {"GMAX1?", "400500,OK\r", 10, 8},
        {"GOVP0=", "410,OK\r", 7, 5},
        {"GETS0=", "123150,OK\r", 10, 8},
        {"GETD0=", "123000001,OK\r", 13, 11},
        {"GETD00", "123012301,OK\r", 13, 11},
        {"GPAL0=", nullptr, 72, 70},
        {"GETP0=", nullptr, 223, 221},
        {"GETM0=", nullptr, 66, 64},
        {"GEEP0=004", "00000100,OK\r", 12, 10},
        {"GEEP05004", "00000000,OK\r", 12, 10},
        {"GEEP0=", nullptr, 1443, 1441},
        {"SESS0=", "OK\r", 3, 1},
        {"ENDS0=", "OK\r", 3, 1},
        {"SOUT0=0", "OK\r", 3, 1},
        {"POWW0=0", "OK\r", 3, 1},
        {"VOLT0=123", "OK\r", 3, 1},
        {"CURR0=150", "OK\r", 3, 1},
        {"CURR001000", "OK\r", 3, 1},
        {"SOVP0=410", "OK\r", 3, 1},
        {"PROP0=001201500230", "OK\r", 3, 1},
        {"RUNP0=0000", "OK\r", 3, 1},
        {"STOP0=", "OK\r", 3, 1},
        {"PROM0=1050100", "OK\r", 3, 1},
        {"RUNM0=1", "OK\r", 3, 1},
        {"SEEP0=15641424344", "OK\r", 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        // A case with length 0 waits only for its prefix, six characters for "200100", and skips
        // the length and "OK" checks below.
        const std::size_t awaited = c.length ? c.length : std::string(c.reply).size();
        const std::string reply = client.exchange(c.frame, awaited, std::chrono::seconds(2)).text;
        if (c.length) {
            EXPECT_EQ(reply.size(), c.length);
        }
        if (c.reply) {
            EXPECT_EQ(reply.substr(0, std::string(c.reply).size()), c.reply);
        }
        if (c.okAt) {
            EXPECT_EQ(chars(reply, c.okAt, c.okAt + 1), "OK");
            EXPECT_EQ(reply.back(), '\r');
        }
    }
}

TEST_F(LineReplies, RecordsSitAtTheirFixedPlaces) {
    client.exchange("PROP05001201500230", 3);
    client.exchange("PROP05192505001005", 3);
    client.exchange("PROM05"
                    "9330330",
                    3);
    const std::string program = client.exchange("GETP05", 223).text;
    EXPECT_EQ(chars(program, 1, 10), "1201500230");
    // A program record is ten characters and a separator, so record n, counted from 0, begins at n
    // * 11 + 1: record 19 fills characters 210 to 219.
    EXPECT_EQ(chars(program, 19 * 11 + 1, 19 * 11 + 10), "2505001005");
    // Here k counts from 1, so the loop covers records 1 to 18, which must stay zero when records
    // 0 and 19 are written.
    for (int k = 2; k <= 19; ++k)
        EXPECT_EQ(chars(program, (k - 1) * 11 + 1, (k - 1) * 11 + 10), "0000000000");
    const std::string presets = client.exchange("GETM05", 66).text;
    // Presets are numbered from 1, unlike program records and rows: number 9 is the ninth group of
    // seven characters and begins at character 57.
    EXPECT_EQ(chars(presets, 8 * 7 + 1, 8 * 7 + 6), "330330");

    client.exchange("SEEP05155"
                    "0123456=",
                    3);
    const std::string dump = client.exchange("GEEP05", 1443, std::chrono::seconds(2)).text;
    EXPECT_EQ(chars(dump, 155 * 9 + 1, 155 * 9 + 8), "0123456=");
    // The serial number "EMU05" in rows 156 and 157.
    EXPECT_EQ(chars(dump, 156 * 9 + 1, 156 * 9 + 8), "454=5530");
    // A row holds four bytes of two characters each, with ':' to '?' standing for ten to fifteen.
    // 'E' is 0x45 and gives "45", 'M' is 0x4D and gives "4="; the fifth letter, '5' or 0x35, no
    // longer fits in row 156 and opens this one, with zeros after it.
    EXPECT_EQ(chars(dump, 157 * 9 + 1, 157 * 9 + 8), "35000000");
    EXPECT_EQ(client.exchange("GEEP05157", 12).text, "35000000,OK\r");
}

TEST_F(LineReplies, FramesThatAreNotOursOrMalformedGetSilenceAndANote) {
    const struct {
        const char* frame;
        const char* note;
    } cases[] = {
        {"GMAX01", "no supply at this address"},
        {"GMAX3?", "no supply at this address"},
        {"GMAX0", "malformed frame"},
        {"GMAXx0", "malformed frame"},
        {"XXXX00", "unknown command"},
        {"gmax00", "unknown command"},
        {"GMAX001", "malformed parameter"},
        {"VOLT0012", "malformed parameter"},
        {"VOLT00abc", "malformed parameter"},
        {"SOUT002", "malformed parameter"},
        {"POWW00", "malformed parameter"},
        {"PROP00200000000000", "malformed parameter"},
        {"PROP00001201500260", "malformed parameter"},
        {"PROM000050100", "malformed parameter"},
        {"RUNP00001", "malformed parameter"},
        {"RUNM000", "malformed parameter"},
        {"GEEP00160", "malformed parameter"},
        {"GEEP0004", "malformed parameter"},
        {"SEEP000", "malformed parameter"},
        {"SEEP0016000000000", "malformed parameter"},
        {"SEEP000000000000@", "malformed parameter"},
        {"SEEP00000000000000", "malformed parameter"},
    };
    std::string burst;
    for (const auto& c : cases)
        burst += std::string(c.frame) + "\r";
    client.flush();
    // The line keeps its order: when the answer to the last frame comes first, nothing was
    // sent for the frames before it.
    client.send(burst + "GMAX05\r");
    EXPECT_EQ(client.collect(10, std::chrono::seconds(2), RawLine::Clock::now()).text,
              "600330,OK\r");

    // Having the reply in hand does not show that the log has its entry yet, so wait for the Sent
    // entry before taking the copy that is checked.
    ASSERT_TRUE(line.waitForTraffic([](const auto& entries) {
        return !entries.empty() && entries.back().direction == TrafficEntry::Direction::Sent;
    }));
    const auto entries = line.traffic();
    std::size_t i = 0;
    for (const auto& e : entries) {
        // Passes over the reply and also the closing GMAX05 request, which has no row in the
        // table; without the second condition i would run past the end of cases.
        if (e.direction != TrafficEntry::Direction::Received || i == std::size(cases))
            continue;
        EXPECT_EQ(e.text, std::string(cases[i].frame) + "\r");
        EXPECT_EQ(e.note, cases[i].note) << cases[i].frame;
        ++i;
    }
    EXPECT_EQ(line.sentReplies(), std::vector<std::string>{"600330,OK\r"});
}

TEST_F(LineReplies, LogHoldsEveryFrameAndReplyInTimeOrder) {
    client.exchange("GETD0=", 13);
    client.exchange("GMAX05", 10);
    // Two exchanges make four entries, a request and its reply each. The second request is sent
    // only once the first reply is in or its wait is over, which fixes the order expected below.
    ASSERT_TRUE(line.waitForTraffic([](const auto& e) { return e.size() >= 4; }));
    const auto entries = line.traffic();
    ASSERT_EQ(entries.size(), 4u);
    const std::string texts[] = {"GETD0=\r", "123000001,OK\r", "GMAX05\r", "600330,OK\r"};
    const int addresses[] = {13, 13, 5, 5};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(entries[i].text, texts[i]);
        EXPECT_EQ(entries[i].address, addresses[i]);
        EXPECT_EQ(entries[i].direction,
                  i % 2 ? TrafficEntry::Direction::Sent : TrafficEntry::Direction::Received);
        EXPECT_LE(entries[i].at, entries[i].end);
        if (i > 0) {
            EXPECT_LE(entries[i - 1].end, entries[i].at);
        }
    }
}

} // namespace

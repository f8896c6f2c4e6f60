/*
 * Checks how a request becomes the bytes sent to the device. The Request factories check their
 * arguments and return either a request or a refusal, and CommandFrame::build adds the address and
 * produces the frame or hands the refusal on. The tests compare whole frames byte for byte, then
 * check the refused arguments and addresses, and last the set of command words.
 */
#include "protocol/command_frame.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace protocol {
namespace {

// The request stays a Result because its factory may refuse the values; build takes that Result as
// it is, so the table needs no unwrapping.
struct FrameCase {
    int address;
    Result<Request> request;
    std::string bytes;
};

// A frame is the command word, two address characters, arguments of fixed width and a carriage
// return: address 31 with 150 gives CURR, 1?, 150. Output::On is sent as 0 and Output::Off as 1.
// An EEPROM row given as bytes is encoded first, so 0x0C becomes "0<", while row text goes in
// unchanged.
TEST(CommandFrameTest, BuildsByteExactFrames) {
    const FrameCase cases[] = {
        {5, Request::volt(123), "VOLT05123\r"},
        {0, Request::volt(50), "VOLT00050\r"},
        {31, Request::curr(150), "CURR1?150\r"},
        {0, Request::curr(5), "CURR00005\r"},
        {13, Request::getd(), "GETD0=\r"},
        {29, Request::gmax(), "GMAX1=\r"},
        {14, Request::gpal(), "GPAL0>\r"},
        {0, Request::sess(), "SESS00\r"},
        {10, Request::ends(), "ENDS0:\r"},
        {1, Request::govp(), "GOVP01\r"},
        {1, Request::gets(), "GETS01\r"},
        {1, Request::getp(), "GETP01\r"},
        {1, Request::getm(), "GETM01\r"},
        {1, Request::stop(), "STOP01\r"},
        {2, Request::sovp(410), "SOVP02410\r"},
        {2, Request::sout(Output::On), "SOUT020\r"},
        {2, Request::sout(Output::Off), "SOUT021\r"},
        {2, Request::poww(Output::On), "POWW020\r"},
        {2, Request::poww(Output::Off), "POWW021\r"},
        // Step 1 with 12.0 V, 1.50 A, 2 minutes and 30 seconds: 00 120 150 02 30.
        {0, Request::prop(0, {120, 150, 2, 30}), "PROP00001201500230\r"},
        {0, Request::prop(19, {123, 450, 5, 30}), "PROP00191234500530\r"},
        {0, Request::prom(1, {50, 100}), "PROM001050100\r"},
        {0, Request::runp(12), "RUNP000012\r"},
        {0, Request::runp(0), "RUNP000000\r"},
        {0, Request::runm(3), "RUNM003\r"},
        {0, Request::geepRow(4), "GEEP00004\r"},
        {0, Request::geepDump(), "GEEP00\r"},
        {0, Request::seep(70, "1;1;1;1;"), "SEEP000701;1;1;1;\r"},
        {0, Request::seep(120, RowBytes{0x0C, 0x0C, 0x0C, 0x0C}), "SEEP001200<0<0<0<\r"},
        {0, Request::seep(7, RowBytes{0x41, 0x42, 0x00, 0xD0}), "SEEP00007414200=0\r"},
    };
    for (const auto& c : cases) {
        auto frame = CommandFrame::build(c.address, c.request);
        ASSERT_TRUE(frame) << c.bytes;
        EXPECT_EQ(frame->bytes(), c.bytes);
        EXPECT_EQ(frame->address(), c.address);
        // The frame carries its command beside the bytes, and the two have to agree.
        EXPECT_EQ(frame->bytes().substr(0, 4), commandWord(frame->command()));
    }
}

// The cases sit just outside each limit: presets run from 1 to 9, steps from 0 to 19, seconds to
// 59. Writing to rows 8 and 57 is refused although both exist, since they bound the protected
// range. Row text needs eight characters, so seven zeros are BadLength, while seven zeros and a
// carriage return have the right length and fail as BadCharacter.
TEST(CommandFrameTest, RefusesOutOfRangeAndMalformedValues) {
    const struct {
        Result<Request> request;
        RefusalKind kind;
    } cases[] = {
        {Request::volt(1000), RefusalKind::OutOfRange},
        {Request::volt(-1), RefusalKind::OutOfRange},
        {Request::curr(1000), RefusalKind::OutOfRange},
        {Request::sovp(1000), RefusalKind::OutOfRange},
        {Request::prop(20, {120, 150, 2, 30}), RefusalKind::OutOfRange},
        {Request::prop(-1, {120, 150, 2, 30}), RefusalKind::OutOfRange},
        {Request::prop(0, {1000, 150, 2, 30}), RefusalKind::OutOfRange},
        {Request::prop(0, {120, 1000, 2, 30}), RefusalKind::OutOfRange},
        {Request::prop(0, {120, 150, 100, 30}), RefusalKind::OutOfRange},
        {Request::prop(0, {120, 150, 2, 60}), RefusalKind::OutOfRange},
        {Request::runp(10000), RefusalKind::OutOfRange},
        {Request::runp(-5), RefusalKind::OutOfRange},
        {Request::prom(0, {50, 100}), RefusalKind::OutOfRange},
        {Request::prom(10, {50, 100}), RefusalKind::OutOfRange},
        {Request::prom(1, {50, 1000}), RefusalKind::OutOfRange},
        {Request::runm(0), RefusalKind::OutOfRange},
        {Request::runm(10), RefusalKind::OutOfRange},
        {Request::geepRow(160), RefusalKind::OutOfRange},
        {Request::geepRow(-1), RefusalKind::OutOfRange},
        {Request::seep(160, RowBytes{}), RefusalKind::OutOfRange},
        {Request::seep(8, RowBytes{}), RefusalKind::OutOfRange},
        {Request::seep(57, "00000000"), RefusalKind::OutOfRange},
        {Request::seep(0, "0000000"), RefusalKind::BadLength},
        {Request::seep(0, "000000000"), RefusalKind::BadLength},
        {Request::seep(0, "0000000\r"), RefusalKind::BadCharacter},
        {Request::seep(0, "0000000A"), RefusalKind::BadCharacter},
        {Request::seep(0, "00 00000"), RefusalKind::BadCharacter},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.request);
        EXPECT_EQ(c.request.refusal().kind, c.kind) << c.request.refusal().message;
        // The refusal travels through the frame builder; no frame comes out.
        auto frame = CommandFrame::build(0, c.request);
        ASSERT_FALSE(frame);
        EXPECT_EQ(frame.refusal().message, c.request.refusal().message);
    }
}

// getd takes no argument that could be refused, so the refusal here can come from the address
// alone.
TEST(CommandFrameTest, RefusesAnAddressOffTheBus) {
    for (int address : {-1, 32}) {
        auto frame = CommandFrame::build(address, Request::getd());
        ASSERT_FALSE(frame);
        EXPECT_EQ(frame.refusal().kind, RefusalKind::BadAddress);
    }
}

TEST(CommandFrameTest, TwentyOneDistinctCommandWords) {
    std::set<std::string_view> words;
    // Counting from Gmax to Seep relies on the enumerators being contiguous, with these two at the
    // ends.
    for (int c = static_cast<int>(Command::Gmax); c <= static_cast<int>(Command::Seep); ++c) {
        const auto word = commandWord(static_cast<Command>(c));
        EXPECT_EQ(word.size(), 4u);
        for (char ch : word)
            EXPECT_TRUE(ch >= 'A' && ch <= 'Z') << word;
        words.insert(word);
    }
    // The set keeps a repeated word once, so two commands sharing a word would lower the count.
    EXPECT_EQ(words.size(), 21u);
    EXPECT_EQ(commandWord(Command::Geep), "GEEP");
    EXPECT_EQ(commandWord(Command::Seep), "SEEP");
}

} // namespace
} // namespace protocol

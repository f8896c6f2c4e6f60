// Fault injection as a caller sees it on the line, and the line's timing: pacing at 9600
// baud, the answer delay and late replies.
#include "line_test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using emulators::parseFaultPlan;
using test_support::EmulatedBus;
using namespace std::chrono_literals;

namespace {

// The sentinel is another supply's GMAX: whatever a disturbed reply leaves on the line comes
// before the sentinel's reply, so "everything up to the sentinel" is exactly what was sent.
constexpr const char* kSentinel = "GMAX05";
const std::string kSentinelReply = "600330,OK\r";

class LineFaults : public testing::Test {
protected:
    // Sends `frame` and the sentinel, returns what came before the sentinel's reply.
    std::string replyBeforeSentinel(const std::string& frame) {
        client.flush();
        client.send(frame + "\r" + kSentinel + "\r");
        std::string text;
        while (text.size() < kSentinelReply.size() ||
               text.compare(text.size() - kSentinelReply.size(), kSentinelReply.size(),
                            kSentinelReply) != 0) {
            const auto more = client.collect(1, 2s, RawLine::Clock::now()).text;
            if (more.empty())
                break;
            text += more;
        }
        EXPECT_GE(text.size(), kSentinelReply.size()) << "no sentinel reply after " << frame;
        return text.substr(0, text.size() - std::min(text.size(), kSentinelReply.size()));
    }

    EmulatedBus line{{"00:40V/5A,v=12.3,i=1.5,out=on,lock=on", "05:60V/3.3A"}, unpaced()};
    RawLine client{line.portPath()};
};

TEST_F(LineFaults, EachModeShowsInTheReply) {
    const std::string gmax = "400500,OK\r";
    const struct {
        const char* fault;
        const char* frame;
        std::string expected;
    } cases[] = {
        {"none", "GMAX00", gmax},
        {"silence", "GMAX00", ""},
        {"truncate=5", "GMAX00", "40050"},
        {"truncate=0", "GMAX00", ""},
        {"okshift=1", "GMAX00", "400500,,OK\r"},
        {"okshift=-1", "GMAX00", "400500OK\r"},
        {"okshift=1", "SESS00", ",OK\r"},
        {"extra=X?", "GMAX00", gmax + "X?"},
        {"dup", "GMAX00", gmax + gmax},
        {"dup", "SESS00", "OK\rOK\r"},
        {"sep=9", "GMAX00", "4005009OK\r"},
        {"sep=5", "GOVP00", "4205OK\r"},
        {"silence,only=GETD", "GMAX00", gmax},
        {"silence,only=GETD+GMAX", "GMAX00", ""},
        {"put=2::", "GETD00", "1:3000001,OK\r"},
        {"put=4:X,truncate=5", "GMAX00", "400X0"},
        {"split=4/5+6/5", "GOVP00", "420,OK\r"},
        {"dup,split=10/5", "GMAX00", gmax + gmax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + " " + c.frame);
        line.supply(0).setFaults(parseFaultPlan(c.fault));
        EXPECT_EQ(replyBeforeSentinel(c.frame), c.expected);
    }
}

TEST_F(LineFaults, SeparatorsOfRecordRepliesAllChange) {
    line.supply(0).setFaults(parseFaultPlan("sep=7"));
    const std::string program = client.exchange("GETP00", 223).text;
    ASSERT_EQ(program.size(), 223u);
    for (int k = 1; k <= 20; ++k)
        EXPECT_EQ(program[static_cast<std::size_t>(k * 11 - 1)], '7') << k;
    const std::string dump = client.exchange("GEEP00", 1443, 2s).text;
    ASSERT_EQ(dump.size(), 1443u);
    for (int r = 0; r < 160; ++r)
        EXPECT_EQ(dump[static_cast<std::size_t>(r * 9 + 8)], '7') << r;
    EXPECT_EQ(client.exchange("GEEP00004", 12).text.substr(8), "7OK\r");
}

TEST_F(LineFaults, FlagAndUnusedCharactersOfTheFrontPanel) {
    const std::string plain = client.exchange("GPAL00", 72).text;
    ASSERT_EQ(plain.size(), 72u);
    const std::size_t flags[] = {36, 46, 63, 66};
    const std::size_t separators[] = {9, 18, 27};
    const std::pair<std::size_t, std::size_t> unused[] = {
        {37, 39}, {47, 48}, {55, 62}, {64, 65}, {67, 69}};

    for (const char flag : {':', '?'}) {
        line.supply(0).setFaults(parseFaultPlan(std::string("flags=") + flag));
        const std::string reply = client.exchange("GPAL00", 72).text;
        ASSERT_EQ(reply.size(), 72u);
        for (std::size_t i = 1; i <= 72; ++i) {
            const bool isFlag = std::find(std::begin(flags), std::end(flags), i) != std::end(flags);
            EXPECT_EQ(reply[i - 1], isFlag ? flag : plain[i - 1]) << "character " << i;
        }
    }

    line.supply(0).setFaults(parseFaultPlan("unused=0,sep=0"));
    const std::string reply = client.exchange("GPAL00", 72).text;
    ASSERT_EQ(reply.size(), 72u);
    std::string expected = plain;
    for (std::size_t s : separators)
        expected[s - 1] = '0';
    for (const auto& [first, last] : unused)
        for (std::size_t i = first; i <= last; ++i)
            expected[i - 1] = '0';
    EXPECT_EQ(reply, expected);
}

TEST_F(LineFaults, SilenceLosesTheRequestWhileALostReplyKeepsItsEffect) {
    line.supply(0).setFaults(parseFaultPlan("silence,only=VOLT"));
    EXPECT_EQ(replyBeforeSentinel("VOLT00200"), "");
    EXPECT_DOUBLE_EQ(line.supply(0).state().setVolts, 12.3);

    line.supply(0).setFaults(parseFaultPlan("truncate=0,only=VOLT"));
    EXPECT_EQ(replyBeforeSentinel("VOLT00200"), "");
    EXPECT_DOUBLE_EQ(line.supply(0).state().setVolts, 20.0);
}

TEST_F(LineFaults, ACountedFaultEndsAfterItsReplies) {
    line.supply(0).setFaults(parseFaultPlan("silence,only=RUNP,times=2"));
    EXPECT_EQ(replyBeforeSentinel("GMAX00"), "400500,OK\r");
    EXPECT_EQ(replyBeforeSentinel("RUNP000001"), "");
    EXPECT_EQ(replyBeforeSentinel("RUNP000001"), "");
    EXPECT_EQ(replyBeforeSentinel("RUNP000001"), "OK\r");
    EXPECT_TRUE(line.supply(0).faults().empty());

    // The first requests may pass before the fault starts.
    line.supply(0).setFaults(parseFaultPlan("silence,only=RUNP,after=2,times=1"));
    EXPECT_EQ(replyBeforeSentinel("RUNP000001"), "OK\r");
    EXPECT_EQ(replyBeforeSentinel("GMAX00"), "400500,OK\r"); // not counted
    EXPECT_EQ(replyBeforeSentinel("RUNP000001"), "OK\r");
    EXPECT_EQ(replyBeforeSentinel("RUNP000001"), "");
    EXPECT_EQ(replyBeforeSentinel("RUNP000001"), "OK\r");
}

// A held reply, and the sentinel's behind it, go out only once let go; a release given before
// the held request is kept for it.
TEST_F(LineFaults, AHeldReplyWaitsUntilItIsLetGo) {
    using Direction = emulators::TrafficEntry::Direction;
    const auto count = [&](Direction direction) {
        const auto entries = line.traffic();
        return std::count_if(entries.begin(), entries.end(),
                             [&](const auto& e) { return e.direction == direction; });
    };
    line.supply(0).setFaults(parseFaultPlan("hold,only=GMAX,times=1"));
    client.flush();
    client.send(std::string("GMAX00\r") + kSentinel + "\r");
    ASSERT_TRUE(line.waitForFrames(2));
    // Both requests are in and answered, but the held reply cannot go before it is let go.
    EXPECT_EQ(count(Direction::Sent), 0);
    EXPECT_EQ(line.waitingAtPort(), 0);
    line.bus().releaseHeldReply();
    EXPECT_EQ(client.collect(20, 2s, RawLine::Clock::now()).text, "400500,OK\r" + kSentinelReply);

    line.bus().releaseHeldReply();
    line.supply(0).setFaults(parseFaultPlan("hold,times=1"));
    EXPECT_EQ(replyBeforeSentinel("SESS00"), "OK\r");
    EXPECT_TRUE(line.supply(0).faults().empty());
}

TEST_F(LineFaults, NotesInTheLogNameTheFault) {
    line.supply(0).setFaults(parseFaultPlan("late=1,only=GMAX"));
    client.exchange("GMAX00", 10);
    ASSERT_TRUE(line.waitForTraffic([](const auto& e) { return e.size() >= 2; }));
    const auto entries = line.traffic();
    EXPECT_EQ(entries[0].note, "fault: late=1,only=GMAX");
    EXPECT_EQ(entries[1].note, "fault: late=1,only=GMAX");
}

// Timing runs on a paced line with the default answer delay.
class LineTiming : public testing::Test {
protected:
    static constexpr double kCharacterMs = 10.0 / 9600 * 1000;

    EmulatedBus line{{"00:20V/10A", "05:60V/3.3A"}};
    RawLine client{line.portPath()};
};

TEST_F(LineTiming, RepliesArriveAtNineThousandSixHundredBaud) {
    const auto reply = client.exchange("GETP00", 223, 2s);
    ASSERT_EQ(reply.text.size(), 223u);
    // The last character cannot be complete before 223 character times after the request; a
    // busy machine only delays it.
    const double lastMs = std::chrono::duration<double, std::milli>(reply.lastAfter).count();
    EXPECT_GE(lastMs, 223 * kCharacterMs);

    // Unpaced, the whole reply goes out in one write: its first and last character together.
    ASSERT_TRUE(line.waitForTraffic([](const auto& entries) { return entries.size() >= 2; }));
    line.bus().setPacing(false);
    line.clearTraffic();
    const auto fast = client.exchange("GETP00", 223, 2s);
    ASSERT_EQ(fast.text.size(), 223u);
    ASSERT_TRUE(line.waitForTraffic([](const auto& entries) { return entries.size() >= 2; }));
    const auto sent = line.traffic().at(1);
    EXPECT_EQ(sent.direction, emulators::TrafficEntry::Direction::Sent);
    EXPECT_EQ(sent.at, sent.end);
}

// A reply in bursts, as a USB adapter hands it on: each part after its pause, the pauses
// adding up. A busy machine only delays the parts, so the pauses are lower bounds.
TEST_F(LineTiming, ASplitReplyStallsAtEachPlace) {
    line.supply(0).setFaults(parseFaultPlan("split=4/40+6/40,only=GOVP"));
    const auto start = RawLine::Clock::now();
    client.send("GOVP00\r");
    const auto reply = client.collect(7, 2s, start);
    EXPECT_EQ(reply.text, "210,OK\r");
    EXPECT_GE(reply.lastAfter, 80ms + std::chrono::microseconds(int(7 * kCharacterMs * 1000)));
}

TEST_F(LineTiming, PacedRequestsAreTakenWhenTheirLastCharacterHasComeIn) {
    line.bus().setRequestPacing(true);
    const auto written = RawLine::Clock::now();
    // Two frames in one write: on the wire the second follows the first character by character.
    client.send("GMAX00\rGETD05\r");
    ASSERT_TRUE(line.waitForTraffic([](const auto& e) { return e.size() >= 4; }));
    std::vector<emulators::TrafficEntry> requests;
    for (const auto& entry : line.traffic())
        if (entry.direction == emulators::TrafficEntry::Direction::Received)
            requests.push_back(entry);
    ASSERT_EQ(requests.size(), 2u);
    const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    EXPECT_GE(ms(requests[0].at - written), 7 * kCharacterMs);
    EXPECT_GE(ms(requests[1].at - requests[0].at), 7 * kCharacterMs - 0.001);
    // The reply waits for its request: answered after the request came in, not before.
    const auto reply = client.collect(10 + 13, 2s, written);
    EXPECT_EQ(reply.text.size(), 23u);
    EXPECT_EQ(reply.text.substr(0, 10), "2001000OK\r");
    EXPECT_GE(ms(reply.firstAfter), 7 * kCharacterMs + 2 + kCharacterMs);
}

TEST_F(LineTiming, ALateReplyArrivesAfterTheWaitThatExpectedIt) {
    line.supply(0).setFaults(parseFaultPlan("late=150,only=GMAX"));
    const auto start = RawLine::Clock::now();
    // A caller waiting 0.1 s for GMAX sees nothing ...
    EXPECT_EQ(client.exchange("GMAX00", 10, 100ms).text, "");
    // ... and the reply turns up later, as a tail that the next exchange must discard.
    const auto late = client.collect(10, 1s, start);
    EXPECT_EQ(late.text, "2001000OK\r");
    EXPECT_GE(late.firstAfter, 150ms);

    // The fault is the supply's at 00 alone: the one at 05 answers undisturbed.
    ASSERT_TRUE(line.waitForTraffic([](const auto& entries) {
        return std::any_of(entries.begin(), entries.end(), [](const auto& e) {
            return e.direction == emulators::TrafficEntry::Direction::Sent;
        });
    })) << "the late reply is logged";
    line.clearTraffic();
    const auto onTime = client.exchange("GMAX05", 10);
    EXPECT_EQ(onTime.text, "600330,OK\r");
    ASSERT_TRUE(line.waitForTraffic([](const auto& entries) { return entries.size() >= 2; }));
    for (const auto& entry : line.traffic())
        EXPECT_EQ(entry.note, "") << entry.text;
}

} // namespace

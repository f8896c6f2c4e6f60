// The poll pass over a fake window: the next tick's interval, the reading of a GETD reply, the
// order of the exchanges, the closing check, and the history of many passes.

#include "fake_multi_host.h"

#include "multi_panel/poll_pass.h"
#include "multi_panel/poll_rules.h"
#include "platform/clock.h"

#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

namespace {

using multi_panel::kEndOfHistory;
using multi_panel::kNoReading;
using multi_panel::PollReading;
using protocol::CallSite;
using protocol::Command;
using test_support::runTask;
using namespace std::chrono_literals;

// The interval is what the pass left of the period, but at least a fifth of the period, less 30 ms
// and rounded to a whole number with halves to even. At 4 s, a pass of 250 ms leaves 3750 and
// gives 3720; a pass of 3500 ms leaves only 500, so the fifth, 800, is used and gives 770.
TEST(PollRules, TheNextIntervalFollowsThePeriodLessThePassDuration) {
    struct Case {
        const char* name;
        int period;       // s
        double elapsedMs; // the pass's duration
        int interval;     // ms
    };
    // The period is held to 1 - 65 s before the fifth is taken: 100 s after a long pass gives
    // 65000 / 5 - 30 = 12970, where the uncut period would give 19970.
    const Case cases[] = {
        {"4 s, a pass of 250 ms", 4, 250, 3720},
        {"4 s, a pass of 3500 ms: a fifth of the period", 4, 3500, 770},
        {"6 s, a pass of the whole period", 6, 6000, 1170},
        {"60 s, a pass of 0 ms", 60, 0, 59970},
        {"R of 800.5 ms: 770.5 rounds to the even 770", 4, 3199.5, 770},
        {"R of 801.5 ms: 771.5 rounds to the even 772", 4, 3198.5, 772},
        {"10 s, a pass of 2 s", 10, 2000, 7970},
        {"a period of 0 s counts as 1 s", 0, 0, 970},
        {"a period of 100 s counts as 65 s", 100, 0, 64970},
        {"a period of 100 s after a long pass", 100, 200000, 12970},
        {"a negative period counts as 1 s", -5, 50, 920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int interval = multi_panel::nextPollIntervalMs(c.period, c.elapsedMs);
        EXPECT_EQ(interval, c.interval);
        // With the period held to 1 - 65 s and a pass of 0 ms or more, the result lies between 200
        // - 30 = 170 and 65000 - 30 = 64970, well inside these bounds.
        EXPECT_GE(interval, 1);
        EXPECT_LE(interval, 65535);
    }
}

// The reply is read by position: four characters of volts in hundredths, four of amps in
// thousandths, and OK at index 10. So 1234 and 0567 give 12.34 V and 0.567 A. Without OK exactly
// there, both values become kNoReading, however good the digits look.
TEST(PollRules, AGetdReplyGivesAReadingOnlyWithOkInItsPlace) {
    struct Case {
        const char* name;
        QString reply;
        PollReading reading;
    };
    // Once OK is in place, a bad field does not void the reading. Each field counts by its leading
    // whole number, or 0 if it has none: "12.3" stops at the point and gives 0.12, "1,23" gives
    // 0.01, and letters give 0 rather than kNoReading.
    const Case cases[] = {
        {"a full reply", "123405671,OK\r", {12.34f, 0.567f}},
        {"constant current", "040020000,OK\r", {4.0f, 2.0f}},
        {"zeros", "000000001,OK\r", {0, 0}},
        {"the largest fields", "999999991,OK\r", {99.99f, 9.999f}},
        {"no OK", "123405671,NO\r", {kNoReading, kNoReading}},
        {"OK one place early", "12340567,OK\r", {kNoReading, kNoReading}},
        {"a short reply", "1234056", {kNoReading, kNoReading}},
        {"an empty reply", "", {kNoReading, kNoReading}},
        {"OK with letters in the fields", "abcdefgh1,OK\r", {0, 0}},
        {"a field with its own point", "12.3ab561,OK\r", {0.12f, 0}},
        {"a field with a comma", "1,2305671,OK\r", {0.01f, 0.567f}},
        {"blanks before the digits", " 12305671,OK\r", {1.23f, 0.567f}},
        {"a longer reply with OK in place", "123405671,OK\rXX", {12.34f, 0.567f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(multi_panel::pollReading(c.reply), c.reading);
    }
}

// Three connected supplies on a 4 s period, with time moved only by the fake replies, so that the
// duration of a pass, and with it the interval, is exact.
class PollPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is set for the whole process, so TearDown must take it back before this
        // fixture's clock is destroyed.
        platform::setClock(&clock);
        opening = std::make_shared<supply_session::Opening>();
        state.SamplingInterval = 4;
        for (int address : {5, 13, 20}) {
            multi_panel::SupplySlot& slot = state.Supply[std::size_t(address)];
            slot.Connect = true;
            // Puts the end mark in the newest column. The first pass then pushes it to column 1,
            // behind the first reading.
            slot.startHistoryAfresh();
        }
        // Each exchange takes 40 ms; 05 and 13 answer, 20 is silent.
        host.reply = [this](const FakeMultiHost::Sent& sent) {
            // Moving the clock inside the reply makes the time pass during the exchange, where the
            // pass measures it.
            clock.advance(40ms);
            if (sent.address == "05")
                return QString("123405671,OK\r");
            if (sent.address == "13")
                return QString("050010001,OK\r");
            // An empty reply stands for silence; it has no OK in place and so decodes to
            // kNoReading.
            return QString();
        };
    }
    void TearDown() override { platform::setClock(nullptr); }
    void pass() { runTask(multi_panel::pollPass(host, state, opening)); }
    const multi_panel::SupplySlot& slot(int address) const {
        return state.Supply[std::size_t(address)];
    }

    platform::ManualClock clock;
    FakeMultiHost host;
    MultiFrmState state;
    supply_session::OpeningToken opening;
};

TEST_F(PollPassTest, EveryConnectedAddressIsAskedInOrderThenTheViewIsRedrawnAndTheTimerSet) {
    pass();
    ASSERT_EQ(host.sent.size(), 3u);
    const char* addresses[] = {"05", "13", "20"};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(host.sent[k].address, addresses[k]);
        EXPECT_EQ(host.sent[k].command, Command::Getd);
        EXPECT_EQ(host.sent[k].site, CallSite::MultiPollGetd);
    }
    // Row 0 of Samples holds volts and row 1 amps; column 0 is the newest reading.
    EXPECT_FLOAT_EQ(slot(5).Samples[0][0], 12.34f);
    EXPECT_FLOAT_EQ(slot(5).Samples[1][0], 0.567f);
    EXPECT_FLOAT_EQ(slot(13).Samples[0][0], 5);
    EXPECT_FLOAT_EQ(slot(13).Samples[1][0], 1);
    // A silent supply still gets a new column, so its history keeps step with those of the
    // supplies that answered.
    EXPECT_EQ(slot(20).Samples[0][0], kNoReading);
    EXPECT_EQ(slot(20).Samples[1][0], kNoReading);
    for (int address : {5, 13, 20})
        EXPECT_EQ(slot(address).Samples[0][1], kEndOfHistory);
    // Slots outside the roster are not touched.
    EXPECT_EQ(slot(6).Samples[0][0], 0);
    EXPECT_EQ(host.redraws, 1);
    // Three exchanges of 40 ms at 4 s: 4000 - 120 - 30.
    EXPECT_EQ(host.intervals, std::vector<int>{3850});

    // An empty roster: the pass only redraws and sets the period less 30 ms.
    for (auto& each : state.Supply)
        each.Connect = false;
    // Only the list of frames is cleared; redraws and intervals go on counting from the first
    // pass, hence 2 redraws below.
    host.sent.clear();
    pass();
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(host.redraws, 2);
    EXPECT_EQ(host.intervals.back(), 3970);
}

// The pass checks after each exchange whether the panel is still open, and a close found there
// skips the decoding, the remaining addresses, the redraw and the timer.
TEST_F(PollPassTest, APanelClosedDuringAnExchangeEndsThePassThere) {
    // Known values replace the end mark, so that the shift and the missing decode can be told
    // apart below.
    state.Supply[13].Samples[0][0] = 7;
    state.Supply[13].Samples[1][0] = 0.7f;
    host.duringWait = [this](const FakeMultiHost::Sent& sent) {
        if (sent.address == "13")
            host.open = false;
    };
    pass();
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_FLOAT_EQ(slot(5).Samples[0][0], 12.34f);
    // 13's history has moved on, but the reply that came after the close is not decoded.
    EXPECT_FLOAT_EQ(slot(13).Samples[0][1], 7);
    // The shift copies column 0 to column 1 and leaves the old value standing until a reply is
    // decoded over it.
    EXPECT_FLOAT_EQ(slot(13).Samples[0][0], 7);
    // Address 20 was never reached, so its history has not even been shifted.
    EXPECT_EQ(slot(20).Samples[0][0], kEndOfHistory);
    EXPECT_EQ(host.redraws, 0);
    EXPECT_TRUE(host.intervals.empty());

    // An opening that has stopped ends the pass the same way.
    host = FakeMultiHost();
    // The new host is open again and has no reply hook, so only the stopped opening can end this
    // pass.
    opening->closed = true;
    pass();
    // One frame still goes out although the opening was closed beforehand: the check comes after
    // the exchange, not before it.
    EXPECT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.redraws, 0);
}

TEST_F(PollPassTest, AHistoryHoldsTheLast1801ReadingsAndTheEndMarkBehindFewer) {
    int polled = 0;
    host.reply = [&](const FakeMultiHost::Sent&) {
        ++polled;
        // Volts x 100 counts the passes: pass n reads n / 100 V.
        return QString::asprintf("%04d00011,OK\r", polled % 10000);
    };
    // With a single supply connected there is one exchange a pass, so the count of replies equals
    // the count of passes.
    for (auto& each : state.Supply)
        each.Connect = false;
    state.Supply[5].Connect = true;
    // A reference into the slot, so each look below sees the current history.
    const auto& volts = slot(5).Samples[0];
    for (int n = 1; n <= 1805; ++n) {
        pass();
        // 1800 is the last pass at which the end mark still fits, in column 1800; the next pass
        // pushes it out and the history is full.
        if (n == 3 || n == 1800) {
            SCOPED_TRACE(n);
            EXPECT_FLOAT_EQ(volts[0], float(n) / 100);
            // The very first reading, 0.01 V, sits just in front of the end mark.
            EXPECT_FLOAT_EQ(volts[std::size_t(n - 1)], 0.01f);
            EXPECT_EQ(volts[std::size_t(n)], kEndOfHistory);
            EXPECT_EQ(slot(5).Samples[1][std::size_t(n)], kEndOfHistory);
        }
    }
    // 1805 passes: the newest 1801 readings, 18.05 V down to 0.05 V.
    for (std::size_t j = 0; j < multi_panel::kHistoryLength; ++j)
        ASSERT_FLOAT_EQ(volts[j], float(1805 - int(j)) / 100) << "column " << j;
}

} // namespace

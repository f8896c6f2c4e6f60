// The panel's exchange and scan against the emulated line, on an open panel whose roster has
// no rows.

#include "multi_fixture.h"

#include "emulators/fault_plan.h"

#include "tests/support/wait_until.h"

#include <QPushButton>

namespace {

using namespace std::chrono_literals;
using emulators::TrafficEntry;
using protocol::CallSite;
using protocol::Request;
using test_support::runTask;
using test_support::waitUntil;

// Drives MultiFutComm directly, then through the scan button, and judges it by two things: the
// reply text each task returns and the traffic the emulated line recorded. Each test opens the
// panel through start, which leaves the log empty, so the frames found later come from the test's
// own requests. The tests that need an exchange caught in the middle make supply 05 answer late.
// They then act while that reply is outstanding, either requesting a second exchange or closing
// the panel.
class ExchangeTest : public MultiPanelTest {
protected:
    // Hides the fixture's start, so the call inside must stay qualified or it would call itself.
    // The roster is emptied before the opening because the opening asks each roster address for
    // its ratings.
    void start(const std::vector<std::string>& supplies) {
        MultiPanelTest::start(supplies);
        keepRosterRows(0);
        openMulti();
        line->clearTraffic();
    }
    // When the frame `text` arrived, and when the reply to it ended.
    static std::optional<TrafficEntry> entry(const test_support::EmulatedBus::Entries& log,
                                             TrafficEntry::Direction direction, int address) {
        // The first match wins, so the caller has to clear the log between cases or an earlier
        // case's entry would be found.
        for (const TrafficEntry& each : log)
            if (each.direction == direction && each.address == address)
                return each;
        return std::nullopt;
    }
};

TEST_F(ExchangeTest, TwoExchangesRequestedAtOnceTakeTurnsOnTheLine) {
    struct Case {
        const char* name;
        Request first; // to address 05, whose replies come 20 ms late
        CallSite firstSite;
        Request second; // to address 13
        CallSite secondSite;
        // A GMAX reply is compared whole: 60 V and 3.3 A give "600330,OK" and CR, 10 characters.
        // For GETD only the length of 13 and the last four characters are checked, not the
        // reading.
        int firstLength; // the replies as the supplies send them: their length and end
        QString firstEnd;
        QString secondReply;
    };
    const Case cases[] = {
        {"two scans", Request::gmax(), CallSite::ScanGmax, Request::gmax(), CallSite::ScanGmax, 10,
         "600330,OK\r", "400500,OK\r"},
        {"a set-point during a poll", Request::getd(), CallSite::MultiPollGetd, *Request::volt(123),
         CallSite::MultiSetVolt, 13, ",OK\r", "OK\r"},
    };
    start({"05:60V/3.3A", "13:40V/5A"});
    // The second request is made while the first waits for its late reply; the lateness leaves
    // the first exchange most of its time-out (0.1 s for the poll's GETD) even on a loaded
    // machine.
    line->supply(5).setFaults(emulators::parseFaultPlan("late=20"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line->clearTraffic();
        // Both tasks exist before either is awaited; awaiting the first here would remove the
        // contention under test.
        auto first = multi->MultiFutComm("05", c.first, c.firstSite);
        auto second = multi->MultiFutComm("13", c.second, c.secondSite);
        const QString firstReply = runTask(std::move(first), 2s);
        EXPECT_EQ(firstReply.size(), c.firstLength);
        EXPECT_TRUE(firstReply.endsWith(c.firstEnd)) << firstReply.toStdString();
        EXPECT_EQ(runTask(std::move(second), 2s), c.secondReply);

        // Two frames received and two replies sent make four entries; the times are compared only
        // once all are logged.
        ASSERT_TRUE(line->waitForTraffic([](const auto& log) { return log.size() == 4; }));
        const auto log = line->traffic();
        const auto firstAnswer = entry(log, TrafficEntry::Direction::Sent, 5);
        const auto secondFrame = entry(log, TrafficEntry::Direction::Received, 13);
        ASSERT_TRUE(firstAnswer && secondFrame);
        EXPECT_GE(secondFrame->at, firstAnswer->end) << "the second frame overlapped a reply";
    }
}

// The field is the address divided by 16, then the remainder added to the character '0': 13 gives
// "0=", 31 gives "1?". Nine texts yield five frames, because 32, the empty text, "1a" and " 7"
// send nothing.
TEST_F(ExchangeTest, AddressTextsReachTheLineAsTheirAddressField) {
    start({"07:20V/5A", "10:20V/5A", "13:20V/5A", "31:20V/5A"});
    for (const char* address : {"7", "07", "10", "13", "31", "32", "", "1a", " 7"})
        runTask(multi->MultiFutComm(address, Request::gmax(), CallSite::ScanGmax));
    EXPECT_EQ(frames(), QStringList({"GMAX07", "GMAX07", "GMAX0:", "GMAX0=", "GMAX1?"}));
}

TEST_F(ExchangeTest, ClosingEndsAWaitingExchangeAndFreesThePort) {
    start({"00:20V/10A", "05:60V/3.3A"});
    line->supply(5).setFaults(emulators::parseFaultPlan("late=150"));
    auto waiting = multi->MultiFutComm("05", Request::gmax(), CallSite::ScanGmax);
    // The frame must be on the line before the panel closes, so that the closing meets an exchange
    // already waiting for its reply.
    ASSERT_TRUE(waitForFrames(1));
    EXPECT_TRUE(multi->Comm1.isOpen());
    runTask(frame->MnuSC_S_Click(), 10s);
    EXPECT_FALSE(multi->isOpen());
    // The abandoned exchange still finishes, with an empty text, so whoever awaits it is not left
    // hanging.
    EXPECT_EQ(runTask(std::move(waiting), 1s), "");
    // Nothing more goes out for the closed panel.
    EXPECT_EQ(runTask(multi->MultiFutComm("05", Request::gmax(), CallSite::ScanGmax)), "");
    // The single-supply panel opened by the click sends frames of its own to 00, so only the first
    // frame and the count for 05 are checked.
    EXPECT_EQ(frames().first(), "GMAX05");
    EXPECT_EQ(frames().count("GMAX05"), 1);
}

TEST_F(ExchangeTest, ScanMarksTheAnsweringRowsOfA32RowGrid) {
    start({"00:20V/10A", "05:60V/3.3A", "13:40V/5A"});
    multi_panel::ConnectGrid& grid = window().connectGrid();
    // Row 0 stays as the heading, which puts address n in row n + 1.
    grid.setRows(1);
    for (int address = 0; address < multi_panel::kSlots; ++address) {
        // Marks are set beforehand on silent addresses such as 02, to be cleared, and on 00 and
        // 13, to be kept.
        const bool marked = address % 2 == 0 || address == 13;
        grid.addRow(QString::asprintf("%02d\tplace\t%s\t%s\tnote", address, marked ? "Y" : "",
                                      marked ? "Y" : ""));
    }
    grid.setText(1 + 5, multi_panel::ConnectGrid::Visible, ""); // 05 answers, not visible
    window().CmdAutoScan()->click();
    ASSERT_TRUE(waitUntil([&] { return frames().size() == multi_panel::kSlots; }, 15s));
    // The last frame going out does not end the scan, as its reply is still awaited; the arrow
    // pointer returning shows that the rows are final.
    ASSERT_TRUE(waitUntil([&] { return window().form()->cursor().shape() == Qt::ArrowCursor; }));

    for (int address = 0; address < multi_panel::kSlots; ++address) {
        SCOPED_TRACE(address);
        const int row = address + 1;
        const bool answers = address == 0 || address == 5 || address == 13;
        EXPECT_EQ(grid.text(row, 2), answers ? "Y" : "");
        // An answer sets column 2 but leaves column 3 as it was, so 05 becomes connected without
        // becoming visible; silence clears both.
        EXPECT_EQ(grid.text(row, 3), answers && address != 5 ? "Y" : "");
        EXPECT_EQ(grid.text(row, 1), "place");
    }
    EXPECT_EQ(frames().first(), "GMAX00");
    EXPECT_EQ(frames().last(), "GMAX1?");
}

} // namespace

// The set-point boxes on an open window against the emulated line: what Enter sends to the
// selected supply, refusals, leaving a box, live colours, the tooltip, and a set-point asked for
// while a poll exchange waits.

#include "multi_fixture.h"

#include "emulators/fault_plan.h"
#include "platform/twips_colour.h"

#include "tests/support/wait_until.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

namespace {

using namespace std::chrono_literals;
using emulators::TrafficEntry;

class SetPointPanelTest : public MultiPanelTest {
protected:
    // Supplies at 00 (20 V / 10 A), 05 (60 V / 3.3 A, limit 30 V) and 13.
    void open() {
        start({{"00:20V/10A", "05:60V/3.3A,uvl=30", "13:40V/5A"}});
        keepRosterRows(14);
        openMulti();
    }
    QLineEdit* box(int index) const { return window().TextSetVC(index); }
    void type(int index, const QString& text) {
        box(index)->clear();
        QTest::keyClicks(box(index), text);
    }
    // Enter in a box, and the set-point frames (VOLT, CURR) the line received for it: the
    // exchange Enter started (if any) has ended and its frame has reached the line.
    QStringList enter(int index) {
        line->clearTraffic();
        QTest::keyClick(box(index), Qt::Key_Return);
        EXPECT_TRUE(test_support::waitUntil([&] { return !multi->Comm1.busy(); }));
        letRun();
        return setPointFrames();
    }
    QStringList setPointFrames() const {
        QStringList sent;
        for (const QString& frame : frames())
            if (frame.startsWith("VOLT") || frame.startsWith("CURR"))
                sent << frame;
        return sent;
    }
    static std::uint32_t colourOf(QLineEdit* box) {
        return platform::colourValue(box->palette().color(QPalette::Text));
    }
};

TEST_F(SetPointPanelTest, EnterSendsToTheSelectedSupplyOrRefuses) {
    open();
    multi->SelectChannel(5);
    struct Case {
        int selected, box;
        const char* typed;
        const char* text; // the box afterwards, its whole text selected
        const char* sent; // the frame, empty: nothing
        const char* message;
    };
    const Case cases[] = {
        {5, 0, "12.34", "12.3V", "VOLT05123", ""},
        {5, 0, "30.04", "00.0V", "", "Voltage must be 1 - 30 and 1 digit of precision ."},
        {5, 0, "12,5", "12.5V", "VOLT05125", ""},
        {5, 1, "0.004", "0.00A", "CURR05000", ""},
        {0, 1, "10", "0.00A", "", "Current must be 0.01 - 10 and 2 digit of precision ."},
        {0, 1, "9.99", "9.99A", "CURR00999", ""},
        {13, 0, "40", "40.0V", "VOLT0=400", ""},
        {1, 0, "5", "00.0V", "", "Voltage must be 1 - 0 and 1 digit of precision ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << " " << c.typed);
        multi->SelectChannel(c.selected);
        dialogs.clearRecord();
        if (*c.message)
            dialogs.answer(platform::Answer::Ok);
        type(c.box, c.typed);
        const QStringList sent = enter(c.box);
        EXPECT_EQ(sent.join(' '), c.sent);
        EXPECT_EQ(dialogs.texts().join('|'), c.message);
        EXPECT_EQ(box(c.box)->text(), c.text);
        EXPECT_EQ(box(c.box)->selectedText(), c.text);
    }
    // The supply took the values (its reply is not looked at).
    EXPECT_DOUBLE_EQ(line->supply(5).state().setVolts, 12.5);
    EXPECT_DOUBLE_EQ(line->supply(0).state().setAmps, 9.99);
}

TEST_F(SetPointPanelTest, LeavingKeyReleasesAndTheTooltip) {
    open();
    multi->SelectChannel(5);
    const auto leave = [&](int index) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box(index), &out);
    };
    // Leaving an empty voltage box: the message and "0.00V", nothing sent.
    line->clearTraffic();
    dialogs.answer(platform::Answer::Ok);
    leave(0);
    EXPECT_EQ(dialogs.texts().join('|'), "Voltage must be 1 - 30 and 1 digit of precision .");
    EXPECT_EQ(box(0)->text(), "0.00V");
    EXPECT_EQ(colourOf(box(0)), platform::colourValue(platform::colourFromValue(0x80000008)));
    type(1, "2.5");
    leave(1);
    EXPECT_EQ(box(1)->text(), "2.50A");
    EXPECT_EQ(colourOf(box(1)), 0x8000u);
    // A message box taking the keyboard is no departure from the box.
    dialogs.clearRecord();
    QFocusEvent popup(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(box(0), &popup);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(setPointFrames().isEmpty());

    // Every key release colours both boxes from both values.
    struct Colours {
        const char *volts, *amps;
        std::uint32_t colour;
    };
    for (const Colours& c :
         {Colours{"12", "1.5", 0x8000}, Colours{"0.5", "1.5", 0x8000}, Colours{"31", "1.5", 0},
          Colours{"12", "3.4", 0}, Colours{"12,5", "3,3", 0x8000}, Colours{"12", "", 0}}) {
        SCOPED_TRACE(testing::Message() << c.volts << " / " << c.amps);
        box(1)->setText(c.amps);
        type(0, c.volts);
        EXPECT_EQ(colourOf(box(0)), c.colour);
        EXPECT_EQ(colourOf(box(1)), c.colour);
    }

    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(box(0), &move);
    EXPECT_EQ(box(0)->toolTip(), "Set Address 05 PS Voltage");
    multi->SelectChannel(7);
    QCoreApplication::sendEvent(box(1), &move);
    EXPECT_EQ(box(1)->toolTip(), "Set Address 07 PS Current");
}

TEST_F(SetPointPanelTest, SetPointAskedForDuringAPollWaitGoesOutAfterItsReply) {
    open();
    multi->SelectChannel(5);
    type(0, "12.3");
    line->supply(5).setFaults(emulators::parseFaultPlan("late=60,only=GETD"));
    line->clearTraffic();
    auto poll =
        multi->MultiFutComm("05", protocol::Request::getd(), protocol::CallSite::MultiPollGetd);
    ASSERT_TRUE(waitForFrames(1));
    QTest::keyClick(box(0), Qt::Key_Return); // inside the GETD's 0.1 s
    const QString reply = test_support::runTask(std::move(poll), 2s);
    EXPECT_EQ(reply.size(), 13);
    EXPECT_TRUE(reply.endsWith(",OK\r")) << reply.toStdString();
    ASSERT_TRUE(test_support::waitUntil([&] { return line->traffic().size() >= 4; }))
        << frames().join(" ").toStdString();

    const auto log = line->traffic();
    const auto find = [&](TrafficEntry::Direction direction, const std::string& start) {
        for (const TrafficEntry& each : log)
            if (each.direction == direction && each.text.rfind(start, 0) == 0)
                return std::optional<TrafficEntry>(each);
        return std::optional<TrafficEntry>();
    };
    const auto getd = find(TrafficEntry::Direction::Received, "GETD05");
    const auto getdReply = find(TrafficEntry::Direction::Sent, "");
    const auto volt = find(TrafficEntry::Direction::Received, "VOLT05123");
    ASSERT_TRUE(getd && getdReply && volt);
    EXPECT_GE(volt->at, getdReply->end) << "the set-point overlapped the GETD's reply";
}

} // namespace

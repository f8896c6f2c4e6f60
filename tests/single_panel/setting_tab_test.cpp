// The Setting page against the emulated supply: sampling time, voltage upper limit and output
// state at power-on.

#include "panel_fixture.h"

#include "emulators/eeprom_image.h"
#include "emulators/fault_plan.h"
#include "tests/support/wait_until.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using namespace std::chrono_literals;

// Frames are searched in a copy of the traffic, so takeTraffic() must come before received(). The
// pointers it returns lead into that copy and hold only until the next takeTraffic().
class SettingTest : public PanelTest {
protected:
    PanelControls window() { return PanelControls(*panel); }
    void pressOk() { test_support::runTask(panel->CmdOK_Click(), 5s); }
    // Gives the first match, or null when the supply never got the frame. The log keeps the
    // closing carriage return, so it is added here and callers leave it out.
    const emulators::TrafficEntry* received(const std::string& frame) const {
        for (const auto& entry : traffic_)
            if (entry.direction == emulators::TrafficEntry::Direction::Received &&
                entry.text == frame + "\r")
                return &entry;
        return nullptr;
    }
    void takeTraffic() { traffic_ = line->traffic(); }

private:
    test_support::EmulatedBus::Entries traffic_;
};

TEST_F(SettingTest, OkWritesTheLimitReadsItBackAndWritesThePowerOnState) {
    start({"00:40V/5A,uvl=41,out=on"});
    openSingle();
    PanelControls w = window();
    w.Tab1->setCurrentIndex(4);
    w.TextUVL->setText("35.54V");
    w.OptOutput[1]->setChecked(true);
    // Drops the traffic of opening the window, so that the frames found below can only come from
    // OK.
    line->clearTraffic();
    pressOk();
    takeTraffic();
    // 35.54 V is rounded to 355 tenths, after the address 00.
    const auto* sovp = received("SOVP00355");
    const auto* govp = received("GOVP00");
    // The address 00 followed by 1, which stands for OFF at power-on, the button chosen above.
    const auto* poww = received("POWW001");
    ASSERT_TRUE(sovp && govp && poww) << frames().join(' ').toStdString();
    // The read-back waits 0.1 s after the write, the power-on state 0.1 s after the read-back.
    EXPECT_GE(govp->at - sovp->at, 100ms);
    EXPECT_GE(poww->at - govp->at, 100ms);
    // The box keeps the two decimals typed, while the panel's state and the supply hold the 35.5 V
    // that was really sent.
    EXPECT_EQ(w.TextUVL->text(), "35.54V");
    EXPECT_FLOAT_EQ(panel->state.Uvl, 35.5f);
    EXPECT_EQ(statusPanel(7), "UVL : 35.5V");
    EXPECT_DOUBLE_EQ(line->supply(0).state().uvl, 35.5);
    EXPECT_FALSE(line->supply(0).eeprom().powerOnOutput());
}

TEST_F(SettingTest, OkBringsTheLimitWithinRangeEvenWithoutLeavingTheBox) {
    start({"00:40V/5A,uvl=41"});
    openSingle();
    // No focus event is sent here, so the correction has to come from OK itself. Only the sent
    // value is cut to tenths: 12,34 is shown as 12.34V and goes out as 123.
    const struct {
        const char* typed;
        const char* shown;
        const char* sent;
    } cases[] = {
        {"99", "40V", "SOVP00400"}, {"0.5", "1V", "SOVP00010"}, {"12,34", "12.34V", "SOVP00123"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        window().TextUVL->setText(c.typed);
        line->clearTraffic();
        pressOk();
        EXPECT_EQ(window().TextUVL->text(), c.shown);
        EXPECT_TRUE(frames().contains(c.sent)) << frames().join(' ').toStdString();
        // The test picks no power-on button: the page took OFF from the supply on opening, and OK
        // writes the same state back.
        EXPECT_TRUE(frames().contains("POWW001")) << "the supply reported OFF at power-on";
    }
}

TEST_F(SettingTest, AnUnreadablePowerOnStateIsNeitherShownNorWrittenBack) {
    // Both faults touch only GEEP, one cutting the reply short and one leaving it out, so the rest
    // of the page still works and the limit is written as usual.
    const struct { const char* fault; } cases[] = {{"truncate=6,only=GEEP"}, {"silence,only=GEEP"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        start({"00:40V/5A,uvl=35,out=on"});
        // Has to be in place before the window opens, since that is when the power-on state is
        // read.
        line->supply(0).setFaults(emulators::parseFaultPlan(c.fault));
        openSingle();
        PanelControls w = window();
        EXPECT_FALSE(w.OptOutput[0]->isChecked());
        EXPECT_FALSE(w.OptOutput[1]->isChecked());
        line->clearTraffic();
        pressOk();
        const QStringList sent = frames();
        EXPECT_TRUE(sent.contains("SOVP00350")) << sent.join(' ').toStdString();
        EXPECT_TRUE(sent.contains("GOVP00"));
        EXPECT_TRUE(sent.filter(QRegularExpression("^POWW")).isEmpty());
        EXPECT_TRUE(line->supply(0).eeprom().powerOnOutput()) << "the supply keeps its own";
        // Closes this window before the next round starts its own emulated supply.
        frame.reset();
    }
}

TEST_F(SettingTest, OkSendsNothingWithoutAConnectedSupply) {
    // The only supply sits at address 05, where this window does not find it, so the panel opens
    // without a connection and its limit stays 0.
    start({"05:40V/5A"});
    openSingle();
    window().TextUVL->setText("30V");
    line->clearTraffic();
    pressOk();
    expectNothingMore();
    EXPECT_EQ(statusPanel(7), "No Connection");
    EXPECT_EQ(panel->state.Uvl, 0);
}

TEST_F(SettingTest, ANewSamplingTimeIsTakenOnlyAfterYes) {
    start({"05:40V/5A"}); // no supply: OK stops after the sampling time
    openSingle();
    PanelControls w = window();
    // No has to come first: it leaves 3 s in effect, so choosing 10S is still a change in the
    // second round. After a Yes the same choice would raise no question.
    const struct {
        platform::Answer answer;
        int interval;
        const char* listShows;
    } cases[] = {{platform::Answer::No, 3, "3S"}, {platform::Answer::Yes, 10, "10S"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        panel->state.LiveLog(0, 0) = 12.5f;
        w.CboAS->setCurrentText("10S");
        dialogs.clearRecord();
        dialogs.answer(c.answer);
        pressOk();
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].text,
                  "To change sampling time NOW\nWill erase existing sampled data !\n\n"
                  "Are you sure you want to do it ?");
        EXPECT_EQ(dialogs.messages()[0].buttons, platform::Buttons::YesNo);
        EXPECT_EQ(panel->state.SamplingInterval, c.interval);
        EXPECT_EQ(w.CboAS->currentText(), c.listShows);
        EXPECT_EQ(statusPanel(6), QString("Now Sampling : %1S").arg(c.interval));
        // The timer counts in milliseconds, so 10 s gives 10000; after No it keeps the 5000 it
        // had.
        EXPECT_EQ(panel->TimerPVC.timerInterval(),
                  c.answer == platform::Answer::Yes ? 10000 : 5000);
        EXPECT_EQ(panel->state.LiveLog(0, 0),
                  c.answer == platform::Answer::Yes ? DataLog::kLogEnd : 12.5f);
    }
    // The interval in effect asks nothing (an unscripted question fails the test).
    dialogs.clearRecord();
    // The list still shows 10S, which the Yes above has made the interval in effect.
    pressOk();
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(SettingTest, DefaultAndLeavingTheLimitBox) {
    start({"00:40V/5A,uvl=41"});
    openSingle();
    PanelControls w = window();
    w.CboAS->setCurrentText("30S");
    w.TextUVL->setText("12V");
    line->clearTraffic();
    // Default only fills in the page: 3S and the supply's rating of 40 V, not the 41 V limit it
    // reported. Nothing is written until OK.
    w.CmdDefault->click();
    EXPECT_EQ(w.CboAS->currentText(), "3S");
    EXPECT_EQ(w.TextUVL->text(), "40V");
    // Gives a wrongly sent write time to appear before its absence is checked.
    letThePollRun();
    EXPECT_TRUE(frames().filter(QRegularExpression("^(SOVP|POWW)")).isEmpty());

    // Leaving the box corrects its text for real departures. When only the window loses the
    // keyboard, 99 stays as typed, since the user may come back to finish it.
    const struct {
        const char* typed;
        Qt::FocusReason reason;
        const char* shown;
    } cases[] = {{"99", Qt::MouseFocusReason, "40V"},
                 {"30.50", Qt::TabFocusReason, "30.5V"},
                 {"-3", Qt::OtherFocusReason, "1V"},
                 {"99", Qt::ActiveWindowFocusReason, "99"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w.TextUVL->setText(c.typed);
        QFocusEvent out(QEvent::FocusOut, c.reason);
        QCoreApplication::sendEvent(w.TextUVL, &out);
        EXPECT_EQ(w.TextUVL->text(), c.shown);
    }
}

} // namespace

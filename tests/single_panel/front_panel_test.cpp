// The PC front panel against the emulated supply: the seven-segment displays, the pictures and
// the mouse controls of the switch and the set-value displays.

#include "panel_fixture.h"
#include "segment_reader.h"

#include "platform/number_text.h"
#include "platform/twips_colour.h"
#include "shell/control_data.h"
#include "shell/m_str.h"
#include "shell/plain_text.h"
#include "single_panel/panel_pictures.h"
#include "single_panel/seven_segment.h"
#include "stroke_glyphs/stroke_display.h"

#include "tests/support/wait_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

using namespace std::chrono_literals;
using stroke_glyphs::StrokeDisplay;

class FrontPanelTest : public PanelTest {
protected:
    // Dereferences panel, so it can be called only once openSingle() has created it.
    PanelControls window() { return PanelControls(*panel); }

    // The pointer moves over a control with no button held.
    static void hover(QWidget* control) {
        // The event is sent, not posted, so the control's handler has finished when hover()
        // returns and the result can be checked at once.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &move);
    }
    static void click(QWidget* control, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(control, button, Qt::NoModifier, QPoint(2, 2));
    }

    // The frames received since `from`, and the time each arrived.
    std::vector<emulators::TrafficEntry> receivedSince(std::size_t from) const {
        // The index counts received entries only, so a frames().size() taken earlier can be passed
        // as the starting point.
        std::vector<emulators::TrafficEntry> received;
        for (const auto& entry : line->traffic())
            if (entry.direction == emulators::TrafficEntry::Direction::Received)
                received.push_back(entry);
        // The bound keeps the erase inside the vector: with 3 entries and from at 5, all 3 go and
        // the result is empty.
        received.erase(received.begin(),
                       received.begin() + std::ptrdiff_t(std::min(from, received.size())));
        return received;
    }
    // The anchored pattern matches the command word at the start of a frame only; a plain text
    // filter would also match it further in.
    QStringList framesStartingWith(const char* word) const {
        return frames().filter(QRegularExpression(QStringLiteral("^") + word));
    }
    // Waits until a front-panel reading that began after this moment has been taken in and the
    // line is free again.
    bool waitForNextFrontPanelRead() {
        // A reading already under way has its frame in this count, so only a later one ends the
        // wait. The frame is logged before its reply has come back, which is why the line must be
        // free as well.
        const qsizetype before = framesStartingWith("GPAL").size();
        return test_support::waitUntil(
            [&] { return framesStartingWith("GPAL").size() > before && !panel->lineBusy(); }, 4s);
    }
};

const QColor kDisplayGrey = platform::colourFromValue(single_panel::kDisplayBackground);

// What a display shows, read from its pixels; blanks around the digits dropped.
QString readout(StrokeDisplay* display, int line) {
    // The line index selects one of the readout's three rows: 0 for volts, 1 for amps, 2 for
    // watts.
    return readDisplayLine(display->grab().toImage(), single_panel::kReadoutScale,
                           single_panel::kReadoutGeometry, single_panel::kReadoutLineY0[line], 4,
                           kDisplayGrey)
        .trimmed();
}
QString setValue(StrokeDisplay* display) {
    return readDisplayLine(display->grab().toImage(), single_panel::kSetValueScale,
                           single_panel::kSetValueGeometry, single_panel::kSetValueLineY0, 3,
                           kDisplayGrey)
        .trimmed();
}

TEST_F(FrontPanelTest, DisplaysShowTheSuppliesValuesInSevenSegments) {
    start({"00:40V/5A,v=12.3,i=5,load=7,out=on,uvl=41"});
    openSingle();
    frame->show();
    PanelControls w = window();
    ASSERT_TRUE(waitForNextFrontPanelRead());
    // Connecting draws no set values; the pointer passing over them does.
    for (StrokeDisplay* display : w.LcdPSetVC)
        hover(display);
    // Moving on to the LCD area takes the highlight off the last set-value display, so both are
    // read in their plain state.
    hover(w.LCD);

    const emulators::Measurement measured = line->supply(0).reported();
    const QString volts = platform::formatNumber(measured.volts, "0.00");
    const QString amps = platform::formatNumber(measured.amps, "0.000");
    // Pinning the two texts keeps the pixel checks below from passing on some other value that the
    // supply and the display happen to share.
    ASSERT_EQ(volts, "12.30");
    ASSERT_EQ(amps, "1.757");
    EXPECT_EQ(panel->state.ReadWatt, "21.61") << "21.6111 is cut to five characters";

    EXPECT_EQ(readout(w.PD, 0), volts);
    EXPECT_EQ(readout(w.PD, 1), amps);
    EXPECT_EQ(readout(w.PD, 2), "21.61") << "21.610: the last digit lies outside the box";
    EXPECT_EQ(setValue(w.LcdPSetVC[0]), "12.3");
    EXPECT_EQ(setValue(w.LcdPSetVC[1]), "5.00");
    EXPECT_EQ(panel->state.ImageOnOff, PictureItem::OutputOn);
    // Images of different formats compare as unequal even with the same pixels, and the label's
    // pixmap may hold another format than the source picture, so the source is converted first.
    EXPECT_EQ(w.ImageOnOff->pixmap().toImage(),
              single_panel::panelPicture(PictureItem::OutputOn)
                  .convertToFormat(w.ImageOnOff->pixmap().toImage().format()));

    // Saving does not create directories, so the folder beside the test program is made first.
    const QString dir = QCoreApplication::applicationDirPath() + "/artifacts";
    QDir().mkpath(dir);
    EXPECT_TRUE(w.PictureBack->grab().save(dir + "/front_panel_12_30V.png"));
}

TEST(PanelPictures, EachItemOfTheImageListHasItsOwnPicture) {
    const PictureItem items[] = {PictureItem::OutputOn,      PictureItem::OutputOff,
                                 PictureItem::OutputOnHover, PictureItem::OutputOffHover,
                                 PictureItem::Locked,        PictureItem::Unlocked};
    // Each picture is compared with all six, itself included: equal on the diagonal and different
    // elsewhere. The two numbers printed on a failure name the pair.
    for (const PictureItem a : items) {
        const QImage picture = single_panel::panelPicture(a);
        ASSERT_FALSE(picture.isNull());
        for (const PictureItem b : items) {
            EXPECT_EQ(picture == single_panel::panelPicture(b), a == b) << int(a) << " " << int(b);
        }
    }
    EXPECT_TRUE(single_panel::panelPicture(PictureItem::kNone).isNull());
}

TEST_F(FrontPanelTest, ThreeLeftClicksSendOneVoltAtTheMouseStepTurn) {
    start({"00:40V/5A,v=12,i=1.5,uvl=41"});
    openSingle();
    PanelControls w = window();
    // The clicks step from the panel's own text, so the supply's 12.0 must have been read before
    // the first one.
    ASSERT_TRUE(waitForNextFrontPanelRead());
    ASSERT_EQ(panel->state.SetVText, "12.0");
    const int before = int(frames().size());
    for (int i = 0; i < 3; ++i)
        click(w.LcdPSetVC[0]);
    // Three steps of 0.1 take 12.0 to 12.3. This is checked before waiting for the frame, because
    // the display runs ahead of what the supply has been told.
    EXPECT_EQ(panel->state.SetVText, "12.3");
    EXPECT_EQ(w.LcdPSetVC[0]->strokes(), single_panel::setValueStrokes("12.3"));
    EXPECT_EQ(w.LcdPSetVC[0]->penValue(), single_panel::kSetValueHighlightPen);

    // The frame carries the address 00 and then the voltage in tenths, so 12.3 V becomes 123.
    ASSERT_TRUE(test_support::waitUntil([&] { return frames().contains("VOLT00123"); }, 3s))
        << frames().mid(before).join(' ').toStdString();
    // One more reading gives a second VOLT time to show up, and lets the supply's value be
    // mirrored back before the last check on the text.
    ASSERT_TRUE(waitForNextFrontPanelRead());
    const QStringList after = frames().mid(before);
    EXPECT_EQ(after.filter("VOLT").size(), 1) << after.join(' ').toStdString();
    // No front-panel reading between the clicks and the step mirrors the old value back.
    EXPECT_TRUE(after.mid(0, after.indexOf("VOLT00123")).filter("GPAL").isEmpty())
        << after.join(' ').toStdString();
    EXPECT_EQ(line->supply(0).state().setVolts, 12.3);
    EXPECT_EQ(panel->state.SetVText, "12.3");
}

// The voltage steps by 0.1 between 1.0 and the 41 V limit set by uvl, the current by 0.01 between
// 0.01 and the rated 5.00. A step is marked pending only when the text changes. From 45.0 a right
// click gives 41.0, not 44.9, since the result is brought back to the limit.
TEST_F(FrontPanelTest, ClicksOnTheSetValueDisplaysStepWithinTheirBounds) {
    start({"00:40V/5A,v=1,i=5,uvl=41"});
    openSingle();
    PanelControls w = window();
    const struct Case {
        int display;
        Qt::MouseButton button;
        const char* before;
        const char* after;
        bool pending;
    } cases[] = {
        {0, Qt::RightButton, "1.0", "1.0", false}, // at the lower bound
        {0, Qt::LeftButton, "1.0", "1.1", true},
        {0, Qt::LeftButton, "41.0", "41.0", false}, // at the limit
        {0, Qt::RightButton, "45.0", "41.0", true}, // above the limit: back to it
        {0, Qt::MiddleButton, "12.0", "12.0", false},
        {1, Qt::RightButton, "0.01", "0.01", false},
        {1, Qt::LeftButton, "5.00", "5.00", false}, // the rated current
        {1, Qt::RightButton, "5.00", "4.99", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + (c.display == 0 ? " V" : " A"));
        // Cleared for each case, so that a flag left by the previous click cannot pass for this
        // one's.
        panel->state.LcdSetPending = {};
        // A reference, so that the starting text is written to the panel's own state and the
        // click's result is read from the same place.
        QString& text = c.display == 0 ? panel->state.SetVText : panel->state.SetCText;
        text = c.before;
        click(w.LcdPSetVC[c.display], c.button);
        EXPECT_EQ(text, c.after);
        EXPECT_EQ(panel->state.LcdSetPending[c.display], c.pending);
        EXPECT_EQ(w.LcdPSetVC[c.display]->penValue(), single_panel::kSetValueHighlightPen)
            << "every click redraws the display highlighted";
    }

    // While a program runs, clicks change nothing and draw nothing.
    w.CmdRunStop->setText(MStr.Stop);
    panel->state.SetVText = "12.0";
    // The earlier clicks left the display highlighted. With the plain pen restored, a redraw by
    // the next click would show up as the highlight pen.
    panel->ResetPanelHover();
    click(w.LcdPSetVC[0]);
    EXPECT_EQ(panel->state.SetVText, "12.0");
    EXPECT_EQ(w.LcdPSetVC[0]->penValue(), single_panel::kSetValuePlainPen);
}

TEST_F(FrontPanelTest, PointerHighlightsAndTooltips) {
    start({"00:40V/5A,v=12.3,i=0.5,uvl=41,out=off"});
    openSingle();
    PanelControls w = window();
    // The hover picture depends on the switch state, so the test waits until the panel has learned
    // from the supply that the output is off.
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return panel->state.ImageOnOff == PictureItem::OutputOff; }, 4s));

    // Display 1 is the current, hence the step of 0.01 in the tooltip and the two decimals in
    // 0.50.
    hover(w.LcdPSetVC[1]);
    EXPECT_EQ(w.LcdPSetVC[1]->toolTip(),
              shell::plainToolTip("Left Click +0.01 , Right Click -0.01"));
    EXPECT_EQ(w.LcdPSetVC[1]->penValue(), single_panel::kSetValueHighlightPen);
    EXPECT_EQ(w.LcdPSetVC[1]->strokes(), single_panel::setValueStrokes("0.50"));

    hover(w.ImageOnOff);
    // Pointing at the picture also changes the text label beside it: both get the tooltip, and the
    // label turns dark red.
    EXPECT_EQ(panel->state.ImageOnOff, PictureItem::OutputOffHover);
    EXPECT_EQ(w.ImageOnOff->toolTip(), MStr.Click_to_Output_On);
    EXPECT_EQ(w.LcdOutput->toolTip(), MStr.Click_to_Output_On);
    EXPECT_EQ(w.LcdOutput->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));

    // The rest of the panel removes every highlight; the tooltips stay.
    for (QWidget* elsewhere : {static_cast<QWidget*>(w.PP), static_cast<QWidget*>(w.LCD),
                               static_cast<QWidget*>(w.form)}) {
        // Both highlights are put back in each round; otherwise the second and third places would
        // find them already gone and prove nothing.
        hover(w.ImageOnOff);
        hover(w.LcdPSetVC[0]);
        hover(elsewhere);
        EXPECT_EQ(panel->state.ImageOnOff, PictureItem::OutputOff);
        EXPECT_EQ(w.LcdOutput->palette().color(QPalette::WindowText), QColor(Qt::black));
        EXPECT_EQ(w.LcdPSetVC[0]->penValue(), single_panel::kSetValuePlainPen);
        EXPECT_EQ(w.ImageOnOff->toolTip(), MStr.Click_to_Output_On);
    }
}

TEST_F(FrontPanelTest, OutputClickSendsSoutThenReadsAfterAPause) {
    start({"00:40V/5A,v=12.3,i=1.5,out=on"});
    openSingle();
    PanelControls w = window();
    ASSERT_TRUE(waitForFrames(10));
    const std::size_t before = frames().size();
    click(w.LcdOutput);
    click(w.ImageOnOff); // two clicks before the cycle make one toggle
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            const auto received = receivedSince(before);
            const auto sout = std::find_if(received.begin(), received.end(), [](const auto& e) {
                return e.text.rfind("SOUT", 0) == 0;
            });
            // Waiting for one frame beyond SOUT makes sout + 1 below a valid element.
            return sout != received.end() && sout + 1 != received.end();
        },
        3s));
    // Read again because the lambda's copy is gone. The log has only grown since, so SOUT and its
    // follower are still in it.
    const auto received = receivedSince(before);
    const auto sout = std::find_if(received.begin(), received.end(),
                                   [](const auto& e) { return e.text.rfind("SOUT", 0) == 0; });
    // After the address 00 comes a 1, which switches the output off, as the supply's state
    // confirms at the end. The log keeps the closing carriage return.
    EXPECT_EQ(sout->text, "SOUT001\r") << "the switch shows on: the click switches it off";
    // The cycle may go on with either of its two readings, so both words are accepted.
    const auto& next = *(sout + 1);
    EXPECT_TRUE(next.text.rfind("GETD", 0) == 0 || next.text.rfind("GPAL", 0) == 0) << next.text;
    // Both times are taken as the frames reach the supply, so the gap covers the pause and the
    // exchange of SOUT itself.
    EXPECT_GE(next.at - sout->at, 100ms);
    EXPECT_EQ(std::count_if(received.begin(), received.end(),
                            [](const auto& e) { return e.text.rfind("SOUT", 0) == 0; }),
              1);
    EXPECT_FALSE(line->supply(0).state().outputOn);
}

} // namespace

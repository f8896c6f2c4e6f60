// Polling against the emulated line on an open panel: what a pass sends, what it stores, the
// interval it leaves, the sampling list, and the thumbnail a polled supply draws.

#include "multi_fixture.h"

#include "multi_panel/plot_box.h"
#include "multi_panel/poll_rules.h"
#include "multi_panel/trend_plots.h"
#include "stroke_glyphs/stroke_painter.h"

#include "tests/support/wait_until.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

namespace {

using namespace std::chrono_literals;
using test_support::runTask;
using test_support::waitUntil;

class PanelPollTest : public MultiPanelTest {
protected:
    // An open panel with an empty roster, then `connected` put into it as code would.
    void open(const std::vector<std::string>& supplies, std::initializer_list<int> connected) {
        start(supplies);
        keepRosterRows(0);
        openMulti();
        multi->TimerGETD.stop();
        for (int address : connected) {
            multi_panel::SupplySlot& slot = multi->state.Supply[std::size_t(address)];
            slot.AddressID = QString::asprintf("%02d", address);
            slot.Connect = slot.Visible = true;
            slot.AxisMaxV = 40;
            slot.AxisMaxC = 10;
            slot.AxisMaxW = 200;
            slot.AxisMaxT = 180;
            slot.startHistoryAfresh();
        }
        line->clearTraffic();
    }
    // An open panel whose MultiPS rows 00 to 20 have `connected` connected and shown.
    void openWithRoster(const std::vector<std::string>& supplies,
                        std::initializer_list<int> connected) {
        start(supplies);
        keepRosterRows(21);
        for (int address : connected)
            execute("UPDATE MultiPS SET Connect = 1, Visible = 1 WHERE AddressID = ?",
                    {QString::asprintf("%02d", address)});
        requery();
        openMulti();
        multi->TimerGETD.stop();
        line->clearTraffic();
    }
    void pass() { runTask(multi->TimerGETD_Timer(), 5s); }
    void choose(const QString& entry) {
        QComboBox* list = window().CmbSample();
        const int index = list->findText(entry);
        ASSERT_GE(index, 0);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    const multi_panel::SupplySlot& slot(int address) const {
        return multi->state.Supply[std::size_t(address)];
    }
    static QString artifactPath(const QString& name) {
        const QString dir = QCoreApplication::applicationDirPath() + "/artifacts";
        QDir().mkpath(dir);
        return dir + "/" + name;
    }
};

TEST_F(PanelPollTest, EveryPassAsksTheConnectedAddressesInOrderAndSetsTheNextInterval) {
    openWithRoster({"05:60V/3.3A,v=12.3,i=2,load=10,out=on", "13:40V/5A,v=5,i=1,load=10,out=on"},
                   {5, 13, 20});
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        line->clearTraffic();
        QElapsedTimer outer;
        outer.start();
        pass();
        const double outerMs = double(outer.nsecsElapsed()) / 1e6;
        EXPECT_EQ(frames(), QStringList({"GETD05", "GETD0=", "GETD14"}));
        // The pass waited the whole 0.1 s for 20 and at most as long as the test watched it.
        const int interval = multi->TimerGETD.interval();
        EXPECT_GE(interval, multi_panel::nextPollIntervalMs(6, outerMs));
        EXPECT_LE(interval, multi_panel::nextPollIntervalMs(6, 100));
    }
    EXPECT_FLOAT_EQ(slot(5).Samples[0][0], 12.3f);
    EXPECT_FLOAT_EQ(slot(5).Samples[1][0], 1.23f);
    EXPECT_FLOAT_EQ(slot(13).Samples[0][0], 5);
    EXPECT_FLOAT_EQ(slot(13).Samples[1][0], 0.5f);
    EXPECT_EQ(slot(20).Samples[0][0], multi_panel::kNoReading);
    EXPECT_EQ(slot(20).Samples[1][0], multi_panel::kNoReading);
    // The opening's own pass and these two: three readings, the end mark behind them.
    EXPECT_FLOAT_EQ(slot(5).Samples[0][2], 12.3f);
    EXPECT_EQ(slot(5).Samples[0][3], multi_panel::kEndOfHistory);
    // Nothing else went out.
    expectNothingMore();
}

TEST_F(PanelPollTest, ChoosingAPeriodWhilePollingStartsAPassAtOnce) {
    open({"05:60V/3.3A,v=12.3,i=2,load=10,out=on"}, {5});
    pass();
    ASSERT_GT(multi->TimerGETD.interval(), 5000);
    multi->TimerGETD.start();
    line->clearTraffic();
    choose("10S");
    EXPECT_EQ(multi->state.SamplingInterval, 10);
    // The period's number taken as milliseconds: the next pass follows at once.
    EXPECT_EQ(multi->TimerGETD.interval(), 10);
    // The old interval would have waited almost 6 s.
    ASSERT_TRUE(waitForFrames(1, 3s));
    EXPECT_EQ(frames().first(), "GETD05");
    ASSERT_TRUE(waitUntil([&] { return multi->TimerGETD.interval() > 9000; }));
    EXPECT_LE(multi->TimerGETD.interval(), 9970);
}

TEST_F(PanelPollTest, TheChosenPeriodIsKeptForTheNextOpening) {
    open({"05:60V/3.3A"}, {});
    EXPECT_EQ(window().CmbSample()->currentText(), "  6S");
    EXPECT_EQ(multi->state.SamplingInterval, 6);
    choose("30S");
    runTask(multi->unload());
    ASSERT_FALSE(multi->isOpen());
    openMulti();
    EXPECT_EQ(window().CmbSample()->currentText(), "30S");
    EXPECT_EQ(multi->state.SamplingInterval, 30);
}

TEST_F(PanelPollTest, APolledThumbnailShowsItsReadingAndItsTracesAtTheirHeights) {
    open({"05:60V/3.3A,v=12.3,i=2,load=10,out=on"}, {5});
    window().button(4)->trigger(); // readouts and plots
    for (int n = 0; n < 3; ++n)
        pass();
    ASSERT_FLOAT_EQ(slot(5).Samples[0][2], 12.3f);

    // The readout: exactly the pixels of the reading's strokes, as the shared painter draws them.
    stroke_glyphs::StrokeDisplay* readout = window().TD(5);
    const QImage shown = readout->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.save(artifactPath("thumbnail_05_readout.png"));
    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.fill(QColor(128, 128, 128));
    {
        QPainter painter(&expected);
        painter.setTransform(
            stroke_glyphs::userScaleTransform(readout->userScale(), QRectF(expected.rect())));
        stroke_glyphs::paintStrokes(
            painter, multi_panel::readoutStrokes("05_12.30V_1.230A"),
            stroke_glyphs::strokePen(readout->palette().color(QPalette::WindowText),
                                     readout->penPixels()));
    }
    EXPECT_EQ(shown, expected) << "the readout differs from 05_12.30V_1.230A";
    EXPECT_NE(shown.pixel(0, 0), QColor(Qt::black).rgb());

    // The plot: three columns 0 to 12 s old at the right of a 180 s window, each trace at its
    // fraction of the height: 12.3 of 40 V, 1.23 of 10 A, 15.13 of 200 W.
    multi_panel::PlotBox* plot = window().TP(5);
    const QImage traces = plot->grab().toImage().convertToFormat(QImage::Format_RGB32);
    traces.save(artifactPath("thumbnail_05_plot.png"));
    const int right = traces.width() - 1;
    const int bottom = traces.height() - 1;
    const int x = right - int(std::lround(6.0 / 180 * right)); // the 6 s column
    const auto rowOf = [&](double fraction) { return int(std::lround((1 - fraction) * bottom)); };
    const auto colourNear = [&](int row, const QColor& colour) {
        for (int dy = -1; dy <= 1; ++dy)
            if (traces.pixelColor(x, row + dy) == colour)
                return true;
        return false;
    };
    EXPECT_TRUE(colourNear(rowOf(12.3 / 40), QColor(255, 255, 0)));
    EXPECT_TRUE(colourNear(rowOf(1.23 / 10), QColor(255, 0, 0)));
    EXPECT_TRUE(colourNear(rowOf(12.3 * 1.23 / 200), QColor(0, 255, 0)));
    // Nothing older than the history: the left half shows only the background and the cross.
    for (int column = 0; column < right / 2 - 2; ++column)
        ASSERT_NE(traces.pixelColor(column, rowOf(12.3 / 40)), QColor(255, 255, 0)) << column;
    EXPECT_EQ(traces.pixelColor(right / 2, bottom / 4), QColor(0, 0, 0)); // the centre cross
}

} // namespace

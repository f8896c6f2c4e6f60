// The Data Log page of the real panel: the live sampler against the emulated supply, the chart
// with its two views, and the axis boxes as the operator uses them.

#include "panel_fixture.h"

#include "program_tables/trend_chart_painter.h"
#include "shell/control_data.h"
#include "shell/m_str.h"
#include "tests/support/wait_until.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using program_tables::AxisBox;
using program_tables::logLength;

constexpr int kDataLogPage = 3;

// The rows of one pixel column that show `colour`.
std::vector<int> rowsOf(const QImage& image, int x, const QColor& colour) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) == colour)
            rows.push_back(y);
    return rows;
}

TEST_F(PanelTest, LiveLogFillsWithTheSupplyReadingsAndTheChartShowsThem) {
    // 12 V into 6 ohms: 2 A and 24 W, each on its own row of the chart.
    start({"00:40V/5A,v=12,i=3,out=on,load=6"});
    openSingle();
    MainFrmState& state = panel->state;
    ASSERT_TRUE(state.Connected);
    EXPECT_TRUE(panel->TimerPVC.isOn()) << "the connection switches the sampler on";
    ASSERT_TRUE(test_support::waitUntil([this] { return panel->state.ReadCurr != "-1"; }));
    EXPECT_EQ(logLength(state.LiveLog.values), 0) << "the connection emptied the log";

    // A 1 s interval, as the Setting tab's OK sets it.
    state.SamplingInterval = 1;
    panel->samplingIntervalChanged();
    EXPECT_EQ(panel->TimerPVC.timerInterval(), 1000);
    EXPECT_EQ(state.SampleCount, 0);
    ASSERT_TRUE(test_support::waitUntil([&] { return logLength(state.LiveLog.values) >= 3; }, 10s));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(state.LiveLog(0, i), 12.0f) << "sample " << i;
        EXPECT_EQ(state.LiveLog(1, i), 2.0f) << "sample " << i;
    }

    // The page shown: the chart carries the traces, the status bar the live interval.
    PanelControls w(*panel);
    w.Tab1->setCurrentIndex(kDataLogPage);
    EXPECT_EQ(statusPanel(6), "Now Sampling : 1S");
    const program_tables::ChartGeometry& chart = w.PP->chart();
    ASSERT_GE(chart.segments.size(), 2u);
    const QImage image = w.PP->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The scale's right and bottom edges lie on the last pixel column and row.
    const QTransform toPixels = program_tables::userScaleTransform(
        chart.scale, QRectF(image.rect()).adjusted(0, 0, -1, -1));
    const int age1 = qRound(toPixels.map(QPointF(1, 0)).x());
    struct Trace {
        QColor colour;
        double height; // tenths of the chart's height
        const char* what;
    };
    const Trace traces[] = {{QColor(255, 255, 0), 12.0 * 10 / 40, "12 V of 40"},
                            {QColor(255, 0, 0), 2.0 * 10 / 5, "2 A of 5"},
                            {QColor(0, 255, 0), 24.0 * 10 / 200, "24 W of 200"}};
    for (const Trace& trace : traces) {
        const int row = qRound(toPixels.map(QPointF(1, trace.height)).y());
        const std::vector<int> rows = rowsOf(image, age1, trace.colour);
        ASSERT_FALSE(rows.empty()) << trace.what;
        EXPECT_LE(std::abs(rows.front() - row), 1) << trace.what;
    }
}

TEST_F(PanelTest, ChartShowsTheChosenLogOnTheDataLogPageOnly) {
    start({"05:60V/3.3A"}); // no supply at "00": the live log stays empty
    openSingle();
    PanelControls w(*panel);
    MainFrmState& state = panel->state;
    // A redraw, as a sample or a loaded log asks for it, with this page and view.
    const auto show = [&](int page, int view) {
        w.Tab1->setCurrentIndex(page);
        w.Option2[view]->setChecked(true);
        panel->DrawChart();
    };

    // Before any log is loaded, "Log" has nothing to draw.
    show(kDataLogPage, 1);
    EXPECT_TRUE(w.PP->chart().segments.empty());

    // A loaded log of three 10 s samples, the second without a reading.
    const float loaded[][2] = {{10, 1}, {program_tables::kNoReading, 1}, {20, 2}, {30, 3}};
    for (int i = 0; i < 4; ++i) {
        state.LoadedLog(0, i) = loaded[i][0];
        state.LoadedLog(1, i) = loaded[i][1];
    }
    state.LoadedLog(0, 4) = state.LoadedLog(1, 4) = program_tables::kLogEnd;
    state.LoadedLogInterval = 10;
    panel->DrawChart(); // as the table store does after loading

    struct Case {
        int page, view;
        std::vector<int> segments; // index of each segment's newer sample
        QString status;
    };
    const QString log = MStr.Log_Sampling + " : 10S";
    const QString now = MStr.Now_Sampling + " : 3S";
    const Case cases[] = {
        {kDataLogPage, 1, {2}, log}, // the samples beside the gap leave only 20-30
        {0, 1, {}, log},             // another page: the grid alone, the status all the same
        {kDataLogPage, 0, {}, now},  // the live log holds no sample without a supply
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " view " << c.view);
        show(c.page, c.view);
        const program_tables::ChartGeometry& chart = w.PP->chart();
        std::vector<int> indexes;
        for (const auto& segment : chart.segments)
            indexes.push_back(segment.index);
        EXPECT_EQ(indexes, c.segments);
        EXPECT_EQ(chart.grid.size(), 18u);
        EXPECT_EQ(statusPanel(6), c.status);
    }
    show(kDataLogPage, 1);
    ASSERT_EQ(w.PP->chart().segments.size(), 1u);
    EXPECT_EQ(w.PP->chart().segments[0].lines[0], QLineF(20, 20.0 * 10 / 40, 30, 30.0 * 10 / 40))
        << "ages in steps of the loaded log's 10 s";

    // A click on the sampling lamp goes back to the live view.
    QTest::mouseClick(w.P_Light, Qt::LeftButton);
    EXPECT_TRUE(w.Option2[0]->isChecked());
    EXPECT_TRUE(w.PP->chart().segments.empty());
    EXPECT_EQ(statusPanel(6), now);
}

TEST_F(PanelTest, AxisBoxesApplyWhenPickedConfirmedOrLeft) {
    start({"00:40V/5A,v=12,i=1"});
    openSingle();
    PanelControls w(*panel);
    const MainFrmState& state = panel->state;
    w.Tab1->setCurrentIndex(kDataLogPage);

    enum class How { Pick, Enter, Leave, TypeOnly };
    struct Case {
        AxisBox box;
        How how;
        QString input; // the typed text, or the picked entry
        QString boxText;
        std::function<double()> range;
        double rangeValue;
        QLabel* label;
        QString labelText;
        QLabel* middle;
        QString middleText;
    };
    const Case cases[] = {
        {AxisBox::CmbVMin, How::Enter, "20", "20V", [&] { return state.ChartVMin; }, 20, w.PLabV[0],
         "20.0V", w.PLabV[1], "30.0V"},
        // Picking a maximum under the minimum: one volt above it.
        {AxisBox::CmbVMax, How::Pick, "10V", "21V", [&] { return state.ChartVMax; }, 21, w.PLabV[2],
         "21.0V", w.PLabV[1], "20.5V"},
        {AxisBox::CmbCMax, How::Enter, "2,25", "2.3A", [&] { return state.ChartCMax; }, 2.3f,
         w.PLabC[2], "2.30A", w.PLabC[1], "1.15A"},
        {AxisBox::CmbTLen, How::Leave, "2h", "7200S", [&] { return state.ChartTEnd; }, 7200,
         w.PLabT[2], "7200S", w.PLabT[1], "3600S"},
        {AxisBox::CmbTMin, How::Enter, "60", "60S", [&] { return state.ChartTEnd; }, 7260,
         w.PLabT[0], "60S", w.PLabT[1], "3660S"},
        // Neither confirmed nor left: nothing is applied.
        {AxisBox::CmbWMax, How::TypeOnly, "abc", "abc", [&] { return state.ChartWMax; }, 200,
         w.PLabW[2], "200.0W", w.PLabW[1], "100.0W"},
    };
    for (const Case& c : cases) {
        QComboBox* box = w.axisBoxes()[std::size_t(c.box)];
        SCOPED_TRACE(c.input.toStdString());
        ASSERT_TRUE(box->isEnabled());
        if (c.how == How::Pick) {
            const int entry = box->findText(c.input);
            ASSERT_GE(entry, 0);
            box->setCurrentIndex(entry);
            emit box->activated(entry);
        } else {
            box->clearEditText();
            QTest::keyClicks(box, c.input);
            if (c.how == How::Enter)
                QTest::keyClick(box, Qt::Key_Return);
            if (c.how == How::Leave) {
                QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
                QCoreApplication::sendEvent(box, &left);
            }
        }
        EXPECT_EQ(box->currentText(), c.boxText);
        EXPECT_EQ(c.range(), c.rangeValue);
        EXPECT_EQ(c.label->text(), c.labelText);
        EXPECT_EQ(c.middle->text(), c.middleText);
        if (c.how == How::Enter) {
            EXPECT_EQ(box->lineEdit()->selectedText(), c.boxText) << "the whole text selected";
        }
        EXPECT_EQ(box->count(), program_tables::axisBoxEntries(c.box).size())
            << "a typed text is not added to the list";
        EXPECT_EQ(w.PP->chart().scale, program_tables::chartScale(state)) << "chart redrawn";
    }
}

TEST_F(PanelTest, ClosingSwitchesTheSamplerOffAndReopeningRestoresItsDesignInterval) {
    start({"00:40V/5A,v=12,i=1"});
    openSingle();
    panel->state.SamplingInterval = 1;
    panel->samplingIntervalChanged();
    test_support::runTask(panel->unload(), 10s);
    EXPECT_FALSE(panel->TimerPVC.isOn());

    openSingle();
    EXPECT_TRUE(panel->TimerPVC.isOn());
    EXPECT_EQ(panel->TimerPVC.timerInterval(), program_tables::DataLogSampler::kDesignIntervalMs);
    EXPECT_EQ(panel->state.SamplingInterval, 3);
    EXPECT_EQ(PanelControls(*panel).P4Lable4[7]->text(), "T.Len:");
}

} // namespace

// The sampler on the single-supply panel's own state and readings, with the panel polling an
// emulated supply: the live log fills with what the supply reports, and the chart drawn from it
// shows the traces where those readings put them.

#include "program_tables/data_log_sampler.h"
#include "program_tables/trend_chart_view.h"
#include "shell/def_module.h"
#include "shell/mdi_frm.h"
#include "shell/program_settings.h"
#include "single_panel/main_frm.h"
#include "tests/support/emulated_bus.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/wait_until.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace program_tables {
namespace {

using namespace std::chrono_literals;

class DataLogOnEmulatedSupply : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        useDialogs.emplace(dialogs);
        // 12 V into 6 ohms: 2 A and 24 W, each on its own row of the chart.
        line = std::make_unique<test_support::EmulatedBus>(
            std::vector<std::string>{"00:40V/5A,v=12,i=3,out=on,load=6"});
        line->pointComPort(1);
        shell::ProgramSettings& settings = shell::programSettings();
        settings.folder = folder.path();
        settings.databasePassword = QStringLiteral("data-log-test");
        settings.languageMenuOn = false;
        MDIFrm::Options options;
        options.panels.single = [this](MDIFrm& made) {
            auto single = std::make_unique<MainFrm>(made);
            panel = single.get();
            return single;
        };
        options.endProgram = [](int) {};
        frame = std::make_unique<MDIFrm>(std::move(options));
        QString error;
        ASSERT_TRUE(frame->MDIForm_Load(&error)) << error.toStdString();
        test_support::runTask(frame->MnuSC_S_Click(), 10s);
        ASSERT_TRUE(panel && panel->state.Connected);
    }
    void TearDown() override {
        frame.reset();
        line.reset();
        DefModule::ReadVolt = DefModule::ReadCurr = QStringLiteral("-1");
    }

    QTemporaryDir folder;
    test_support::ScriptedDialogs dialogs;
    std::optional<test_support::UseDialogs> useDialogs;
    std::unique_ptr<test_support::EmulatedBus> line;
    std::unique_ptr<MDIFrm> frame;
    MainFrm* panel = nullptr;
};

std::vector<int> rowsOf(const QImage& image, int x, const QColor& colour) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) == colour)
            rows.push_back(y);
    return rows;
}

TEST_F(DataLogOnEmulatedSupply, LiveLogFillsWithTheReadingsAndTheChartShowsThem) {
    MainFrmState& state = panel->state;
    ASSERT_TRUE(test_support::waitUntil([] { return DefModule::ReadCurr != "-1"; }));
    EXPECT_EQ(logLength(state.LiveLog.values), 0); // the connection emptied it

    // A 1 s interval, as the Setting tab would choose it.
    state.SamplingInterval = 1;
    DataLogSampler sampler(
        LiveSampling{state.LiveLog.values, state.SamplingInterval, state.SampleStartTime,
                     state.SampleCount},
        [&] {
            return SupplyReading{state.Connected, DefModule::ReadVolt, DefModule::ReadCurr};
        });
    sampler.restartSchedule();
    sampler.setTimerInterval(1000);
    sampler.switchOn();
    ASSERT_TRUE(test_support::waitUntil([&] { return logLength(state.LiveLog.values) >= 3; }, 10s));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(state.LiveLog(0, i), 12.0f) << "sample " << i;
        EXPECT_EQ(state.LiveLog(1, i), 2.0f) << "sample " << i;
    }
    sampler.switchOff();

    // The connection's ranges (0-40 V, 0-5 A, 0-200 W, 0-120 s) on 241 x 101 pixels: 2 px per
    // second, 10 px per tenth of the height.
    ChartRanges ranges;
    ranges.ChartVMax = state.ChartVMax;
    ranges.ChartCMax = state.ChartCMax;
    ranges.ChartWMax = state.ChartWMax;
    ranges.ChartTEnd = state.ChartTEnd;
    ASSERT_EQ(ranges.ChartTEnd, 120);
    TrendChartView view;
    view.resize(241, 101);
    view.setChart(chartGeometry(&state.LiveLog.values, state.SamplingInterval, ranges));
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int age1 = 240 - 2;
    const auto at = [](const std::vector<int>& rows, int row) {
        return !rows.empty() && std::abs(rows.front() - row) <= 1;
    };
    EXPECT_TRUE(at(rowsOf(image, age1, QColor(255, 255, 0)), 100 - 30)) << "12 V of 40";
    EXPECT_TRUE(at(rowsOf(image, age1, QColor(255, 0, 0)), 100 - 40)) << "2 A of 5";
    EXPECT_TRUE(at(rowsOf(image, age1, QColor(0, 255, 0)), 100 - 12)) << "24 W of 200";
}

} // namespace
} // namespace program_tables

// Whole station runs through the recalibration window, launched as the station executables
// launch it, on the emulated bench: the supply on COM1, the multimeter on COM2 with its leads on
// the supply's terminals (open for the voltage step, on the shunt for the current step).
#include "calibration_records/frm_main_test_area.h"
#include "calibration_records/test_grid.h"
#include "calibration_wizard/header_rules.h"
#include "emulators/fault_plan.h"
#include "platform/printed_page_printer.h"
#include "tests/calibration_records/report_fixture.h"
#include "tests/calibration_wizard/scripted_report_dialogs.h"
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/wait_until.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace station_run_test {

using namespace calibration_wizard;
using calibration_records::FrmMainTestArea;
using calibration_records::GridColumn;
using calibration_records::kFirstDataRow;
using calibration_records::kVerdictRed;
using calibration_records::TestGrid;
using test_support::waitUntil;
using trimwell_test::ReportPress;
using trimwell_test::RunOptions;
using trimwell_test::TrimwellRun;
using trimwell_test::WindowControls;

// A step of 40 spots, with the window's waits sped up and the exchanges' time-outs slowed (the
// run's SlowedClock), takes up to half a minute in the sanitizer build on a loaded machine.
constexpr auto kStepDeadline = std::chrono::seconds(90);
// The window's waits run ten times faster; the waits before each meter read also keep a late
// reading from being taken for the next one, so they are sped up only so far.
constexpr int kTimeFactor = 10;
const QString kSerial = QStringLiteral("STN-0815");

enum class Mark { Define = 0, Voltage = 1, Current = 2 };

RunOptions benchWith(const std::string& settings) {
    RunOptions options;
    options.supply = "00:20V/10A,serial=" + kSerial.toStdString() + settings;
    options.meter = true;
    options.pacing = false;
    options.timeFactor = kTimeFactor;
    options.window = false; // made by the launch
    return options;
}

// What the grids held when the PASS/FAIL dialog first showed.
struct GridsAtVerdict {
    QStringList voltage, current; // step, setting, display and output of each spot
    int redDisplays = 0;
    QStringList redCells; // "V3 Display 5.20/5.21/5.49", to show what a verdict rests on
    int voltageRows = 0, currentRows = 0;
};

GridsAtVerdict gridsOf(FrmMainTestArea& area) {
    GridsAtVerdict at;
    for (const auto& [grid, cells] :
         {std::pair{&area.FGridV(), &at.voltage}, std::pair{&area.FGridC(), &at.current}}) {
        for (int row = kFirstDataRow; row < grid->rows(); ++row) {
            for (int col = 0; col < calibration_records::kGridColumns; ++col)
                *cells << grid->text(row, col);
            if (grid->colour(row, GridColumn::Display) == kVerdictRed)
                ++at.redDisplays;
        }
    }
    at.voltageRows = area.FGridV().dataRows();
    at.currentRows = area.FGridC().dataRows();
    return at;
}

class StationRun {
public:
    StationRun(StationMode mode, const std::string& settings) : run(mode, benchWith(settings)) {}

    // Launches the window with its header filled and 40 spots, reports going to PDF files.
    void launch() {
        ASSERT_TRUE(run.launch());
        area = calibration_records::testAreaOf(run.frm());
        ASSERT_TRUE(area);
        area->records().setReportPageFactory([](const platform::PdfPrintout& printout) {
            return std::make_unique<platform::PrinterPage>(printout,
                                                           platform::PrinterPage::Output::Pdf);
        });
        WindowControls& w = run.window();
        // Start-up chose 40 spots (the report needs them) and identified the supply, which in
        // mode 2 cleared the client model and the tester.
        ASSERT_EQ(w.CmbSpots->currentText(), QStringLiteral("40"));
        ASSERT_TRUE(waitUntil([&] { return area->FGridV().dataRows() == 40 && idle(); }));
        w.TxtH[kClientModelBox]->setText(QStringLiteral("CM-7"));
        w.TxtH[kAmbientBox]->setText(QStringLiteral("25"));
        w.TxtH[kTesterBox]->setText(QStringLiteral("K512-031"));
        reportDialogs.whileShown = [this] {
            if (!atVerdict)
                atVerdict = gridsOf(*area);
        };
    }

    // Presses "Next   >" and waits until the step it starts has ended.
    void next(Mark mark) {
        WindowControls& w = run.window();
        ASSERT_EQ(w.Command1[1]->text(), QStringLiteral("Next   >"));
        w.Command1[1]->click();
        ASSERT_TRUE(waitUntil([&] { return hourglassOn(mark); }, std::chrono::seconds(10)));
        ASSERT_TRUE(waitUntil([&] { return !hourglassOn(mark) && idle(); }, kStepDeadline))
            << "the step did not end";
    }

    // Voltage on open terminals, then current on the shunt.
    void voltageThenCurrent() {
        next(Mark::Voltage);
        run.bench().shortTerminals();
        next(Mark::Current);
        run.bench().openTerminals();
    }

    // The one PDF report in the program's folder, read by pdftotext as laid out.
    QString reportText() {
        const QStringList pdfs = QDir(run.folder.path()).entryList({"*.pdf"}, QDir::Files);
        if (pdfs.size() != 1) {
            ADD_FAILURE() << "PDF files: " << pdfs.join(", ").toStdString();
            return {};
        }
        EXPECT_TRUE(pdfs[0].startsWith(QStringLiteral("Calibration-Report-") + kSerial + u'_'))
            << pdfs[0].toStdString();
        QString text = records_test::popplerOutput(
            QStringLiteral("pdftotext"), {QStringLiteral("-layout"), run.path(pdfs[0]), "-"});
        return text;
    }

    // The stored record's fields, or nothing without one.
    std::optional<QVariantMap> snsRecord() {
        platform::db::Error error;
        auto rs = run.frm().Db->openQuery(QStringLiteral("SELECT * FROM SNs WHERE SN = ?"),
                                          {kSerial}, &error);
        EXPECT_TRUE(rs) << error.message.toStdString();
        if (!rs || rs->eof())
            return std::nullopt;
        EXPECT_EQ(rs->recordCount(), 1);
        QVariantMap fields;
        for (const char* name : {"Pass", "CTimeD", "CTimeV", "CTimeC"})
            fields[name] = rs->value(QString::fromLatin1(name));
        return fields;
    }

    int reportRows() {
        platform::db::Error error;
        auto rs = run.frm().Db->openQuery(
            QStringLiteral("SELECT count(*) FROM REPORT WHERE SN = ?"), {kSerial}, &error);
        return rs ? rs->value(0).toInt() : -1;
    }

    TrimwellRun run;
    FrmMainTestArea* area = nullptr;
    test_support::ScriptedDialogs dialogs;
    test_support::UseDialogs useDialogs{dialogs};
    trimwell_test::ScriptedReportDialogs reportDialogs;
    std::optional<GridsAtVerdict> atVerdict;

private:
    bool idle() { return run.window().CmbCommPort->isEnabled(); }
    bool hourglassOn(Mark mark) {
        WindowControls& w = run.window();
        const auto i = static_cast<std::size_t>(mark);
        return !w.ImgPro[i]->isHidden() &&
               w.ImgPro[i]->pixmap().cacheKey() == w.Image1[2]->pixmap().cacheKey();
    }
};

// Blanks inside a line are the layout's own; runs of them are made one.
QString flattened(QString text) {
    return text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

// The report's table lines of the 40 + 40 spots the grids held.
QStringList expectedTableLines(const GridsAtVerdict& grids) {
    QStringList lines;
    const auto spot = [](const QStringList& cells, int k) { return cells.mid((k - 1) * 4, 4); };
    for (int k = 1; k <= 20; ++k) {
        lines << (spot(grids.voltage, k) + spot(grids.voltage, k + 20) + spot(grids.current, k) +
                  spot(grids.current, k + 20))
                     .join(u' ');
    }
    return lines;
}

struct GoodBench {
    const char* name;
    StationMode mode;
    std::string settings;
};

class StationRunOnAGoodBench : public ::testing::TestWithParam<GoodBench> {};

TEST_P(StationRunOnAGoodBench, PrintsAPassReportStoresItAndRestarts) {
    StationRun station(GetParam().mode, GetParam().settings);
    station.launch();
    station.reportDialogs.press(ReportPress::Print);
    station.reportDialogs.press(ReportPress::Restart);
    station.voltageThenCurrent();

    EXPECT_EQ(station.dialogs.texts(), QStringList{});
    ASSERT_EQ(station.reportDialogs.showings().size(), 2u);
    EXPECT_EQ(station.reportDialogs.showings()[0].verdict, QStringLiteral("PASS"))
        << (station.atVerdict ? station.atVerdict->redCells.join(", ").toStdString() : "");
    ASSERT_TRUE(station.atVerdict);
    EXPECT_EQ(station.atVerdict->voltageRows, 40);
    EXPECT_EQ(station.atVerdict->currentRows, 40);
    EXPECT_EQ(station.atVerdict->redDisplays, 0);

    const QString text = station.reportText();
    EXPECT_TRUE(flattened(text).contains(QStringLiteral("Tested : PASS"))) << text.toStdString();
    EXPECT_EQ(records_test::reportTableLines(text), expectedTableLines(*station.atVerdict));

    const auto record = station.snsRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->value("Pass").toString(), QStringLiteral("True"));
    EXPECT_EQ(station.reportRows(), 40);
    for (const char* duration : {"CTimeD", "CTimeV", "CTimeC"})
        EXPECT_TRUE(record->value(duration).isNull()) << duration << " is kept in mode 0 only";

    // Restart: the first step again, for the next supply.
    WindowControls& w = station.run.window();
    EXPECT_EQ(w.Command1[1]->text(), QStringLiteral("Next   >"));
    EXPECT_TRUE(w.ImgPro[0]->isVisible());
    EXPECT_FALSE(w.ImgPro[1]->isVisible());
    EXPECT_FALSE(w.ImgPro[2]->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Modes, StationRunOnAGoodBench,
                         ::testing::Values(
                             // Mode 1 only verifies, so its supply keeps a sound calibration; mode
                             // 2 recalibrates one that has lost it.
                             GoodBench{"VerifyOnly", StationMode::VerifyOnly, ""},
                             GoodBench{"LineRecalibratesASupplyThatLostItsCalibration",
                                       StationMode::Line, ",cells=-30/-10"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StationRunOnABadBench, ADisplayReadingHighPrintsAFailReportWithItsDisplayCellsRed) {
    StationRun station(StationMode::VerifyOnly, ",vread=0.3/0");
    station.launch();
    station.reportDialogs.press(ReportPress::Print);
    station.reportDialogs.press(ReportPress::Restart);
    station.voltageThenCurrent();

    ASSERT_EQ(station.reportDialogs.showings().size(), 2u);
    EXPECT_EQ(station.reportDialogs.showings()[0].verdict, QStringLiteral("FAIL"));
    ASSERT_TRUE(station.atVerdict);
    // Every voltage Display reads 0.3 V off; the current step's stay right.
    EXPECT_EQ(station.atVerdict->redDisplays, 40);
    const QString text = station.reportText();
    EXPECT_TRUE(flattened(text).contains(QStringLiteral("Tested : FAIL"))) << text.toStdString();
    EXPECT_EQ(records_test::reportTableLines(text), expectedTableLines(*station.atVerdict));
    const auto record = station.snsRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->value("Pass").toString(), QStringLiteral("False"));
    EXPECT_EQ(station.reportRows(), 40);
}

TEST(StationRunDefineFirst, ModeZeroDefinesTheSupplyThenStoresTheThreeDurations) {
    StationRun station(StationMode::Full, "");
    station.launch();
    station.reportDialogs.press(ReportPress::Restart);
    // Every EEPROM write answered 60 ms late, so that Define lasts whole seconds on the window's
    // sped-up clock: a step that ends within its starting second stores no duration.
    station.run.bus().supply(0).setFaults(emulators::parseFaultPlan("late=60,only=SEEP"));
    station.run.bus().clearTraffic();
    station.next(Mark::Define);
    const auto frames = station.run.frames();
    const auto written = [&](const std::string& row) {
        return std::any_of(frames.begin(), frames.end(),
                           [&](const std::string& f) { return f.rfind("SEEP00" + row, 0) == 0; });
    };
    for (const char* row : {"156", "157", "158", "159", "000", "007"})
        EXPECT_TRUE(written(row)) << "row " << row;
    station.voltageThenCurrent();

    EXPECT_EQ(station.dialogs.texts(), QStringList{});
    ASSERT_EQ(station.reportDialogs.showings().size(), 1u);
    EXPECT_EQ(station.reportDialogs.showings()[0].verdict, QStringLiteral("PASS"))
        << (station.atVerdict ? station.atVerdict->redCells.join(", ").toStdString() : "");
    const auto record = station.snsRecord();
    ASSERT_TRUE(record);
    const auto& state = station.run.frm().state;
    SCOPED_TRACE("serial read " + state.SerialNumber.toStdString() + ", typed " +
                 state.TypedSerial.toStdString());
    for (const char* duration : {"CTimeD", "CTimeV", "CTimeC"}) {
        SCOPED_TRACE(duration);
        const QVariant minutes = record->value(duration);
        if (minutes.isNull()) {
            ADD_FAILURE() << "not stored";
            continue;
        }
        EXPECT_GT(minutes.toDouble(), 0);
        // Minutes with two decimals, in a single-precision field.
        const double hundredths = minutes.toDouble() * 100;
        EXPECT_NEAR(hundredths, std::round(hundredths), 1e-3);
    }
}

TEST(StationRunClosed, ClosingTheWindowDuringTheVoltageStepSendsEndsAndNothingAfterIt) {
    StationRun station(StationMode::Line, ",cells=-30/-10");
    station.launch();
    WindowControls& w = station.run.window();
    w.Command1[1]->click();
    const auto voltFrames = [&] {
        const auto frames = station.run.frames();
        return std::count_if(frames.begin(), frames.end(),
                             [](const std::string& f) { return f.rfind("VOLT00", 0) == 0; });
    };
    ASSERT_TRUE(waitUntil([&] { return voltFrames() >= 5; }, std::chrono::seconds(30)));
    w.widget.close();
    ASSERT_TRUE(waitUntil([&] { return !station.run.programEnds().empty(); }));
    ASSERT_TRUE(station.run.settled());
    const auto frames = station.run.frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), "ENDS00");
    EXPECT_EQ(std::count(frames.begin(), frames.end(), "ENDS00"), 1);
}

} // namespace station_run_test

// The recalibration window and its PASS/FAIL dialog as a person sees them, at the window's design
// size, with an emulated supply: the wizard's screens and the station modes' steps, results,
// charts, statistics and EEPROM editor. Every view is checked from the widgets' geometry and font
// metrics (every text whole in its control, under no other control and over no other label; the
// instruction panel's lines inside the panel), and its picture is kept in trimwell_looks/ beside
// the test executable.

#include "records_fixture.h"
#include "report_fixture.h"

#include "calibration_records/frm_main_test_area.h"
#include "calibration_records/spot_rows.h"
#include "calibration_records/test_records.h"
#include "calibration_wizard/frm_main_design.h"
#include "calibration_wizard/frm_report.h"
#include "calibration_wizard/station_view.h"
#include "calibration_wizard/twips_geometry.h"
#include "calibration_wizard/wizard_screens.h"
#include "platform/twips_colour.h"
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/support/wait_until.h"
#include "tests/support/window_looks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace {

using namespace calibration_records;
using namespace calibration_wizard;
using test_support::runTask;
using trimwell_test::TrimwellRun;
using trimwell_test::WindowControls;

// The views of all tests share this folder, so their names must differ; the prefixes "wizard_" and
// "mode" with its number keep them apart.
const QString kPictures = QStringLiteral("trimwell_looks");

// Checks a view and keeps its picture.
void look(QWidget& window, const QString& view) {
    SCOPED_TRACE(view.toStdString());
    // Pending layout and paint events run first, so that both the picture and the measurements
    // show the state just set.
    QApplication::processEvents();
    EXPECT_TRUE(test_support::keepPicture(&window, kPictures, view));
    test_support::expectLooksRight(&window, view);
}

// The instruction panel's lines stand whole inside the panel.
void expectInstructionsInside(WindowControls& w, const QString& view) {
    // Everything is compared in twips, the unit the lines are placed in; font metrics come in
    // pixels and are converted. A line's y is its upper edge, so its height is added before the
    // comparison with the panel's.
    const double width = twipsGeometry(w.PC).width();
    const double height = twipsGeometry(w.PC).height();
    for (const PanelLine& line : w.PC->lines()) {
        const double lineHeight =
            platform::pixelsToTwips(QFontMetricsF(w.PC->fontFor(line.style)).height());
        EXPECT_GE(line.x, 0) << view.toStdString() << ": " << line.text.toStdString();
        EXPECT_LE(line.x + w.PC->textWidth(line.text, line.style), width)
            << view.toStdString() << ": " << line.text.toStdString();
        EXPECT_LE(line.y + lineHeight, height)
            << view.toStdString() << ": " << line.text.toStdString();
    }
}

// The wizard's screen with this caption on its button.
void showScreen(FrmMain& frm, const std::vector<PanelLine>& lines, const QString& caption) {
    // Puts the screen up through the view without running the step it belongs to, so the texts
    // that end a long run can be checked at once.
    frm.view()->showInstructions(lines);
    frm.view()->setWizardCaption(caption);
}

TEST(WizardWindowLooks, EveryScreenOfTheWizardShowsItsTextsWhole) {
    TrimwellRun run(StationMode::Wizard);
    ASSERT_FALSE(run.start());
    WindowControls& w = run.window();
    FrmMain& frm = run.frm();
    // At 15 twips a pixel this is 451 by 345 pixels. The test ends here on any other size, because
    // texts that fit a larger window would prove nothing about this one.
    ASSERT_EQ(run.frm().windowOuterTwips(), QSizeF(6765, 5175));
    look(w, QStringLiteral("wizard_identified"));
    expectInstructionsInside(w, QStringLiteral("wizard_identified"));

    // The status bar while a step runs: the rating's caption whole beside the longest step texts
    // and the text of points left outside their band.
    const QStringList longTexts = {frm.state.StepTexts[3], frm.state.StepTexts[5],
                                   QStringLiteral("Outside the band: V19.6 and 12 more")};
    for (int i = 0; i < longTexts.size(); ++i) {
        run.frm().view()->setStatusPanel(2, longTexts[i]);
        look(w, QStringLiteral("wizard_status_%1").arg(i));
    }

    // The completion and warning screens place their lines by measured width. They get the panel's
    // own measure, the one expectInstructionsInside uses, so layout and check cannot differ over a
    // font.
    const TextWidth width = [&](const QString& text, TextStyle style) {
        return w.PC->textWidth(text, style);
    };
    const double panel = twipsGeometry(w.PC).width();
    // The unsettled screens take this list as well; six points put more text on the panel than the
    // plain completion screens have.
    const QStringList unsettled = {QStringLiteral("V9.6"),  QStringLiteral("V10.4"),
                                   QStringLiteral("V12.0"), QStringLiteral("V14.4"),
                                   QStringLiteral("V16.8"), QStringLiteral("V19.2")};
    const struct {
        const char* name;
        std::vector<PanelLine> lines;
        QString caption;
    } screens[] = {
        {"voltage_running", progressScreen(CalTable::Voltage), QStringLiteral("START  >")},
        {"voltage_done", voltageCompletionScreen(panel, width), QStringLiteral("NEXT  >")},
        {"voltage_unsettled", voltageCompletionScreen(panel, width, unsettled),
         QStringLiteral("NEXT  >")},
        {"current_running", progressScreen(CalTable::Current), QStringLiteral("NEXT  >")},
        {"current_done", currentCompletionScreen(panel, width), QStringLiteral("CLOSE")},
        {"current_unsettled", currentCompletionScreen(panel, width, unsettled),
         QStringLiteral("CLOSE")},
        {"terminals_open", terminalWarningScreen(CalTable::Current, panel, width),
         QStringLiteral("NEXT  >")},
        {"terminals_short", terminalWarningScreen(CalTable::Voltage, panel, width),
         QStringLiteral("START  >")},
    };
    // Both checks are needed: look() goes by the controls, while expectInstructionsInside() goes
    // by the lines the panel holds itself.
    for (const auto& screen : screens) {
        const QString view = QStringLiteral("wizard_") + QLatin1String(screen.name);
        showScreen(frm, screen.lines, screen.caption);
        look(w, view);
        expectInstructionsInside(w, view);
    }
}

// start() comes back false here just as it does with a supply, so a missing answer shows in the
// status panel and not in the return value.
TEST(WizardWindowLooks, TheScreenWithoutASupplyShowsItsTextsWhole) {
    trimwell_test::RunOptions options;
    options.supply = std::string(); // a line on which nothing answers
    TrimwellRun run(StationMode::Wizard, options);
    ASSERT_FALSE(run.start());
    EXPECT_EQ(run.window().StatusPanels[2]->text(), QStringLiteral("No Connection"));
    look(run.window(), QStringLiteral("wizard_no_connection"));
    expectInstructionsInside(run.window(), QStringLiteral("wizard_no_connection"));
}

// A station window at its design size.
class StationWindowLooks : public ::testing::TestWithParam<StationMode> {
protected:
    // The mode is the test parameter, so each test of a suite gets a window of its own for every
    // mode in the lists at the end.
    StationWindowLooks() : run(GetParam()) {}

    void SetUp() override {
        ASSERT_FALSE(run.start());
        toDesignSize();
    }

    WindowControls& w() { return run.window(); }
    FrmMain& frm() { return run.frm(); }
    FrmMainTestArea& area() { return *testAreaOf(frm()); }
    // With mode number 2 and the name "start" this gives "mode2_start", so the same step in two
    // modes does not overwrite one picture with the other.
    QString view(const QString& name) const {
        return QStringLiteral("mode%1_%2").arg(modeNumber(GetParam())).arg(name);
    }
    // The window state goes back to normal first, so that the size is not set on a maximised
    // window. The events then let the layout follow before anything is measured.
    void toDesignSize() {
        w().widget.setWindowState(Qt::WindowNoState);
        frm().resizeWindowOuterTwips(design::kWindow);
        QApplication::processEvents();
    }

    // A finished run: 40 spots of a 20 V / 10 A supply in both grids, their Display and Output
    // cells judged, every fifth spot outside its limits.
    void finishRun() {
        const ReportInputs report = records_test::fortySpotReport();
        // The spot count is chosen to match the forty rows loaded next.
        w().CmbSpots->setCurrentIndex(3); // "40"
        loadSpotRows(area().FGridV(), report.voltage);
        loadSpotRows(area().FGridC(), report.current);
        // The forty spots fill rows 2 to 41, so rows 5, 10 and so on up to 40 turn red: eight red
        // rows among green ones, the same in both grids.
        for (TestGrid* grid : {&area().FGridV(), &area().FGridC()})
            for (int row = kFirstDataRow; row < grid->rows(); ++row)
                for (GridColumn column : {GridColumn::Display, GridColumn::Output})
                    grid->setColour(row, column, row % 5 == 0 ? kVerdictRed : kVerdictGreen);
        area().ShowResultGrids();
        // Showing the results may change the window, so it is brought back to the design size
        // before it is looked at.
        toDesignSize();
    }

    TrimwellRun run;
};

TEST_P(StationWindowLooks, EveryStepShowsItsTextsWhole) {
    look(w(), view(QStringLiteral("start")));
    StationView& station = *frm().stationView();
    const WizardPosition start = startPosition(GetParam());
    const WizardPosition running = nextPress(start, GetParam()).position;
    // A position put together by hand: all three marks are visible at once, each with a different
    // picture, so every picture is checked in one view.
    WizardPosition done = start;
    done.marks = {true, true, true};
    done.caption = kFulfillCaption;
    done.pictures = {MarkPicture::Tick, MarkPicture::Cross, MarkPicture::Hourglass};
    const WizardPosition positions[] = {start, running, done};
    // Each step's texts in the status bar, and the verification's "Verify ..." texts.
    QStringList statusTexts(frm().state.StepTexts.begin(), frm().state.StepTexts.end());
    // mid(11) drops the first eleven characters of the step's text, and "Verify" takes their
    // place. The result is added to the list, so the original texts are checked too.
    for (int step : {2, 3, 4, 5})
        statusTexts << QStringLiteral("Verify") + frm().state.StepTexts[size_t(step)].mid(11);
    for (int i = 0; i < statusTexts.size(); ++i) {
        // The positions take turns: text 0 goes with start, text 1 with running, text 2 with done
        // and text 3 with start again. Each text is thus seen once, not in every position.
        station.showWizardPosition(positions[size_t(i) % 3]);
        frm().view()->setStatusPanel(2, statusTexts[i]);
        look(w(), view(QStringLiteral("step_%1").arg(i)));
    }
}

// A double click on a chart enlarges it and the next one brings it back, so the calls come in
// pairs. The last look shows that both charts have returned to their places and cover nothing.
TEST_P(StationWindowLooks, AFinishedRunWithItsChartsShowsItsTextsWhole) {
    finishRun();
    ASSERT_TRUE(w().PVV->isVisible());
    look(w(), view(QStringLiteral("results")));
    // Each chart enlarged, and back.
    area().PVV_DblClick();
    look(w(), view(QStringLiteral("voltage_chart")));
    area().PVV_DblClick();
    area().PCV_DblClick();
    look(w(), view(QStringLiteral("current_chart")));
    area().PCV_DblClick();
    look(w(), view(QStringLiteral("results_again")));
}

TEST_P(StationWindowLooks, TheStatisticsWithEveryTestPassedShowItsTextsWhole) {
    for (int i = 0; i < 3; ++i) {
        // Serials SN-1000 to SN-1002, one for each of the three records.
        const QString serial = QStringLiteral("SN-%1").arg(1000 + i);
        RecordInputs in{.header = {.clientModel = QStringLiteral("VKT-3120"),
                                   .equipment = QStringLiteral("HP-34401A"),
                                   .ambient = QStringLiteral("23"),
                                   .tester = QStringLiteral("K512-031"),
                                   .serial = serial},
                        .ratedVolt = 20,
                        .ratedCurr = 10,
                        .mode = 0,
                        .today = QDate::currentDate()};
        const ReportInputs report = records_test::fortySpotReport();
        platform::db::Error error;
        // A record that cannot be stored ends the test with the database's message, since the
        // statistics below would have the wrong total.
        ASSERT_TRUE(
            storeTestRecord(frm().Db.get(), in, true, report.voltage, report.current, &error))
            << error.message.toStdString();
    }
    w().CekReport->click();
    ASSERT_TRUE(w().Frame3->isVisible());
    // The end of the label alone is compared, which leaves the counts in front of it open.
    EXPECT_TRUE(w().LBTotal->text().endsWith(QStringLiteral("Pass:100%")))
        << w().LBTotal->text().toStdString();
    look(w(), view(QStringLiteral("statistics")));
}

// The stations that offer the EEPROM editor.
class EditorWindowLooks : public StationWindowLooks {};

TEST_P(EditorWindowLooks, TheEepromEditorShowsItsTextsWhole) {
    // isHidden() asks about the box itself, whereas isVisible() would also depend on its parents
    // being shown.
    ASSERT_FALSE(w().CekEEP->isHidden());
    w().CekEEP->setChecked(true);
    // setChecked() does not emit clicked, so the handler is run here and waited for, with 20
    // seconds to finish. The editor can be looked at once it is done.
    runTask(frm().CekEEP_Click(true), std::chrono::seconds(20));
    ASSERT_TRUE(w().PEEP->isVisible());
    look(w(), view(QStringLiteral("eeprom_editor")));
}

TEST_P(StationWindowLooks, ThePassFailDialogShowsItsTextsWhole) {
    for (const bool passed : {true, false}) {
        int choice = 0;
        FrmReport dialog(passed, choice, &w().widget);
        // Form_Load is called by hand before the dialog is shown. show() returns at once where
        // exec() would wait for a person's answer.
        dialog.Form_Load();
        dialog.show();
        look(dialog, view(passed ? QStringLiteral("pass") : QStringLiteral("fail")));
    }
}

// Test names may hold only letters, digits and underscores, so the mode's number is put behind a
// word, as in "InMode2".
std::string modeName(const ::testing::TestParamInfo<StationMode>& info) {
    return "InMode" + std::to_string(modeNumber(info.param));
}

// The empty first argument leaves out the prefix, so a name starts with the suite itself. Four
// tests in three modes make twelve windows.
INSTANTIATE_TEST_SUITE_P(, StationWindowLooks,
                         ::testing::Values(StationMode::Full, StationMode::VerifyOnly,
                                           StationMode::Line),
                         modeName);
INSTANTIATE_TEST_SUITE_P(, EditorWindowLooks,
                         ::testing::Values(StationMode::Full, StationMode::Line), modeName);

} // namespace

/*
 * Runs the calibration main window against a real "Calibration.dt" and checks what its serial box,
 * browsing mode, statistics and print button do to the controls, the window state and the
 * database. The base fixture starts the window, puts tests straight into the tables, and imitates
 * the clicks and choices of a user. Tests that must leave the records alone take a text copy of
 * both tables first and compare it afterwards. The printing fixture builds on this with filled
 * grids, scripted message boxes and a page factory that writes PDF files into the run's folder.
 * Coroutine handlers are run to their end through runTask, so the checks after them see the
 * finished state.
 */
#include "report_fixture.h"

#include "calibration_records/frm_main_test_area.h"
#include "calibration_records/test_records.h"
#include "calibration_wizard/header_rules.h"
#include "platform/printed_page_printer.h"
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/wait_until.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace calibration_records;
using namespace calibration_wizard;
using test_support::runTask;
using test_support::waitUntil;
using trimwell_test::TrimwellRun;
using trimwell_test::WindowControls;

// A window of a station mode with "Calibration.dt" and its records.
class RecordsWindow : public ::testing::Test {
protected:
    // The mode goes into the run at construction, before SetUp starts the window, so a fixture for
    // another station mode has to hand it up through its constructor.
    explicit RecordsWindow(StationMode mode = StationMode::Full) : run(mode) {}

    // A true result means the start failed. The fatal assertion in SetUp makes GoogleTest skip the
    // test body, so no test works on a window that did not start.
    void SetUp() override { ASSERT_FALSE(run.start()); }

    WindowControls& w() { return run.window(); }
    FrmMainState& state() { return run.frm().state; }
    platform::db::Database& db() { return *run.frm().Db; }
    // The cast is to a reference, so a test area of another type throws std::bad_cast here instead
    // of giving a null pointer that fails later.
    FrmMainTestArea& area() { return dynamic_cast<FrmMainTestArea&>(run.frm().testArea()); }

    // A stored test: its SNs record and n REPORT rows.
    void storeTest(const QString& serial, int n, bool passed, const QString& model = u"CM-1"_qs,
                   float ratedVolt = 20, float ratedCurr = 10) {
        // The first n of the forty sample spots are kept, for voltage and current alike. Keep n
        // between 0 and 40: a larger one would add default rows without readings.
        ReportInputs report = records_test::fortySpotReport();
        report.voltage.resize(size_t(n));
        report.current.resize(size_t(n));
        // The tester's name is built from the serial, "QA-P-1" for "P-1", so a test that loads a
        // record can tell whose header it received. The other header texts are the same for all
        // stored tests, apart from the model the caller may choose.
        RecordInputs in{.header = {.clientModel = model,
                                   .equipment = u"DMM-7"_qs,
                                   .ambient = u"23"_qs,
                                   .tester = u"QA-"_qs + serial,
                                   .serial = serial},
                        .ratedVolt = ratedVolt,
                        .ratedCurr = ratedCurr,
                        .mode = 0,
                        .today = QDate(2024, 5, 17)};
        platform::db::Error error;
        // A fatal assertion leaves just this helper, not the calling test. The failure is still
        // recorded, with the database's message.
        ASSERT_TRUE(storeTestRecord(&db(), in, passed, report.voltage, report.current, &error))
            << error.message.toStdString();
    }
    // Every row of both tables, to see that nothing changed.
    QStringList dump() {
        // The rows are gathered as text, SNs first and then REPORT, in the order the tables return
        // them. Comparing two dumps therefore notices added, removed, changed and reordered rows.
        QStringList rows;
        for (const char* table : {"SNs", "REPORT"}) {
            platform::db::Error error;
            auto rs = db().openTable(QString::fromLatin1(table), &error);
            for (; rs && !rs->eof(); rs->moveNext()) {
                QStringList values;
                for (int c = 0; c < rs->fieldNames().size(); ++c)
                    values << rs->value(c).toString();
                rows << values.join(u'|');
            }
        }
        return rows;
    }
    // Switches browsing on by a click, or off to its end: leaving reconnects to the supply,
    // which the test awaits so that no exchange outlives it.
    void clickBrowsing() {
        // The direction comes from the check box's present state, so calls alternate: the first
        // enters browsing, the next leaves it.
        if (!w().Check_SNs->isChecked()) {
            w().Check_SNs->click();
            ASSERT_TRUE(w().Cmb_SNs->isVisible());
            return;
        }
        // In Qt, setChecked does not emit clicked, as click() does. The handler is therefore
        // called by hand, which yields a task that can be awaited for up to ten seconds.
        w().Check_SNs->setChecked(false);
        runTask(area().records().Check_SNs_Click(), std::chrono::seconds(10));
    }
    void choose(int entry) {
        // Changing the index from code does not make a QComboBox emit activated, which is kept for
        // choices by the user. The signal is sent by hand after the index is set, so the handler
        // already finds the new entry selected.
        w().Cmb_SNs->setCurrentIndex(entry);
        emit w().Cmb_SNs->activated(entry);
    }
    QStringList listed() {
        QStringList items;
        for (int i = 0; i < run.window().Cmb_SNs->count(); ++i)
            items << run.window().Cmb_SNs->itemText(i);
        return items;
    }

    // Owns the window and the database that the accessors above return by reference, so those
    // references last as long as the fixture.
    TrimwellRun run;
};

// Goes through the three outcomes of a lookup in turn: a stored serial fills in its model, an
// unknown one gives "0000", and a failed query shows a message and leaves the model box as it was.
TEST_F(RecordsWindow, TheSerialBoxLooksTheModelUpAndShowsAFailedLookup) {
    storeTest(u"S-1"_qs, 3, true, u"CM-9"_qs);
    w().TxtH[kSerialBox]->setText(u"S-1"_qs);
    run.frm().TxtH_LostFocus(kSerialBox);
    EXPECT_EQ(w().TxtH[kClientModelBox]->text(), u"CM-9"_qs);
    w().TxtH[kSerialBox]->setText(u"S-2"_qs);
    run.frm().TxtH_LostFocus(kSerialBox);
    EXPECT_EQ(w().TxtH[kClientModelBox]->text(), u"0000"_qs);

    platform::db::Error error;
    // Without the table the query itself fails, which is a different case from a query that finds
    // no row.
    ASSERT_TRUE(db().dropTable(u"SNs"_qs, &error));
    // "KEEP" is neither a stored model nor the "0000" of an unknown serial, so any write to the
    // box would show.
    w().TxtH[kClientModelBox]->setText(u"KEEP"_qs);
    test_support::ScriptedDialogs dialogs;
    test_support::UseDialogs use(dialogs);
    dialogs.answer(platform::Answer::Ok);
    run.frm().TxtH_LostFocus(kSerialBox);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains(u"SNs"_qs)) << dialogs.texts()[0].toStdString();
    EXPECT_EQ(w().TxtH[kClientModelBox]->text(), u"KEEP"_qs);

    // The serial read from the supply shows nothing and leaves the box.
    runTask(run.frm().ReadSerialNumber(), std::chrono::seconds(10));
    // The SNs table is still gone at this point, so a lookup reporting its failure would have
    // raised a second message. The count of one below shows that none came.
    EXPECT_EQ(w().TxtH[kSerialBox]->text(), u"ABC123"_qs);
    EXPECT_EQ(w().TxtH[kClientModelBox]->text(), u"KEEP"_qs);
    EXPECT_EQ(dialogs.texts().size(), 1);
}

// Enters browsing first with empty tables and then with two tests, so the list has to be read anew
// on each entry.
TEST_F(RecordsWindow, BrowsingListsEachStoredSerialOnceAndFreezesTheWindow) {
    clickBrowsing();
    EXPECT_EQ(listed(), QStringList{});
    clickBrowsing();

    // S-2 is stored before S-1, and S-1 has three REPORT rows. The expected list thus proves both
    // the sorting and that a serial is not repeated for its rows.
    storeTest(u"S-2"_qs, 1, true);
    storeTest(u"S-1"_qs, 3, true);
    clickBrowsing();
    EXPECT_TRUE(w().Cmb_SNs->isVisible());
    EXPECT_EQ(listed(), (QStringList{u"S-1"_qs, u"S-2"_qs}));
    // Index -1 means nothing is chosen yet. No stored test is loaded at this stage, and the print
    // button stays hidden until one is.
    EXPECT_EQ(w().Cmb_SNs->currentIndex(), -1);
    EXPECT_FALSE(w().CmdPrint->isVisible());
    EXPECT_FALSE(w().Frame2->isEnabled());
    EXPECT_FALSE(w().Frame4->isEnabled());
    EXPECT_FALSE(w().CmbSpots->isEnabled());
}

TEST_F(RecordsWindow, AChosenSerialLoadsItsStoredTest) {
    storeTest(u"P-1"_qs, 40, true, u"CM-1"_qs, 60, 3.3f);
    storeTest(u"F-1"_qs, 7, false, u"CM-2"_qs, 40, 5);
    const QStringList before = dump();
    // Starts from another spot count than the stored one, so the "40" expected after loading must
    // come from the record.
    w().CmbSpots->setCurrentIndex(2); // "20"
    clickBrowsing();
    ASSERT_EQ(listed(), (QStringList{u"F-1"_qs, u"P-1"_qs}));

    // The list is sorted, so entry 1 is P-1 although it was stored first.
    choose(1);
    EXPECT_TRUE(w().CmdPrint->isVisible());
    EXPECT_EQ(w().TxtH[kClientModelBox]->text(), u"CM-1"_qs);
    EXPECT_EQ(w().TxtH[kEquipmentBox]->text(), u"DMM-7"_qs);
    EXPECT_EQ(w().TxtH[kAmbientBox]->text(), u"23"_qs);
    EXPECT_EQ(w().TxtH[kTesterBox]->text(), u"QA-P-1"_qs);
    EXPECT_EQ(state().TesterText, u"QA-P-1"_qs);
    EXPECT_EQ(state().RatedVolt, 60);
    EXPECT_EQ(state().RatedCurr, 3.3f);
    EXPECT_TRUE(state().Passed);
    EXPECT_EQ(state().SerialNumber, u"P-1"_qs);
    EXPECT_TRUE(state().ResultsShown);
    EXPECT_EQ(w().CmbSpots->currentText(), u"40"_qs);
    // Two heading rows come before the spots: 40 spots give 42 rows, and spot n stands in grid row
    // n + 1. Row 41 therefore holds step 40 and row 2 the first spot.
    EXPECT_EQ(area().FGridV().rows(), 42);
    EXPECT_EQ(area().FGridV().text(41, GridColumn::Step), u"40"_qs);
    EXPECT_EQ(area().FGridC().text(2, GridColumn::Display), u"0.252"_qs);
    EXPECT_EQ(area().FGridV().colour(2, GridColumn::Display), kVerdictGreen);
    EXPECT_EQ(area().FGridV().row(), 2);
    // The model index follows the rated voltage of the loaded record: 60 V gives 2 here, and the
    // 40 V record below gives 1.
    EXPECT_EQ(state().ModelIndex, 2);
    // The state keeps the exact 3.3 A, while the rating text shows it as a whole number, 3A.
    EXPECT_EQ(state().RatingText, u"60V/3A"_qs);
    EXPECT_TRUE(
        w().widget.windowTitle().startsWith(u"Calibration 60V/3A (Equipment HP-34401A) V"_qs));

    // Seven rows leave the spot count and still fill seven rows; a failed unit is not passed.
    choose(0);
    EXPECT_EQ(w().CmbSpots->currentText(), u"40"_qs);
    // Seven spots and the two heading rows. The 42 rows of the test loaded before must not remain.
    EXPECT_EQ(area().FGridV().rows(), 9);
    EXPECT_FALSE(state().Passed);
    EXPECT_EQ(state().ModelIndex, 1);
    EXPECT_EQ(dump(), before);
}

TEST_F(RecordsWindow, ATypedSerialLoadsOnEnterWithoutThePrintButton) {
    storeTest(u"S-1"_qs, 5, true);
    storeTest(u"S-2"_qs, 10, false);
    clickBrowsing();
    // Typed as a person types: every key goes to the control that holds the focus.
    QApplication::setActiveWindow(&w().widget);
    ASSERT_TRUE(waitUntil([&] { return w().widget.isActiveWindow(); }));
    w().Cmb_SNs->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitUntil([&] { return w().Cmb_SNs->hasFocus(); }));
    // Taken once the combo box has the focus, since the keys have to go to the widget that really
    // receives them.
    QWidget* typedInto = QApplication::focusWidget();
    const int liveRows = area().FGridV().rows();
    // Typed in lower case on purpose: the serial box must end up with the stored spelling "S-2",
    // which shows that the search ignores case.
    QTest::keyClicks(typedInto, u"s-2"_qs);
    EXPECT_EQ(w().Cmb_SNs->currentText(), u"s-2"_qs);
    EXPECT_EQ(area().FGridV().rows(), liveRows) << "nothing loads before Enter";
    QTest::keyClick(typedInto, Qt::Key_Return);
    // S-2 has ten spots, which with the two heading rows makes 12. S-1 gives 7 in the same way
    // further down.
    EXPECT_EQ(area().FGridV().rows(), 12);
    EXPECT_EQ(w().TxtH[kSerialBox]->text(), u"S-2"_qs);
    EXPECT_FALSE(w().CmdPrint->isVisible());
    EXPECT_EQ(listed(), (QStringList{u"S-1"_qs, u"S-2"_qs})) << "Enter adds nothing to the list";
    // The keypad's Enter does the same.
    w().Cmb_SNs->setEditText(u"S-1"_qs);
    QTest::keyClick(typedInto, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(area().FGridV().rows(), 7);
}

TEST_F(RecordsWindow, LeavingBrowsingReidentifiesTheSupply) {
    storeTest(u"S-1"_qs, 5, true);
    clickBrowsing();
    choose(0);
    // Frames from starting the window are already recorded, so their number is noted and just the
    // later ones are examined.
    const size_t framesBefore = run.frames().size();
    clickBrowsing();
    const auto frames = run.frames();
    std::vector<std::string> after(frames.begin() + long(framesBefore), frames.end());
    std::vector<std::string> rows;
    for (const std::string& frame : after) {
        // Keeps the last three characters of the "GEEP" frames, the row each one asks for. The
        // comparison is exact, so the order of the four requests counts too.
        if (frame.rfind("GEEP", 0) == 0)
            rows.push_back(frame.substr(frame.size() - 3));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"156", "157", "158", "159"}));
    EXPECT_TRUE(w().Frame4->isEnabled());
    EXPECT_FALSE(w().Cmb_SNs->isVisible());
    EXPECT_FALSE(w().CmdPrint->isVisible());
    // The serial read from the supply has replaced the "S-1" that browsing had loaded.
    EXPECT_EQ(w().TxtH[kSerialBox]->text(), u"ABC123"_qs);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back().substr(0, 4), "GMAX");
}

TEST_F(RecordsWindow, StatisticsListTheStoredTests) {
    // The apostrophe would end a quoted SQL text early, so this model tests how the filter passes
    // its value to the query.
    storeTest(u"S-1"_qs, 2, true, u"O'Neil"_qs);
    storeTest(u"S-2"_qs, 2, false, u"M-2"_qs);
    platform::db::Error error;
    // Both tests are dated today because the two date boxes start with the same date. The three
    // times add up to the 12.5 minutes expected for S-1.
    ASSERT_GE(db().execute(u"UPDATE SNs SET DateP31 = ?, CTimeD = 1, CTimeV = 5, CTimeC = 6.5"_qs,
                           {QDate::currentDate()}, &error),
              0);
    // One Null among the three times leaves S-2 without a total, so its cell is empty. The summary
    // then averages 12.5 and 0 to 6.25, shown as 6.3, and one pass out of two gives 50%.
    ASSERT_GE(db().execute(u"UPDATE SNs SET CTimeC = NULL WHERE SN = 'S-2'"_qs, {}, &error), 0);

    w().CekReport->click();
    EXPECT_TRUE(w().Frame3->isVisible());
    QStringList models;
    for (int i = 0; i < w().Cmb3[0]->count(); ++i)
        models << w().Cmb3[0]->itemText(i);
    EXPECT_EQ(models, (QStringList{u"(All)"_qs, u"M-2"_qs, u"O'Neil"_qs}));
    EXPECT_EQ(w().Cmb3[1]->currentText(), u"(All)"_qs);
    EXPECT_EQ(w().TxtDate[0]->text(), w().TxtDate[1]->text());
    QTableWidget* grid = w().FGrid3;
    ASSERT_EQ(grid->rowCount(), 2);
    ASSERT_EQ(grid->columnCount(), 6);
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), u"Consume(m)"_qs);
    EXPECT_EQ(grid->item(0, 0)->text(), u"S-1"_qs);
    EXPECT_EQ(grid->item(0, 3)->text(), u"12.5"_qs);
    EXPECT_EQ(grid->item(0, 4)->text(), u"Yes"_qs);
    EXPECT_EQ(grid->item(1, 3)->text(), QString());
    EXPECT_EQ(grid->item(1, 4)->text(), u"No"_qs);
    // The empty time counts 0 and, coming last, is the smallest.
    EXPECT_EQ(w().LBTotal->text(), u"Consume: Average=6.3 Max=12.5 Min=0 (Minute)  Pass:50%"_qs);

    w().Cmb3[0]->setCurrentIndex(2); // the model with an apostrophe
    w().Cmd3->click();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), u"S-1"_qs);

    // A date box that is not a date: its message, the grid shown, the summary kept.
    test_support::ScriptedDialogs dialogs;
    test_support::UseDialogs use(dialogs);
    dialogs.answer(platform::Answer::Ok);
    // Read just before the failing search, so the comparison below shows that a wrong date leaves
    // the summary untouched.
    const QString summary = w().LBTotal->text();
    w().TxtDate[1]->setText(u"someday"_qs);
    w().Cmd3->click();
    EXPECT_EQ(dialogs.texts(), QStringList{u"\"someday\" is not a date."_qs});
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(w().LBTotal->text(), summary);

    w().CekReport->click();
    EXPECT_FALSE(w().Frame3->isVisible());
}

// The print button of a window whose reports go to PDF files in its folder.
class PrintWindow : public RecordsWindow {
protected:
    explicit PrintWindow(StationMode mode = StationMode::Full) : RecordsWindow(mode) {}

    void SetUp() override {
        // The base must run first, as it starts the window that all the following steps use.
        RecordsWindow::SetUp();
        // Activation moves the focus to Picture1; let it happen before the focus is looked at.
        QApplication::setActiveWindow(&w().widget);
        ASSERT_TRUE(waitUntil([&] { return w().widget.isActiveWindow(); }));
        // Replaces the way the report opens its page: the output is a PDF, and the count tells how
        // often a print got as far as opening one.
        area().records().setReportPageFactory([this](const platform::PdfPrintout& printout) {
            ++pagesOpened;
            return std::make_unique<platform::PrinterPage>(printout,
                                                           platform::PrinterPage::Output::Pdf);
        });
        // The grids are filled directly, as if a test had just finished. Nothing is stored yet, so
        // rows found in REPORT later come from the print itself or from storeTest.
        const ReportInputs report = records_test::fortySpotReport();
        loadSpotRows(area().FGridV(), report.voltage);
        loadSpotRows(area().FGridC(), report.current);
        w().CmbSpots->setCurrentIndex(3); // "40"
        w().TxtH[kSerialBox]->setText(u"SN-0042"_qs);
        state().Passed = true;
    }
    QStringList pdfFiles() { return QDir(run.folder.path()).entryList({u"*.pdf"_qs}, QDir::Files); }
    int reportRows() {
        platform::db::Error error;
        auto rs = db().openQuery(u"SELECT count(*) FROM REPORT"_qs, {}, &error);
        // A query that cannot be opened gives -1, so it is not mistaken for an empty table.
        return rs ? rs->value(0).toInt() : -1;
    }

    // Has to be declared before the member below, which is constructed from it and must be
    // destroyed first.
    test_support::ScriptedDialogs dialogs;
    test_support::UseDialogs use{dialogs};
    int pagesOpened = 0;
};

TEST_F(PrintWindow, AFreshTestIsStoredAndWrittenToAPdfInThePrintoutFolder) {
    runTask(run.frm().CmdPrint_Click());
    EXPECT_EQ(dialogs.texts(), QStringList{});
    ASSERT_EQ(pdfFiles().size(), 1);
    EXPECT_TRUE(pdfFiles()[0].startsWith(u"Calibration-Report-SN-0042_"_qs));
    EXPECT_EQ(w().StatusBar1->currentMessage(), u"Report written to "_qs + run.path(pdfFiles()[0]));
    // One REPORT row holds the voltage and the current of a spot, so forty spots give 40 rows and
    // not 80.
    EXPECT_EQ(reportRows(), 40);
    platform::db::Error error;
    auto rs = db().openQuery(u"SELECT * FROM SNs WHERE SN = ?"_qs, {u"SN-0042"_qs}, &error);
    ASSERT_TRUE(rs && !rs->eof());
    EXPECT_EQ(rs->value(u"Pass"_qs).toString(), u"True"_qs);
    EXPECT_EQ(rs->value(u"TestByQA"_qs).toString(), w().TxtH[kTesterBox]->text());
    EXPECT_EQ(rs->value(u"MaxV"_qs).toString(), u"20"_qs);
}

TEST_F(PrintWindow, PrintingTwiceKeepsBothPdfsAndShowsWhereTheSecondWent) {
    runTask(run.frm().CmdPrint_Click());
    ASSERT_EQ(pdfFiles().size(), 1);
    const QString first = pdfFiles()[0];
    runTask(run.frm().CmdPrint_Click());
    ASSERT_EQ(pdfFiles().size(), 2);
    EXPECT_TRUE(pdfFiles().contains(first));
    // The folder is listed by name, not by age, so the second file may come first. It is found as
    // the one that is not the file of the first print.
    const QString second = pdfFiles()[pdfFiles()[0] == first ? 1 : 0];
    EXPECT_TRUE(second.startsWith(u"Calibration-Report-SN-0042_"_qs));
    EXPECT_EQ(w().StatusBar1->currentMessage(), u"Report written to "_qs + run.path(second));
    EXPECT_EQ(dialogs.texts(), QStringList{});
}

TEST_F(PrintWindow, ARefusedPrintWritesNoPdfAndChangesNoRecord) {
    // Gives the tables some content, so that an unchanged dump means more than two empty tables.
    storeTest(u"OTHER"_qs, 3, true);
    const QStringList before = dump();
    w().TxtH[kAmbientBox]->setText(QString()); // the box then shows "0": still filled
    w().TxtH[kTesterBox]->setText(QString());
    dialogs.answer(platform::Answer::Ok);
    runTask(run.frm().CmdPrint_Click());
    EXPECT_EQ(dialogs.texts(), QStringList{u"Please enter Tested By !"_qs});
    EXPECT_EQ(w().widget.focusWidget(), w().TxtH[kTesterBox]);
    EXPECT_EQ(pdfFiles(), QStringList{});
    // Zero opened pages shows that the check of the boxes comes before the page is made, not that
    // a started file was removed.
    EXPECT_EQ(pagesOpened, 0);
    EXPECT_EQ(dump(), before);
}

TEST_F(PrintWindow, AnErrorInTheReportLeavesNoPdfButKeepsTheStore) {
    // Grid row 30 is spot 29, well inside the table, so the report fails after it has begun.
    area().FGridC().setText(30, GridColumn::Display, u"x"_qs);
    dialogs.answer(platform::Answer::Ok);
    runTask(run.frm().CmdPrint_Click());
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains(u"\"x\""_qs));
    EXPECT_EQ(pdfFiles(), QStringList{});
    // The test is stored before the report is drawn, so its forty rows outlive the failed print.
    EXPECT_EQ(reportRows(), 40);
}

TEST_F(PrintWindow, ASecondPrintWhileOneRunsGivesNoSecondDocumentOrStore) {
    w().CmdPrint->show();
    w().CmdPrint->click();
    // Both clicks come before the test waits for events. The total of two pages at the end belongs
    // to the first click and the later call, which leaves none for this one.
    w().CmdPrint->click(); // while the first waits in its event pass
    ASSERT_TRUE(waitUntil([&] { return !pdfFiles().isEmpty(); }));
    runTask(run.frm().CmdPrint_Click()); // a later click prints again
    EXPECT_EQ(pagesOpened, 2);
    EXPECT_EQ(dialogs.texts(), QStringList{});
    platform::db::Error error;
    auto rs = db().openQuery(u"SELECT TTime FROM SNs"_qs, {}, &error);
    ASSERT_TRUE(rs && !rs->eof());
    // Two completed prints of the same serial leave a single SNs record.
    EXPECT_EQ(rs->recordCount(), 1);
}

TEST_F(PrintWindow, AReprintWhileBrowsingStoresNothing) {
    // The stored test has another serial and verdict than the fixture's fresh one, so the file
    // name shows which of them was printed.
    storeTest(u"S-1"_qs, 40, false);
    const QStringList before = dump();
    clickBrowsing();
    choose(0);
    ASSERT_TRUE(w().CmdPrint->isVisible());
    runTask(run.frm().CmdPrint_Click());
    EXPECT_EQ(dialogs.texts(), QStringList{});
    ASSERT_EQ(pdfFiles().size(), 1);
    EXPECT_TRUE(pdfFiles()[0].startsWith(u"Calibration-Report-S-1_"_qs));
    EXPECT_EQ(dump(), before);
}

class PrintWindowVerifyOnly : public PrintWindow {
protected:
    PrintWindowVerifyOnly() : PrintWindow(StationMode::VerifyOnly) {}
};

TEST_F(PrintWindowVerifyOnly, WithoutASerialReadFromTheSupplyTheFocusGoesToTheSerialBox) {
    // Just the serial kept in the state is emptied. The box still has the text given in SetUp, so
    // a filled box alone does not satisfy the check.
    state().SerialNumber.clear();
    dialogs.answer(platform::Answer::Ok);
    runTask(run.frm().CmdPrint_Click());
    EXPECT_EQ(dialogs.texts(), QStringList{u"S/N = ?"_qs});
    EXPECT_EQ(w().widget.focusWidget(), w().TxtH[kSerialBox]);
    EXPECT_EQ(pdfFiles(), QStringList{});
    EXPECT_EQ(reportRows(), 0);
}

} // namespace

// The table store on the real panel: Toolbar2's buttons save, reopen, delete, export, import and
// print the page shown, against the emulated supply and the panel's own database.

#include "grid_panel.h"

#include "platform/printed_page_printer.h"
#include "platform/printed_page_recording.h"
#include "shell/control_data.h"
#include "table_store/table_saving.h"
#include "table_store/xls_pages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolBar>

namespace {

using namespace std::chrono_literals;
using platform::Answer;

// These numbers are passed to showPage; 0 to 3 also index the name lists in CmbTableName, while
// the tests use no name list on the setting page.
constexpr int kProgramPage = 0;
constexpr int kExternalPage = 1;
constexpr int kPresetPage = 2;
constexpr int kLogPage = 3;
constexpr int kSettingPage = 4;

// Tests prepare the answer to a dialog before they press the button that opens it, because the
// press runs the whole action before it returns. The helpers then look at the result from both
// sides: the widgets of the page and the tables in the database.
class TableStorePanelTest : public GridPanelTest {
protected:
    // Types a name into the page's list.
    void type(int page, const QString& name) { w().CmbTableName[page]->setEditText(name); }
    // Picks a listed name as the operator does.
    void pick(int page, const QString& name) {
        // Qt emits activated for a choice made by the user but not for setCurrentIndex, so the
        // signal is emitted by hand; without it the selection would change and no table would be
        // opened. A name that is not listed ends the helper before the index is used.
        QComboBox* list = w().CmbTableName[page];
        const int index = list->findText(name, Qt::MatchExactly);
        ASSERT_GE(index, 0) << name.toStdString();
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // The tests use button 1 to save, 2 to export, 3 to import, 4 to delete and 5 to print.
    void press(int button) { w().Toolbar2Buttons[button]->trigger(); }
    QStringList items(int page) const {
        QStringList texts;
        for (int i = 0; i < w().CmbTableName[page]->count(); ++i)
            texts << w().CmbTableName[page]->itemText(i);
        return texts;
    }
    // A table that cannot be opened gives -1, which keeps a missing table apart from an empty one
    // with 0 rows.
    int rowsOf(const QString& table) const {
        platform::db::Error error;
        auto rs = frame->controlData().Db->openTable(table, &error);
        return rs ? rs->recordCount() : -1;
    }
    // The name is bound as a parameter, so quotes in it cannot change the query.
    int catalogueRows(const QString& fullName) const {
        platform::db::Error error;
        auto rs = frame->controlData().Db->openQuery(
            "SELECT * FROM DescriptionT WHERE TableName = ?", {fullName}, &error);
        return rs ? rs->recordCount() : -1;
    }
    // The move event is handed straight to the toolbar and handled before sendEvent returns, so
    // the buttons and tooltips can be checked right after it.
    void moveOverToolbar() {
        QToolBar* bar = w().Toolbar2;
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), bar->mapToGlobal(QPointF(2, 2)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
    }
    QString tip(int button) const { return w().Toolbar2Buttons[button]->toolTip(); }
};

TEST_F(TableStorePanelTest, ProgramPageSavesAsksBeforeOverwritingReopensAndDeletes) {
    start({"00:40V/5A"});
    // The step is stored before the panel opens. Its first digits, 123 and 450, appear in the grid
    // as 12.3 volts and 4.50 amperes.
    storeStep(0, "1234500530");
    openSingle();
    showPage(kProgramPage);
    ASSERT_EQ(w().gridP.dataRows(), 20);

    // A new name saves without a question and is listed.
    type(kProgramPage, "Run1");
    press(1);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(rowsOf("P_Run1"), 20);
    EXPECT_TRUE(items(kProgramPage).contains("Run1"));
    EXPECT_EQ(w().CmbTableName[kProgramPage]->currentText(), "Run1");

    // "run1" is the same table: No keeps it, Yes replaces table and catalogue row.
    w().gridP.setRows(13);
    type(kProgramPage, "run1");
    dialogs.answer(Answer::No);
    press(1);
    EXPECT_EQ(dialogs.texts().back(), "Table already exist. Overwrte it ?");
    EXPECT_EQ(rowsOf("P_Run1"), 20);
    dialogs.answer(Answer::Yes);
    press(1);
    EXPECT_EQ(rowsOf("P_run1"), 12);
    // One row under the new spelling shows that the catalogue was written along with the table.
    // The list check further down, which finds "run1" and no "Run1", shows that the old entry is
    // gone.
    EXPECT_EQ(catalogueRows("P_run1"), 1);

    // Reopening the twelve steps into a grid of twenty.
    w().gridP.setRows(21);
    pick(kProgramPage, "run1");
    EXPECT_EQ(w().gridP.dataRows(), 12);
    EXPECT_EQ(w().gridP.text(1, 1), "12.3");

    // A 10.00 A step is named after the save and reopens as an empty cell.
    w().gridP.setText(3, 2, "10.00");
    type(kProgramPage, "Big");
    // This Ok closes the message about the values that were left out; saving under a new name asks
    // nothing first.
    dialogs.answer(Answer::Ok);
    press(1);
    EXPECT_EQ(dialogs.texts().back(),
              "These values are too long for their fields and were not saved:\n"
              "Step 3, Current: \"10.00\"");
    pick(kProgramPage, "Big");
    EXPECT_EQ(w().gridP.text(3, 2), "");

    // Deleting clears the page; a name never saved is reported and changes nothing.
    dialogs.answer(Answer::Yes);
    press(4);
    EXPECT_EQ(dialogs.texts().back(), "Are you sure to delete th table 'Big' ?");
    EXPECT_FALSE(frame->controlData().Db->hasTable("P_Big"));
    EXPECT_EQ(w().gridP.text(1, 1), "00.0");
    EXPECT_EQ(w().CmbTableName[kProgramPage]->currentText(), "(Untitle)");
    EXPECT_FALSE(items(kProgramPage).contains("Big"));
    // The name is only typed and has no table behind it, so the delete button has to report it and
    // leave the list as it was.
    type(kProgramPage, "foo");
    dialogs.answer(Answer::Ok);
    press(4);
    EXPECT_EQ(dialogs.texts().back(), "' foo ' table no exist !");
    EXPECT_EQ(items(kProgramPage), QStringList({"(Untitle)", "run1"}));

    // A name of 49 characters is refused.
    type(kProgramPage, QString(49, u'n'));
    dialogs.answer(Answer::Ok);
    press(1);
    EXPECT_EQ(dialogs.texts().back(), "Enter table name format error !");
    // The refusal must come before anything is stored, so no table whose name contains "P_n" may
    // exist.
    EXPECT_EQ(frame->controlData().Db->tableNames().filter("P_n").size(), 0);
}

TEST_F(TableStorePanelTest, NamesAreKeptAsTypedAndDescriptionsFitTheirField) {
    start({"00:40V/5A"});
    openSingle();
    showPage(kPresetPage);
    // Each name tests a way of damaging it: SQL text, either kind of quote, blanks at the ends and
    // doubled inside, and letters outside ASCII. The table name and the description must both come
    // back unchanged.
    const QString names[] = {"x'; DROP TABLE SYS; --", "a\"b", "O'Brien", " two  blanks ",
                             QString::fromUtf8("Grüße")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        type(kPresetPage, name);
        w().TextTableD[kPresetPage]->setText(name);
        press(1);
        ASSERT_TRUE(items(kPresetPage).contains(name));
        // Clearing the field first makes sure that the description seen after pick was read from
        // the database and is not the text typed above.
        w().TextTableD[kPresetPage]->clear();
        pick(kPresetPage, name);
        EXPECT_EQ(w().TextTableD[kPresetPage]->text(), name);
        dialogs.answer(Answer::Yes);
        press(4);
        EXPECT_FALSE(items(kPresetPage).contains(name));
    }
    // The list is compared as a whole: the panel's own tables have survived the name containing
    // SQL, and the deletions have left no saved table behind.
    EXPECT_EQ(frame->controlData().Db->tableNames(),
              QStringList({"SYS", "MultiPS", "DescriptionT"}));
    QLineEdit* description = w().TextTableD[kPresetPage];
    // setText is cut to the field's maximum length as well, so 300 characters leave 255.
    description->setText(QString(300, u'd'));
    EXPECT_EQ(description->text().size(), 255);
}

TEST_F(TableStorePanelTest, ExternalAndPresetTablesReopenByTheirRows) {
    start({"00:40V/5A"});
    openSingle();
    showPage(kExternalPage);
    ASSERT_EQ(w().gridE.dataRows(), 20);
    // Five steps with the output of step 2 only.
    w().gridE.setRows(6);
    for (int k = 1; k <= 5; ++k) {
        w().gridE.setText(k, 1, "07.0");
        w().OutputCK[std::size_t(k)]->setChecked(k == 2);
    }
    type(kExternalPage, "Five");
    press(1);
    // All twenty steps get values unlike the saved ones, so each cell shows later whether it came
    // from the table. Steps 1 to 5 must return to "07.0", while step 6 keeps "30.0" and its
    // checked output.
    w().gridE.setRows(21);
    for (int k = 1; k <= 20; ++k) {
        w().gridE.setText(k, 1, "30.0");
        w().OutputCK[std::size_t(k)]->setChecked(true);
    }
    pick(kExternalPage, "Five");
    // Opening leaves this grid at 20 rows, unlike the program page, where the grid takes the row
    // count of the table.
    EXPECT_EQ(w().gridE.dataRows(), 20);
    EXPECT_EQ(w().gridE.text(5, 1), "07.0");
    EXPECT_EQ(w().gridE.text(6, 1), "30.0");
    EXPECT_FALSE(w().OutputCK[1]->isChecked());
    EXPECT_TRUE(w().OutputCK[2]->isChecked());
    EXPECT_TRUE(w().OutputCK[6]->isChecked());

    // A preset table of ten rows is saved but not opened again.
    showPage(kPresetPage);
    w().gridM.setRows(11);
    w().gridM.setText(10, 2, "10.0");
    type(kPresetPage, "Ten");
    press(1);
    EXPECT_EQ(rowsOf("M_Ten"), 10);
    // The grid goes back to nine data rows, and "22.2" serves as a marker: picking the table with
    // ten rows must change neither.
    w().gridM.setRows(10);
    w().gridM.setText(1, 2, "22.2");
    pick(kPresetPage, "Ten");
    EXPECT_EQ(w().gridM.dataRows(), 9);
    EXPECT_EQ(w().gridM.text(1, 2), "22.2");
}

TEST_F(TableStorePanelTest, LogPageSavesTheLiveLogOpensItAsTheLoadedLogAndDeletes) {
    start({"00:40V/5A"});
    openSingle();
    showPage(kLogPage);
    MainFrmState& state = panel->state;
    // Ten samples are written to both series of the log, and the end mark follows at index 10.
    for (int i = 0; i < 10; ++i) {
        state.LiveLog(0, i) = 12.5f + float(i);
        state.LiveLog(1, i) = 0.25f;
    }
    state.LiveLog(0, 10) = state.LiveLog(1, 10) = DataLog::kLogEnd;
    type(kLogPage, "Night");
    w().TextTableD[kLogPage]->setText("slow ramp");
    press(1);
    // The row count does not follow the end mark: 1801 rows are stored although the log holds ten
    // samples.
    EXPECT_EQ(rowsOf("L_Night"), 1801);
    type(kLogPage, "Plain");
    // The second log is saved without a description, so opening it after "Night" shows whether the
    // earlier "slow ramp" is cleared or left standing.
    w().TextTableD[kLogPage]->clear();
    press(1);

    pick(kLogPage, "Night");
    // Opening a log enables the second option and selects it, and deleting the log below selects
    // the first again and disables the second.
    EXPECT_TRUE(w().Option2[1]->isEnabled());
    EXPECT_TRUE(w().Option2[1]->isChecked());
    // The whole arrays are compared, so the part behind the end mark has to survive saving and
    // opening too.
    EXPECT_EQ(state.LoadedLog.values, state.LiveLog.values);
    EXPECT_EQ(state.LoadedLogName, "Night");
    EXPECT_EQ(state.LoadedLogDescription, "slow ramp");
    EXPECT_EQ(state.LoadedLogInterval, state.SamplingInterval);
    EXPECT_EQ(state.LoadedLogDate.date(), QDate::currentDate());
    EXPECT_EQ(w().TextTableD[kLogPage]->text(), "slow ramp");
    pick(kLogPage, "Plain");
    EXPECT_EQ(state.LoadedLogDescription, "");

    dialogs.answer(Answer::Yes);
    press(4);
    EXPECT_EQ(dialogs.texts().back(), "Are you sure to delete th Log 'Plain' ?");
    EXPECT_EQ(w().CmbTableName[kLogPage]->currentText(), "(Untitle)");
    EXPECT_TRUE(w().Option2[0]->isChecked());
    EXPECT_FALSE(w().Option2[1]->isEnabled());
    EXPECT_EQ(state.LoadedLogName, "Plain") << "the loaded log itself stays";
    EXPECT_EQ(items(kLogPage), QStringList({"(Untitle)", "Night"}));
}

// Connecting resets every list; each list's own page decides what its reset does.
TEST_F(TableStorePanelTest, ConnectingWhileTheLogPageShowsASavedLogKeepsTheSupplysProgram) {
    start({"00:40V/5A"});
    storeStep(0, "1234500530");
    openSingle();
    showPage(kProgramPage);
    // The saved program differs from the supply's in both length and voltage: 5 steps of 33.3
    // against 20 steps that begin with 12.3. Either value tells afterwards which one the grid
    // holds.
    w().gridP.setRows(6);
    for (int k = 1; k <= 5; ++k)
        w().gridP.setText(k, 1, "33.3");
    type(kProgramPage, "Night");
    press(1);
    showPage(kLogPage);
    // The log gets the same name as the program, so code that mixes up the two pages would find a
    // real table and load it instead of failing visibly.
    type(kLogPage, "Night");
    press(1);
    showPage(kProgramPage);
    pick(kProgramPage, "Night");
    EXPECT_EQ(w().gridP.text(1, 1), "33.3");
    showPage(kLogPage);
    pick(kLogPage, "Night");

    // The log page stays in front while the supply connects. The program grid behind it must still
    // end up with the supply's steps and not with the saved table "Night".
    chooseAddress(0);
    EXPECT_EQ(w().gridP.dataRows(), 20);
    EXPECT_EQ(w().gridP.text(1, 1), "12.3");
    EXPECT_EQ(w().CmbTableName[kProgramPage]->currentText(), "(Untitle)");
    EXPECT_EQ(w().CmbTableName[kLogPage]->currentText(), "(Untitle)");
    EXPECT_TRUE(w().Option2[0]->isChecked());
}

TEST_F(TableStorePanelTest, ButtonsFollowTheListAndTooltipsTheMouse) {
    start({"00:40V/5A"});
    openSingle();
    // Before the mouse moves over the toolbar: the captioning tooltips.
    EXPECT_EQ(tip(1), "Save To PS");
    EXPECT_EQ(tip(4), "Delete for data of VKT");
    EXPECT_EQ(tip(5), "Print");
    struct Case {
        int page;
        QString listText;
        bool named;
        QStringList tips; // buttons 1, 4 and 5 after a move
    };
    // The order of the cases matters: the setting page leaves the tooltips alone, so it shows the
    // log texts that the case before it has set.
    const Case cases[] = {
        {kExternalPage, "(Untitle)", false, {"Save Table", "Delete Table", "Print Table"}},
        {kProgramPage, "Run1", true, {"Save Table", "Delete Table", "Print Table"}},
        {kPresetPage, "", false, {"Save Table", "Delete Table", "Print Table"}},
        {kLogPage, "Night", true, {"Save Log", "Delete Log", "Print Log"}},
        {kSettingPage, "", false, {"Save Log", "Delete Log", "Print Log"}}, // unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        showPage(c.page);
        if (c.page != kSettingPage)
            type(c.page, c.listText);
        moveOverToolbar();
        // Saving and deleting need a name in the list: both "(Untitle)" and an empty text keep the
        // two buttons disabled. Importing stays possible on each of these pages, and printing on
        // each but the setting page.
        EXPECT_EQ(w().Toolbar2Buttons[1]->isEnabled(), c.named);
        EXPECT_EQ(w().Toolbar2Buttons[4]->isEnabled(), c.named);
        EXPECT_EQ(w().Toolbar2Buttons[5]->isEnabled(), c.page != kSettingPage);
        EXPECT_TRUE(w().Toolbar2Buttons[3]->isEnabled());
        EXPECT_EQ(QStringList({tip(1), tip(4), tip(5)}), c.tips);
    }
}

TEST_F(TableStorePanelTest, ExportAndImportThroughTheToolbar) {
    start({"07:40V/5A"});
    // The step is stored in the emulated supply directly: "00" is the step, and the digits after
    // it are the ones storeStep is given in other tests.
    ASSERT_TRUE(line->supply(7).respond("PROP", "001234500530").answered);
    openSingle();
    chooseAddress(7);
    ASSERT_TRUE(panel->state.Connected);
    showPage(kProgramPage);
    // The folder name contains a dot of its own, so replacing the extension must touch the file
    // name alone: "data.2007/plan.txt" has to become "data.2007/plan.xls".
    ASSERT_TRUE(QDir(folder.path()).mkdir("data.2007"));
    dialogs.choosePath(folder.filePath("data.2007/plan.txt"));
    press(2);
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    // The suggested name carries the supply's address, 07.
    EXPECT_EQ(dialogs.fileDialogs()[0].directory, "ITP-A07-0001.xls");
    const QString plan = folder.filePath("data.2007/plan.xls");
    QFile file(plan);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("Type:ITP\r\nAddress:07\t"));
    file.close();

    // The file back into a changed grid; a file of another page changes nothing.
    w().gridP.setRows(3);
    w().gridP.setText(1, 1, "01.0");
    dialogs.choosePath(plan);
    press(3);
    EXPECT_EQ(w().gridP.dataRows(), 20);
    EXPECT_EQ(w().gridP.text(1, 1), "12.3");
    EXPECT_EQ(w().gridP.text(1, 2), "4.50");
    showPage(kExternalPage);
    const QString external = w().gridE.text(1, 1);
    dialogs.choosePath(plan);
    dialogs.answer(Answer::Ok);
    press(3);
    EXPECT_EQ(dialogs.texts().back(), "Sorry ! The file isn't a 'External Timed Program' table .");
    EXPECT_EQ(w().gridE.text(1, 1), external);

    // A log file gives the loaded log its name and nothing of an earlier saved log.
    showPage(kLogPage);
    MainFrmState& state = panel->state;
    // Leftovers of an earlier saved log are planted here; the import must replace the name, empty
    // the description and make the date invalid.
    state.LoadedLogName = "Old";
    state.LoadedLogDescription = "old description";
    state.LoadedLogDate = QDateTime::currentDateTime();
    program_tables::LogValues log{};
    // Two samples are followed by the end mark at index 2, for voltage and current alike.
    log[0][0] = 5.5f, log[1][0] = 0.5f;
    log[0][1] = 6.5f, log[1][1] = 0.75f;
    log[0][2] = log[1][2] = program_tables::kLogEnd;
    // The file name has two dots, and the log is expected to be called "Night", the part before
    // the first of them.
    QFile night(folder.filePath("Night.run.xls"));
    ASSERT_TRUE(night.open(QIODevice::WriteOnly));
    // std::get throws if logFile returned something other than the bytes, so a failed conversion
    // cannot pass as an empty file.
    night.write(std::get<QByteArray>(table_store::xls::logFile({"07", "", "x"}, &log, 6)));
    night.close();
    dialogs.choosePath(night.fileName());
    press(3);
    EXPECT_EQ(state.LoadedLog(0, 1), 6.5f);
    EXPECT_EQ(state.LoadedLog(0, 2), DataLog::kLogEnd);
    EXPECT_EQ(state.LoadedLogInterval, 6);
    EXPECT_EQ(state.LoadedLogName, "Night");
    EXPECT_EQ(state.LoadedLogDescription, "");
    EXPECT_FALSE(state.LoadedLogDate.isValid());
    EXPECT_EQ(w().CmbTableName[kLogPage]->currentText(), "Night");
    EXPECT_TRUE(w().Option2[1]->isChecked());
    EXPECT_TRUE(w().Toolbar2Buttons[1]->isEnabled());
    EXPECT_TRUE(panel->TimerGETD.isActive()) << "the poll goes on";
    // A null override cursor means that each cursor set during the import has been taken back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The loaded log exported again under its list name.
    dialogs.choosePath(folder.filePath("again"));
    press(2);
    EXPECT_EQ(dialogs.fileDialogs().back().directory, "Night");
    QFile again(folder.filePath("again.xls"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // Each line holds the time, the voltage and the current, the last two in thousandths. The
    // second sample comes one interval of 6 after the first, so 6.5 and 0.75 give "6", "6500" and
    // "750". The end mark produces no line of its own.
    EXPECT_TRUE(again.readAll().endsWith("0\t5500\t500\r\n6\t6500\t750\r\n"));
}

TEST_F(TableStorePanelTest, AnExportOverAnExistingFileAsksOnceAndNoKeepsTheFile) {
    start({"07:40V/5A"});
    openSingle();
    chooseAddress(7);
    ASSERT_TRUE(panel->state.Connected);
    // The file is picked in the real save dialog: the only question is the program's.
    dialogs.useRealSaveDialog();
    // The last byte is not valid UTF-8, so the comparison after No would also notice a file that
    // had been read as text and written back.
    const QByteArray old = "old bytes\r\n\xE9";
    for (const int page : {kProgramPage, kLogPage}) {
        SCOPED_TRACE(page);
        showPage(page);
        const QString existing = folder.filePath(QStringLiteral("page%1.xls").arg(page));
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
        file.close();
        // The record is cleared first so that the joined texts hold just this export's questions;
        // a second question would appear behind a '|'.
        dialogs.clearRecord();
        dialogs.choosePath(existing);
        dialogs.answer(Answer::No);
        press(2);
        EXPECT_EQ(dialogs.texts().join('|'),
                  QStringLiteral("File 'page%1.xls' already exist. Overwrte it ?").arg(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), old);
        file.close();
        // Yes replaces it, still with the one question.
        dialogs.clearRecord();
        dialogs.choosePath(existing);
        dialogs.answer(Answer::Yes);
        press(2);
        EXPECT_EQ(dialogs.texts().size(), 1);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_NE(file.readAll(), old);
    }
}

TEST_F(TableStorePanelTest, PrintingTwiceWithoutAPrinterKeepsBothPdfsAndShowsWhereEachWent) {
    start({"00:40V/5A"});
    storeStep(0, "1234500530");
    openSingle();
    // The panel's way of making a page is replaced by one that goes straight to a PDF, so the
    // result does not depend on the printers of the machine running the test.
    panel->printPages = [](const platform::PdfPrintout& printout) {
        return std::make_unique<platform::PrinterPage>(printout,
                                                       platform::PrinterPage::Output::Pdf);
    };
    showPage(kProgramPage);
    type(kProgramPage, "Run1");
    for (int print = 1; print <= 2; ++print) {
        SCOPED_TRACE(print);
        dialogs.answer(Answer::Ok);
        press(5);
        // The number of files must grow with each print, which shows that the second PDF got a
        // name of its own and did not overwrite the first.
        const QStringList pdfs = QDir(folder.path()).entryList({"*.pdf"}, QDir::Files);
        ASSERT_EQ(pdfs.size(), print);
        for (const QString& pdf : pdfs)
            EXPECT_TRUE(pdf.startsWith("Internal-Timed-Program-Run1_")) << pdf.toStdString();
        const QString shown = dialogs.texts().back();
        EXPECT_TRUE(shown.startsWith("No printer is installed: the page has been saved as the PDF "
                                     "file \"" +
                                     folder.path()))
            << shown.toStdString();
        // The path is the part of the message between its first two quotation marks, and the file
        // it names must exist.
        EXPECT_TRUE(QFile::exists(shown.section('"', 1, 1)));
    }
}

// A page's description and the location are written in the files' code page: what it cannot
// hold is asked about once before the file is written; No writes nothing, Yes writes "?".
TEST_F(TableStorePanelTest, AnExportThatWouldLoseCharactersAsksFirstOnEveryPage) {
    start({"00:40V/5A"});
    openSingle();
    // The location is plain ASCII, so the count in the question comes from the description alone.
    w().TextLocation->setText(QString::fromUtf8("Halle 3"));
    for (int page : {kProgramPage, kExternalPage, kPresetPage, kLogPage}) {
        SCOPED_TRACE(page);
        showPage(page);
        // The euro sign has a place in the Windows-1252 code page, at 0x80, but the other two
        // characters have none. That is why the question counts 2 and the written line holds "\x80
        // ? ?".
        w().TextTableD[page]->setText(QString::fromUtf8("€ Ω 漢"));
        const QString file = folder.filePath(QStringLiteral("page%1.xls").arg(page));
        dialogs.clearRecord();
        dialogs.choosePath(file);
        dialogs.answer(Answer::No);
        press(2);
        EXPECT_EQ(dialogs.texts(),
                  QStringList{"2 characters of the description cannot be written in this file's "
                              "code page and will be written as \"?\". Export anyway?"});
        EXPECT_FALSE(QFile::exists(file));

        dialogs.choosePath(file);
        dialogs.answer(Answer::Yes);
        press(2);
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // Lines in the file end with "\r\n", so splitting at '\n' leaves a '\r' at the end of
        // each, and the expected text includes it.
        const QList<QByteArray> lines = written.readAll().split('\n');
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[1], "Address:00\tLocation:Halle 3\tDescription:\x80 ? ?\r");
    }
}

TEST_F(TableStorePanelTest, PrintsGoToThePageOfThePageShown) {
    start({"00:40V/5A"});
    storeStep(0, "1234500530");
    openSingle();
    platform::RecordingPage page(203, 266.7);
    // The panel is given a pointer to a local page, so the page has to outlive each print made
    // here.
    panel->printTarget = &page;
    showPage(kProgramPage);
    w().gridP.setRows(26);
    type(kProgramPage, "Run1");
    press(5);
    ASSERT_FALSE(page.operations().empty());
    EXPECT_EQ(page.operations()[0].text, "Tabel Name : Run1");
    EXPECT_FALSE(page.landscape());
    EXPECT_EQ(w().gridP.rows(), 26) << "printing leaves the grid whole";

    // The operations of the first print are dropped, so the checks below cannot be met by the
    // program page.
    page.clear();
    showPage(kLogPage);
    press(5);
    EXPECT_TRUE(page.landscape());
    bool sampling = false;
    // The sampling text is searched for in the whole page because its position is not part of what
    // is tested, whereas the end of the document must be the last operation.
    for (const auto& op : page.operations())
        sampling = sampling || op.text == "Sampling Time: 3S";
    EXPECT_TRUE(sampling);
    EXPECT_EQ(page.operations().back().kind, platform::PageOperation::Kind::EndDoc);
}

} // namespace

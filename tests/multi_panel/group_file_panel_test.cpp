// Group-log files and printing on an open window: the export's name, extension and overwrite
// question, opening a file in place of the live view and closing it again, refused files, and
// the output dialog's actions while a stored log is shown.

#include "group_file_data.h"
#include "multi_fixture.h"

#include "multi_panel/out_put_frm.h"
#include "platform/printed_page_printer.h"
#include "platform/printed_page_recording.h"

#include "tests/support/wait_until.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

using namespace std::chrono_literals;
using multi_panel::OutputGrid;

// The directory is a macro set by the build. A file that cannot be opened is reported as a failure
// but the function still returns, with empty bytes, since an ASSERT cannot be used in a function
// that returns a value.
QByteArray golden() {
    QFile file(QStringLiteral(MULTI_PANEL_XLS_DIR "/") + group_file_data::kGoldenFile);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Each test calls open() first, because the helpers read the panel and timer it sets up. Files go
// into the fixture's folder through path(), and read() and write() work on raw bytes so that line
// ends are compared as they are.
class GroupFilePanelTest : public MultiPanelTest {
protected:
    // Supplies at 03 and 07, 03 alone in the roster; polling is stopped once the panel is open
    // so the histories hold what the test puts in them.
    void open() {
        start({{"03:40V/5A", "07:20V/10A"}});
        keepRosterRows(8);
        // The roster is changed and queried again before the panel opens, so the panel starts with
        // 03 as its connected supply.
        execute("UPDATE MultiPS SET Connect = ?, Visible = ? WHERE AddressID = '03'", {true, true});
        requery();
        openMulti();
        multi->TimerGETD.stop();
        // Replaces the slots whole, flags as well as histories. The roster itself is untouched,
        // which is what lets a later return to the live view bring its flags back.
        multi->state.Supply = group_file_data::supplies();
        multi->state.SamplingInterval = group_file_data::kInterval;
        // The same two supplies the golden file holds; export takes its choice from these marks.
        for (int i : {3, 7})
            multi->output.OutputPS[std::size_t(i)].Selected = true;
    }
    QString path(const QString& name) const { return folder.filePath(name); }
    // The marker text keeps an absent file from comparing equal to an empty one.
    static QByteArray read(const QString& file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }
    // A failed ASSERT here leaves only this helper; the calling test carries on.
    static void write(const QString& file, const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    bool polling() const { return multi->TimerGETD.isActive(); }
    // What a refused open must leave as it was.
    QString panelState() const {
        // Joins the state into one string so that a single comparison covers it. A slot that is
        // connected and visible with an empty history gives "11-2". Of the samples only the first
        // voltage of each slot is included.
        QStringList parts;
        for (const auto& slot : multi->state.Supply)
            parts << QString("%1%2%3").arg(slot.Connect).arg(slot.Visible).arg(slot.Samples[0][0]);
        for (int panel : {8, 9, 10})
            parts << statusPanel(panel);
        parts << QString::number(polling()) << QString::number(window().button(9)->isEnabled())
              << QString::number(window().button(16)->isEnabled())
              << QString::number(multi->state.SamplingInterval);
        return parts.join(',');
    }
};

// The folder's name has a dot too, so only the last part of the path may lose its extension:
// "data.2007/log.txt" becomes "data.2007/log.xls", and nothing is written under the name that was
// typed.
TEST_F(GroupFilePanelTest, ExportWritesTheChosenSuppliesWithAForcedExtension) {
    open();
    ASSERT_TRUE(QDir().mkpath(path("data.2007")));
    dialogs.choosePath(path("data.2007/log.txt"));
    multi->ExportGroupLogXls();
    EXPECT_EQ(read(path("data.2007/log.xls")), golden());
    EXPECT_FALSE(QFile::exists(path("data.2007/log.txt")));
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    EXPECT_TRUE(dialogs.fileDialogs()[0].save);
    // The suggested file name is recorded in the dialog's directory field. It carries eight digits
    // and then six, so only its pattern can be checked.
    EXPECT_TRUE(QRegularExpression("^Now-Group-\\d{8}-\\d{6}\\.xls$")
                    .match(dialogs.fileDialogs()[0].directory)
                    .hasMatch())
        << dialogs.fileDialogs()[0].directory.toStdString();

    // No to the overwrite question leaves the old file as it was; a cancel writes nothing. The
    // file is picked in the real save dialog, which asks no question of its own.
    dialogs.useRealSaveDialog();
    // Bytes unlike the export's, so that any write after a No or a cancel would show.
    write(path("data.2007/log.xls"), "old bytes\r\n");
    dialogs.choosePath(path("data.2007/log.xls"));
    dialogs.answer(platform::Answer::No);
    multi->ExportGroupLogXls();
    // The joined text also proves that exactly one question was asked.
    EXPECT_EQ(dialogs.texts().join('|'), "File 'log.xls' already exist. Overwrte it ?");
    EXPECT_EQ(read(path("data.2007/log.xls")), "old bytes\r\n");
    // An empty path stands for a cancelled dialog.
    dialogs.choosePath("");
    multi->ExportGroupLogXls();
    EXPECT_EQ(read(path("data.2007/log.xls")), "old bytes\r\n");
    EXPECT_EQ(window().form()->cursor().shape(), Qt::ArrowCursor);
}

// A supply's description the files' code page cannot hold whole is asked about once, after the
// overwrite question: No leaves the old file as it was, Yes writes "?" in its place.
TEST_F(GroupFilePanelTest, AnExportThatWouldLoseCharactersAsksFirst) {
    open();
    // Three characters besides the spaces, but the question counts two: the euro sign has a byte
    // of its own in the code page, 0x80, and the other two do not.
    multi->state.Supply[7].Description = QString::fromUtf8("€ Ω 漢");
    write(path("log.xls"), "old bytes\r\n");
    const QStringList questions = {
        "File 'log.xls' already exist. Overwrte it ?",
        "2 characters of the description of supply 07 cannot be written in this file's code page "
        "and will be written as \"?\". Export anyway?"};
    dialogs.choosePath(path("log.xls"));
    // Answers are used in the order given: Yes to overwriting, then No to losing characters. The
    // old file must survive that first Yes, so the export may not touch it before the second
    // answer.
    dialogs.answer(platform::Answer::Yes);
    dialogs.answer(platform::Answer::No);
    multi->ExportGroupLogXls();
    EXPECT_EQ(dialogs.texts(), questions);
    EXPECT_EQ(read(path("log.xls")), "old bytes\r\n");

    // Drops the first round's questions, so the comparison below sees this round alone.
    dialogs.clearRecord();
    dialogs.choosePath(path("log.xls"));
    dialogs.answer(platform::Answer::Yes);
    dialogs.answer(platform::Answer::Yes);
    multi->ExportGroupLogXls();
    EXPECT_EQ(dialogs.texts(), questions);
    EXPECT_TRUE(
        read(path("log.xls")).contains("Address:07\tLocation:Shelf\tDescription:\x80 ? ?\r\n"));
    EXPECT_EQ(window().form()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(GroupFilePanelTest, OpenedFileReplacesTheLiveViewUntilButton16) {
    open();
    write(path("group.xls"), golden());
    // Empties the histories after the golden bytes are saved, so the samples checked later can
    // only have come from the file.
    for (auto& slot : multi->state.Supply)
        slot.startHistoryAfresh();
    // An interval other than the file's 6 s, and a running timer, so that both the change of
    // interval and the stop of polling can be seen.
    multi->selectSamplingEntry(5); // "30S"
    multi->TimerGETD.start();
    dialogs.choosePath(path("group.xls"));
    window().button(15)->trigger();

    const auto& supply = multi->state.Supply;
    // 07 is shown although the roster does not connect it: while a file is open the flags follow
    // the file's supplies.
    for (int i = 0; i < multi_panel::kSlots; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(supply[std::size_t(i)].Connect, i == 3 || i == 7);
        EXPECT_EQ(supply[std::size_t(i)].Visible, i == 3 || i == 7);
    }
    EXPECT_EQ(supply[3].Samples[0][0], 12.34f);
    EXPECT_EQ(supply[3].Samples[1][1], 1);
    // A sample without a reading keeps its place as -1 and does not end the history; -2 does. The
    // values that stood behind the end in supply 3, such as 11 V at index 5, never reached the
    // file.
    EXPECT_EQ(supply[3].Samples[0][2], -1);
    EXPECT_EQ(supply[3].Samples[1][2], -1);
    EXPECT_EQ(supply[3].Samples[1][4], 3.3f);
    EXPECT_EQ(supply[3].Samples[0][5], -2);
    // A supply with an empty history is still in the file, and so still visible.
    EXPECT_EQ(supply[7].Samples[0][0], -2);
    EXPECT_EQ(supply[3].Location, "Lab, bay 2") << "the roster's location stays";
    EXPECT_EQ(multi->state.SelectedChannel, 3);
    EXPECT_EQ(multi->state.SamplingInterval, 6);
    EXPECT_EQ(window().CmbSample()->currentText(), "  6S");
    EXPECT_EQ(statusPanel(8), "Connect:Non ");
    EXPECT_EQ(statusPanel(9), "Visible:2 ");
    EXPECT_EQ(statusPanel(10), "View:xlsFile ");
    EXPECT_FALSE(window().button(9)->isEnabled());
    EXPECT_TRUE(window().button(16)->isEnabled());
    EXPECT_EQ(window().CmbTable()->currentIndex(), 0);
    EXPECT_FALSE(polling());
    EXPECT_FALSE(multi->showsLiveView());
    line->clearTraffic();
    expectNothingMore();

    // Button 16: back to the roster's flags and polling.
    window().button(16)->trigger();
    // Closing the file restarts polling, drops the file's samples and takes the flags from the
    // roster again, so 07 is no longer connected.
    EXPECT_TRUE(polling());
    EXPECT_TRUE(window().button(9)->isEnabled());
    EXPECT_FALSE(window().button(16)->isEnabled());
    EXPECT_TRUE(supply[3].Connect);
    EXPECT_FALSE(supply[7].Connect);
    for (const auto& slot : supply)
        EXPECT_EQ(slot.Samples[0][0], -2);
    EXPECT_EQ(statusPanel(8), "Connect:1 ");
    EXPECT_EQ(statusPanel(10), "View:Now ");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // The next pass asks the roster's connected supply only.
    ASSERT_TRUE(waitForFrames(1));
    EXPECT_EQ(frames(), QStringList({"GETD03"}));
}

TEST_F(GroupFilePanelTest, RefusedFilesChangeNothing) {
    open();
    multi->TimerGETD.start();
    std::string tooLong = "Type:LOG\r\nAddress:05\r\n";
    // The loop runs to kHistoryLength inclusive, which makes one line more than a history can
    // hold.
    for (int j = 0; j <= multi_panel::kHistoryLength; ++j)
        tooLong += std::to_string(j) + "\t1000\t100\r\n";
    // In the last file two good lines come before the bad one, so a reader that stored lines as it
    // went would leave supply 05 changed. Address 40 lies beyond the 32 slots.
    const std::pair<const char*, QByteArray> files[] = {
        {"another type", "Type:ITP\r\nAddress:00\r\n"},
        {"empty", ""},
        {"data before an address", "Type:LOG\r\n0\t1000\t100\r\n"},
        {"too many lines", QByteArray::fromStdString(tooLong)},
        {"no bus address", "Type:LOG\r\nAddress:40\tLocation:\tDescription:\r\n"},
        {"a voltage that is no number",
         "Type:LOG\r\nAddress:05\r\n0\t1\t1\r\n6\t2\t2\r\n12\tabc\t1\r\n"},
    };
    // Taken once, with polling on, and compared after every file, so a change left by one file
    // cannot become the baseline for the next.
    const QString before = panelState();
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        write(path("bad.xls"), bytes);
        dialogs.clearRecord();
        dialogs.choosePath(path("bad.xls"));
        dialogs.answer(platform::Answer::Ok);
        window().button(15)->trigger();
        EXPECT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(panelState(), before);
    }
    // A file that cannot be read, and a cancelled dialog.
    dialogs.clearRecord();
    dialogs.choosePath(path("missing.xls"));
    dialogs.answer(platform::Answer::Ok);
    window().button(15)->trigger();
    EXPECT_EQ(dialogs.messages().size(), 1);
    // Cancelling shows no message, so the count stays at the one from the unreadable file.
    dialogs.choosePath("");
    window().button(15)->trigger();
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(panelState(), before);
}

TEST_F(GroupFilePanelTest, PrintingTwiceWithoutAPrinterKeepsBothPdfsAndShowsWhereEachWent) {
    open();
    // Fixes the output to PDF, so the result does not depend on whether the machine running the
    // test has a printer.
    multi->printedPage = [](const platform::PdfPrintout& printout) {
        return std::make_unique<platform::PrinterPage>(printout,
                                                       platform::PrinterPage::Output::Pdf);
    };
    for (int print = 1; print <= 2; ++print) {
        SCOPED_TRACE(print);
        dialogs.answer(platform::Answer::Ok);
        multi->PrintGroupLog();
        const QStringList pdfs = QDir(folder.path()).entryList({"*.pdf"}, QDir::Files);
        // The count grows by one with each print, so the second PDF must get a name of its own
        // instead of replacing the first.
        ASSERT_EQ(pdfs.size(), print);
        for (const QString& pdf : pdfs)
            EXPECT_TRUE(pdf.startsWith("Group-Log_")) << pdf.toStdString();
        ASSERT_EQ(dialogs.texts().size(), print);
        const QString shown = dialogs.texts().back();
        EXPECT_TRUE(shown.startsWith("No printer is installed: the page has been saved as the PDF "
                                     "file \"" +
                                     folder.path()))
            << shown.toStdString();
        // Takes the text between the first pair of quotation marks, which is the path shown to the
        // user, and checks that the file is there.
        EXPECT_TRUE(QFile::exists(shown.section('"', 1, 1)));
    }
    EXPECT_NE(dialogs.texts()[0], dialogs.texts()[1]);
}

TEST_F(GroupFilePanelTest, ActionsWhileAStoredLogIsShownLeavePollingOff) {
    open();
    // The name must be set before saving. The saved table then becomes entry 1 of the list, entry
    // 0 being the live view.
    multi->output.LogTableName = "G1";
    multi->SaveGroupLog();
    multi->chooseGroupLogEntry(1);
    ASSERT_EQ(statusPanel(10), "View:Table");
    ASSERT_FALSE(polling());
    int pages = 0;
    // Counts the pages asked for, which tells a confirmed print from an abandoned one.
    multi->printedPage = [&pages](const platform::PdfPrintout&) {
        ++pages;
        return std::make_unique<platform::RecordingPage>();
    };
    // Goes through the output dialog as a user would: opens it by its button, marks a row, presses
    // OK and waits until the panel no longer waits for it. A failed ASSERT leaves only the lambda.
    const auto confirm = [&](int button) {
        window().button(button)->trigger();
        OutPutFrm* dialog = multi->outputDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->clickCell(1, OutputGrid::Mark);
        dialog->findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
        ASSERT_TRUE(test_support::waitUntil([&] { return !multi->outputWaiting(); }));
    };

    // The path is queued ahead because the save dialog comes up inside confirm(), after OK.
    dialogs.choosePath(""); // the export's save dialog, cancelled
    confirm(14);
    EXPECT_FALSE(polling());
    confirm(17);
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(polling());
    window().button(17)->trigger();
    multi->outputDialog()->close();
    // The wait for the dialog ends, and leaves polling off.
    ASSERT_TRUE(test_support::waitUntil([&] { return !multi->outputWaiting(); }));
    // Lets pending events run first, so that polling switched on late would still be caught.
    letRun();
    EXPECT_FALSE(polling());

    // In the live view a confirmed print lets polling run again.
    multi->chooseGroupLogEntry(0);
    confirm(17);
    // Two pages in all: one from each confirmed print and none from the dialog that was closed.
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(polling());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

} // namespace

// Group logs and the output dialog on an open window: the dialog pausing polling and handing
// its choice over, saving, loading, closing and deleting logs through the panel's list.

#include "multi_fixture.h"

#include "multi_panel/out_put_frm.h"
#include "platform/database.h"

#include "tests/support/wait_until.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

#include <stdexcept>
#include <string>

namespace {

using namespace std::chrono_literals;
using multi_panel::OutputGrid;

class GroupLogPanelTest : public MultiPanelTest {
protected:
    // Supplies at 03 and 07, both in the roster; polling is stopped once the panel is open, so
    // the histories hold what the test puts in them.
    void open() {
        start({{"03:40V/5A", "07:20V/10A"}});
        keepRosterRows(8);
        execute("UPDATE MultiPS SET Connect = ?, Visible = ? WHERE AddressID IN ('03', '07')",
                {true, true});
        requery();
        openMulti();
        multi->TimerGETD.stop();
        auto& supply = multi->state.Supply;
        supply[3].Location = "Lab";
        supply[3].Description = "North";
        const float volts[] = {12.34f, 12.3f, 0.5f, -1, 1};
        for (int j = 0; j < 5; ++j) {
            supply[3].Samples[0][std::size_t(j)] = volts[j];
            supply[3].Samples[1][std::size_t(j)] = volts[j] < 0 ? -1 : volts[j] / 10;
        }
        supply[3].Samples[0][5] = supply[3].Samples[1][5] = -2;
        supply[7].startHistoryAfresh();
    }
    // Saves the histories of 3 and 7 as a log, as the dialog's wait does.
    void saveAs(const QString& name) {
        multi->output.OutputPS = {};
        multi->output.OutputPS[3].Selected = multi->output.OutputPS[7].Selected = true;
        multi->output.LogTableName = name;
        multi->SaveGroupLog();
    }
    QStringList listed() const {
        QStringList items;
        for (int i = 0; i < window().CmbTable()->count(); ++i)
            items << window().CmbTable()->itemText(i);
        return items;
    }
    void choose(const QString& name) { multi->chooseGroupLogEntry(listed().indexOf(name)); }
    int rowCount(const QString& table) const {
        platform::db::Error error;
        auto rs = frame->controlData().Db->openTable(table, &error);
        return rs ? rs->recordCount() : -1;
    }
    int catalogueRows(const QString& tableName) const {
        platform::db::Error error;
        auto rs = frame->controlData().Db->openQuery(
            "SELECT * FROM DescriptionT WHERE TableName = ?", {tableName}, &error);
        return rs ? rs->recordCount() : -1;
    }
    bool polling() const { return multi->TimerGETD.isActive(); }
    template <class W> static W* control(OutPutFrm* dialog, const char* name) {
        W* found = dialog->findChild<W*>(QLatin1String(name));
        if (!found)
            throw std::runtime_error(std::string("no control named ") + name);
        return found;
    }
    static QPushButton* okOf(OutPutFrm* dialog) { return control<QPushButton>(dialog, "CmdOK"); }
};

TEST_F(GroupLogPanelTest, DialogPausesPollingAndItsConfirmedSaveReturnsToTheLiveView) {
    open();
    multi->TimerGETD.start();
    window().button(12)->trigger();
    OutPutFrm* dialog = multi->outputDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Save Log");
    EXPECT_TRUE(control<QFrame>(dialog, "Picture1")->isVisible());
    EXPECT_FALSE(okOf(dialog)->isEnabled());
    ASSERT_EQ(dialog->grid().rows(), 3);
    EXPECT_EQ(dialog->grid().text(1, OutputGrid::Location), "Lab");
    EXPECT_FALSE(polling());
    // Polling stays off while the dialog is open, also when the poll timer is started again
    // meanwhile: its tick sends nothing and stops it.
    line->clearTraffic();
    multi->TimerGETD.start(1);
    letRun(&multi->TimerGETD, 1);
    EXPECT_FALSE(polling());
    EXPECT_TRUE(frames().isEmpty()) << frames().join(' ').toStdString();
    EXPECT_TRUE(multi->outputWaiting());

    dialog->clickCell(1, OutputGrid::Mark);
    dialog->clickCell(2, OutputGrid::Mark);
    EXPECT_TRUE(okOf(dialog)->isEnabled());
    okOf(dialog)->click(); // no name: the dialog stays
    EXPECT_TRUE(dialog->isVisible());
    control<QLineEdit>(dialog, "TextTableName")->setText("G1");
    okOf(dialog)->click();
    // The dialog has unloaded; its OK handler ran no action.
    EXPECT_TRUE(multi->output.OutputClosed);
    EXPECT_FALSE(multi->output.OutputCancelled);
    EXPECT_EQ(multi->output.LogTableName, "G1");
    EXPECT_EQ(rowCount("Group_G1"), -1);
    ASSERT_TRUE(test_support::waitUntil([&] { return !multi->outputWaiting(); }));
    EXPECT_EQ(multi->output.LogTableName, "Group_G1");
    EXPECT_EQ(rowCount("Group_G1"), 7);
    EXPECT_EQ(listed(), QStringList({"(Close Table)", "G1"}));
    EXPECT_EQ(window().CmbTable()->currentIndex(), 0);
    EXPECT_TRUE(polling());
    EXPECT_EQ(multi->state.Supply[3].Samples[0][0], -2) << "every history starts afresh";
    EXPECT_EQ(statusPanel(10), "View:Now ");
    EXPECT_TRUE(test_support::waitUntil([&] { return multi->outputDialog() == nullptr; }));
}

TEST_F(GroupLogPanelTest, DialogClosedWithoutConfirmingRunsNothingAndPollingComesBack) {
    open();
    // One pass (the "  4S" entry makes the next tick due at once), which leaves the next tick
    // seconds away.
    multi->selectSamplingEntry(0);
    multi->TimerGETD.start();
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return frames().contains("GETD07") && multi->TimerGETD.interval() > 1000; }));
    multi->output.OutputPS[3].Selected = true;
    window().button(14)->trigger();
    OutPutFrm* dialog = multi->outputDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Save xls");
    EXPECT_FALSE(control<QFrame>(dialog, "Picture1")->isVisible());
    // Asking again while it is open keeps its first captions and rows; the last mode decides.
    window().button(17)->trigger();
    EXPECT_EQ(multi->outputDialog(), dialog);
    EXPECT_EQ(dialog->windowTitle(), "Save xls");
    EXPECT_EQ(multi->output.OutputMode, 17);
    dialog->clickCell(2, OutputGrid::Mark);
    line->clearTraffic();
    expectNothingMore(); // no GETD while the dialog is open
    dialog->close();
    // Polling is back at the event loop's next turn, without a timer's delay.
    QCoreApplication::sendPostedEvents(multi);
    EXPECT_TRUE(polling());
    EXPECT_FALSE(multi->outputWaiting());
    // The next pass follows at the timer's interval.
    QElapsedTimer since;
    since.start();
    const int interval = multi->TimerGETD.interval();
    ASSERT_TRUE(waitForFrames(2, std::chrono::milliseconds(interval + 2000)));
    EXPECT_EQ(frames(), QStringList({"GETD03", "GETD07"}));
    EXPECT_GE(since.elapsed(), interval * 9 / 10) << "a pass before the timer's interval";
    EXPECT_TRUE(multi->output.OutputCancelled);
    EXPECT_TRUE(multi->output.OutputPS[3].Selected);
    EXPECT_FALSE(multi->output.OutputPS[7].Selected);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(GroupLogPanelTest, ClosingThePanelClosesItsOutputDialogAndRunsNothing) {
    // Closed while the dialog is open, and closed between the dialog's OK and the action.
    for (const bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed ? "confirmed" : "open");
        if (!multi)
            open();
        else
            openMulti();
        window().button(12)->trigger();
        const QPointer<OutPutFrm> dialog = multi->outputDialog();
        ASSERT_TRUE(dialog);
        dialog->clickCell(1, OutputGrid::Mark);
        control<QLineEdit>(dialog, "TextTableName")->setText("G1");
        if (confirmed)
            okOf(dialog)->click();
        test_support::runTask(multi->unload());
        EXPECT_FALSE(multi->isOpen());
        EXPECT_FALSE(multi->outputWaiting());
        ASSERT_TRUE(test_support::waitUntil([&] { return dialog.isNull(); }));
        EXPECT_EQ(multi->outputDialog(), nullptr);
        letRun();
        EXPECT_EQ(rowCount("Group_G1"), -1);
        EXPECT_FALSE(multi->TimerGETD.isActive());
        EXPECT_TRUE(dialogs.messages().isEmpty());
    }
    // The panel opened again polls as before.
    openMulti();
    EXPECT_FALSE(multi->outputWaiting());
    EXPECT_TRUE(polling());
}

TEST_F(GroupLogPanelTest, StoredLogLoadsClosesAndDeletes) {
    open();
    multi->state.SamplingInterval = 6;
    saveAs("G1");
    ASSERT_EQ(listed(), QStringList({"(Close Table)", "G1"}));
    multi->state.SamplingInterval = 7;
    saveAs("G7");
    auto& supply = multi->state.Supply;
    supply[3].Location = "moved";
    supply[12].Connect = true;

    // Loading restores samples, location and description, selects the lowest address and stops
    // polling; the list shows the stored interval.
    multi->selectSamplingEntry(5); // "30S"
    multi->TimerGETD.start();
    choose("G1");
    EXPECT_FALSE(polling());
    EXPECT_EQ(supply[3].Samples[0][0], 12.34f);
    EXPECT_EQ(supply[3].Samples[1][3], -1);
    EXPECT_EQ(supply[3].Samples[0][5], -2);
    EXPECT_EQ(supply[3].Location, "Lab");
    EXPECT_EQ(supply[3].Description, "North");
    EXPECT_TRUE(supply[7].Connect && supply[7].Visible);
    EXPECT_FALSE(supply[12].Connect);
    EXPECT_EQ(multi->state.SelectedChannel, 3);
    EXPECT_EQ(multi->state.SamplingInterval, 6);
    EXPECT_EQ(window().CmbSample()->currentText(), "  6S");
    EXPECT_EQ(statusPanel(8), "Connect:Non");
    EXPECT_EQ(statusPanel(9), "Visible:2");
    EXPECT_EQ(statusPanel(10), "View:Table");
    EXPECT_FALSE(window().button(9)->isEnabled());
    EXPECT_TRUE(window().button(13)->isEnabled());

    // A 7 s log keeps 7 s while the list keeps its entry.
    choose("G7");
    EXPECT_EQ(multi->state.SamplingInterval, 7);
    EXPECT_EQ(window().CmbSample()->currentText(), "  6S");

    // "(Close Table)": every history starts afresh and polling resumes.
    choose("(Close Table)");
    EXPECT_TRUE(polling());
    for (const auto& slot : supply)
        EXPECT_EQ(slot.Samples[0][0], -2);
    EXPECT_TRUE(window().button(9)->isEnabled());
    EXPECT_FALSE(window().button(13)->isEnabled());
    EXPECT_EQ(statusPanel(9), "Visible:2 ");

    // Deleting the log shown asks, removes table and catalogue row and returns to the live view.
    choose("G1");
    dialogs.answer(platform::Answer::No);
    window().button(13)->trigger();
    EXPECT_EQ(dialogs.texts().join('|'), "Are you sure to delete th Log 'G1' ?");
    EXPECT_TRUE(frame->controlData().Db->hasTable("Group_G1"));
    EXPECT_FALSE(polling());
    dialogs.clearRecord();
    dialogs.answer(platform::Answer::Yes);
    window().button(13)->trigger();
    EXPECT_FALSE(frame->controlData().Db->hasTable("Group_G1"));
    EXPECT_EQ(catalogueRows("Group_G1"), 0);
    EXPECT_EQ(listed(), QStringList({"(Close Table)", "G7"}));
    EXPECT_EQ(window().CmbTable()->currentIndex(), 0);
    EXPECT_TRUE(polling());
    EXPECT_EQ(statusPanel(10), "View:Now ");

    // A listed name whose table has gone (choosing it would only return to the live view).
    execute("INSERT INTO DescriptionT (TableName) VALUES ('Group_G9')");
    multi->FillGroupLogList();
    {
        const QSignalBlocker quiet(window().CmbTable());
        window().CmbTable()->setCurrentIndex(listed().indexOf("G9"));
    }
    dialogs.clearRecord();
    dialogs.answer(platform::Answer::Ok);
    multi->DeleteGroupLog();
    EXPECT_EQ(dialogs.texts().join('|'), "' G9 ' table no exist !");
    EXPECT_EQ(listed(), QStringList({"(Close Table)", "G7", "G9"}));

    // Choosing a name whose table cannot be read tells why and returns to the live view.
    dialogs.clearRecord();
    dialogs.answer(platform::Answer::Ok);
    choose("G9");
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(window().CmbTable()->currentIndex(), 0);
    EXPECT_TRUE(polling());
}

TEST_F(GroupLogPanelTest, SaveAsksBeforeOverwritingAndRefusesWhatCannotBeStored) {
    open();
    saveAs("ABC");
    ASSERT_EQ(rowCount("Group_ABC"), 7);
    // The save restarted every history: one sample this time, to tell the logs apart.
    multi->state.Supply[3].Samples[0][0] = multi->state.Supply[3].Samples[1][0] = 5;
    multi->state.Supply[3].Samples[0][1] = multi->state.Supply[3].Samples[1][1] = -2;

    dialogs.answer(platform::Answer::No);
    saveAs("abc"); // the search ignores letter case
    EXPECT_EQ(dialogs.texts().join('|'), "Log Table already exist. Overwrte it ?");
    EXPECT_EQ(multi->output.LogTableName, "Group_abc");
    EXPECT_EQ(rowCount("Group_ABC"), 7);
    EXPECT_EQ(listed(), QStringList({"(Close Table)", "ABC"}));

    dialogs.clearRecord();
    dialogs.answer(platform::Answer::Yes);
    saveAs("abc");
    EXPECT_EQ(rowCount("Group_abc"), 3);
    EXPECT_EQ(listed(), QStringList({"(Close Table)", "abc"}));

    // A name the catalogue cannot hold, and a description the header row cannot hold.
    dialogs.clearRecord();
    dialogs.answer(platform::Answer::Ok);
    saveAs(QString(45, u'n'));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().contains("44")) << dialogs.texts().first().toStdString();
    EXPECT_FALSE(frame->controlData().Db->hasTable("Group_" + QString(45, u'n')));
    EXPECT_EQ(listed(), QStringList({"(Close Table)", "abc"}));
    multi->state.Supply[7].Description = QString(76, u'd');
    dialogs.clearRecord();
    dialogs.answer(platform::Answer::Yes);
    dialogs.answer(platform::Answer::Ok);
    saveAs("abc");
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(rowCount("Group_abc"), 3);
    EXPECT_EQ(catalogueRows("Group_abc"), 1);
    EXPECT_EQ(listed(), QStringList({"(Close Table)", "abc"}));

    // Hostile names go through the panel as typed.
    multi->state.Supply[7].Description.clear();
    dialogs.clearRecord();
    const QString hostile = "x'; DROP TABLE SYS; --";
    saveAs(hostile);
    choose(hostile);
    EXPECT_EQ(statusPanel(10), "View:Table");
    dialogs.answer(platform::Answer::Yes);
    window().button(13)->trigger();
    EXPECT_FALSE(frame->controlData().Db->hasTable("Group_" + hostile));
    EXPECT_TRUE(frame->controlData().Db->hasTable("SYS"));
    EXPECT_EQ(listed(), QStringList({"(Close Table)", "abc"}));

    // A log named "(Untitle)" is listed and shown, but delete only disables itself.
    saveAs("(Untitle)");
    choose("(Untitle)");
    window().button(13)->trigger();
    EXPECT_FALSE(window().button(13)->isEnabled());
    EXPECT_TRUE(frame->controlData().Db->hasTable("Group_(Untitle)"));
}

} // namespace

/*
 * Drives the shell's main frame through its menu items and handlers and checks the menu states,
 * the order in which the two panels open and close, and how the program ends. Most tests give the
 * frame fake panels that append each request to one shared log, so a whole switch reads as a
 * comma-joined string; the last two run the frame's own empty panels. The panel commands are
 * coroutines: runTask finishes one before the next line, while trigger() may return early and
 * needs waitUntil. Holding a fake's gate stops its closing halfway, which lets a test look at the
 * frame in mid-switch.
 */
#include "tests/shell/fake_panel.h"
#include "tests/shell/shell_fixture.h"

#include "shell/program_start.h"
#include "shell/set_comm_frm.h"

#include "tests/support/wait_until.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace shell_test {
namespace {

using test_support::runTask;
using test_support::waitUntil;

// A separator is written as "-", so one list comparison checks the items, their order and the
// place of the separator. Hidden items are listed too.
QStringList captions(const QList<QAction*>& actions) {
    QStringList texts;
    for (QAction* action : actions)
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

TEST_F(ShellTest, TheFrameStartsTitledWithItsMenusAndNoPanel) {
    EXPECT_EQ(shell::startVkt(makeFrame()), std::nullopt);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), "VKT");
    EXPECT_EQ(captions(frame->menuBar()->actions()), QStringList({"Supply &Connect", "&Setup"}));
    EXPECT_EQ(captions(frame->MnuSC->actions()), QStringList({"Single", "Multi", "-", "Exit"}));
    EXPECT_EQ(captions(frame->MnuSet->actions()), QStringList({"COMM Port Setup", "Language"}));
    // The fixture sets languageMenuOn to false: the item is still among the menu's actions, as the
    // list above shows, but it is hidden.
    EXPECT_FALSE(frame->MnuSet_Language->menuAction()->isVisible());
    EXPECT_TRUE(frame->MnuSC_S->isEnabled());
    EXPECT_TRUE(frame->MnuSC_M->isEnabled());
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(frame->singlePanel(), nullptr);
    EXPECT_EQ(frame->multiPanel(), nullptr);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Begins each test with a started frame on fake panels. The base SetUp has to run first, because
// it sets the folder and the database password the start-up works with.
class PanelSwitchTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        startFrame(panels.factory());
    }
    // "COMM Port Setup" as the "&Setup" menu shows it when opened.
    bool commPortItemEnabled() {
        // Emitting the signal stands in for opening the menu without a popup on the screen;
        // without it, isEnabled() could give the state of an earlier opening.
        emit frame->MnuSet->aboutToShow();
        return frame->MnuSet_Comm->isEnabled();
    }
    // Outlives the frame: TearDown drops the frame before the fixture's members are destroyed.
    FakePanels panels;
};

TEST_F(PanelSwitchTest, SingleAndMultiTakeTurnsAndGreyTheCommPortItem) {
    struct Step {
        const char* command;
        bool singleEnabled;
        bool multiEnabled;
        const char* log; // what the panels were asked, in order
    };
    // Each row starts from the state the row before it left, so their order matters: "Multi" in
    // the second row first has to unload the single panel, while in the fifth row nothing is open
    // and the log holds "multi show" alone.
    const Step steps[] = {
        {"Single", false, true, "single show"},
        {"Multi", true, false, "single unload,single closed,multi show"},
        {"Single", false, true, "multi unload,multi closed,single show"},
        {"close single", true, true, "single unload,single closed"},
        {"Multi", true, false, "multi show"},
        {"close multi", true, true, "multi unload,multi closed"},
    };
    EXPECT_TRUE(commPortItemEnabled());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        panels.log.clear();
        const QString command = step.command;
        if (command == "Single")
            frame->MnuSC_S->trigger();
        else if (command == "Multi")
            frame->MnuSC_M->trigger();
        else
            runTask((command.endsWith("single") ? panels.single : panels.multi)->unload());
        // The switch may still be running when trigger() returns, so the log is polled. A mismatch
        // stops the test, since the later rows would start from the wrong state.
        ASSERT_TRUE(waitUntil([&] { return panels.log.join(',') == step.log; }))
            << panels.log.join(',').toStdString();
        EXPECT_EQ(frame->MnuSC_S->isEnabled(), step.singleEnabled);
        EXPECT_EQ(frame->MnuSC_M->isEnabled(), step.multiEnabled);
        // Both commands are enabled only when neither panel is open, as after the two "close"
        // rows; that is also the only time the port may be set up.
        EXPECT_EQ(commPortItemEnabled(), step.singleEnabled && step.multiEnabled);
    }
}

// The single-supply panel's closing waits for the supply; the multi-supply panel opens only
// after it, and a second command in the meantime waits its turn.
TEST_F(PanelSwitchTest, ASwitchAwaitsTheOtherPanelsClosing) {
    runTask(frame->MnuSC_S_Click());
    // From here on the single panel's unload, once begun, cannot finish until release().
    panels.single->gate.held = true;

    frame->MnuSC_M->trigger();
    // Once the unload is in the log, the switch is parked at the gate and the checks below see the
    // frame between two panels.
    ASSERT_TRUE(waitUntil([&] { return panels.log.contains("single unload"); }));
    frame->MnuSC_S->trigger(); // disabled: the single-supply panel is still open
    // Calling the handler directly gets past the greyed menu item, so this second command really
    // queues behind the switch.
    QCoro::Task<> single = frame->MnuSC_S_Click(); // waits for the switch in progress
    EXPECT_FALSE(panels.log.contains("multi show"));
    EXPECT_FALSE(frame->MnuSC_S->isEnabled());
    EXPECT_TRUE(frame->MnuSC_M->isEnabled());

    panels.single->gate.release();
    // Two whole switches in one log: to the multi panel, then back to the single panel for the
    // queued command. The trigger on the greyed item leaves no trace.
    const QString expected = "single show,single unload,single closed,multi show,multi unload,"
                             "multi closed,single show";
    EXPECT_TRUE(waitUntil([&] { return panels.log.join(',') == expected; }))
        << panels.log.join(',').toStdString();
    EXPECT_FALSE(frame->MnuSC_S->isEnabled());
    EXPECT_TRUE(frame->MnuSC_M->isEnabled());
    EXPECT_FALSE(panels.multi->isOpen());
}

// A closing step that throws ends its switch, but must not leave the frame waiting for that
// switch forever: the next command switches, and the frame can still close.
TEST_F(PanelSwitchTest, ASwitchEndedByAnExceptionLeavesTheNextOneFree) {
    runTask(frame->MnuSC_S_Click());
    panels.single->failUnload = true;
    // The exception reaches the caller of the command, and the multi panel is not shown after a
    // failed unload.
    EXPECT_THROW(runTask(frame->MnuSC_M_Click()), std::runtime_error);
    EXPECT_FALSE(panels.log.contains("multi show"));

    // The single panel still counts as open after its failed unload, so the repeated command
    // unloads it again before it shows the multi panel.
    panels.single->failUnload = false;
    panels.log.clear();
    runTask(frame->MnuSC_M_Click());
    EXPECT_EQ(panels.log.join(','), "single unload,single closed,multi show");
    EXPECT_FALSE(frame->MnuSC_M->isEnabled());
    // This would never finish if the failed switch still counted as running.
    runTask(frame->MDIForm_Unload());
    EXPECT_EQ(endedWith, 0);
}

TEST_F(ShellTest, AMultiPanelThatFailsToOpenEnablesMultiAgainAndSaysWhy) {
    FakePanels panels;
    panels.failMultiShow = true;
    startFrame(panels.factory());
    // The answer has to be in the script before the command runs, because the message box takes it
    // as soon as it is shown.
    dialogs.answer(platform::Answer::Ok);
    runTask(frame->MnuSC_M_Click());
    EXPECT_TRUE(frame->MnuSC_M->isEnabled());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().text.contains("COM3 is in use"));
    frame->MnuSet_Click();
    EXPECT_TRUE(frame->MnuSet_Comm->isEnabled());
}

TEST_F(PanelSwitchTest, ExitEndsAtOnceWithoutClosingSteps) {
    runTask(frame->MnuSC_S_Click());
    // No waiting is needed: the end code is there when trigger() returns, and the log shows that
    // the open panel was never asked to unload.
    frame->MnuSC_Exit->trigger();
    EXPECT_EQ(endedWith, 0);
    EXPECT_EQ(panels.log.join(','), "single show");
}

TEST_F(PanelSwitchTest, ClosingTheFrameClosesThePanelFirst) {
    runTask(frame->MnuSC_S_Click());
    frame->MnuSet_Comm_Click();
    // A QPointer, because closing the frame may delete the dialog's window; the check near the end
    // takes a deleted window and a hidden one alike as closed.
    QPointer<QMdiSubWindow> dialog = frame->mdiArea()->subWindowList().last();
    frame->show();
    panels.single->gate.held = true;

    EXPECT_FALSE(frame->close()); // refused until the panel has closed
    ASSERT_TRUE(waitUntil([&] { return panels.log.contains("single unload"); }));
    // While the gate holds the panel's closing, the program must not end.
    EXPECT_EQ(endedWith, std::nullopt);
    panels.single->gate.release();
    ASSERT_TRUE(waitUntil([&] { return endedWith.has_value(); }));
    EXPECT_EQ(*endedWith, 0);
    EXPECT_TRUE(panels.log.contains("single closed"));
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    EXPECT_TRUE(frame->close()); // the program is ending: the frame may go now
}

TEST_F(ShellTest, TheCommPortDialogStaysOpenWhenAPanelOpens) {
    FakePanels panels;
    startFrame(panels.factory());
    frame->MnuSet_Comm_Click();
    SetCommFrm* dialog = frame->setCommFrm();
    ASSERT_NE(dialog, nullptr);
    // The list starts with COM1 at index 0, so index 5 is COM6. The choice is not stored, so it
    // would be lost if the dialog were made anew or filled again.
    dialog->CboPort->setCurrentIndex(5);

    runTask(frame->MnuSC_S_Click());
    EXPECT_EQ(frame->setCommFrm(), dialog);
    frame->MnuSet_Comm_Click(); // only brings it to the front, with its present choice
    EXPECT_EQ(frame->setCommFrm(), dialog);
    EXPECT_EQ(dialog->CboPort->currentText(), "COM6");
    EXPECT_EQ(frame->mdiArea()->activeSubWindow()->widget(), dialog);
}

// Until the panels' own windows are plugged in, each opens an empty window that keeps the
// panel-open sign.
TEST_F(ShellTest, TheEmptyPanelsKeepThePanelOpenSign) {
    startFrame();
    frame->show();
    // Hidden windows are left out, because the window of a closed panel may still be in the area's
    // list.
    auto windows = [&] {
        QStringList titles;
        for (QMdiSubWindow* window : frame->mdiArea()->subWindowList())
            if (window->isVisible())
                titles << window->windowTitle();
        return titles;
    };

    runTask(frame->MnuSC_S_Click());
    EXPECT_EQ(windows(), QStringList({" Single PS (Internal Timed Program)"}));
    EXPECT_FALSE(frame->MnuSC_S->isEnabled());

    runTask(frame->MnuSC_M_Click());
    EXPECT_EQ(windows(), QStringList({"Multi PS"}));
    EXPECT_TRUE(frame->MnuSC_S->isEnabled());
    EXPECT_FALSE(frame->MnuSC_M->isEnabled());

    // Closes the window itself instead of calling unload(), so this path too has to clear the open
    // state and enable the command.
    frame->mdiArea()->subWindowList().last()->close(); // its own close button
    EXPECT_TRUE(frame->MnuSC_M->isEnabled());
    EXPECT_FALSE(frame->multiPanel()->isOpen());
    EXPECT_TRUE(windows().isEmpty());
}

// The greyed menu item is the sign that the panel is open. A show() that does not come from the
// command finds the item enabled, and the panel must then close again instead of staying open
// beside an enabled command.
TEST_F(ShellTest, TheEmptyMultiPanelClosesWhenItsItemIsEnabled) {
    startFrame();
    runTask(frame->MnuSC_M_Click());
    runTask(frame->multiPanel()->unload());
    ASSERT_TRUE(frame->MnuSC_M->isEnabled());
    runTask(frame->multiPanel()->show()); // as a closed opening's code touching the window
    EXPECT_FALSE(frame->multiPanel()->isOpen());
    EXPECT_TRUE(frame->MnuSC_M->isEnabled());
}

} // namespace
} // namespace shell_test

/*
 * Checks the COM-port dialog on a running frame: what it shows when it opens, and what OK, Default
 * and the window's close button do to the port. The port is held in two places, the CommPort row
 * of the SYS table and CommPortNo in memory, and the tests set and compare both. The OK cases
 * share one parameterized test, each with its own temporary database, and a database trigger makes
 * writes fail where a case asks for it.
 */
#include "tests/shell/shell_fixture.h"

#include "shell/set_comm_frm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

namespace shell_test {
namespace {

class SetCommFrmTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        startFrame().show();
    }
    // Keeps the MDI window around the dialog, which dialogOpen() and the closing test work on. The
    // stored port has to be set before this call, as the dialog picks its entry when it opens.
    SetCommFrm* openDialog() {
        frame->MnuSet_Comm_Click();
        SetCommFrm* dialog = frame->setCommFrm();
        EXPECT_NE(dialog, nullptr);
        window = qobject_cast<QMdiSubWindow*>(dialog->parentWidget());
        return dialog;
    }
    // If closing deletes the window, the QPointer turns null, which counts as closed just like a
    // hidden window.
    bool dialogOpen() const { return window && window->isVisible(); }
    // Sets the row and the number in memory together, so both agree as they do after a start-up.
    void storePort(const QString& port) {
        execute(
            QStringLiteral("UPDATE SYS SET Property = '%1' WHERE Object = 'CommPort'").arg(port));
        frame->controlData().CommPortNo = static_cast<qint16>(port.toInt());
    }
    // Any later write to SYS fails, as on a file that has become read-only.
    void refuseWrites() {
        // The trigger aborts an UPDATE for the first row it matches; reading, and an UPDATE that
        // matches no row, still work.
        execute("CREATE TRIGGER refuse BEFORE UPDATE ON SYS BEGIN SELECT RAISE(ABORT, "
                "'the file is read-only'); END");
    }
    QPointer<QMdiSubWindow> window;
};

TEST_F(SetCommFrmTest, ShowsTheStoredPortAndTheFixedLineSettingsGreyed) {
    // The list index is one below the port number: port 3 is index 2, and index 15 is COM16.
    frame->controlData().CommPortNo = 3;
    SetCommFrm* dialog = openDialog();
    EXPECT_EQ(dialog->windowTitle(), "Comm Port Setup");
    EXPECT_EQ(dialog->CboPort->count(), 16);
    EXPECT_EQ(dialog->CboPort->itemText(15), "COM16");
    EXPECT_EQ(dialog->CboPort->currentText(), "COM3");
    EXPECT_EQ(dialog->CboSpeed->currentText(), "9600");
    EXPECT_EQ(dialog->CboDataBits->currentText(), "8");
    EXPECT_EQ(dialog->CboParity->currentText(), "None");
    EXPECT_EQ(dialog->CboStopBits->currentText(), "1");
    EXPECT_TRUE(dialog->OptEcho[0]->isChecked());
    EXPECT_TRUE(dialog->OptFlow[0]->isChecked());
    EXPECT_TRUE(dialog->CboPort->isEnabled());
    // Disabling a group box disables the controls inside it, so the boxes are checked and not each
    // setting.
    for (QGroupBox* fixed : {dialog->fraConnection, dialog->Frame5, dialog->Frame7})
        EXPECT_FALSE(fixed->isEnabled()) << fixed->title().toStdString();
}

// What "OK" stores, for the stored port, the choice made and the state of the CommPort row.
struct OkCase {
    const char* name;
    int storedPort;
    int choice; // index in the list; -1: press "Default" instead
    bool rowPresent;
    bool writesRefused;
    int portAfter;        // frame->controlData().CommPortNo
    const char* rowAfter; // the CommPort row; "" when there is none
    bool dialogClosed;
};

class SetCommFrmOkTest : public SetCommFrmTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(SetCommFrmOkTest, StoresThePortOrSaysWhy) {
    const OkCase& c = GetParam();
    // The order matters: storePort() needs an existing row and free writes, so the row is deleted
    // and the trigger added only afterwards.
    storePort(QString::number(c.storedPort));
    if (!c.rowPresent)
        execute("DELETE FROM SYS WHERE Object = 'CommPort'");
    if (c.writesRefused)
        refuseWrites();
    // Refused writes alone do not mean a message: "Unchanged" refuses them too, but never writes,
    // and its dialog closes.
    const bool failureShown = c.writesRefused && !c.dialogClosed;
    if (failureShown)
        dialogs.answer(platform::Answer::Ok);

    SetCommFrm* dialog = openDialog();
    if (c.choice >= 0)
        dialog->CboPort->setCurrentIndex(c.choice);
    else
        dialog->CmdDefault_Click();
    dialog->CmdOK->click();

    EXPECT_EQ(frame->controlData().CommPortNo, c.portAfter);
    EXPECT_EQ(storedSetting("CommPort").value_or(""), QString(c.rowAfter));
    EXPECT_EQ(dialogOpen(), !c.dialogClosed);
    ASSERT_EQ(dialogs.messages().size(), failureShown ? 1 : 0);
    if (failureShown) {
        EXPECT_TRUE(dialogs.messages().first().text.contains("read-only"));
    }
}

// With index 15 the case "Com16" stores 16. "NoRowRunOnly" picks index 6, so the running program
// uses port 7, but no row is created for it. "WriteFails" leaves port 2 in both places and the
// dialog open.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetCommFrmOkTest,
    ::testing::Values(OkCase{"Com16", 1, 15, true, false, 16, "16", true},
                      OkCase{"DefaultThenOk", 5, -1, true, false, 1, "1", true},
                      // the port is unchanged, so nothing is written (a write would fail here)
                      OkCase{"Unchanged", 4, 3, true, true, 4, "4", true},
                      OkCase{"NoRowRunOnly", 1, 6, false, false, 7, "", true},
                      OkCase{"WriteFails", 2, 8, true, true, 2, "2", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetCommFrmTest, DefaultAndTheCloseButtonStoreNothing) {
    storePort("5");
    SetCommFrm* dialog = openDialog();
    // Set from code, since the user finds these controls greyed; Default has to put them back as
    // well.
    dialog->OptEcho[1]->setChecked(true);
    dialog->CboSpeed->setCurrentText("300");
    dialog->CmdDefault_Click();
    EXPECT_EQ(dialog->CboPort->currentText(), "COM1");
    EXPECT_EQ(dialog->CboSpeed->currentText(), "9600");
    EXPECT_TRUE(dialog->OptEcho[0]->isChecked());
    EXPECT_TRUE(dialogOpen());

    // Closing drops the COM1 that Default had chosen: the number in memory and the row both still
    // hold 5.
    window->close();
    EXPECT_EQ(frame->controlData().CommPortNo, 5);
    EXPECT_EQ(storedSetting("CommPort"), "5");
}

} // namespace
} // namespace shell_test

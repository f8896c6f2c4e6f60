// The window's page switch and its re-captioning from the text table.

#include "panel_fixture.h"

#include "shell/control_data.h"
#include "shell/m_str.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The page switch is checked without a supply at the address, so what each page shows comes from
// the page alone and the Run/Stop button has to stay disabled throughout.
TEST_F(PanelTest, PageSwitchShowsThePageControls) {
    start({"05:60V/3.3A"}); // no supply at "00": the set-up is quick
    openSingle();
    PanelControls w(*panel);
    EXPECT_EQ(w.Tab1->currentIndex(), 0);
    EXPECT_EQ(w.form->windowTitle(), " Single PS (Internal Timed Program)");
    EXPECT_EQ(w.CboAS->currentText(), "3S");

    struct Case {
        int page;
        bool readSave, buttonStrip, axisStrip, tablePanel, export_;
        const char* caption;
    };
    // Page 0 stands last because the tab is already there after opening: setting the same index
    // again would signal no change, so its row would check nothing that the switch did.
    const Case cases[] = {
        {1, false, true, false, true, true, " Single PS (External Timed Program)"},
        {2, true, true, false, true, true, " Single PS (Internal Preset Memory)"},
        {3, true, false, true, true, true, " Single PS (Data Log)"},
        {4, true, false, false, false, false, " Single PS (Setting)"},
        {0, true, true, false, true, true, " Single PS (Internal Timed Program)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        w.Tab1->setCurrentIndex(c.page);
        EXPECT_EQ(w.form->windowTitle(), c.caption);
        // The button needs both conditions. Page 3 would allow it but hides its strip, and page 1
        // shows the strip but hides the button. isVisibleTo also works while the frame itself is
        // not on screen.
        EXPECT_EQ(w.CmdRS->isVisibleTo(w.form), c.readSave && c.buttonStrip);
        EXPECT_EQ(w.Picture3->isVisibleTo(w.form), c.buttonStrip);
        EXPECT_EQ(w.Picture4->isVisibleTo(w.form), c.axisStrip);
        EXPECT_EQ(w.Picture2->isVisibleTo(w.form), c.tablePanel);
        EXPECT_EQ(w.Toolbar2Buttons[2]->isEnabled(), c.export_);
        EXPECT_EQ(w.Toolbar2Buttons[5]->isEnabled(), c.export_);
        EXPECT_FALSE(w.CmdRunStop->isEnabled()) << "no supply answered";
        if (c.page < 4) {
            EXPECT_TRUE(w.CmbTableName[c.page]->isVisibleTo(w.form));
        }
    }
}

TEST_F(PanelTest, RecaptioningKeepsTheStatusValues) {
    start({"05:60V/3.3A"});
    openSingle();
    PanelControls w(*panel);
    // MStr is shared by the whole program, so the words changed here would reach later tests if
    // the last line did not restore the table.
    MStr.Address = "Adresse";
    MStr.Log_Name = "Protokoll";
    // The panel is connected to address 0, so the expected 07 can only come from this text: its
    // value is kept and padded to two digits.
    w.StatusPanels[1]->setText("Address : 7");
    w.StatusPanels[2]->setText("Location : Lab 3");
    // Without a separator there is no value to carry over, so the new caption ends in an empty
    // one.
    w.StatusPanels[3]->setText("no separator");
    w.Tab1->setCurrentIndex(3);
    w.CmdRunStop->setText(MStr.Stop);
    panel->applyLanguage();
    EXPECT_EQ(w.StatusPanels[1]->text(), "Adresse : 07");
    EXPECT_EQ(w.StatusPanels[2]->text(), "Location : Lab 3");
    EXPECT_EQ(w.StatusPanels[3]->text(), "Description : ");
    EXPECT_EQ(w.StatusPanels[7]->text(), "No Connection") << "no program is listed";
    EXPECT_EQ(w.Label2[3]->text(), "Protokoll:");
    EXPECT_EQ(w.Label2[0]->text(), "Adresse :");
    EXPECT_EQ(w.CmdRunStop->text(), "Run");
    EXPECT_EQ(w.form->windowTitle(), " Single PS (Data Log)");
    MStr = MStrRecord();
}

TEST_F(PanelTest, StoredPortThatCannotBeOpenedIsReportedOnceAndFindsNoSupply) {
    start({"00:40V/5A"});
    qputenv("COM9", QByteArray("/nonexistent/tty-for-panel-test"));
    frame->controlData().CommPortNo = 9;
    // The answer is queued before opening because the message comes up while openSingle() is still
    // waiting.
    dialogs.answer(platform::Answer::Ok);
    openSingle();
    qunsetenv("COM9");
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().front().contains("COM9")) << dialogs.texts().front().toStdString();
    EXPECT_EQ(statusPanel(7), "No Connection");
    EXPECT_TRUE(frames().isEmpty());
}

} // namespace

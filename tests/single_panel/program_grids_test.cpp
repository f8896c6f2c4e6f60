// The program grids of the open panel with their real widgets: the cell editors, the commit on
// leaving a cell, the selectors and output boxes beside the grids, Clear Table and the name
// lists.

#include "grid_panel.h"

#include "shell/control_data.h"
#include "shell/m_str.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>

namespace {

using namespace std::chrono_literals;
using program_tables::CellEditorBox;
using program_tables::ProgramGridView;

// The tests compare this text as a whole, so the space before the full stop counts too.
const QString kVoltageMessage = "Voltage must be 1 - 30 and 1 digit of precision .";

// Dialogs that behave like a real message box: the box is a window of its own that takes the
// focus while it is shown, and gives it back to the frame when it closes.
class FocusTakingDialogs : public platform::Dialogs {
public:
    explicit FocusTakingDialogs(QWidget& frame) : frame_(frame) {}
    QStringList texts;

    // The scripted variant answers without a window; this one opens a real box while the caller is
    // still inside its commit, so the cell editor loses the focus in the middle of that commit.
    // The frame is active again before the answer is returned.
    platform::Answer message(QWidget*, const QString& text, const QString&, platform::Buttons,
                             platform::Icon) override {
        texts << text;
        QWidget box;
        box.show();
        box.activateWindow();
        // Window activation arrives through the event loop, so it has to be waited for. EXPECT is
        // used because a gtest ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(test_support::waitUntil([&] { return QApplication::activeWindow() == &box; }));
        box.close();
        frame_.activateWindow();
        EXPECT_TRUE(
            test_support::waitUntil([&] { return QApplication::activeWindow() == &frame_; }));
        return platform::Answer::Ok;
    }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }

private:
    // Held by reference, so the frame has to outlive this object.
    QWidget& frame_;
};

// The parameter chooses how the message is shown: false takes the scripted answer, true opens a
// window that takes the focus.
class DownKeyTest : public GridPanelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DownKeyTest, CommitsTheCellLeftAndPlacesTheEditorBelow) {
    const bool realMessageBox = GetParam();
    start({"00:40V/5A,uvl=30"});
    openSingle();
    showActive();
    FocusTakingDialogs focusTaking(*frame);
    if (realMessageBox) {
        useDialogs.reset();
        useDialogs.emplace(focusTaking);
    } else {
        // Queued before the keys are sent, because the message comes up while the Down key is
        // being handled.
        dialogs.answer(platform::Answer::Ok);
    }
    // The rest of the test depends on this limit: 45 has to exceed it, and the corrected value is
    // the limit itself.
    ASSERT_EQ(panel->state.Uvl, 30);
    CellEditorBox* editor = w().TextP;
    ProgramGridView* grid = w().FGridP;

    clickCell(grid, 1, 1);
    ASSERT_FALSE(editor->isHidden());
    EXPECT_TRUE(editor->hasFocus());
    // Only the top edge moves, one pixel down, so the editor is one pixel shorter than its cell
    // and shares the other three edges.
    EXPECT_EQ(editor->geometry(), cellUnder(grid, 1, 1).adjusted(0, 1, 0, 0));
    // With the whole text selected, the first typed key replaces "00.0" instead of adding to it.
    EXPECT_EQ(editor->selectedText(), "00.0");

    QTest::keyClicks(editor, "45");
    // The view counts data rows from 0, while gridP counts its heading as row 0, so item(0, 1)
    // here and gridP.text(1, 1) below are the same cell.
    EXPECT_EQ(grid->item(0, 1)->text(), "45.0") << "the live copy shows the typed value at once";
    QTest::keyClick(editor, Qt::Key_Down);

    const QStringList shown = realMessageBox ? focusTaking.texts : dialogs.texts();
    // In the real-box case the editor also loses the focus while the message is up. A second
    // commit started by that loss would add a second text here.
    EXPECT_EQ(shown, QStringList({kVoltageMessage})) << "the message is shown once";
    EXPECT_EQ(w().gridP.text(1, 1), "30.0");
    EXPECT_EQ(grid->item(0, 1)->text(), "30.0");
    EXPECT_EQ(w().gridP.row(), 2);
    EXPECT_EQ(w().gridP.col(), 1);
    EXPECT_FALSE(editor->isHidden());
    EXPECT_EQ(editor->geometry(), cellUnder(grid, 2, 1).adjusted(0, 1, 0, 0));
    EXPECT_EQ(editor->text(), w().gridP.text(2, 1));
    // Waited for rather than read at once, since the focus may return only after the frame's
    // activation has been processed.
    EXPECT_TRUE(test_support::waitUntil([&] { return editor->hasFocus(); }));
}

INSTANTIATE_TEST_SUITE_P(, DownKeyTest, ::testing::Values(false, true), [](const auto& info) {
    return info.param ? "MessageBoxTakesTheFocus" : "ScriptedMessage";
});

TEST_F(GridPanelTest, ClickingAnotherPageCommitsTheOpenCell) {
    start({"00:40V/5A,uvl=30"});
    openSingle();
    showActive();
    clickCell(w().FGridP, 1, 1);
    QTest::keyClicks(w().TextP, "45");
    dialogs.answer(platform::Answer::Ok);
    QTabBar* tabs = w().Tab1->tabBar();
    // The commit has to finish although the click is also changing the page: 45 is cut to the
    // limit of 30, and the page change still goes through.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    EXPECT_EQ(w().Tab1->currentIndex(), 2);
    EXPECT_EQ(dialogs.texts(), QStringList({kVoltageMessage}));
    EXPECT_EQ(w().gridP.text(1, 1), "30.0");
    EXPECT_TRUE(w().TextP->isHidden());
}

TEST_F(GridPanelTest, NoEditorOpensWhileAProgramRuns) {
    start({"00:40V/5A"});
    openSingle();
    struct Case {
        int page;
        ProgramGridView* grid;
        CellEditorBox* editor;
        int col;
    };
    // Each page is paired with its own grid and editor, and with a column whose cells can be
    // edited.
    const Case cases[] = {{0, w().FGridP, w().TextP, 2},
                          {1, w().FGridE, w().TextE, 3},
                          {2, w().FGridM, w().TextM, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        showPage(c.page);
        // No program is started; changing the button's caption is enough to keep the editor
        // closed.
        w().CmdRunStop->setText(MStr.Stop);
        clickCell(c.grid, 2, c.col);
        EXPECT_TRUE(c.editor->isHidden());
        w().CmdRunStop->setText(MStr.Run);
        // A different row from the refused click, so this click enters a new cell.
        clickCell(c.grid, 3, c.col);
        EXPECT_FALSE(c.editor->isHidden()) << "with Run shown the editor opens";
        // Closes the editor before the next page is tried.
        c.editor->hide();
    }
}

TEST_F(GridPanelTest, LeavingTheEditorForSaveToPsCorrectsWithoutAMessage) {
    start({"00:40V/5A,uvl=30"});
    openSingle();
    showActive();
    clickCell(w().FGridP, 1, 1);
    // The 0 replaces the selected text and lies below the minimum of 1, so the cell is corrected
    // upwards to 01.0.
    QTest::keyClicks(w().TextP, "0");
    // Drops the earlier frames, so the count of 20 below covers this upload alone.
    line->clearTraffic();
    QTest::mouseClick(w().CmdSS, Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(w().gridP.text(1, 1), "01.0");
    EXPECT_TRUE(w().TextP->isHidden());
    ASSERT_TRUE(test_support::waitUntil([&] { return framesOf("PROP").size() == 20; }));
    // After the word come address 00, step 00, voltage 010 in tenths, current 000 and time 00 00.
    // The voltage is the corrected 1.0, so the cell was committed before the upload read the grid.
    EXPECT_EQ(framesOf("PROP").front(), "PROP00000100000000");
}

TEST_F(GridPanelTest, PresetNumberClickSelectsAValidPresetElseOpensTheEditor) {
    start({"00:40V/5A,uvl=30"});
    openSingle();
    showPage(2);
    PanelControls win = w();
    win.gridM.setText(3, 2, "12.0");
    win.gridM.setText(3, 3, "1.00");
    win.gridM.setText(4, 2, "35.0"); // above the limit: its selector stays disabled
    win.gridM.setText(4, 3, "1.00");
    // Brings the selectors into line with the grid, so it has to follow the edits: 12.0 is within
    // the limit of 30, 35.0 is not.
    panel->CheckPresetTable();
    ASSERT_TRUE(win.Option1[3]->isEnabled());
    ASSERT_FALSE(win.Option1[4]->isEnabled());
    EXPECT_FALSE(win.Option1[3]->isHidden());

    clickCell(win.FGridM, 3, 1);
    EXPECT_TRUE(win.Option1[3]->isChecked());
    EXPECT_TRUE(win.CmdRunStop->isEnabled());
    EXPECT_TRUE(win.TextM->isHidden());

    clickCell(win.FGridM, 4, 1);
    // The click on the invalid row leaves the earlier selection as it was.
    EXPECT_TRUE(win.Option1[3]->isChecked());
    EXPECT_FALSE(win.TextM->isHidden()) << "a disabled selector opens the editor instead";
}

TEST_F(GridPanelTest, OutputBoxesStandBesideTheRowsShown) {
    start({"00:40V/5A"});
    openSingle();
    showActive();
    PanelControls win = w();
    for (int step = 1; step <= 20; ++step)
        EXPECT_TRUE(win.OutputCK[step]->isHidden()) << "page 0 shows no output box";
    showPage(1);
    ASSERT_FALSE(win.OutputCK[1]->isHidden());
    // Measured anew at each call, so the result follows the grid when it is scrolled.
    const auto rowTop = [&](int row) { return cellUnder(win.FGridE, row, 5).top(); };
    EXPECT_NEAR(win.OutputCK[1]->y(), rowTop(1), 6);
    EXPECT_GE(win.OutputCK[1]->x(), cellUnder(win.FGridE, 1, 5).left());

    QScrollBar* scroll = win.FGridE->verticalScrollBar();
    scroll->setValue(scroll->maximum()); // the last rows shown
    const int top = win.FGridE->TopRow();
    // If the grid had not scrolled, the loop below would run zero times and prove nothing.
    ASSERT_GT(top, 1);
    for (int step = 1; step < top; ++step)
        EXPECT_TRUE(win.OutputCK[step]->isHidden()) << step;
    EXPECT_FALSE(win.OutputCK[top]->isHidden());
    EXPECT_NEAR(win.OutputCK[top]->y(), rowTop(top), 6);
    for (int step = top; step <= 20; ++step) {
        const QCheckBox* box = win.OutputCK[step];
        // A row beyond the lower edge may have its box hidden; a visible box has to fit wholly
        // within the grid's height.
        EXPECT_TRUE(box->isHidden() ||
                    box->y() + box->height() <= win.FGridE->y() + win.FGridE->height())
            << "box " << step << " sticks out under the grid";
    }
}

TEST_F(GridPanelTest, ClearTableResetsThePageAndItsName) {
    start({"00:40V/5A"});
    openSingle();
    showPage(1);
    PanelControls win = w();
    win.gridE.setText(2, 1, "12.0");
    win.gridE.setText(2, 3, "05");
    // Unchecked first because the cleared state is checked; otherwise the reset could not be seen.
    win.OutputCK[2]->setChecked(false);
    win.CmbTableName[1]->setEditText("Ramp");
    win.TextTableD[1]->setText("slow ramp");
    // Shows that the name enabled the button, so finding it disabled later is the work of Clear
    // Table.
    ASSERT_TRUE(win.Toolbar2Buttons[1]->isEnabled());
    QTest::mouseClick(win.CmdCT, Qt::LeftButton);
    EXPECT_EQ(win.gridE.text(2, 1), "00.0");
    EXPECT_EQ(win.gridE.text(2, 3), "00");
    // Column 0 holds the step number, which clearing keeps.
    EXPECT_EQ(win.gridE.text(2, 0), "2");
    EXPECT_TRUE(win.OutputCK[2]->isChecked());
    EXPECT_EQ(win.CmbTableName[1]->currentText(), "(Untitle)");
    EXPECT_TRUE(win.TextTableD[1]->text().isEmpty());
    EXPECT_FALSE(win.Toolbar2Buttons[1]->isEnabled());
    EXPECT_FALSE(win.Toolbar2Buttons[4]->isEnabled());
}

TEST_F(GridPanelTest, NameListsComeFromTheCatalogueAndUntitledDetachesThePage) {
    start({"05:60V/3.3A"}); // no supply at "00"
    platform::db::Error error;
    // P_Run1 of type 0 is listed on page 0 as Run1, and L_Night of type 3 on page 3 as Night.
    // Group_A is also of type 3 but lacks the L_ prefix, and is left out. The rows go in before
    // the panel opens, which fills the lists.
    for (const QVariantList& row :
         {QVariantList{"P_Run1", "0", QVariant()}, QVariantList{"L_Night", "3", "night"},
          QVariantList{"Group_A", "3", "GroupLog"}}) {
        ASSERT_EQ(frame->controlData().Db->execute(
                      "INSERT INTO DescriptionT (TableName, TableType, Description) VALUES (?,?,?)",
                      row, &error),
                  1);
    }
    openSingle();
    PanelControls win = w();
    // One entry is "(Untitle)" at index 0, the other the stored name.
    ASSERT_EQ(win.CmbTableName[0]->count(), 2);
    EXPECT_EQ(win.CmbTableName[0]->itemText(1), "Run1");
    ASSERT_EQ(win.CmbTableName[3]->count(), 2);
    EXPECT_EQ(win.CmbTableName[3]->itemText(1), "Night");
    EXPECT_EQ(win.CmbTableName[0]->currentText(), "(Untitle)");
    EXPECT_FALSE(win.Toolbar2Buttons[1]->isEnabled());

    win.CmbTableName[0]->setEditText("Run1");
    EXPECT_TRUE(win.Toolbar2Buttons[1]->isEnabled());
    EXPECT_TRUE(win.Toolbar2Buttons[4]->isEnabled());
    EXPECT_TRUE(win.Toolbar2Buttons[5]->isEnabled());
    panel->FillTableNameLists();
    EXPECT_EQ(win.CmbTableName[0]->currentText(), "Run1") << "a refill keeps the text";

    // With no supply connected, "(Untitle)" empties the program grid of page 0.
    win.gridP.addRow({"1", "05.0", "1.00", "00", "10"});
    win.TextTableD[0]->setText("kept");
    win.CmbTableName[0]->setCurrentIndex(0);
    panel->CmbTableName_Click(0);
    // The one row left is the heading; the added program row is gone.
    EXPECT_EQ(win.gridP.rows(), 1);
    EXPECT_TRUE(win.TextTableD[0]->text().isEmpty());
    EXPECT_FALSE(win.Toolbar2Buttons[1]->isEnabled());

    showPage(3);
    // Moved off the first option beforehand, so the return to it can be seen.
    win.Option2[1]->setChecked(true);
    win.CmbTableName[3]->setCurrentIndex(0);
    panel->CmbTableName_Click(3);
    EXPECT_TRUE(win.Option2[0]->isChecked());
    EXPECT_FALSE(win.Option2[1]->isEnabled());

    showPage(4); // the Setting page has no list
    // Called for list 0 while another page is open; the list's text has to stay unchanged.
    panel->CmbTableName_Click(0);
    EXPECT_EQ(win.CmbTableName[0]->currentText(), "(Untitle)");
}

} // namespace

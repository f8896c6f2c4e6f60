/*
 * Operates the memory editor in a running station window connected to an emulated supply. Opening
 * the editor reads the supply's memory into table TB1 and the grid; Write sends the table back and
 * reads again, and Clear zeroes a region first. Write and Clear depend on the image belonging to
 * the connected supply, so the tests change the port, the serial number or the reply in between.
 * Frames sent, table content, grid and messages are compared after each task. The last tests
 * replace the window's editor by a recording view to check focus, keys and column widths.
 */
#include "calibration_wizard/calibration_database.h"
#include "calibration_wizard/eeprom_editor.h"
#include "tests/calibration_wizard/row_writes.h"
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/supply_journal.h"
#include "tests/support/wait_until.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace calibration_wizard;
using test_support::RowWrite;
using test_support::runTask;
using trimwell_test::RunOptions;
using trimwell_test::TrimwellRun;
using trimwell_test::WindowControls;

using EditorRow = emulators::EepromImage::Row;

// Calibration cells and a serial number that differ from row to row.
void fillSupply(TrimwellRun& run) {
    // The first byte is the row number, so a row stored in the wrong place is noticed: row 100
    // reads "64" and row 60 "3<". The loop stops at 155 because the serial number occupies rows
    // 156 to 159.
    for (int row = 58; row <= 155; ++row)
        run.bus().supply(0).setEepromRow(
            row, EditorRow{static_cast<std::uint8_t>(row), 0x11, 0x22, 0x33});
}

QStringList tb1Row(FrmMain& frm, int add) {
    platform::db::Error error;
    // A new query reads what is stored in the table, independently of the grid and of the editor's
    // own recordset. A missing row gives an empty list.
    auto rs = frm.Db->openQuery(QString::fromLatin1(kEepromEditorSource), {}, &error);
    if (!rs || !rs->findFirst("Add", add))
        return {};
    QStringList fields;
    for (int j = 1; j <= 4; ++j)
        fields << platform::db::textOf(rs->value(j));
    return fields;
}

QStringList bytesOf(const std::string& rowText) {
    // Cuts the eight digits of a row into its four bytes, in the form tb1Row returns, so that
    // frames and table records can be compared directly.
    QStringList fields;
    for (int j = 0; j < 4; ++j)
        fields << QString::fromStdString(rowText.substr(static_cast<std::size_t>(2 * j), 2));
    return fields;
}

// The rows written, each try (retries: false) or each write once (true).
std::vector<int> seepRows(TrimwellRun& run, bool retries = false) {
    auto writes = test_support::eepromWrites(run.bus());
    // With retries false the repeated tries of a write are folded into one; with true each try
    // stays in the list.
    if (!retries)
        writes = trimwell_test::withoutRetries(writes);
    std::vector<int> rows;
    for (const RowWrite& write : writes)
        rows.push_back(write.row);
    return rows;
}

// The rows a full Write sends: 0 to 7 and 58 to 159, 110 in all. Rows 8 to 57 are protected.
std::vector<int> writtenTableRows() {
    std::vector<int> rows;
    for (int row = 0; row < 160; ++row)
        if (row <= 7 || row >= 58)
            rows.push_back(row);
    return rows;
}

void expectNoProtectedSeep(TrimwellRun& run) {
    // Each try is looked at, not just the folded list, so that a protected row cannot slip through
    // as a repeat.
    for (int row : seepRows(run, true))
        EXPECT_FALSE(row >= 8 && row <= 57) << row;
}

// A mode-0 window on the emulated supply with the editor open and its image read.
class EepromEditor : public testing::Test {
protected:
    // Start-up comes first, then the supply is filled, and only then is the editor opened, so that
    // its first read already finds the varied rows. SerialChanged must be set here because it is
    // what makes opening the editor read. The single -1 stands for one read of the whole memory.
    void SetUp() override {
        ASSERT_FALSE(run.start());
        fillSupply(run);
        run.bus().clearTraffic();
        ASSERT_TRUE(frm.state.SerialChanged);
        runTask(frm.CekEEP_Click(true));
        ASSERT_EQ(test_support::eepromReads(run.bus()), std::vector<int>{-1});
        run.bus().clearTraffic();
    }
    // Runs after each test of this fixture, but sees just the traffic since the last
    // clearTraffic().
    void TearDown() override { expectNoProtectedSeep(run); }

    // The scripted dialogs are declared before the run, so they are in place while it is built and
    // are destroyed after it.
    test_support::ScriptedDialogs dialogs;
    test_support::UseDialogs use{dialogs};
    TrimwellRun run{StationMode::Full, [] {
                        RunOptions options;
                        options.supply = "00:20V/10A,serial=ED-1";
                        return options;
                    }()};
    FrmMain& frm = run.frm();
    WindowControls& w = run.window();
};

TEST_F(EepromEditor, AReadFillsEveryRecordFromTheDump) {
    EXPECT_FALSE(w.PEEP->isHidden());
    // The read clears the flag. That is why reopening the editor further down sends no frame.
    EXPECT_FALSE(frm.state.SerialChanged);
    const auto rows = test_support::eepromRows(run.bus());
    for (int add = 0; add < 160; ++add)
        ASSERT_EQ(tb1Row(frm, add), bytesOf(rows[static_cast<std::size_t>(add)])) << add;
    ASSERT_EQ(w.Grid1->rowCount(), 160);
    EXPECT_EQ(w.Grid1->item(100, 0)->text(), "100");
    EXPECT_EQ(w.Grid1->item(100, 1)->text(), "64");
    EXPECT_EQ(w.Grid1->currentRow(), 0);
    // Closing and opening again with the same supply reads nothing.
    runTask(frm.CekEEP_Click(false));
    EXPECT_TRUE(w.PEEP->isHidden());
    runTask(frm.CekEEP_Click(true));
    EXPECT_TRUE(run.frames().empty());
}

TEST_F(EepromEditor, ARefusedDumpLeavesTheTableAndBlocksWriteAndClear) {
    // A dump one character short (the rules' tests have the others): three tries of 3 s.
    for (const char* fault : {"truncate=1442,only=GEEP"}) {
        SCOPED_TRACE(fault);
        // The supply is changed after the image was read. If the cut dump were taken over, row 60
        // would show the new bytes 01 02 03 04 and not the old ones.
        run.bus().supply(0).setEepromRow(60, EditorRow{1, 2, 3, 4});
        run.bus().supply(0).setFaults(emulators::parseFaultPlan(fault));
        run.bus().clearTraffic();
        dialogs.clearRecord();
        dialogs.answer(platform::Answer::Ok);
        // Only the cut dump goes out: its time-outs pass in real time.
        run.slowExchanges(1);
        runTask(frm.CmdRead_Click(), 15s);
        EXPECT_EQ(test_support::eepromReads(run.bus()), (std::vector<int>{-1, -1, -1}));
        EXPECT_EQ(tb1Row(frm, 60), (QStringList{"3<", "11", "22", "33"})) << "unchanged";
        EXPECT_EQ(dialogs.texts().size(), 1);

        // The supply answers properly again, so the refusals that follow come from the failed read
        // and not from the line.
        run.bus().supply(0).setFaults({});
        run.bus().clearTraffic();
        // Write and Clear each show one message. With the one from the read, that makes three.
        dialogs.answer(platform::Answer::Ok);
        dialogs.answer(platform::Answer::Ok);
        runTask(frm.CmdWrite_Click());
        runTask(frm.CmdClear_Click());
        EXPECT_TRUE(run.frames().empty());
        ASSERT_EQ(dialogs.texts().size(), 3);
        EXPECT_TRUE(dialogs.texts()[1].contains("not read from the connected supply"));
        EXPECT_TRUE(dialogs.texts()[2].contains("not read from the connected supply"));
        EXPECT_EQ(tb1Row(frm, 100), (QStringList{"64", "11", "22", "33"}))
            << "Clear changed nothing";
    }
}

TEST_F(EepromEditor, WriteSendsEveryWritableRowThenReadsAgain) {
    // An operator's edit of row 70 in the grid, one digit: sent as "05".
    w.Grid1->item(70, 1)->setText("5");
    EXPECT_EQ(tb1Row(frm, 70), (QStringList{"5", "11", "22", "33"}));
    // The table text "5" is padded when it is sent, and the read that follows brings it back as
    // "05".
    runTask(frm.CmdWrite_Click(), 20s);
    EXPECT_EQ(seepRows(run), writtenTableRows());
    const auto writes = trimwell_test::withoutRetries(test_support::eepromWrites(run.bus()));
    // Rows 0 to 7 take the first eight places of the list, so index 8 is row 58 and index 20 is
    // row 70.
    EXPECT_EQ(writes[8], (RowWrite{58, "3:112233"}));
    EXPECT_EQ(writes[20], (RowWrite{70, "05112233"}));
    EXPECT_EQ(test_support::eepromReads(run.bus()), std::vector<int>{-1}) << "re-read";
    EXPECT_EQ(tb1Row(frm, 70), (QStringList{"05", "11", "22", "33"}));
    EXPECT_EQ(run.bus().supply(0).eeprom().row(70), (EditorRow{0x05, 0x11, 0x22, 0x33}));
    EXPECT_TRUE(w.CmdWrite->isEnabled());
    EXPECT_TRUE(w.CmbCommPort->isEnabled());
}

TEST_F(EepromEditor, NothingElseRunsWhileATransferDoes) {
    // The task is started but not yet run to its end, so the checks below see the window in the
    // middle of a transfer.
    auto writing = frm.CmdWrite_Click();
    for (QWidget* control : std::initializer_list<QWidget*>{
             w.CmdRead, w.CmdWrite, w.CmdClear, w.CmdWrite_a_R, w.CmbCommPort, w.CmbEqPort})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // A Read, Clear or single-row Write asked for meanwhile does not start.
    runTask(frm.CmdRead_Click());
    // These tasks have to finish at once without doing anything. Waiting for the transfer, or
    // starting one of their own, would add frames to the lists checked below.
    runTask(frm.CmdClear_Click());
    w.Text1[0]->setText("0");
    runTask(frm.CmdWrite_a_R_Click());
    runTask(std::move(writing), 20s);
    EXPECT_EQ(seepRows(run), writtenTableRows());
    // One whole-memory read belongs to the Write itself; a second would mean that the Read asked
    // for meanwhile had run after all.
    EXPECT_EQ(test_support::eepromReads(run.bus()), std::vector<int>{-1}) << "its own re-read";
    for (QWidget* control : std::initializer_list<QWidget*>{
             w.CmdRead, w.CmdWrite, w.CmdClear, w.CmdWrite_a_R, w.CmbCommPort, w.CmbEqPort})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
}

TEST_F(EepromEditor, ASilentRowStopsTheWriteWithConnectFailed) {
    // The first three writes are answered, so rows 0 to 2 succeed and row 3 is the first to meet
    // silence.
    run.bus().supply(0).setFaults(emulators::parseFaultPlan("silence,only=SEEP,after=3"));
    dialogs.answer(platform::Answer::Ok);
    // Four silent tries of 0.6 s: the answered rows before them keep 1.2 s to come.
    run.slowExchanges(2);
    runTask(frm.CmdWrite_Click(), 20s);
    EXPECT_EQ(seepRows(run), (std::vector<int>{0, 1, 2, 3}));
    const auto tries = seepRows(run, true);
    EXPECT_EQ(std::count(tries.begin(), tries.end(), 3), 4) << "four tries of row 3";
    EXPECT_EQ(dialogs.texts(), QStringList{"Connect failed"});
    // After a silent row nothing more is asked of the supply, so the table keeps the bytes that
    // were to be written.
    EXPECT_TRUE(test_support::eepromReads(run.bus()).empty()) << "no re-read";
}

TEST_F(EepromEditor, ATableRecordThatCannotBeSentStopsTheWriteBeforeAnyRow) {
    w.Grid1->item(120, 3)->setText("0G");
    dialogs.answer(platform::Answer::Ok);
    runTask(frm.CmdWrite_Click());
    // Row 120 is far down the table, yet not even row 0 goes out. The whole table is checked
    // before the first frame, so a bad cell cannot leave the supply half written.
    EXPECT_TRUE(run.frames().empty());
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith("Row 120 ")) << dialogs.texts()[0].toStdString();
}

TEST_F(EepromEditor, ClearOnRowHundredZeroesRowsHundredTo149AndWrites) {
    // Selecting a grid row makes it the current record and copies it into the row boxes. Clear
    // starts from that record.
    w.Grid1->setCurrentCell(100, 1);
    EXPECT_EQ(w.Text1[0]->text(), "100");
    EXPECT_EQ(w.Text1[1]->text(), "64");
    runTask(frm.CmdClear_Click(), 20s);
    EXPECT_EQ(seepRows(run), writtenTableRows());
    // The second byte is compared because it is "11" in each filled row, while the first one
    // changes with the row number.
    for (int row : {58, 99, 150, 155})
        EXPECT_EQ(tb1Row(frm, row)[1], "11") << row;
    for (int row : {100, 120, 149})
        EXPECT_EQ(tb1Row(frm, row), (QStringList{"00", "00", "00", "00"})) << row;
    EXPECT_EQ(run.bus().supply(0).eeprom().row(149), (EditorRow{}));
    EXPECT_EQ(run.bus().supply(0).eeprom().row(99), (EditorRow{99, 0x11, 0x22, 0x33}));
    EXPECT_EQ(test_support::eepromReads(run.bus()), std::vector<int>{-1});
}

TEST_F(EepromEditor, SingleRowWritesAndRefusals) {
    const struct {
        const char* row;
        std::array<const char*, 4> bytes;
        const char* frame;  // empty: refused
        const char* answer; // the message's text (refused) or its start
    } cases[] = {
        {"57", {"00", "00", "00", "00"}, "", "Address Add 8~57 row can't write !"},
        {"160", {"00", "00", "00", "00"}, "", "Address Add \"160\" is no row"},
        {"-1", {"00", "00", "00", "00"}, "", "Address Add \"-1\" is no row"},
        {"100", {"00", "0G", "00", "00"}, "", "Row 100 cannot be written: ED2 \"0G\""},
        {"7", {"1", "02", "3=", "??"}, "SEEP0000701023=??", ""},
        {"58", {"00", "7", "00", "00"}, "SEEP0005800070000", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        run.bus().clearTraffic();
        dialogs.clearRecord();
        w.Text1[0]->setText(QString::fromLatin1(c.row));
        for (int j = 0; j < 4; ++j)
            w.Text1[static_cast<std::size_t>(j + 1)]->setText(
                QString::fromLatin1(c.bytes[static_cast<std::size_t>(j)]));
        // An answer is queued just for the refused cases, since a successful write shows no
        // message.
        if (!*c.frame)
            dialogs.answer(platform::Answer::Ok);
        runTask(frm.CmdWrite_a_R_Click(), 10s);
        if (!*c.frame) {
            EXPECT_TRUE(run.frames().empty());
            ASSERT_EQ(dialogs.texts().size(), 1);
            EXPECT_TRUE(dialogs.texts()[0].startsWith(QLatin1String(c.answer)))
                << dialogs.texts()[0].toStdString();
            continue;
        }
        const auto frames = run.frames();
        // Exactly two frames: the write was acknowledged at its first try, and one read of the
        // whole memory follows it.
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0], c.frame);
        EXPECT_EQ(frames[1], "GEEP00") << "re-read";
        const int row = std::atoi(c.row);
        EXPECT_EQ(w.Grid1->currentRow(), row) << "the written row becomes current";
        // The bytes begin at position 9 of the frame, after the command, the address and the row.
        // The table must show them after the re-read.
        EXPECT_EQ(tb1Row(frm, row), bytesOf(frames[0].substr(9)));
    }
}

TEST_F(EepromEditor, APortChangeBlocksWriteAndClearUntilTheNextRead) {
    // Another port may lead to another supply, so the image in the table no longer counts as
    // belonging to the connected one.
    w.CmbCommPort->setCurrentIndex(0);
    runTask(frm.CmbCommPort_Click());
    run.bus().clearTraffic();
    dialogs.answer(platform::Answer::Ok);
    dialogs.answer(platform::Answer::Ok);
    runTask(frm.CmdWrite_Click());
    runTask(frm.CmdClear_Click());
    EXPECT_TRUE(run.frames().empty());
    EXPECT_EQ(dialogs.texts().size(), 2);
    // A serial-number change after the read blocks them too.
    runTask(frm.CmdRead_Click());
    // The image is tied to the serial number it was read under. Changing the number has the same
    // effect as changing the port, and no write goes out.
    frm.state.SerialNumber = "OTHER";
    run.bus().clearTraffic();
    dialogs.answer(platform::Answer::Ok);
    runTask(frm.CmdWrite_Click());
    EXPECT_TRUE(run.frames().empty());
    // The single-row Write is not affected.
    w.Text1[0]->setText("0");
    // The single-row Write takes its bytes from the boxes and not from the table, so it does not
    // need an image that matches the supply.
    runTask(frm.CmdWrite_a_R_Click());
    EXPECT_EQ(seepRows(run), std::vector<int>{0});
}

TEST_F(EepromEditor, TheGridKeepsRowNumbers) {
    // The row number identifies the record, so the grid puts the old text back and the table keeps
    // its row 5.
    w.Grid1->item(5, 0)->setText("99");
    EXPECT_EQ(w.Grid1->item(5, 0)->text(), "5");
    EXPECT_EQ(tb1Row(frm, 5).size(), 4) << "row 5 is still there";
    // A byte text the field cannot hold is not stored either.
    w.Grid1->item(5, 2)->setText("123");
    // The grid cell has to return to the stored byte, or it would show a text that the table never
    // took.
    EXPECT_EQ(w.Grid1->item(5, 2)->text(), tb1Row(frm, 5)[1]);
}

TEST_F(EepromEditor, ATableMissingARowStillLoadsEveryOtherByItsNumber) {
    platform::db::Error error;
    ASSERT_EQ(frm.Db->execute("DELETE FROM TB1 WHERE \"Add\" = ?", {3}, &error), 1);
    // The record was deleted through the database, so the editor's recordset has to be queried
    // again before it knows of just 159 records.
    ASSERT_TRUE(frm.Data1->requery(&error));
    // The supply's row 4 gets bytes of its own, so a dump loaded one record off would put the
    // wrong text there.
    run.bus().supply(0).setEepromRow(4, EditorRow{4, 4, 4, 4});
    runTask(frm.CmdRead_Click());
    EXPECT_EQ(tb1Row(frm, 4), (QStringList{"04", "04", "04", "04"}));
    EXPECT_EQ(tb1Row(frm, 5), bytesOf(test_support::eepromRows(run.bus())[5]));
    EXPECT_EQ(w.Grid1->rowCount(), 159);
}

// The row boxes over a recorded view: focus, bold and keys.
class RecordedEditor : public EepromEditorView {
public:
    // The panel, button and grid calls are accepted and dropped; the row-box calls and the column
    // widths are kept for the tests to read.
    void showEditorPanel(bool) override {}
    void setEditorButtonsEnabled(bool) override {}
    void setEditorCheckEnabled(bool) override {}
    void showEepromRows(const std::vector<EepromGridRow>&) override {}
    int currentEepromRow() const override { return -1; }
    void selectEepromRow(int) override {}
    void setEepromCell(int, int, const QString&) override {}
    double eepromGridWidth() const override { return 5745; }
    void setEepromColumnWidth(int column, double twips) override { widths[column] = twips; }
    QString rowBoxText(int box) const override { return texts[static_cast<std::size_t>(box)]; }
    void setRowBoxText(int box, const QString& text) override {
        texts[static_cast<std::size_t>(box)] = text;
    }
    void selectRowBoxText(int box) override { selected = box; }
    bool rowBoxBold(int box) const override { return bold[static_cast<std::size_t>(box)]; }
    void setRowBoxBold(int box, bool value) override {
        bold[static_cast<std::size_t>(box)] = value;
    }
    void focusRowBox(int box) override { focused = box; }

    // Box 0 holds the row number, boxes 1 to 4 the bytes and box 5 the step.
    std::array<QString, 6> texts{"000", "00", "00", "00", "00", "0"};
    std::array<bool, 6> bold{};
    int selected = -1;
    int focused = -1;
    std::map<int, double> widths;
};

class RowBoxes : public testing::Test {
protected:
    // The recording view takes the place of the window's editor. The run is not started, as the
    // row-box handlers tested here need neither supply nor database.
    void SetUp() override { run.frm().attachEditorView(&boxes); }
    TrimwellRun run{StationMode::Full, [] {
                        RunOptions options;
                        options.window = false;
                        return options;
                    }()};
    RecordedEditor boxes;
};

TEST_F(RowBoxes, KeysMoveBetweenBoxes) {
    // Keys 13, 39 and 40 move forward, 37 and 38 move back, and 27 jumps to the step box. Going
    // forward from the last byte leads to the row's Write button, and going back from the row box
    // stays. In the step box the forward keys apply the step, so they are tested separately.
    const struct {
        int box;
        int key;
        int focused; // -1: stays
    } cases[] = {
        {0, 13, 1},  {0, 39, 1},  {0, 40, 1},
        {0, 37, -1}, {0, 38, -1}, {0, 27, 5},
        {1, 13, 2},  {3, 40, 4},  {4, 39, kRowWriteFocus},
        {1, 37, 0},  {3, 38, 2},  {4, 37, 3},
        {5, 37, 4},  {5, 38, 4},  {2, 27, 5},
        {4, 27, 5},  {5, 27, 5},  {2, 65, -1},
        {5, 65, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "box " << c.box << " key " << c.key);
        // Resetting to -1 before each key makes "no focus was set" distinguishable from a focus
        // left over from the previous case.
        boxes.focused = -1;
        run.frm().Text1_KeyUp(c.box, c.key, 0);
        EXPECT_EQ(boxes.focused, c.focused);
    }
}

TEST_F(RowBoxes, FocusMarksTheByteAndLeavingPads) {
    FrmMain& frm = run.frm();
    // The bold box marks the byte that the step box will change. Moving to another byte moves the
    // mark, while the row and step boxes must leave it alone, or the target would be lost on the
    // way to the step box.
    frm.Text1_GotFocus(2);
    EXPECT_EQ(boxes.selected, 2);
    EXPECT_EQ(boxes.bold, (std::array<bool, 6>{false, false, true, false, false, false}));
    frm.Text1_GotFocus(0);
    frm.Text1_GotFocus(5);
    EXPECT_EQ(boxes.selected, 5);
    EXPECT_TRUE(boxes.bold[2]) << "the row and step boxes leave the mark";
    frm.Text1_GotFocus(4);
    EXPECT_EQ(boxes.bold, (std::array<bool, 6>{false, false, false, false, true, false}));

    boxes.texts[1] = "5";
    frm.Text1_LostFocus(1);
    EXPECT_EQ(boxes.texts[1], "05");
    // The step is a number and not a byte text, so it is left as typed.
    boxes.texts[5] = "5";
    frm.Text1_LostFocus(5);
    EXPECT_EQ(boxes.texts[5], "5");
}

TEST_F(RowBoxes, TheStepBoxNudgesTheBoldByte) {
    FrmMain& frm = run.frm();
    boxes.texts[3] = "05";
    boxes.texts[5] = "-7";
    // Nothing is bold yet, so the step has no target and the byte stays.
    frm.Text1_KeyUp(5, 13, 0);
    EXPECT_EQ(boxes.texts[3], "05") << "no bold byte: nothing";
    frm.Text1_GotFocus(3);
    frm.Text1_KeyUp(5, 13, 0);
    // 5 - 7 = -2 is written as sign and magnitude, "82". Adding 5 to it in the next step gives 3,
    // "03".
    EXPECT_EQ(boxes.texts[3], "82");
    EXPECT_EQ(boxes.focused, 3) << "the byte gets the focus back";
    boxes.texts[5] = "5";
    frm.Text1_KeyUp(5, 40, 0);
    EXPECT_EQ(boxes.texts[3], "03");
    // A text that is not a number gives no step and leaves the byte unchanged.
    boxes.texts[5] = "x";
    frm.Text1_KeyUp(5, 39, 0);
    EXPECT_EQ(boxes.texts[3], "03") << "no step, no change";
}

TEST_F(RowBoxes, GridColumnsShareTheWidth) {
    run.frm().SizeEepromGridColumns();
    ASSERT_EQ(boxes.widths.size(), 5u);
    // 600 of the recorded width of 5745 are held back and the rest is split evenly, so each of the
    // five columns gets 1029.
    for (const auto& [column, width] : boxes.widths)
        EXPECT_DOUBLE_EQ(width, (5745 - 600) / 5.0) << column;
}

} // namespace

// The axis-range bar and the thumbnail-size panel on the open panel: picking, typing and leaving
// the boxes, "All SP", the sizes OK stores and applies, and both told as not saved when another
// program replaced the database.

#include "multi_fixture.h"

#include "multi_panel/mm_geometry.h"
#include "multi_panel/plot_box.h"
#include "platform/database.h"

#include "tests/support/listing_dialogs.h"
#include "tests/support/replaced_database.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace {

using multi_panel::mmGeometry;

class AxisPanelTest : public MultiPanelTest {
protected:
    // An open panel over six roster rows, 05 visible with two readings of 10 V and 1 A, shown
    // enlarged.
    void openEnlarged() {
        start({{"00:20V/10A"}});
        keepRosterRows(6);
        execute("UPDATE MultiPS SET Visible = 1 WHERE AddressID = '05'");
        requery();
        openMulti();
        multi->TimerGETD.stop();
        multi_panel::SupplySlot& slot = multi->state.Supply[5];
        for (int j = 0; j < 2; ++j) {
            slot.Samples[0][std::size_t(j)] = 10;
            slot.Samples[1][std::size_t(j)] = 1;
        }
        slot.Samples[0][2] = slot.Samples[1][2] = multi_panel::kEndOfHistory;
        multi->SelectChannel(5);
        multi->ShowSingleAlleyway();
    }
    void pick(QComboBox* box, const QString& entry) {
        const int index = box->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    void leave(QComboBox* box) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
    }
    QVariant stored(const char* field, const QString& address) {
        platform::db::Error error;
        auto rows = frame->controlData().Db->openQuery(
            QStringLiteral("SELECT %1 FROM MultiPS WHERE AddressID = ?").arg(field), {address},
            &error);
        if (!rows || rows->recordCount() == 0)
            return {};
        rows->moveFirst();
        return rows->value(0);
    }
    // Button 10, the sliders moved as the operator does, OK.
    void chooseSize(int width, int height) {
        const MultiWindowControls w = window();
        w.button(10)->trigger();
        ASSERT_TRUE(w.PBT()->isVisibleTo(w.form()));
        w.SliderH()->setValue(width);
        w.SliderV()->setValue(height);
        w.CmdOK()->click();
    }
    // The height of the enlarged voltage trace's newest point, as a fraction of the range.
    double voltageTraceHeight() {
        const multi_panel::TraceColumns* traces = window().TPS()->traces();
        if (!traces || traces->runs().empty())
            return -1;
        return traces->y(0, traces->runs().front().first);
    }
};

TEST_F(AxisPanelTest, PickingAMaximumRelabelsStoresAndRedraws) {
    openEnlarged();
    const MultiWindowControls w = window();
    EXPECT_DOUBLE_EQ(voltageTraceHeight(), 0.25); // 10 V of 0-40 V
    pick(w.CmbVMax(), "20V");
    EXPECT_EQ(w.LabSV(10)->text(), "20.0V");
    EXPECT_EQ(w.LabSV(5)->text(), "10.0V");
    EXPECT_EQ(w.LabSV(1)->text(), "2.0V");
    EXPECT_EQ(w.LabV(15)->text(), "0.0V");
    EXPECT_EQ(w.LabV(16)->text(), "10.0V");
    EXPECT_EQ(w.LabV(17)->text(), "20.0V");
    EXPECT_EQ(w.LabV(2)->text(), "40.0V"); // other addresses keep theirs
    EXPECT_EQ(stored("MaxV", "05").toFloat(), 20);
    EXPECT_EQ(stored("MinV", "05").toFloat(), 0);
    EXPECT_EQ(stored("MaxV", "04").toFloat(), 40);
    EXPECT_FLOAT_EQ(multi->state.Supply[5].AxisMaxV, 20);
    EXPECT_EQ(w.CmbVMax()->currentText(), "20V");
    EXPECT_EQ(w.CmbVMin()->currentText(), "0V");
    EXPECT_DOUBLE_EQ(voltageTraceHeight(), 0.5);

    // A current minimum of 7.0A, then 2.0A picked as maximum: 8.0A is selected.
    pick(w.CmbCMin(), "7.0A");
    pick(w.CmbCMax(), "2.0A");
    EXPECT_EQ(w.CmbCMax()->currentText(), "8.0A");
    EXPECT_EQ(w.LabSC(1)->text(), "7.10A");
    EXPECT_EQ(w.LabSC(10)->text(), "8.00A");
    EXPECT_FLOAT_EQ(stored("MinC", "05").toFloat(), 7);
    EXPECT_FLOAT_EQ(stored("MaxC", "05").toFloat(), 8);

    // The time window: 10S as start with an emptied length.
    w.CmbTLen()->setEditText("");
    pick(w.CmbTMin(), "10S");
    EXPECT_EQ(w.LabST(0)->text(), "10S");
    EXPECT_EQ(w.LabST(1)->text(), "40S");
    EXPECT_EQ(w.LabST(2)->text(), "70S");
    EXPECT_EQ(w.LabT(17)->text(), "70S");
    EXPECT_EQ(w.CmbTMin()->currentText(), "10S");
    EXPECT_EQ(w.CmbTLen()->currentText(), "60S");
    EXPECT_EQ(stored("MinT", "05").toInt(), 10);
    EXPECT_EQ(stored("MaxT", "05").toInt(), 70);
    EXPECT_EQ(w.TPS()->scale(), (program_tables::UserScale{70, 1, 10, 0}));
    EXPECT_EQ(w.TP(5)->scale(), (program_tables::UserScale{70, 1, 10, 0}));
}

TEST_F(AxisPanelTest, EnterAndLeavingABoxApplyTheTypedValue) {
    openEnlarged();
    const MultiWindowControls w = window();
    w.CmbCMax()->setEditText("8");
    QTest::keyClick(w.CmbCMax(), Qt::Key_Return);
    EXPECT_EQ(w.CmbCMax()->currentText(), "8.0A");
    EXPECT_EQ(w.CmbCMax()->lineEdit()->selectedText(), "8.0A");
    EXPECT_EQ(w.LabSC(10)->text(), "8.00A");
    EXPECT_FLOAT_EQ(stored("MaxC", "05").toFloat(), 8);
    // Leaving it after Enter applies the same range again.
    leave(w.CmbCMax());
    EXPECT_EQ(w.CmbCMax()->currentText(), "8.0A");
    EXPECT_EQ(w.LabSC(10)->text(), "8.00A");

    w.CmbVMin()->setEditText("4.5");
    w.CmbVMax()->setEditText("5V");
    leave(w.CmbVMin());
    EXPECT_EQ(w.CmbVMin()->currentText(), "4V");
    EXPECT_EQ(w.CmbVMax()->currentText(), "5V");
    EXPECT_EQ(w.LabSV(0)->text(), "4.0V");
    EXPECT_EQ(w.LabSV(10)->text(), "5.0V");

    // A power maximum beyond what MultiPS holds is stored as its largest value and shown.
    w.CmbWMax()->setEditText("40000");
    leave(w.CmbWMax());
    EXPECT_EQ(stored("MaxW", "05").toInt(), 32767);
    EXPECT_EQ(w.CmbWMax()->currentText(), "32767W");
    EXPECT_FLOAT_EQ(multi->state.Supply[5].AxisMaxW, 32767);
}

TEST_F(AxisPanelTest, AllSpGivesEverySupplyTheRanges) {
    openEnlarged();
    const MultiWindowControls w = window();
    keepRosterRows(6); // no change: the shared recordsets read the rows again
    pick(w.CmbVMin(), "5V");
    execute("UPDATE MultiPS SET MaxV = 99, MaxT = 500");
    requery();
    // Ticking copies the enlarged view's eight values into every row and slot, without a redraw.
    w.CheckAll()->click();
    ASSERT_TRUE(w.CheckAll()->isChecked());
    for (const char* address : {"00", "03", "05"}) {
        SCOPED_TRACE(address);
        EXPECT_FLOAT_EQ(stored("MaxV", address).toFloat(), 40);
        EXPECT_FLOAT_EQ(stored("MinV", address).toFloat(), 5);
        EXPECT_EQ(stored("MaxT", address).toInt(), 180);
        EXPECT_EQ(stored("MaxW", address).toInt(), 200);
    }
    EXPECT_EQ(w.LabV(0)->text(), "5.0V");
    EXPECT_FLOAT_EQ(multi->state.Supply[3].AxisMinV, 5);

    // While ticked, a range applies to every row and slot and leaves their other ranges.
    execute("UPDATE MultiPS SET MaxC = 3 WHERE AddressID = '03'");
    requery();
    multi->state.Supply[3].AxisMaxC = 3;
    pick(w.CmbVMax(), "20V");
    for (int address = 0; address < 6; ++address) {
        SCOPED_TRACE(address);
        const QString id = QString::asprintf("%02d", address);
        EXPECT_FLOAT_EQ(stored("MaxV", id).toFloat(), 20);
        EXPECT_FLOAT_EQ(stored("MinV", id).toFloat(), 5);
        EXPECT_FLOAT_EQ(multi->state.Supply[std::size_t(address)].AxisMaxV, 20);
        EXPECT_EQ(w.LabV(3 * address + 2)->text(), "20.0V");
    }
    EXPECT_FLOAT_EQ(stored("MaxC", "03").toFloat(), 3);
    EXPECT_FLOAT_EQ(multi->state.Supply[3].AxisMaxC, 3);

    // Clearing it changes nothing; the next range applies to the selected supply alone.
    execute("UPDATE MultiPS SET MaxV = 77 WHERE AddressID = '04'");
    requery();
    w.CheckAll()->click();
    EXPECT_FLOAT_EQ(stored("MaxV", "04").toFloat(), 77);
    pick(w.CmbVMax(), "30V");
    EXPECT_FLOAT_EQ(stored("MaxV", "05").toFloat(), 30);
    EXPECT_FLOAT_EQ(stored("MaxV", "04").toFloat(), 77);
    // A new view clears the box again.
    w.CheckAll()->click();
    multi->ApplyViewMode();
    EXPECT_FALSE(w.CheckAll()->isChecked());
}

using test_support::Moment;

class ReplacedDatabaseAxisPanelTest
    : public AxisPanelTest,
      public ::testing::WithParamInterface<test_support::WindowCase> {};

// Both stores write a row of their own table; neither writes anything into the file now under
// the database's name, each says so, and both store again once the database is back.
TEST_P(ReplacedDatabaseAxisPanelTest, ARangeAndAThumbnailSizeSayTheyWereNotSaved) {
    const auto [kind, moment] = GetParam();
    openEnlarged();
    test_support::ListingDialogs listing(folder.path());
    useDialogs.emplace(listing);
    const MultiWindowControls w = window();
    pick(w.CmbVMax(), "20V");
    ASSERT_FLOAT_EQ(stored("MaxV", "05").toFloat(), 20);

    const QString file = folder.filePath(QStringLiteral("VKT.DB"));
    test_support::ReplacedDatabase other(file, kind, QStringLiteral("multi-test"));
    if (moment == Moment::DuringADialog) {
        listing.choosePath(QString());
        listing.whileUp = [&] { other.replace(); };
        w.button(15)->trigger(); // "Open .xls file", cancelled
        ASSERT_EQ(listing.fileDialogs().size(), 1);
    } else {
        other.replace();
    }
    listing.answer(platform::Answer::Ok);
    pick(w.CmbVMax(), "30V");
    listing.answer(platform::Answer::Ok);
    chooseSize(40, 26);
    const QString lost = QStringLiteral(": another program replaced the database file \"%1\" with "
                                        "a file that is not this program's database, and nothing "
                                        "was written to it")
                             .arg(file);
    EXPECT_EQ(listing.texts(),
              QStringList({"The row of the table \"MultiPS\" cannot be changed" + lost,
                           "The row of the table \"SYS\" cannot be changed" + lost}));
    EXPECT_TRUE(other.untouched());
    EXPECT_TRUE(multi->isOpen());
    EXPECT_FALSE(endedWith);

    listing.clearRecord();
    other.bringBack();
    pick(w.CmbVMax(), "30V");
    chooseSize(40, 26);
    EXPECT_EQ(listing.texts(), QStringList());
    EXPECT_FLOAT_EQ(stored("MaxV", "05").toFloat(), 30);
    EXPECT_EQ(storedSetting("ThumbnailW"), "40");
}

INSTANTIATE_TEST_SUITE_P(ReplacedDatabase, ReplacedDatabaseAxisPanelTest,
                         test_support::everyWindowCase(), test_support::windowCaseName);

class ThumbSizePanelTest : public AxisPanelTest {
protected:
    void open(std::initializer_list<int> visible = {0, 1, 2, 3, 4, 5, 6, 7}) {
        start({{"00:20V/10A"}});
        keepRosterRows(8);
        for (int address : visible)
            execute("UPDATE MultiPS SET Visible = 1 WHERE AddressID = ?",
                    {QString::asprintf("%02d", address)});
        requery();
        openMulti();
        multi->TimerGETD.stop();
    }
};

TEST_F(ThumbSizePanelTest, OkStoresTheSizeAndResizesEveryThumbnail) {
    open();
    const MultiWindowControls w = window();
    w.button(10)->trigger();
    EXPECT_EQ(w.SliderH()->value(), 35);
    EXPECT_EQ(w.SliderV()->value(), 26);
    EXPECT_EQ(w.LabWidth()->text(), "35");
    EXPECT_EQ(w.LabHeight()->text(), "26");
    EXPECT_NEAR(mmGeometry(w.PT()).width(), 35, 1e-9);
    const QString dir = QCoreApplication::applicationDirPath() + "/artifacts";
    QDir().mkpath(dir);
    w.form()->grab().save(dir + "/thumbnail_size_panel.png");
    w.button(10)->trigger();
    const double frameX = mmGeometry(w.TS(1)).left();

    chooseSize(40, 26);
    EXPECT_FALSE(w.PBT()->isVisibleTo(w.form()));
    EXPECT_FALSE(w.pressed(10));
    EXPECT_EQ(storedSetting("ThumbnailW"), "40");
    EXPECT_EQ(storedSetting("ThumbnailH"), "26");
    EXPECT_FLOAT_EQ(frame->controlData().ThumbnailW, 40);
    for (int i = 0; i < multi_panel::kSlots; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(mmGeometry(w.TP(i)).width(), 40, 1e-9);
        EXPECT_NEAR(mmGeometry(w.TS(i)).width(), 70, 1e-9);
    }
    // Re-arranged for the wider frames: the second stands a gap and a frame to the right.
    EXPECT_NEAR(frameX, 68.2, 1e-9);
    EXPECT_NEAR(mmGeometry(w.TS(1)).left(), 73.2, 1e-9);
    EXPECT_TRUE(w.PBM()->isVisibleTo(w.form()));

    // A change of exactly 1 mm is stored but leaves the thumbnails as they are.
    chooseSize(41, 26);
    EXPECT_EQ(storedSetting("ThumbnailW"), "41");
    EXPECT_FLOAT_EQ(frame->controlData().ThumbnailW, 41);
    EXPECT_NEAR(mmGeometry(w.TP(0)).width(), 40, 1e-9);
}

TEST_F(ThumbSizePanelTest, OnlyTheSysRowsThatExistAndDifferAreWritten) {
    start({{"00:20V/10A"}});
    keepRosterRows(2);
    execute("UPDATE SYS SET Property = '35.0' WHERE Object = 'ThumbnailW'");
    execute("DELETE FROM SYS WHERE Object = 'Scale43'");
    requery();
    openMulti();
    const MultiWindowControls w = window();
    // No change: nothing is written ("35.0" would otherwise read "35").
    w.button(10)->trigger();
    EXPECT_FALSE(w.Check1()->isChecked());
    w.CmdOK()->click();
    EXPECT_EQ(storedSetting("ThumbnailW"), "35.0");
    EXPECT_EQ(storedSetting("ThumbnailH"), "26");
    EXPECT_EQ(settingRows("Scale43"), 0);

    // Without a ThumbnailW row the width is neither stored nor applied; the height is.
    execute("DELETE FROM SYS WHERE Object = 'ThumbnailW'");
    requery();
    w.button(10)->trigger();
    w.Check1()->setChecked(true); // 4:3 from code: 35 x 26 stays
    EXPECT_EQ(w.SliderH()->value(), 35);
    w.SliderH()->setValue(48); // 4:3 held: the height follows, 36
    EXPECT_EQ(w.SliderV()->value(), 36);
    w.CmdOK()->click();
    EXPECT_EQ(settingRows("ThumbnailW"), 0);
    EXPECT_EQ(storedSetting("ThumbnailH"), "36");
    EXPECT_EQ(settingRows("Scale43"), 0);
    EXPECT_FLOAT_EQ(frame->controlData().ThumbnailW, 35);
    EXPECT_NEAR(mmGeometry(w.TP(0)).width(), 35, 1e-9);
    EXPECT_NEAR(mmGeometry(w.TP(0)).height(), 36, 1e-9);
}

} // namespace

/*
 * Exercises reading the supply's EEPROM through FrmMain, at two levels: ReadEepromRow fetches one
 * row of four cells into two text buffers, and ReadSerialNumber joins four such rows into a
 * string. The address goes in and the results come out through frm.state, so a test fills state
 * first, runs the task to its end, then compares state, the window and the frames seen on the bus.
 * Tests without a window open the port themselves with setComNumber; the serial number tests go
 * through start() instead.
 */
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/support/wait_until.h"

#include <QElapsedTimer>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace calibration_wizard;
using test_support::PtyResponder;
using test_support::runTask;
using trimwell_test::RunOptions;
using trimwell_test::TrimwellRun;

using Row = emulators::EepromImage::Row;

RunOptions withoutWindow(std::optional<std::string> supply) {
    RunOptions options;
    options.supply = std::move(supply);
    options.window = false;
    return options;
}

RunOptions withSupply(std::string supply) {
    RunOptions options;
    options.supply = std::move(supply);
    return options;
}

// Gives the two buffers different contents, "11" to "14" and "21" to "24", so that a failed read
// that touches one cell, or copies one buffer over the other, shows up. Cells count from 1; index
// 0 is left alone.
void fillBuffers(FrmMainState& state) {
    for (int cell = 1; cell <= 4; ++cell) {
        state.RowBytes[cell] = QStringLiteral("1%1").arg(cell);
        state.RowBytesCopy[cell] = QStringLiteral("2%1").arg(cell);
    }
}

TEST(ReadEepromRow, ReadsTheRowIntoBothBuffers) {
    TrimwellRun run(StationMode::Wizard, withoutWindow("00:20V/10A"));
    FrmMain& frm = run.frm();
    frm.Comm1().line().setComNumber(1);
    // Cell text is two characters per byte, each the nibble added to '0'. Nibbles above 9
    // therefore run on past '9' in ASCII: 0x7F gives '7' and 0x30 + 15 = '?', not "7F".
    run.bus().supply(0).setEepromRow(70, Row{0x05, 0x00, 0x85, 0x7F});
    frm.state.EepromRow = {70, 1};
    frm.state.RunFailed = false;
    EXPECT_TRUE(runTask(frm.ReadEepromRow()));
    const std::array<QString, 5> expected = {QString(), "05", "00", "85", "7?"};
    EXPECT_EQ(frm.state.RowBytes, expected);
    EXPECT_EQ(frm.state.RowBytesCopy, expected);
    EXPECT_EQ(run.frames(), std::vector<std::string>{"GEEP00070"});
}

TEST(ReadEepromRow, ASilentSupplyGetsFourTriesAndTheBuffersStay) {
    RunOptions options = withoutWindow("00:20V/10A");
    options.exchangeSlowdown = 1; // nothing answers: the time-outs pass in real time
    TrimwellRun run(StationMode::Wizard, options);
    FrmMain& frm = run.frm();
    frm.Comm1().line().setComNumber(1);
    // The fault is limited to GEEP, the command under test. The row number 100 becomes five digits
    // in the frame, GEEP00100, and the same frame has to appear once per try.
    run.bus().supply(0).setFaults(emulators::parseFaultPlan("silence,only=GEEP"));
    fillBuffers(frm.state);
    const auto before = frm.state.RowBytes;
    const auto copyBefore = frm.state.RowBytesCopy;
    frm.state.EepromRow = {100, 1};
    frm.state.RunFailed = false;
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(runTask(frm.ReadEepromRow()));
    // Four tries of 0.2 s make 800 ms; the bound sits 20 ms lower to leave room for timer
    // rounding. It is a lower bound only, so a slow machine cannot fail it.
    EXPECT_GE(elapsed.elapsed(), 780) << "4 x (0.1 s time-out + 0.1 s pause)";
    EXPECT_EQ(run.frames(), std::vector<std::string>(4, "GEEP00100"));
    EXPECT_EQ(frm.state.RowBytes, before);
    EXPECT_EQ(frm.state.RowBytesCopy, copyBefore);
}

// A reply counts when its first eight characters are all in the range '0' to '?'; what follows
// them is not needed. 'G' lies outside that range, so "0500853G" is refused although its length is
// right.
TEST(ReadEepromRow, OnlyEightDeviceHexCharactersCount) {
    const struct {
        const char* reply;
        bool read;
        int tries;
    } cases[] = {
        {"05008537", true, 1},       // exactly 8 characters, no "OK"
        {"05008537,OK\r", true, 1},  //
        {"0500853", false, 4},       // 7 characters
        {"0500853G,OK\r", false, 4}, // a stray character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        TrimwellRun run(StationMode::Wizard, withoutWindow(""));
        FrmMain& frm = run.frm();
        // The responder sends the same fixed reply to each frame, so a bad reply stays bad on the
        // retries and frameCount() equals the number of tries.
        PtyResponder supply(run.comPty(1), [reply = QByteArray(c.reply)](const QByteArray&) {
            return std::optional<PtyResponder::Reply>(PtyResponder::Reply{reply});
        });
        frm.Comm1().line().setComNumber(1);
        fillBuffers(frm.state);
        const auto before = frm.state.RowBytes;
        frm.state.EepromRow = {58, 2};
        frm.state.RunFailed = true; // the pauses pass at once
        EXPECT_EQ(runTask(frm.ReadEepromRow()), c.read);
        EXPECT_EQ(supply.frameCount(), c.tries);
        if (c.read) {
            // "05008537" splits into 05, 00, 85 and 37, so cell 4 holds "37". Looking at the last
            // cell of one buffer and the first of the other covers both ends of the split and the
            // copy.
            EXPECT_EQ(frm.state.RowBytes[4], "37");
            EXPECT_EQ(frm.state.RowBytesCopy[1], "05");
        } else {
            EXPECT_EQ(frm.state.RowBytes, before);
        }
    }
}

struct SerialCase {
    const char* name;
    std::array<Row, 4> rows;
    const char* serial;
};

TEST(ReadSerialNumber, FromTheSerialRows) {
    const SerialCase cases[] = {
        {"the worked example",
         {Row{0x41, 0x42, 0x43, 0x44}, Row{0x45, 0x5A, 0, 0}, Row{}, Row{}},
         "ABCDEZ"},
        {"zero bytes anywhere", {Row{0x00, 0x41, 0x00, 0x42}, Row{}, Row{}, Row{}}, "AB"},
        {"spaces never survive",
         {Row{0x20, 0x41, 0x20, 0x42}, Row{0x20, 0x20, 0x43, 0x20}, Row{}, Row{0, 0, 0, 0x20}},
         "ABC"},
        {"no characters", {Row{}, Row{}, Row{}, Row{}}, ""},
    };
    for (const SerialCase& c : cases) {
        SCOPED_TRACE(c.name);
        TrimwellRun run(StationMode::Wizard, withSupply("00:20V/10A"));
        ASSERT_FALSE(run.start());
        // Rows 156 to 159 hold the number as plain character codes, four to a row. They are
        // replaced after start(), so the result can only come from the read below, and clearing
        // the traffic leaves just its four GEEP frames to compare.
        for (int i = 0; i < 4; ++i)
            run.bus().supply(0).setEepromRow(156 + i, c.rows[static_cast<std::size_t>(i)]);
        run.bus().clearTraffic();
        runTask(run.frm().ReadSerialNumber());
        EXPECT_EQ(run.frm().state.SerialNumber, QString::fromLatin1(c.serial));
        EXPECT_EQ(run.frm().state.TypedSerial, QString::fromLatin1(c.serial));
        EXPECT_EQ(run.window().TxtH[4]->text(), QString::fromLatin1(c.serial));
        EXPECT_EQ(run.window().TxtH[0]->text(), "0000") << "mode 3: no lookup";
        EXPECT_EQ(run.frames(),
                  (std::vector<std::string>{"GEEP00156", "GEEP00157", "GEEP00158", "GEEP00159"}));
        EXPECT_TRUE(run.frm().Comm1().line().isOpen()) << "closed first, opened again";
    }
}

TEST(ReadSerialNumber, SerialChangedOnlyWhenTheNumberChanges) {
    TrimwellRun run(StationMode::Wizard, withSupply("00:20V/10A,serial=UNIT-1"));
    ASSERT_FALSE(run.start());
    FrmMain& frm = run.frm();
    EXPECT_EQ(frm.state.SerialNumber, "UNIT-1");
    // The flag is lowered by hand before each read, because the checks need to see whether that
    // read raises it.
    frm.state.SerialChanged = false;
    runTask(frm.ReadSerialNumber());
    EXPECT_FALSE(frm.state.SerialChanged) << "the same serial number";
    // "UNIT-1" fills row 156 with UNIT and row 157 with '-' and '1'. Replacing row 157 by '2' and
    // zeros gives "UNIT2", since the zeros add no characters.
    run.bus().supply(0).setEepromRow(157, Row{0x32, 0, 0, 0});
    runTask(frm.ReadSerialNumber());
    EXPECT_EQ(frm.state.SerialNumber, "UNIT2");
    EXPECT_TRUE(frm.state.SerialChanged);
    // A silent supply reads an empty serial number, which is another one.
    frm.state.SerialChanged = false;
    run.bus().supply(0).setFaults(emulators::parseFaultPlan("silence,only=GEEP"));
    runTask(frm.ReadSerialNumber());
    EXPECT_EQ(frm.state.SerialNumber, "");
    EXPECT_TRUE(frm.state.SerialChanged);
}

} // namespace

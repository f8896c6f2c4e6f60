/*
 * Drives the two steps that store data in a supply, WriteSerialRows and WriteBaseData, against an
 * emulated supply and checks the SEEP frames they send. Each test starts a run, clears the
 * recorded traffic so that start-up frames do not count, sets the state the step reads, and runs
 * the task to its end. A fault plan can make the supply refuse or ignore writes. The outcome is
 * read from the recorded writes, the supply's memory, and RunFailed and FailureMessage in the
 * shared state.
 */
#include "calibration_wizard/base_data.h"
#include "tests/calibration_wizard/row_writes.h"
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/supply_journal.h"
#include "tests/support/wait_until.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace calibration_wizard;
using test_support::RowWrite;
using test_support::runTask;
using trimwell_test::RunOptions;
using trimwell_test::TrimwellRun;
using trimwell_test::WindowControls;
using trimwell_test::withoutRetries;

// The text describes the emulated supply: its address, its voltage and current rating and, if
// wanted, its serial number, as in "00:20V/10A,serial=OLD".
RunOptions defineSupply(std::string supply) {
    RunOptions options;
    options.supply = std::move(supply);
    return options;
}

// No SEEP of the run went to a protected row.
void expectNoProtectedWrite(const TrimwellRun& run) {
    for (const std::string& frame : run.frames()) {
        // A shorter frame has no complete row number, and other commands do not write rows, so
        // both are passed over.
        if (frame.rfind("SEEP", 0) != 0 || frame.size() < 9)
            continue;
        // The row number is the three digits after "SEEP" and the two-digit address: in
        // "SEEP0005800070000" they are "058", row 58.
        const int row = std::stoi(frame.substr(6, 3));
        EXPECT_FALSE(row >= 8 && row <= 57) << frame;
    }
}

TEST(WriteSerialRows, TheTypedSerialNumberFourCharactersARow) {
    // Each character becomes two digits and unused places become "00", so "ABC123" gives 41424331
    // and 32330000. The digit 13 is written as "=": the character "=" (0x3D) becomes "3=" and 0xD1
    // becomes "=1", together "3==1".
    const struct {
        const char* name;
        QString serial;
        std::vector<RowWrite> writes;
    } cases[] = {
        {"ABC123",
         "ABC123",
         {{156, "41424331"}, {157, "32330000"}, {158, "00000000"}, {159, "00000000"}}},
        {"empty", "", {{156, "00000000"}, {157, "00000000"}, {158, "00000000"}, {159, "00000000"}}},
        {"13 in a nibble",
         QString("=") + QChar(0xD1),
         {{156, "3==10000"}, {157, "00000000"}, {158, "00000000"}, {159, "00000000"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The supply starts with another serial number. The four rows are therefore written even
        // when they are zero, or parts of "OLD" would remain after a shorter or empty entry.
        TrimwellRun run(StationMode::Full, defineSupply("00:20V/10A,serial=OLD"));
        ASSERT_FALSE(run.start());
        FrmMain& frm = run.frm();
        run.bus().clearTraffic();
        frm.state.TypedSerial = c.serial;
        frm.state.RunFailed = false;
        runTask(frm.WriteSerialRows());
        // Repeated tries of a row are folded into one, so the comparison does not depend on how
        // often a write had to be sent again.
        EXPECT_EQ(withoutRetries(test_support::eepromWrites(run.bus())), c.writes);
        EXPECT_FALSE(frm.state.RunFailed);
        EXPECT_EQ(frm.state.FailureMessage, "");
        // Reading the number back from the supply's memory checks the byte order independently of
        // the frame texts.
        EXPECT_EQ(run.bus().supply(0).eeprom().serialNumber(), c.serial.toLatin1().toStdString());
    }
}

TEST(WriteSerialRows, ASecondEmptyReplyFailsTheDefineStep) {
    TrimwellRun run(StationMode::Full, defineSupply("00:20V/10A"));
    ASSERT_FALSE(run.start());
    FrmMain& frm = run.frm();
    run.bus().clearTraffic();
    // The first SEEP is still answered and the following ones are not, so row 156 succeeds and row
    // 157 meets the silence.
    run.bus().supply(0).setFaults(emulators::parseFaultPlan("silence,only=SEEP,after=1"));
    frm.state.TypedSerial = "ABC123";
    frm.state.RunFailed = false;
    runTask(frm.WriteSerialRows());
    EXPECT_EQ(test_support::eepromWrites(run.bus()),
              (std::vector<RowWrite>{{156, "41424331"}, {157, "32330000"}, {157, "32330000"}}))
        << "row 157 tried twice, rows 158 and 159 never";
    EXPECT_TRUE(frm.state.RunFailed);
    EXPECT_EQ(frm.state.FailureMessage, "Define failed !");
}

TEST(WriteSerialRows, ANumberTheRowsCannotCarrySendsNothingAndSaysWhy) {
    // Four rows of four characters hold 16, so 17 do not fit, and U+0416 has no code in code page
    // 1252. Both are refused before the first row, which keeps the supply from ending up with half
    // a serial number.
    const struct {
        const char* name;
        QString serial;
        const char* why;
    } cases[] = {
        {"17 characters", "ABCDEFGHIJKLMNOPQ", "17 characters"},
        {"outside code page 1252", QString("SN") + QChar(0x0416), "cannot keep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::ScriptedDialogs dialogs;
        test_support::UseDialogs use(dialogs);
        // The refusal is shown in a message, and the task cannot finish until that message is
        // answered, so the answer is queued first.
        dialogs.answer(platform::Answer::Ok);
        TrimwellRun run(StationMode::Full, defineSupply("00:20V/10A"));
        ASSERT_FALSE(run.start());
        FrmMain& frm = run.frm();
        run.bus().clearTraffic();
        frm.state.TypedSerial = c.serial;
        frm.state.RunFailed = false;
        runTask(frm.WriteSerialRows());
        EXPECT_TRUE(test_support::eepromWrites(run.bus()).empty());
        EXPECT_TRUE(frm.state.RunFailed);
        EXPECT_EQ(frm.state.FailureMessage, "Define failed !");
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].startsWith("Define failed !"));
        EXPECT_TRUE(dialogs.texts()[0].contains(QLatin1String(c.why)))
            << dialogs.texts()[0].toStdString();
    }
}

TEST(WriteBaseData, EachModelsRowsThenIdentification) {
    // The supply's rating decides the model index at start-up, and that index selects the row
    // texts to write.
    const struct {
        const char* supply;
        int model;
    } cases[] = {{"00:20V/10A", 0}, {"00:40V/5A", 1}, {"00:60V/3.3A", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.supply);
        TrimwellRun run(StationMode::Full, defineSupply(c.supply));
        ASSERT_FALSE(run.start());
        FrmMain& frm = run.frm();
        ASSERT_EQ(frm.state.ModelIndex, c.model);
        // The snapshot is taken before the writes. The emulator already holds this model's base
        // data, so a correct write leaves its memory unchanged and any difference afterwards is a
        // wrong row or byte.
        const auto before = test_support::eepromRows(run.bus());
        run.bus().clearTraffic();
        frm.state.RunFailed = false;
        runTask(frm.WriteBaseData());

        std::vector<RowWrite> expected;
        for (int row : kBaseDataWrittenRows)
            expected.push_back({row, *baseDataRowText(c.model, row)});
        // The expected list is built in the order of kBaseDataWrittenRows, so a row out of order
        // fails the test just as a wrong text does.
        EXPECT_EQ(withoutRetries(test_support::eepromWrites(run.bus())), expected);
        EXPECT_EQ(run.frames().back(), "GMAX00") << "identification runs again";
        EXPECT_EQ(test_support::eepromRows(run.bus()), before)
            << "the emulated supply holds the same base data";
        EXPECT_EQ(frm.state.FailureMessage, "");
        WindowControls& w = run.window();
        EXPECT_FALSE(w.ImgPro[0]->isHidden());
        EXPECT_TRUE(w.ImgPro[1]->isHidden());
        EXPECT_TRUE(w.ImgPro[2]->isHidden());
        EXPECT_EQ(w.ProgressBar1->value(), 0);
        EXPECT_EQ(w.StatusPanels[2]->text(), " Voltage (Output terminals must be open)");
    }
    // Model 1's row 1 carries the "=" as stored.
    EXPECT_EQ(baseDataRowText(1, 1), std::optional<std::string>("640:7=08"));
}

TEST(WriteBaseData, RowsNotAcknowledgedAreTriedElevenTimesAndListed) {
    TrimwellRun run(StationMode::Full, defineSupply("00:40V/5A"));
    ASSERT_FALSE(run.start());
    FrmMain& frm = run.frm();
    run.bus().clearTraffic();
    // The supply still replies to SEEP, but not with an acknowledgement. This is handled
    // differently from silence: the step goes on with the next row.
    run.bus().supply(0).setFaults(emulators::parseFaultPlan("put=1:NO,only=SEEP"));
    frm.state.RunFailed = false;
    frm.state.FailureMessage = "";
    runTask(frm.WriteBaseData(), 20s);
    // Eleven tries a row, in row order.
    const auto writes = test_support::eepromWrites(run.bus());
    std::vector<RowWrite> expected;
    for (int row : kBaseDataWrittenRows)
        expected.push_back({row, *baseDataRowText(1, row)});
    // The folded list proves that the tries of one row are not mixed with those of another. The
    // count below then checks that each row had its first try and ten more.
    EXPECT_EQ(withoutRetries(writes), expected);
    for (int row : kBaseDataWrittenRows) {
        const auto tries = std::count_if(writes.begin(), writes.end(),
                                         [row](const RowWrite& w) { return w.row == row; });
        EXPECT_EQ(tries, 11) << row;
    }
    QString lines;
    for (int row : kBaseDataWrittenRows)
        lines += QStringLiteral("No: %1 Row SEEP error .\r").arg(row);
    EXPECT_EQ(frm.state.FailureMessage, lines);
    // Refused rows are listed in FailureMessage, but they do not fail the run, and identification
    // still follows as the last frame.
    EXPECT_FALSE(frm.state.RunFailed);
    EXPECT_EQ(run.frames().back(), "GMAX00");
}

// Silence ends the step at the first row: eleven tries of row 0, one message, RunFailed set. The
// frame count of 11 equals the number of tries, which leaves no room for a GMAX00.
TEST(WriteBaseData, ASilentSupplyFailsAfterElevenTriesOfRowZero) {
    test_support::ScriptedDialogs dialogs;
    test_support::UseDialogs use(dialogs);
    dialogs.answer(platform::Answer::Ok);
    TrimwellRun run(StationMode::Full, defineSupply("00:20V/10A"));
    ASSERT_FALSE(run.start());
    FrmMain& frm = run.frm();
    run.bus().clearTraffic();
    run.bus().supply(0).setFaults(emulators::parseFaultPlan("silence,only=SEEP"));
    frm.state.RunFailed = false;
    run.slowExchanges(1); // only silent writes go out
    runTask(frm.WriteBaseData(), 20s);
    EXPECT_EQ(test_support::eepromWrites(run.bus()),
              std::vector<RowWrite>(11, RowWrite{0, "00000008"}));
    EXPECT_EQ(dialogs.texts(), QStringList{"Define failed !"});
    EXPECT_TRUE(frm.state.RunFailed);
    EXPECT_EQ(run.frames().size(), 11u) << "no identification after a failure";
}

TEST(WriteBaseData, NoModelNoWrite) {
    TrimwellRun run(StationMode::Full, defineSupply("00:20V/10A"));
    ASSERT_FALSE(run.start());
    FrmMain& frm = run.frm();
    // The index is cleared after start-up, because start-up has just identified the supply and set
    // it. Without a model there are no row texts, so the step has to end quietly with no frame and
    // no message.
    frm.setModelIndex(-1);
    run.bus().clearTraffic();
    frm.state.RunFailed = false;
    runTask(frm.WriteBaseData());
    EXPECT_TRUE(run.frames().empty());
    EXPECT_EQ(frm.state.FailureMessage, "");
    expectNoProtectedWrite(run);
}

} // namespace

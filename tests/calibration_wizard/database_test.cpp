/*
 * Runs a station's start-up against a temporary folder and checks what it leaves in
 * Calibration.dt. A TrimwellRun is built for one mode, its folder is prepared if the case needs
 * it, and start() then returns either nothing or the error text. On success the tests look at the
 * open handles Db and Data1, or release them and open the file again through
 * openCalibrationDatabase or an external tool. The failure cases check how far start-up got: no
 * frames sent, no window shown, or no database file created.
 */
#include "calibration_records/frm_main_test_area.h"
#include "calibration_wizard/calibration_database.h"
#include "calibration_wizard/trimwell_program.h"
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/support/scripted_dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using namespace calibration_wizard;
using trimwell_test::TrimwellRun;

// The modes in which start-up is expected to create the database. StationMode::Wizard is absent
// because ModeThreeLeavesNoFile expects no file for it.
std::vector<StationMode> recordModes() {
    return {StationMode::Full, StationMode::VerifyOnly, StationMode::Line};
}

QStringList fieldNames(platform::db::Database& db, const char* table) {
    QStringList names;
    for (const auto& field : db.fields(QString::fromLatin1(table)))
        names << field.name;
    return names;
}

TEST(CalibrationDatabase, ModesZeroToTwoCreateItOnceWithItsTables) {
    for (StationMode mode : recordModes()) {
        SCOPED_TRACE(modeNumber(mode));
        TrimwellRun run(mode);
        // start() returns an optional error text, so false means that start-up succeeded.
        ASSERT_FALSE(run.start());
        platform::db::Database* db = run.frm().Db.get();
        ASSERT_TRUE(db);
        EXPECT_EQ(db->tableNames(), (QStringList{"TB1", "REPORT", "SNs"}));
        EXPECT_EQ(fieldNames(*db, "TB1"), (QStringList{"Add", "ED1", "ED2", "ED3", "ED4"}));
        EXPECT_EQ(fieldNames(*db, "REPORT"),
                  (QStringList{"SN", "Step", "SV", "DV", "OV", "SC", "DC", "OC"}));
        EXPECT_EQ(fieldNames(*db, "SNs"),
                  (QStringList{"SN", "ModelClt", "MaxV", "MaxC", "TEquipment", "AmbientTemp",
                               "TestByP31", "TestByQA", "DateP31", "DateQA", "Pass", "CTimeD",
                               "CTimeV", "CTimeC", "TTime"}));
        // The editor's data control holds TB1 in row order: rows 0-159, every byte "00".
        platform::db::Recordset* rows = run.frm().Data1.get();
        ASSERT_TRUE(rows);
        ASSERT_EQ(rows->recordCount(), 160);
        // Moving by position and comparing "Add" with the same index proves both the order and
        // that no row number is missing or doubled.
        for (int row = 0; row < 160; ++row) {
            rows->move(row);
            ASSERT_EQ(rows->value("Add").toInt(), row);
            for (const char* cell : {"ED1", "ED2", "ED3", "ED4"})
                ASSERT_EQ(rows->value(cell).toString(), "00") << row << cell;
        }
        platform::db::Error error;
        // Unlike TB1, which is filled on creation, these two tables must start empty.
        for (const char* table : {"REPORT", "SNs"}) {
            auto records = db->openTable(QString::fromLatin1(table), &error);
            ASSERT_TRUE(records);
            EXPECT_EQ(records->recordCount(), 0) << table;
        }
    }
}

TEST(CalibrationDatabase, ASecondStartOpensItAndCreatesNothing) {
    TrimwellRun run(StationMode::Line);
    ASSERT_FALSE(run.start());
    platform::db::Error error;
    // "7?" differs from the "00" a new table holds, so it marks row 5. The returned 1 confirms
    // that exactly one record was changed.
    ASSERT_EQ(run.frm().Db->execute("UPDATE TB1 SET ED1 = '7?' WHERE \"Add\" = ?", {5}, &error), 1);
    // Both handles are released first, so that the next open has to go to the file and does not
    // share a live connection.
    run.frm().Db.reset();
    run.frm().Data1.reset();

    const DatabaseOutcome again =
        openCalibrationDatabase(run.path("Calibration.dt"), QStringLiteral("test-password"));
    ASSERT_TRUE(again.db);
    // The flag alone would not reveal a table that was filled again. The 160 rows and the
    // surviving "7?" in row 5 show that the data was kept as well.
    EXPECT_FALSE(again.created);
    auto rows = again.db->openQuery(kEepromEditorSource, {}, &error);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->recordCount(), 160);
    rows->move(5);
    EXPECT_EQ(rows->value("ED1").toString(), "7?");
}

TEST(CalibrationDatabase, ModeThreeLeavesNoFile) {
    TrimwellRun run(StationMode::Wizard);
    ASSERT_FALSE(run.start());
    EXPECT_FALSE(run.frm().Db);
    EXPECT_FALSE(QFileInfo::exists(run.path("Calibration.dt")));
}

TEST(CalibrationDatabase, TheFileOpensWithThePasswordOnly) {
    const QString cli = QStandardPaths::findExecutable("sqlcipher");
    if (cli.isEmpty())
        GTEST_SKIP() << "the sqlcipher command-line tool is not installed";
    TrimwellRun run(StationMode::Full);
    ASSERT_FALSE(run.start());
    // The station's own handles are closed before another process opens the same file.
    run.frm().Data1.reset();
    run.frm().Db.reset();
    auto query = [&](const QString& script) {
        QProcess process;
        process.start(cli, {run.path("Calibration.dt")});
        process.write(script.toUtf8());
        // Closing the input marks the end of the script; without it the tool would go on waiting
        // for more and the ten-second wait would run out.
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(10000));
        return std::pair(process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()));
    };
    // The key has to come before the first statement that touches a table. The count of 160 then
    // shows that the file is readable and holds the full TB1.
    const auto [keyedCode, keyedOutput] =
        query("PRAGMA key = 'test-password';\nSELECT count(*) FROM TB1;\n");
    EXPECT_EQ(keyedCode, 0);
    EXPECT_TRUE(keyedOutput.contains("160")) << keyedOutput.toStdString();
    // The same query without the key must fail, which proves that the content is encrypted and not
    // merely guarded by the program.
    const auto [plainCode, plainOutput] = query("SELECT count(*) FROM TB1;\n");
    EXPECT_NE(plainCode, 0);
    EXPECT_FALSE(plainOutput.contains("160"));
}

TEST(CalibrationDatabase, AFileThatCannotBeOpenedEndsStartUpWithoutThePassword) {
    // Each case spoils the folder in its own way through prepare, and subfolder moves the
    // program's folder below the temporary one when it is set.
    const struct {
        const char* name;
        QString subfolder;
        std::function<void(TrimwellRun&)> prepare;
    } cases[] = {
        {"wrong password",
         {},
         [](TrimwellRun& run) {
             // This creates a valid file under a different password, so the later start meets an
             // intact database that its own password does not open.
             ASSERT_TRUE(openCalibrationDatabase(run.path("Calibration.dt"), "another").db);
         }},
        {"damaged file",
         {},
         [](TrimwellRun& run) { run.writeFile("Calibration.dt", QByteArray(4096, 'x')); }},
        // The program's folder is a file, so nothing can be created in it (also for the
        // superuser, whom missing write permissions would not stop).
        {"a folder that cannot hold the file", "blocker",
         [](TrimwellRun& run) { run.writeFile("blocker", "not a folder"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trimwell_test::RunOptions options;
        options.subfolder = c.subfolder;
        TrimwellRun run(StationMode::Full, options);
        // The preparation has to come after the run is built, since it uses the run's folder, and
        // before start(), which opens the database.
        c.prepare(run);
        const std::optional<QString> error = run.start();
        ASSERT_TRUE(error);
        // The operator has to learn which file failed, while the password used for it must not
        // leak into the text.
        EXPECT_TRUE(error->contains("Calibration.dt")) << error->toStdString();
        EXPECT_FALSE(error->contains("test-password"));
        EXPECT_FALSE(run.window().widget.isVisible());
        EXPECT_TRUE(run.frames().empty()) << "start-up ends before the ports are chosen";
    }
}

TEST(StartupFailure, AnOutOfRangeLimitShowsItsMessageAndExitsNonZero) {
    QTemporaryDir folder;
    QFile ini(QDir(folder.path()).filePath("Calibration.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("VLimit_InUp = 0.15\r\nCalibr_Cycle = 40000\r\n");
    // Closing flushes the two settings to disk before runTrimwell reads them.
    ini.close();
    TrimwellSettings settings;
    settings.folder = folder.path();
    settings.databasePassword = QStringLiteral("test-password");
    test_support::ScriptedDialogs dialogs;
    test_support::UseDialogs use(dialogs);
    // The answer is queued beforehand because the message appears inside runTrimwell, which does
    // not return until it has been answered.
    dialogs.answer(platform::Answer::Ok);
    trimwell_test::EnvironmentOverride environment;
    // Both port names are pointed at a path that does not exist in the temporary folder, so the
    // test cannot reach a real device on the machine.
    environment.set("COM1", QDir(folder.path()).filePath("no-port").toLocal8Bit());
    environment.set("COM2", QDir(folder.path()).filePath("no-port").toLocal8Bit());
    EXPECT_EQ(runTrimwell(StationMode::Full, settings, calibration_records::makeTestArea), 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString text = dialogs.messages().front().text;
    EXPECT_TRUE(text.contains("Calibration.ini")) << text.toStdString();
    EXPECT_TRUE(text.contains("Calibr_Cycle = 40000")) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath("Calibration.dt")))
        << "start-up ends before the database";
}

} // namespace

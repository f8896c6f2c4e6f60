// Saving, reopening and deleting a page's table with its catalogue row, on a real SQLCipher file.

#include "table_store/table_saving.h"
#include "tests/support/listing_dialogs.h"
#include "tests/support/peer_program.h"
#include "tests/support/sample_logs.h"
#include "tests/support/stepping_clock.h"

#include "tests/program_tables/grid_rows.h"
#include "tests/table_store/store_database.h"

// SQLCipher's header declares its key functions only when this macro is defined, so the define has
// to stand before the include.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QProcess>
#include <QStandardPaths>

namespace table_store {
namespace {

using platform::db::FieldType;
using program_tables::GridKind;
using program_tables::LogValues;
using program_tables::ProgramGrid;
using program_tables::test::gridOf;
using test::StoreDatabaseTest;

// Month, day, hour digits and seconds are chosen so that padding shows: the catalogue must hold
// "2024-03-05" and "14:07:09", not "2024-3-5" or "14:7:9".
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));

// A timed program whose step k holds k volts, k/10 amperes, k minutes and 2k seconds.
ProgramGrid timedGrid(GridKind kind, int steps) {
    std::vector<QStringList> rows;
    for (int k = 1; k <= steps; ++k) {
        // Every number is padded to two digits, so step 7 gives "07.0", "0.07", "07", "14" and
        // step 20 gives "20.0", "0.20", "20", "40". No text is longer than the four characters the
        // text fields hold, as long as the grid has at most 49 steps.
        rows.push_back({QStringLiteral("%1.0").arg(k, 2, 10, QChar(u'0')),
                        QStringLiteral("0.%1").arg(k, 2, 10, QChar(u'0')),
                        QStringLiteral("%1").arg(k, 2, 10, QChar(u'0')),
                        QStringLiteral("%1").arg(2 * k, 2, 10, QChar(u'0'))});
    }
    return gridOf(kind, rows);
}

// Preset 9 gives "09.5" and "1.09". Preset 10 gives "010.5" and "1.010", five characters each and
// so too long for the fields; the reopening test can still use ten presets because it needs
// nothing but the number of rows.
ProgramGrid presetGrid(int presets) {
    std::vector<QStringList> rows;
    for (int k = 1; k <= presets; ++k)
        rows.push_back({QStringLiteral("0%1.5").arg(k), QStringLiteral("1.0%1").arg(k)});
    return gridOf(GridKind::Preset, rows);
}

// A live log of `samples` readings and garbage behind its end mark.
LogValues savedLog(int samples) {
    // The voltage rises by a thousandth per sample from 12.345. Samples 4, 9, 14 and so on have no
    // current reading; sample 3 has 0.003. With no samples the end mark comes first, which is why
    // such a log starts with the row "0|-2|-2".
    return test_support::sampleLog(
        samples, [](int i) { return 12.345f + float(i) / 1000; },
        [](int i) { return i % 5 == 4 ? program_tables::kNoReading : 0.001f * float(i); });
}

// The same page gives equal rows on each call, so a test can save one result and compare what it
// reads back with a second one. External steps 3, 6, 9 and so on have their output on. Any page
// other than the three program pages gets an empty log with an interval of 3.
std::vector<StoredRow> rowsOfPage(int page) {
    switch (page) {
    case kProgramPage:
        return gridTableRows(timedGrid(GridKind::Program, 20));
    case kExternalPage:
        return gridTableRows(timedGrid(GridKind::External, 20), [](int k) { return k % 3 == 0; });
    case kPresetPage:
        return gridTableRows(presetGrid(9));
    default:
        return logTableRows(savedLog(0), 3);
    }
}

// A request for a new table: the interval is 3 and the flag before the rows is false. Tests that
// replace an existing table build their request themselves with true. Without a description the
// catalogue field stays null.
SaveRequest request(int page, const QString& name, const QString& description = {}) {
    return {page, name, description, 3, kNow, false, rowsOfPage(page)};
}

// The base class supplies the open database and the helpers that run SQL and list rows. Use save()
// where the save has to succeed; tests of refused or failed saves call saveTable directly and
// check the outcome.
class TableSavingTest : public StoreDatabaseTest {
protected:
    SaveOutcome save(SaveRequest r) {
        // The check is an EXPECT because a fatal ASSERT cannot be used in a function that returns
        // a value. After a failure the test therefore runs on with the failed outcome.
        const SaveOutcome outcome = saveTable(*db, r);
        EXPECT_EQ(outcome.status, SaveStatus::Saved) << outcome.error.toStdString();
        return outcome;
    }
    // One line per catalogue row, its fields joined by "|": table name, type, address, location,
    // interval, date, time and description. A null field reads "<null>", which keeps it apart from
    // an empty text.
    QStringList catalogue() const { return rowsOf(QStringLiteral("DescriptionT")); }
};

TEST_F(TableSavingTest, EachPageSavesItsFieldsRowsAndOneCatalogueRow) {
    struct Case {
        int page;
        QString table;
        std::vector<std::pair<QString, FieldType>> fields;
        QString firstRow;
    };
    const Case cases[] = {
        {kProgramPage,
         "P_Run1",
         {{"Voltage", FieldType::Text},
          {"Current", FieldType::Text},
          {"Minute", FieldType::Text},
          {"Second", FieldType::Text}},
         "01.0|0.01|01|02"},
        {kExternalPage,
         "E_Run1",
         {{"Voltage", FieldType::Text},
          {"Current", FieldType::Text},
          {"Minute", FieldType::Text},
          {"Second", FieldType::Text},
          {"Output", FieldType::Boolean}},
         "01.0|0.01|01|02|false"},
        {kPresetPage,
         "M_Run1",
         {{"Voltage", FieldType::Text}, {"Current", FieldType::Text}},
         "01.5|1.01"},
        {kLogPage,
         "L_Run1",
         {{"Time", FieldType::Long},
          {"Voltage", FieldType::Single},
          {"Current", FieldType::Single}},
         "0|-2|-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        save(request(c.page, "Run1"));
        const auto fields = db->fields(c.table);
        // The field count must stop the test when it differs, since the loop below indexes both
        // lists with the same counter.
        ASSERT_EQ(fields.size(), c.fields.size());
        for (std::size_t f = 0; f < fields.size(); ++f) {
            EXPECT_EQ(fields[f].name, c.fields[f].first);
            EXPECT_EQ(fields[f].type, c.fields[f].second);
            // Text fields are declared four characters wide; the Boolean, Long and Single fields
            // report size 0.
            EXPECT_EQ(fields[f].size, c.fields[f].second == FieldType::Text ? 4 : 0);
        }
        const QStringList rows = rowsOf(c.table);
        // A log is stored with all its 1801 samples even though this one is empty; the program
        // pages store one row per step or preset.
        ASSERT_EQ(rows.size(), c.page == kLogPage ? 1801 : c.page == kPresetPage ? 9 : 20);
        EXPECT_EQ(rows.front(), c.firstRow);
    }
    // Index 2 is step 3, the first one with its output on. The first row, checked in the loop,
    // covers an output that is off.
    EXPECT_EQ(rowsOf("E_Run1")[2], "03.0|0.03|03|06|true");
    EXPECT_EQ(rowsOf("P_Run1")[19], "20.0|0.20|20|40");
    // All four tables went into one database, so the rows stand in the order of saving, with the
    // page number as table type. Address and location are null because a new row gets neither of
    // them.
    EXPECT_EQ(catalogue(), QStringList({"P_Run1|0|<null>|<null>|3|2024-03-05|14:07:09|<null>",
                                        "E_Run1|1|<null>|<null>|3|2024-03-05|14:07:09|<null>",
                                        "M_Run1|2|<null>|<null>|3|2024-03-05|14:07:09|<null>",
                                        "L_Run1|3|<null>|<null>|3|2024-03-05|14:07:09|<null>"}));
}

TEST_F(TableSavingTest, ALogKeepsEveryFloatAndTheValuesBehindItsEndMark) {
    const LogValues log = savedLog(50);
    save({kLogPage, "Night", "slow ramp", 7, kNow, false, logTableRows(log, 7)});
    const auto rows = readTableRows(*db, kLogPage, "L_Night");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1801u);
    // The time column is the sample's index times the interval: the last of 1801 samples, 1800, at
    // 7 seconds each lies at 12600.
    EXPECT_EQ((*rows)[1800][0].toInt(), 12600);
    LogValues back{};
    ASSERT_TRUE(loadLogRows(back, *rows));
    EXPECT_EQ(back, log); // -1, -2 and the older samples behind it, bit for bit
}

TEST_F(TableSavingTest, TheDeclaredTypesAreInTheFileForOtherTools) {
    const QString tool = QStandardPaths::findExecutable("sqlcipher");
    if (tool.isEmpty())
        GTEST_SKIP() << "the sqlcipher command-line tool is not installed";
    save(request(kExternalPage, "Run1", "bench A"));
    save(request(kLogPage, "Run1"));
    // This connection is closed before the tool starts, so that the tool opens a file nothing else
    // is using.
    db.reset();
    QProcess process;
    process.start(tool, {folder.filePath("VKT.DB")});
    // The key has to be the first statement, because SQLCipher needs it before anything is read
    // from the encrypted file.
    process.write(
        ("PRAGMA key = '" + test::kStorePassword +
         "';\n.mode list\nPRAGMA table_info(\"E_Run1\");\nPRAGMA table_info(\"L_Run1\");\n"
         "SELECT TableName, Description FROM DescriptionT;\n")
            .toUtf8());
    // The end of its input is what makes the tool quit; without it waitForFinished would run into
    // its ten seconds.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(10000));
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput())
                                  .split(u'\n', Qt::SkipEmptyParts)
                                  .filter(QRegularExpression("^\\d+\\||_Run1"));
    // Each table_info line holds index, name, declared type, not-null flag, default and primary
    // key flag. "L_Run1|" ends in nothing because a null description prints as nothing in list
    // mode.
    EXPECT_EQ(
        lines,
        QStringList({"0|Voltage|TEXT(4)|0||0", "1|Current|TEXT(4)|0||0", "2|Minute|TEXT(4)|0||0",
                     "3|Second|TEXT(4)|0||0", "4|Output|BOOLEAN|0||0", "0|Time|INTEGER|0||0",
                     "1|Voltage|REAL|0||0", "2|Current|REAL|0||0", "E_Run1|bench A", "L_Run1|"}));
}

// Overwriting: a Yes replaces table and catalogue row; a refused or failed save changes nothing.
TEST_F(TableSavingTest, OverwriteCases) {
    // The old table differs from the one the cases try to save in row count (3 against 7),
    // interval (3 against 5) and description, so a replacement that was only partly undone would
    // show in the dump.
    save({kProgramPage, "Run1", "old", 3, kNow, false,
          gridTableRows(timedGrid(GridKind::Program, 3))});
    save(request(kPresetPage, "Keep"));
    const QStringList before = dump();

    struct Case {
        const char* name;
        QString listText;
        std::function<void()> arrange;
        SaveStatus status;
        QString error; // part of the failure's text
    };
    // The trigger stops the insertion of the catalogue row, by which time the old table is already
    // dropped. The case passes only if the drop is rolled back with the rest.
    const auto refuseCatalogue = [this] {
        execute("CREATE TRIGGER refuse BEFORE INSERT ON DescriptionT "
                "BEGIN SELECT RAISE(ABORT, 'catalogue locked'); END");
    };
    const auto refuseCreate = [this] {
        // SQLite asks the authorizer while it compiles a statement, so the denied CREATE TABLE
        // fails with "not authorized" and never runs. The lambda captures nothing, which lets it
        // convert to the plain function pointer the call takes.
        sqlite3_set_authorizer(
            db->handle(),
            [](void*, int action, const char*, const char*, const char*, const char*) {
                return action == SQLITE_CREATE_TABLE ? SQLITE_DENY : SQLITE_OK;
            },
            nullptr);
    };
    const Case cases[] = {
        {"a failure after the drop", "Run1", refuseCatalogue, SaveStatus::Failed,
         "catalogue locked"},
        {"a create refused after the drop", "Run1", refuseCreate, SaveStatus::NameRefused,
         "not authorized"},
        {"a name of 49 characters", QString(49, u'x'), [] {}, SaveStatus::NameRefused, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const SaveOutcome outcome =
            saveTable(*db, {kProgramPage, c.listText, "new", 5, kNow, true,
                            gridTableRows(timedGrid(GridKind::Program, 7))});
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_TRUE(outcome.error.contains(c.error)) << outcome.error.toStdString();
        // Both obstacles are cleared after each case, whichever was set up, so that the next case
        // meets its own alone. IF EXISTS covers the cases that made no trigger.
        sqlite3_set_authorizer(db->handle(), nullptr, nullptr);
        execute("DROP TRIGGER IF EXISTS refuse");
        EXPECT_EQ(dump(), before);
    }

    // Names that differ in letter case only are the same table: the save replaces it.
    EXPECT_TRUE(tableExists(*db, "P_run1"));
    // The exact check tells a name as typed from one that merely collides: "P_Run1" is in the
    // file, so "P_run1" exists for tableExists but not here. After the save below it is the other
    // spelling that is stored.
    EXPECT_FALSE(tableExistsExactly(*db, "P_run1"));
    save({kProgramPage, "run1", "new", 5, kNow, true,
          gridTableRows(timedGrid(GridKind::Program, 7))});
    EXPECT_EQ(rowsOf("P_run1").size(), 7);
    EXPECT_TRUE(tableExistsExactly(*db, "P_run1"));
    // The replaced table was saved before M_Keep, yet its row now comes last: overwriting removes
    // the old catalogue row and inserts a new one.
    EXPECT_EQ(catalogue(), QStringList({"M_Keep|2|<null>|<null>|3|2024-03-05|14:07:09|<null>",
                                        "P_run1|0|<null>|<null>|5|2024-03-05|14:07:09|new"}));
}

TEST_F(TableSavingTest, AnExistingCatalogueRowIsChangedAndKeepsAddressAndLocation) {
    // This leaves a catalogue row that has no table. The save must reuse it and not add a second
    // row for the same name.
    execute("INSERT INTO DescriptionT (TableName, TableType, Address, Location, Description) "
            "VALUES ('L_Lost', '3', '07', 'Lab 2', 'stale')");
    save({kLogPage, "Lost", QString(256, u'd'), 3, kNow, false, rowsOfPage(kLogPage)});
    // The description does not fit its 255 characters and the field keeps what it held.
    EXPECT_EQ(catalogue(), QStringList({"L_Lost|3|07|Lab 2|3|2024-03-05|14:07:09|stale"}));
}

TEST_F(TableSavingTest, AValueTooLongForItsFieldIsStoredAsNullAndNamed) {
    ProgramGrid grid = timedGrid(GridKind::Program, 5);
    // Column 0 is the step number, so column 2 is the current and column 4 the second. Both texts
    // have five characters, one more than their fields hold.
    grid.setText(3, 2, "10.00");
    grid.setText(4, 4, "00005");
    // The save still counts as successful; the values it had to leave out are reported in the
    // outcome's list.
    const SaveOutcome outcome =
        save({kProgramPage, "Big", {}, 3, kNow, false, gridTableRows(grid)});
    ASSERT_EQ(outcome.lost.size(), 2u);
    EXPECT_EQ(rowsOf("P_Big")[2], "03.0|<null>|03|06");
    EXPECT_EQ(lostValuesMessage(kProgramPage, outcome.lost),
              "These values are too long for their fields and were not saved:\n"
              "Step 3, Current: \"10.00\"\nStep 4, Second: \"00005\"");

    const auto rows = readTableRows(*db, kProgramPage, "P_Big");
    ASSERT_TRUE(rows);
    ProgramGrid back(GridKind::Program);
    loadProgramRows(back, *rows);
    // A null field comes back as an empty cell, and its neighbours in the row are not affected.
    EXPECT_EQ(back.text(3, 2), "");
    EXPECT_EQ(back.text(3, 1), "03.0");
}

// Names are stored as typed and reach the database only quoted or bound.
TEST_F(TableSavingTest, HostileNamesSaveReopenAndDeleteWithoutTouchingOtherTables) {
    save(request(kProgramPage, "Keep"));
    const QStringList before = dump();
    // The names contain what could go wrong in SQL text or on the way to it: an apostrophe ends a
    // literal, a double quote ends a quoted identifier, outer and doubled blanks could be trimmed,
    // and umlauts could be damaged by a wrong encoding.
    const QString names[] = {"x'; DROP TABLE SYS; --", "a\"b", "O'Brien", " two  blanks ",
                             QString::fromUtf8("Grüße")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        for (int page = 0; page < kTablePages; ++page) {
            const QString full = fullTableName(page, name);
            save(request(page, name, name));
            EXPECT_TRUE(tableExistsExactly(*db, full));
            const auto entry = catalogueEntry(*db, full);
            ASSERT_TRUE(entry);
            EXPECT_EQ(entry->TableName, full);
            EXPECT_EQ(entry->Description.toString(), name);
            const auto rows = readTableRows(*db, page, full);
            ASSERT_TRUE(rows);
            EXPECT_EQ(*rows, rowsOfPage(page));
            EXPECT_EQ(deleteTable(*db, full).status, DeleteStatus::Deleted);
            EXPECT_FALSE(db->hasTable(full));
            EXPECT_FALSE(catalogueEntry(*db, full));
        }
    }
    // Every table made in the loops is deleted again, so the whole database, including P_Keep and
    // its catalogue row, must equal its state before them.
    EXPECT_EQ(dump(), before);
}

TEST_F(TableSavingTest, DeletingDropsTableAndCatalogueRowsTogether) {
    save(request(kLogPage, "Day"));
    // A failing catalogue deletion keeps the table too.
    execute("CREATE TRIGGER refuse BEFORE DELETE ON DescriptionT "
            "BEGIN SELECT RAISE(ABORT, 'catalogue locked'); END");
    // Taken with the trigger already in place, so that the refused deletion is the only thing that
    // happens between the two dumps.
    const QStringList before = dump();
    const DeleteOutcome refused = deleteTable(*db, "L_Day");
    EXPECT_EQ(refused.status, DeleteStatus::Failed);
    EXPECT_TRUE(refused.error.contains("catalogue locked"));
    EXPECT_EQ(dump(), before);
    execute("DROP TRIGGER refuse");
    EXPECT_EQ(deleteTable(*db, "L_Day").status, DeleteStatus::Deleted);
    EXPECT_EQ(catalogue(), QStringList());
    EXPECT_FALSE(tableExistsExactly(*db, "L_Day"));
}

// Another program sharing the file: one that holds it past the busy time-out, one that took over
// the files of this connection. A save or a deletion then names its table and the reason, and
// changes nothing.
TEST_F(TableSavingTest, ASaveOrDeletionThatAnotherProgramStopsChangesNothing) {
    save(request(kPresetPage, "Keep"));
    const QStringList before = dump();
    const QString file = folder.filePath("VKT.DB");
    struct Case {
        const char* name;
        bool deletion;
        QString message;
    };
    const Case held[] = {
        {"a save", false, "The table \"P_Run1\" cannot be saved: database is locked"},
        {"a deletion", true, "The table \"M_Keep\" cannot be deleted: database is locked"},
    };
    test_support::DatabasePeer other(file, test::kStorePassword);
    ASSERT_EQ(other.open(), "opened");
    ASSERT_EQ(other.ask("hold"), "holding");
    for (const Case& c : held) {
        SCOPED_TRACE(c.name);
        test_support::SteppingClock clock(std::chrono::seconds(1));
        // The save concerns a table that does not exist yet and the deletion one that does, so a
        // change that got through in either case would show in the dump.
        const QString error = c.deletion ? deleteTable(*db, "M_Keep").error
                                         : saveTable(*db, request(kProgramPage, "Run1")).error;
        EXPECT_EQ(error, c.message);
    }
    ASSERT_EQ(other.ask("release"), "released");
    // Compared only after the release, since reading could meet the same lock.
    EXPECT_EQ(dump(), before);

    // The files taken over: the save says so, and the next one goes where others see it.
    test_support::openAndCloseEveryFile(folder.path());
    ASSERT_EQ(other.ask("close"), "closed");
    const SaveOutcome lost = saveTable(*db, request(kProgramPage, "Run1"));
    EXPECT_EQ(lost.status, SaveStatus::Failed);
    EXPECT_EQ(lost.error,
              QStringLiteral("Another program took over the database file \"%1\": what was saved "
                             "since it opened the file may be lost, and this change was not saved.")
                  .arg(file));
    EXPECT_EQ(dump(), before);
    // The same request now succeeds, and the other program, which opens the file afresh, finds its
    // row. Reading it back through this connection alone would not prove that it reached the
    // shared file.
    save(request(kProgramPage, "Run1"));
    ASSERT_EQ(other.open(), "opened");
    EXPECT_EQ(other.query("SELECT TableName FROM DescriptionT"), QStringList({"M_Keep", "P_Run1"}));
}

TEST_F(TableSavingTest, ReopeningLoadsEachPageByItsRowCount) {
    save({kProgramPage,
          "Twelve",
          {},
          3,
          kNow,
          false,
          gridTableRows(timedGrid(GridKind::Program, 12))});
    ProgramGrid program = timedGrid(GridKind::Program, 20);
    // A program takes on the length of the stored table: the grid had 20 steps and ends with 12.
    loadProgramRows(program, *readTableRows(*db, kProgramPage, "P_Twelve"));
    EXPECT_EQ(program.dataRows(), 12);
    EXPECT_EQ(program.text(12, 0), "12");
    EXPECT_EQ(program.text(12, 4), "24");

    // Five external steps overwrite rows 1 to 5 and their output boxes; 6 to 20 stay.
    save({kExternalPage,
          "Five",
          {},
          3,
          kNow,
          false,
          gridTableRows(timedGrid(GridKind::External, 5), [](int k) { return k == 2; })});
    ProgramGrid external = gridOf(GridKind::External, 20, {"30.0", "2.00", "01", "00"});
    // The map records each call for an output box, so a call for a step beyond the fifth would
    // make the comparison below fail.
    std::map<int, bool> outputs;
    loadExternalRows(external, *readTableRows(*db, kExternalPage, "E_Five"),
                     [&](int k, bool ticked) { outputs[k] = ticked; });
    EXPECT_EQ(external.text(5, 1), "05.0");
    EXPECT_EQ(external.text(6, 1), "30.0");
    EXPECT_EQ(outputs,
              (std::map<int, bool>{{1, false}, {2, true}, {3, false}, {4, false}, {5, false}}));
    // An empty grid first gets its 20 steps.
    ProgramGrid emptyExternal(GridKind::External);
    loadExternalRows(emptyExternal, *readTableRows(*db, kExternalPage, "E_Five"), {});
    EXPECT_EQ(emptyExternal.dataRows(), 20);
    EXPECT_EQ(emptyExternal.text(6, 0), "");

    // A preset table of ten rows is not loaded; nine are.
    save({kPresetPage, "Ten", {}, 3, kNow, false, gridTableRows(presetGrid(10))});
    ProgramGrid presets = presetGrid(9);
    // A mark the stored table does not contain: a load that changed the grid before counting the
    // rows would replace it with "01.5".
    presets.setText(1, 2, "33.3");
    EXPECT_FALSE(loadPresetRows(presets, *readTableRows(*db, kPresetPage, "M_Ten")));
    EXPECT_EQ(presets.text(1, 2), "33.3");
    save(request(kPresetPage, "Nine"));
    EXPECT_TRUE(loadPresetRows(presets, *readTableRows(*db, kPresetPage, "M_Nine")));
    EXPECT_EQ(presets.text(1, 2), "01.5");
    EXPECT_EQ(presets.text(9, 1), "9");

    // A log needs all its 1801 rows.
    LogValues log = savedLog(3);
    const LogValues kept = log;
    std::vector<StoredRow> shortLog = logTableRows(savedLog(9), 3);
    // One row short, 1800 of 1801, is enough for a refusal, and the log must then be exactly as
    // before.
    shortLog.pop_back();
    EXPECT_FALSE(loadLogRows(log, shortLog));
    EXPECT_EQ(log, kept);
    // A missing table gives no result at all, which differs from a table with no rows.
    EXPECT_FALSE(readTableRows(*db, kLogPage, "L_Missing"));
}

TEST_F(TableSavingTest, AReopenedLogTakesItsCatalogueRow) {
    save({kLogPage, "Described", "night run", 10, kNow, false, rowsOfPage(kLogPage)});
    save({kLogPage, "Plain", {}, 6, kNow.addSecs(60), false, rowsOfPage(kLogPage)});
    QString name, description;
    QDateTime date, time;
    std::int32_t interval = 0;
    // The structure refers to the variables above and holds no copies, so one object serves all
    // three loads, and each load sees what the one before it left.
    const LoadedLogFields fields{name, date, time, interval, description};
    takeCatalogueEntry(*catalogueEntry(*db, "L_Described"), fields);
    EXPECT_EQ(name, "Described");
    EXPECT_EQ(description, "night run");
    EXPECT_EQ(interval, 10);
    EXPECT_EQ(date.date(), QDate(2024, 3, 5));
    EXPECT_EQ(time.time(), QTime(14, 7, 9));
    takeCatalogueEntry(*catalogueEntry(*db, "L_Plain"), fields);
    EXPECT_EQ(name, "Plain");
    // A null description clears the text of the log loaded before, while a null interval, date or
    // time, tested below, leaves the old value.
    EXPECT_EQ(description, "");
    EXPECT_EQ(interval, 6);
    EXPECT_EQ(time.time(), QTime(14, 8, 9));
    // Null fields leave their variables alone.
    execute("UPDATE DescriptionT SET Sampling = NULL, Date = NULL, Time = NULL");
    // The interval stays at 6, taken from L_Plain, although L_Described was saved with 10 before
    // the update cleared it.
    takeCatalogueEntry(*catalogueEntry(*db, "L_Described"), fields);
    EXPECT_EQ(interval, 6);
    EXPECT_EQ(time.time(), QTime(14, 8, 9));
}

} // namespace
} // namespace table_store

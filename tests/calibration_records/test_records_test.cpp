/*
 * Runs the calibration record functions against a real database file and reads the tables back as
 * text. Saving a run and storing a print both write the one SNs row of a serial number, but each
 * owns different fields of it, and a store also replaces that serial's REPORT rows. The tests
 * therefore mix the two calls in various orders and compare whole rows. The later ones make a
 * store fail, through an overlong cell, a locked file or a replaced file, and check that the
 * earlier record survives and that work can go on afterwards.
 */
#include "records_fixture.h"

#include "calibration_records/test_records.h"

#include "tests/support/peer_program.h"
#include "tests/support/replaced_database.h"
#include "tests/support/stepping_clock.h"

#include <gtest/gtest.h>

using namespace calibration_records;
using records_test::filledRows;

namespace {

// Runs and prints get different days so that a date in a row tells which kind of write put it
// there.
const QDate kRunDay(2024, 5, 13);
const QDate kPrintDay(2024, 5, 17);

// Mode 0 is the default because it writes records; mode 3 is passed explicitly where nothing may
// be written.
RecordInputs inputs(const QString& serial, const QDate& today, int mode = 0) {
    return {.header = {.clientModel = QStringLiteral("CM-7"),
                       .equipment = QStringLiteral("HP-34401A 6.5DMM SN:US51827304"),
                       .ambient = QStringLiteral("25"),
                       .tester = QStringLiteral("K512-031"),
                       .serial = serial},
            .ratedVolt = 60,
            .ratedCurr = 3.3f,
            .mode = mode,
            .today = today};
}

// The expected strings below list these twelve columns in this order, joined by '|', with NULL for
// a column not yet filled. The last one, TTime, counts the saved runs.
const QString kSummary = QStringLiteral(
    "SELECT SN, ModelClt, MaxV, MaxC, TEquipment, AmbientTemp, TestByP31, DateP31, TestByQA, "
    "DateQA, Pass, TTime FROM SNs ORDER BY rowid;");
// The serial number is pasted between the quotes as it is, so this query suits only serials
// without a quote character.
const QString kSteps =
    QStringLiteral("SELECT group_concat(Step, ',') FROM REPORT WHERE SN = '%1';");

class TestRecordsTest : public records_test::RecordsFixture {
protected:
    // ASSERT_TRUE needs a function returning void and leaves only this helper. After a failure
    // here the calling test still runs on, so later mismatches may just be consequences.
    void save(const RecordInputs& in) {
        platform::db::Error error;
        ASSERT_TRUE(saveSnRecord(db.get(), in, &error)) << error.message.toStdString();
    }
    void store(const RecordInputs& in, bool passed, const SpotRows& v, const SpotRows& c) {
        platform::db::Error error;
        ASSERT_TRUE(storeTestRecord(db.get(), in, passed, v, c, &error))
            << error.message.toStdString();
    }
};

TEST_F(TestRecordsTest, AFirstPrintCreatesTheRecordWithThisPrintsVerdictAndTester) {
    store(inputs(QStringLiteral("A1"), kPrintDay), true, filledRows(40, false),
          filledRows(40, true));
    // With no saved run before it, the print also fills the run fields: tester and date appear
    // twice and TTime starts at 1. The current must read 3.3, although the float 3.3f widened to
    // double is about 3.29999995.
    EXPECT_EQ(rows(kSummary),
              QStringList{QStringLiteral("A1|CM-7|60|3.3|HP-34401A 6.5DMM SN:US51827304|25|"
                                         "K512-031|2024-05-17|K512-031|2024-05-17|True|1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM REPORT WHERE SN = 'A1';")),
              QStringList{QStringLiteral("40")});
    // The filled rows start at 1.0 and 0.25 and grow by 0.5 and 0.25, so step 21 has 1.0 + 20 *
    // 0.5 = 11.0 and 0.25 + 20 * 0.25 = 5.25.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM REPORT WHERE Step = '21';")),
              QStringList{QStringLiteral("A1|21|11.0|11.01|10.99|5.25|5.260|5.240")});
}

TEST_F(TestRecordsTest, APrintAfterSavedRunsKeepsTheRunFieldsAndReplacesThePrintFields) {
    save(inputs(QStringLiteral("A1"), QDate(2024, 5, 10)));
    RecordInputs third = inputs(QStringLiteral("A1"), kRunDay);
    save(third);
    third.header.tester = QStringLiteral("P31-C");
    save(third);
    // Three saves leave one row with TTime 3, holding the tester and date of the last save. The
    // print fields stay NULL because a save never fills them.
    EXPECT_EQ(rows(kSummary),
              QStringList{QStringLiteral("A1|CM-7|60|3.3|HP-34401A 6.5DMM SN:US51827304|25|P31-C|"
                                         "2024-05-13|NULL|NULL|NULL|3")});

    RecordInputs print = inputs(QStringLiteral("A1"), kPrintDay);
    print.header.tester = QStringLiteral("QA-1");
    print.header.clientModel = QStringLiteral("CM-8");
    print.ratedVolt = 20;
    print.ratedCurr = 10;
    store(print, false, filledRows(40, false), filledRows(40, true));
    // The print overwrites model and ratings and fills its own tester, date and verdict. P31-C,
    // 2024-05-13 and the count of 3 belong to the runs and must survive.
    EXPECT_EQ(rows(kSummary),
              QStringList{QStringLiteral("A1|CM-8|20|10|HP-34401A 6.5DMM SN:US51827304|25|P31-C|"
                                         "2024-05-13|QA-1|2024-05-17|False|3")});

    // A second print replaces the first one's tester, date and verdict instead of adding a row,
    // and again does not count as a run.
    print.header.tester = QStringLiteral("QA-2");
    print.today = kPrintDay.addDays(1);
    store(print, true, filledRows(40, false), filledRows(40, true));
    EXPECT_EQ(rows(QStringLiteral("SELECT TestByP31, DateP31, TestByQA, DateQA, Pass, TTime "
                                  "FROM SNs;")),
              QStringList{QStringLiteral("P31-C|2024-05-13|QA-2|2024-05-18|True|3")});
}

TEST_F(TestRecordsTest, AStoreReplacesOnlyItsOwnSerialsRows) {
    const auto in = inputs(QStringLiteral("A1"), kPrintDay);
    store(inputs(QStringLiteral("B2"), kPrintDay), true, filledRows(5, false), filledRows(5, true));
    store(in, true, filledRows(100, false), filledRows(100, true));
    // Going from 100 rows to 40 shows that the old rows are removed first. If rows were only
    // overwritten step by step, 41 to 100 would be left behind.
    store(in, true, filledRows(40, false), filledRows(40, true));
    QStringList steps;
    for (int k = 1; k <= 40; ++k)
        steps << QString::number(k);
    EXPECT_EQ(rows(kSteps.arg(u"A1")), QStringList{steps.join(u',')});
    EXPECT_EQ(rows(kSteps.arg(u"B2")), QStringList{QStringLiteral("1,2,3,4,5")});

    // Grids without data rows leave the serial number without rows.
    store(in, true, {}, {});
    // A serial without rows forms no group, so A1 is missing from the result instead of showing a
    // count of 0. Its SNs row remains, which the next check counts.
    EXPECT_EQ(rows(QStringLiteral("SELECT SN, count(*) FROM REPORT GROUP BY SN;")),
              QStringList{QStringLiteral("B2|5")});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM SNs;")), QStringList{QStringLiteral("2")});
}

TEST_F(TestRecordsTest, EmptyCellsAreStoredAsNullInTheirOwnColumnOnly) {
    SpotRows v = filledRows(3, false);
    SpotRows c = filledRows(3, true);
    // Clearing the output in both grids and the display in only one shows that each cell maps to
    // its own column: step 2 loses OV and OC, step 3 only DC.
    v[1].output.clear();
    c[1].output.clear();
    c[2].display.clear();
    store(inputs(QStringLiteral("A1"), kPrintDay), true, v, c);
    // The typeof column tells a real NULL from a stored text "NULL", which would look the same in
    // the other columns.
    EXPECT_EQ(rows(QStringLiteral("SELECT Step, SV, DV, OV, SC, DC, OC, typeof(OV) FROM REPORT;")),
              (QStringList{QStringLiteral("1|1.0|1.01|0.99|0.25|0.260|0.240|text"),
                           QStringLiteral("2|1.5|1.51|NULL|0.50|0.510|NULL|null"),
                           QStringLiteral("3|2.0|2.01|1.99|0.75|NULL|0.740|text")}));
}

TEST_F(TestRecordsTest, ATooLongCellRollsTheWholeStoreBack) {
    const auto in = inputs(QStringLiteral("A1"), kPrintDay);
    store(in, true, filledRows(40, false), filledRows(40, true));
    const QStringList before = rows(QStringLiteral("SELECT * FROM SNs; SELECT * FROM REPORT;"));

    // Tester, date and verdict all differ from the stored record, so a change to SNs that outlived
    // the failed store would show in the comparison.
    RecordInputs later = in;
    later.header.tester = QStringLiteral("QA-9");
    later.today = kPrintDay.addDays(3);
    SpotRows v = filledRows(40, false);
    // The bad cell sits in the middle of the grid, so a store that kept the rows before it would
    // be caught as well.
    v[19].output = QStringLiteral("1234.567"); // row 20 of 40
    platform::db::Error error;
    EXPECT_FALSE(storeTestRecord(db.get(), later, false, v, filledRows(40, true), &error));
    EXPECT_TRUE(error.message.contains(u"\"OV\"")) << error.message.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM SNs; SELECT * FROM REPORT;")), before);

    // The database is usable afterwards.
    store(later, false, filledRows(10, false), filledRows(10, true));
    // Ten rows instead of 40 prove that this store took effect, so the failed one left no open
    // transaction in its way.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM REPORT;")), QStringList{u"10"_qs});
}

TEST_F(TestRecordsTest, HostileTextsAreStoredAndFoundExactly) {
    const QString texts[] = {
        QStringLiteral("O'Brien"),
        QStringLiteral("x' OR '1'='1"),
        QStringLiteral("'); DROP TABLE SNs;--"),
        QStringLiteral("Ünïcødé-Ωµ"),
    };
    store(inputs(QStringLiteral("OTHER"), kPrintDay), true, filledRows(4, false),
          filledRows(4, true));
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        // Serial and model take at most 16 characters of the text, which shortens only the DROP
        // TABLE one, to "'); DROP TABLE S". Tester and equipment carry the full text.
        RecordInputs in = inputs(text.left(16), kPrintDay);
        in.header.clientModel = text.left(16);
        in.header.tester = text;
        in.header.equipment = text;
        save(in);
        store(in, true, filledRows(3, false), filledRows(3, true));
        platform::db::Error error;
        EXPECT_EQ(lookupClientModel(db.get(), text.left(16), &error), text.left(16));
        // The serial is bound as a parameter because its quotes would break a query put together
        // as text.
        auto rs = db->openQuery(QStringLiteral("SELECT * FROM SNs WHERE SN = ?"), {text.left(16)},
                                &error);
        ASSERT_TRUE(rs && !rs->eof());
        EXPECT_EQ(rs->value(u"TestByP31"_qs).toString(), text);
        EXPECT_EQ(rs->value(u"TEquipment"_qs).toString(), text);
        // One save and one store give 1: the store found the row the save had made and left the
        // count alone.
        EXPECT_EQ(rs->value(u"TTime"_qs).toInt(), 1);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM SNs;")), QStringList{u"5"_qs});
    EXPECT_EQ(rows(kSteps.arg(u"OTHER")), QStringList{u"1,2,3,4"_qs});
    // 4 rows of OTHER plus 3 for each of the four texts make 16. A serial that matched other rows
    // as well would have deleted some of them.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM REPORT;")), QStringList{u"16"_qs});
}

TEST_F(TestRecordsTest, TheLookupGivesTheStoredModelOrFourZeros) {
    RecordInputs withModel = inputs(QStringLiteral("A1"), kRunDay);
    RecordInputs withoutModel = inputs(QStringLiteral("B2"), kRunDay);
    withoutModel.header.clientModel.clear();
    save(withModel);
    save(withoutModel);
    const struct {
        const char* serial;
        const char* model;
    } cases[] = {{"A1", "CM-7"}, {"a1", "CM-7"}, {"B2", "0000"}, {"C3", "0000"}, {"", "0000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        platform::db::Error error;
        EXPECT_EQ(lookupClientModel(db.get(), QString::fromUtf8(c.serial), &error),
                  QString::fromUtf8(c.model));
    }
    platform::db::Error error;
    // No value means the lookup itself failed, as without a connection or without the table.
    // Callers can thus tell a failure from a serial that merely has no model, which gives "0000".
    EXPECT_EQ(lookupClientModel(nullptr, u"A1"_qs, &error), std::nullopt);
    EXPECT_FALSE(error.message.isEmpty());
    ASSERT_TRUE(db->dropTable(u"SNs"_qs, &error));
    EXPECT_EQ(lookupClientModel(db.get(), u"A1"_qs, &error), std::nullopt);
}

TEST_F(TestRecordsTest, StationModeThreeWritesNothing) {
    platform::db::Error error;
    const auto in = inputs(QStringLiteral("A1"), kPrintDay, 3);
    EXPECT_TRUE(saveSnRecord(db.get(), in, &error));
    EXPECT_TRUE(
        storeTestRecord(db.get(), in, true, filledRows(40, false), filledRows(40, true), &error));
    // Even a missing connection counts as success here, so the mode has to be looked at before the
    // connection is needed.
    EXPECT_TRUE(saveSnRecord(nullptr, in, &error));
    EXPECT_EQ(rows(QStringLiteral("SELECT (SELECT count(*) FROM SNs) + (SELECT count(*) FROM "
                                  "REPORT);")),
              QStringList{u"0"_qs});
}

// Two station programs on one "Calibration.dt": a store that finds the file held by the other
// past the busy time-out names the tables and the reason, and leaves the record as it was.
TEST_F(TestRecordsTest, AStoreWhileAnotherStationHoldsTheFileChangesNothing) {
    // The first record differs from the refused one in day, verdict and number of rows, so even a
    // partly written store would be noticed.
    store(inputs(QStringLiteral("A1"), kRunDay), false, filledRows(3, false), filledRows(3, true));
    const QStringList before = rows(kSummary) + rows(kSteps.arg(QStringLiteral("A1")));
    test_support::DatabasePeer other(file, records_test::kPassword);
    ASSERT_EQ(other.open(), "opened");
    // The store may start only after the peer has confirmed its hold; otherwise the two programs
    // would race for the file and the store might succeed.
    ASSERT_EQ(other.ask(QStringLiteral("hold")), "holding");
    {
        // The clock lives only in this block, so it is gone before the peer is asked to release
        // the file.
        test_support::SteppingClock clock(std::chrono::seconds(1));
        platform::db::Error error;
        EXPECT_FALSE(storeTestRecord(db.get(), inputs(QStringLiteral("A1"), kPrintDay), true,
                                     filledRows(40, false), filledRows(40, true), &error));
        EXPECT_EQ(error.kind, platform::db::Error::Kind::Busy);
        EXPECT_EQ(error.message, QStringLiteral("The test record of \"A1\" cannot be stored in "
                                                "the tables \"SNs\" and \"REPORT\": database "
                                                "is locked"));
    }
    // The release is confirmed before the rows are read again, so the check cannot run into the
    // peer's hold.
    ASSERT_EQ(other.ask(QStringLiteral("release")), "released");
    EXPECT_EQ(rows(kSummary) + rows(kSteps.arg(QStringLiteral("A1"))), before);
}

using test_support::Replacement;

// Deriving from the record fixture keeps its database and the save and store helpers, while the
// second base supplies the kind of replacement through GetParam.
class ReplacedRecordsTest : public TestRecordsTest,
                            public ::testing::WithParamInterface<Replacement> {};

// Another program replaces "Calibration.dt" between two stores of a station: the stores that find
// the file not theirs say that nothing was saved and write nothing into it, until it is back.
TEST_P(ReplacedRecordsTest, StoresIntoAReplacedFileSayTheyWereNotSavedUntilItIsBack) {
    save(inputs(QStringLiteral("A1"), kRunDay));
    test_support::ReplacedDatabase other(file, GetParam(), records_test::kPassword);
    other.replace();

    platform::db::Error error;
    // The two calls word the same loss differently: a save names the SNs table, a store speaks of
    // the change as a whole. Both texts are compared in full, so a change of wording must be made
    // here too.
    EXPECT_FALSE(saveSnRecord(db.get(), inputs(QStringLiteral("A1"), kRunDay), &error));
    EXPECT_EQ(error.kind, platform::db::Error::Kind::FileLost);
    EXPECT_EQ(error.message,
              QStringLiteral("The row of the table \"SNs\" cannot be changed: another program "
                             "replaced the database file \"%1\" with a file that is not this "
                             "program's database, and nothing was written to it")
                  .arg(file));
    EXPECT_FALSE(storeTestRecord(db.get(), inputs(QStringLiteral("A1"), kPrintDay), true,
                                 filledRows(3, false), filledRows(3, true), &error));
    EXPECT_EQ(error.message,
              QStringLiteral("Another program replaced the database file \"%1\" with a file "
                             "that is not this program's database: nothing was written to it, and "
                             "this change was not saved.")
                  .arg(file));
    // This has to be asked while the replacement is still in place, before the station's own file
    // is brought back.
    EXPECT_TRUE(other.untouched());

    other.bringBack();
    save(inputs(QStringLiteral("A1"), kRunDay));
    // The count is 2, from the saves before and after the replacement. The refused save in between
    // must not be counted, and the same connection works again without being reopened by the test.
    EXPECT_EQ(rows(QStringLiteral("SELECT SN, TTime FROM SNs;")), QStringList{u"A1|2"_qs});
}

INSTANTIATE_TEST_SUITE_P(ReplacedBetweenTwoStores, ReplacedRecordsTest,
                         ::testing::Values(Replacement::EmptyFile, Replacement::AnotherPassword),
                         [](const ::testing::TestParamInfo<Replacement>& info) {
                             // GoogleTest builds the test names from this text, so it must be
                             // unique for each value and contain only letters, digits and
                             // underscores.
                             return std::string(test_support::nameOf(info.param));
                         });

TEST(PassTextTest, OnlyATrueTextPasses) {
    EXPECT_TRUE(passedFromText(u"True"_qs));
    EXPECT_TRUE(passedFromText(u"true"_qs));
    EXPECT_FALSE(passedFromText(u"False"_qs));
    EXPECT_FALSE(passedFromText(u""_qs));
    // An invalid variant, which holds no value at all, counts as not passed, just like an empty
    // text.
    EXPECT_FALSE(passedFromText(QVariant()));
}

} // namespace

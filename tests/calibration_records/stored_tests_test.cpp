/*
 * Reads finished tests back from the database: storedSerialList names the serials that have REPORT
 * rows, findStoredRecord loads one SNs record, and loadStoredSpots turns a serial's REPORT rows
 * into voltage and current spots with judged Display colours. The tests insert rows through the
 * fixture's helpers, and two of them compare dumps of both tables to show that loading writes
 * nothing. The last two tests need no database and cover the colour rule and the small lookups by
 * spot count and rating.
 */
#include "records_fixture.h"

#include "calibration_records/stored_tests.h"

#include <gtest/gtest.h>

using namespace calibration_records;

namespace {

class StoredTestsTest : public records_test::RecordsFixture {
protected:
    // The six cells are Setting, Display and Output of the voltage spot, then the same three of
    // the current spot. The insert names no columns, so the values must follow the table's own
    // order and number exactly eight. A failed ASSERT here marks the test failed but leaves only
    // this helper, so the test itself runs on.
    void addRow(const QString& serial, const QString& step, const QVariantList& cells) {
        platform::db::Error error;
        QVariantList values{serial, step};
        values << cells;
        ASSERT_GE(db->execute(QStringLiteral("INSERT INTO REPORT VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                              values, &error),
                  0)
            << error.message.toStdString();
    }
    void addRecord(const QVariantList& values) {
        platform::db::Error error;
        ASSERT_GE(db->execute(QStringLiteral("INSERT INTO SNs (SN, ModelClt, MaxV, MaxC, "
                                             "TEquipment, AmbientTemp, TestByQA, Pass) VALUES "
                                             "(?, ?, ?, ?, ?, ?, ?, ?)"),
                              values, &error),
                  0)
            << error.message.toStdString();
    }
    // A snapshot of both tables as text; equal snapshots before and after a load mean that it
    // changed no stored row.
    QStringList dump() const {
        return rows(QStringLiteral("SELECT * FROM SNs; SELECT * FROM REPORT;"));
    }
};

const QVariantList kCells{u"1.0"_qs, u"1.01"_qs, u"1.00"_qs, u"0.25"_qs, u"0.251"_qs, u"0.250"_qs};

TEST_F(StoredTestsTest, EverySerialWithRowsIsListedOnceInQueryOrder) {
    platform::db::Error error;
    EXPECT_EQ(storedSerialList(db.get(), &error), QStringList{});
    addRow(u"S2"_qs, u"1"_qs, kCells);
    addRow(u"S1"_qs, u"1"_qs, kCells);
    addRow(u"S2"_qs, u"2"_qs, kCells);
    addRow(u"S2"_qs, u"3"_qs, kCells);
    EXPECT_EQ(storedSerialList(db.get(), &error), (QStringList{u"S1"_qs, u"S2"_qs}));
    // Letter case alone makes another serial number; it sorts beside its twin.
    addRow(u"s1"_qs, u"1"_qs, kCells);
    addRow(u"S1"_qs, u"2"_qs, kCells);
    const QStringList list = storedSerialList(db.get(), &error);
    // The order of S1 and s1 between themselves is left open, so only their presence in the first
    // two places is checked.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.last(), u"S2"_qs);
    EXPECT_TRUE(list.mid(0, 2).contains(u"s1"_qs));
    EXPECT_TRUE(list.mid(0, 2).contains(u"S1"_qs));
}

TEST_F(StoredTestsTest, ARecordLoadsItsHeaderRatingAndVerdict) {
    addRecord(
        {u"P1"_qs, u"CM-1"_qs, u"60"_qs, u"3.3"_qs, u"HP"_qs, u"25"_qs, u"QA-1"_qs, u"True"_qs});
    addRecord(
        {u"F1"_qs, u"CM-2"_qs, u"20"_qs, u"10"_qs, u"HP"_qs, u"24"_qs, QVariant(), u"False"_qs});
    // Every field that may be absent is null here. Text fields must then load as empty, the
    // ratings as nullopt rather than 0, and a missing Pass as not passed.
    addRecord({u"E1"_qs, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), u"QA-3"_qs,
               QVariant()});
    const QStringList before = dump();
    platform::db::Error error;

    // The lookup ignores letter case, unlike the serial list, and the header returns the stored
    // spelling P1 instead of the one asked for.
    const auto passed = findStoredRecord(db.get(), u"p1"_qs, &error);
    ASSERT_TRUE(passed);
    EXPECT_EQ(passed->header.serial, u"P1"_qs);
    EXPECT_EQ(passed->header.clientModel, u"CM-1"_qs);
    EXPECT_EQ(passed->header.equipment, u"HP"_qs);
    EXPECT_EQ(passed->header.ambient, u"25"_qs);
    EXPECT_EQ(passed->header.tester, u"QA-1"_qs);
    EXPECT_EQ(passed->ratedVolt, 60.0f);
    EXPECT_EQ(passed->ratedCurr, 3.3f);
    EXPECT_TRUE(passed->passed);

    // A failed unit loaded after a passed one is not passed; an empty tester empties the box.
    const auto failed = findStoredRecord(db.get(), u"F1"_qs, &error);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->passed);
    EXPECT_EQ(failed->header.tester, QString());
    EXPECT_EQ(failed->header.ambient, u"24"_qs);

    const auto empty = findStoredRecord(db.get(), u"E1"_qs, &error);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->passed);
    EXPECT_EQ(empty->ratedVolt, std::nullopt);
    EXPECT_EQ(empty->ratedCurr, std::nullopt);
    EXPECT_EQ(empty->header.ambient, QString());
    EXPECT_EQ(empty->header.tester, u"QA-3"_qs);

    EXPECT_EQ(findStoredRecord(db.get(), u"none"_qs, &error), std::nullopt);
    EXPECT_EQ(dump(), before);
}

TEST_F(StoredTestsTest, SpotRowsComeInNumericStepOrderWithJudgedDisplays) {
    // Steps are stored as text and inserted out of order. Sorted as text, 10 would come before 2,
    // so the checks below fail unless the steps are compared as numbers. Each voltage Display is
    // 0.05 above its Setting, within the limits, and the null Output must load as empty text
    // without a colour.
    for (int step : {10, 2, 1, 9, 3, 4, 8, 5, 7, 6}) {
        addRow(u"S1"_qs, QString::number(step),
               {QString::number(step) + u".0"_qs, QString::number(step) + u".05"_qs, QVariant(),
                u"1.00"_qs, u"1.024"_qs, u"1.001"_qs});
    }
    addRow(u"S2"_qs, u"1"_qs, kCells);
    const QStringList before = dump();
    platform::db::Error error;
    const auto spots = loadStoredSpots(db.get(), u"S1"_qs, OutLimits{}, &error);
    ASSERT_TRUE(spots);
    ASSERT_EQ(spots->voltage.size(), 10u);
    ASSERT_EQ(spots->current.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const SpotRow& v = spots->voltage[size_t(k)];
        EXPECT_EQ(v.step, QString::number(k + 1));
        EXPECT_EQ(v.setting, QString::number(k + 1) + u".0"_qs);
        EXPECT_EQ(v.output, QString());
        EXPECT_EQ(v.displayColour, kVerdictGreen);
        EXPECT_EQ(v.outputColour, std::nullopt);
        EXPECT_EQ(spots->current[size_t(k)].display, u"1.024"_qs);
        EXPECT_EQ(spots->current[size_t(k)].displayColour, kVerdictGreen);
        EXPECT_EQ(spots->current[size_t(k)].outputColour, std::nullopt);
    }
    // A serial without rows still gives a result, with empty lists, whereas findStoredRecord gives
    // nullopt for an unknown serial.
    EXPECT_EQ(loadStoredSpots(db.get(), u"none"_qs, OutLimits{}, &error)->voltage.size(), 0u);
    EXPECT_EQ(dump(), before);
}

// The deviation is Display minus Setting, rounded to two decimals, and both limits are inclusive.
// For voltage, 9.89 against 10.0 is -0.11 and fails, which rounding to one decimal would hide. For
// current, 0.985 against 1.00 is -0.015, which must round to -0.02 to fail, since -0.01 still
// passes. Two empty texts give a deviation of 0 and so turn green.
TEST(StoredDisplayColourTest, TheRoundedDeviationIsJudgedAgainstTheOutLimits) {
    const OutLimits limits;
    const struct {
        const char* setting;
        const char* display;
        bool current;
        std::uint32_t colour;
    } cases[] = {
        {"10.0", "10.25", false, kVerdictRed},   // 0.25 above the 0.2 limit
        {"10.0", "9.90", false, kVerdictGreen},  // -0.1 on the lower limit
        {"10.0", "10.20", false, kVerdictGreen}, // 0.2 on the upper limit
        {"10.0", "9.89", false, kVerdictRed},
        {"1.00", "1.024", true, kVerdictGreen}, // 0.024 rounds to 0.02, the upper limit
        {"1.00", "1.031", true, kVerdictRed},
        {"1.00", "0.990", true, kVerdictGreen},
        {"1.00", "0.985", true, kVerdictRed},
        {"1.00", "", true, kVerdictRed}, // an empty Display counts 0
        {"", "", false, kVerdictGreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " / " + c.display);
        EXPECT_EQ(storedDisplayColour(QString::fromLatin1(c.setting),
                                      QString::fromLatin1(c.display),
                                      c.current ? limits.currDown : limits.voltDown,
                                      c.current ? limits.currUp : limits.voltUp),
                  c.colour);
    }
}

TEST(StoredTestShapeTest, SpotCountModelAndRatingText) {
    const QStringList spots{u"05"_qs, u"10"_qs, u"20"_qs, u"40"_qs, u"100"_qs, u"200"_qs};
    // The list entries are compared as numbers, so 5 finds "05" at index 0. A count that is not in
    // the list gives -1 instead of the nearest entry.
    EXPECT_EQ(spotCountIndex(spots, 40), 3);
    EXPECT_EQ(spotCountIndex(spots, 5), 0);
    EXPECT_EQ(spotCountIndex(spots, 7), -1);
    EXPECT_EQ(spotCountIndex(spots, 0), -1);
    EXPECT_EQ(storedModelIndex(20), 0);
    // A fraction above 20 still selects index 0, while 30 matches none of the ratings and falls to
    // index 2, the same as 60.
    EXPECT_EQ(storedModelIndex(20.5f), 0);
    EXPECT_EQ(storedModelIndex(40), 1);
    EXPECT_EQ(storedModelIndex(60), 2);
    EXPECT_EQ(storedModelIndex(30), 2);
    // The text shows whole numbers only, so 3.3 A appears as 3A.
    EXPECT_EQ(storedRatingText(60, 3.3f), u"60V/3A"_qs);
    EXPECT_EQ(storedRatingText(20, 10), u"20V/10A"_qs);
}

} // namespace

/*
 * Checks how stored calibration records turn into statistics: the summary line worked out from
 * rows in memory, dates written and read by locale, and the database queries behind the filter
 * lists and the rows. The summary and date tests need no database. The query tests share a fixture
 * that stores five records before each test, and they compare each returned row as one text with
 * its fields joined by bars.
 */
#include "records_fixture.h"

#include "calibration_records/test_statistics.h"

#include <gtest/gtest.h>

using namespace calibration_records;

namespace {

// A fixed locale keeps the expected texts independent of the settings of the machine that runs the
// tests.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

// The average divides by the number of rows, counting a row with an empty time too: 6.5 over two
// rows is 3.25, shown as 3.3. It keeps one decimal, while the maximum and minimum drop a trailing
// zero, so 5.0 reads as 5. The pass share is rounded to a whole percent (2 of 3 gives 67%), and an
// empty grid gives zeros.
TEST(StatisticsSummaryTest, SumsUpTheGridsCells) {
    const struct {
        const char* name;
        std::vector<std::pair<const char*, bool>> rows; // consumption cell, passed
        const char* summary;
    } cases[] = {
        {"no rows", {}, "Consume: Average=0 Max=0 Min=0 (Minute)  Pass:0%"},
        {"two rows",
         {{"12.5", true}, {"8.1", false}},
         "Consume: Average=10.3 Max=12.5 Min=8.1 (Minute)  Pass:50%"},
        {"three rows",
         {{"5.0", false}, {"3.0", true}, {"4.0", true}},
         "Consume: Average=4.0 Max=5 Min=3 (Minute)  Pass:67%"},
        {"a zero row",
         {{"5.0", true}, {"0.0", true}, {"7.0", true}},
         "Consume: Average=4.0 Max=7 "
         "Min=7 (Minute)  Pass:100%"},
        {"an empty time",
         {{"", false}, {"6.5", false}},
         "Consume: Average=3.3 Max=6.5 Min=6.5 "
         "(Minute)  Pass:0%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<StatisticsRow> rows;
        for (const auto& [consumption, passed] : c.rows)
            rows.push_back({.consumption = QString::fromLatin1(consumption),
                            .pass = passed ? u"Yes"_qs : u"No"_qs});
        EXPECT_EQ(statisticsSummary(rows), QString::fromLatin1(c.summary));
    }
}

TEST(StatisticsDateTest, DateBoxesReadInTheShortFormWithFourDigitYears) {
    EXPECT_EQ(shortDateFormat(kUs), u"M/d/yyyy"_qs);
    EXPECT_EQ(kUs.toString(QDate(2024, 5, 7), shortDateFormat(kUs)), u"5/7/2024"_qs);
    // Blanks around the text are ignored, and the next case shows that the year-month-day form is
    // accepted beside the locale's own.
    EXPECT_EQ(parseDateText(u" 5/7/2024 "_qs, kUs), QDate(2024, 5, 7));
    EXPECT_EQ(parseDateText(u"2024-05-07"_qs, kUs), QDate(2024, 5, 7));
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(parseDateText(u"5/7/2024"_qs, german), std::nullopt); // a US text in a German box
    EXPECT_EQ(parseDateText(german.toString(QDate(2024, 5, 7), shortDateFormat(german)), german),
              QDate(2024, 5, 7));
    // Month 13 and a date without a year give no date at all; nothing is shifted or completed to a
    // nearby day.
    for (const char* text : {"", "tomorrow", "13/45/2024", "5/7"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseDateText(QString::fromLatin1(text), kUs), std::nullopt);
    }
}

class StatisticsQueryTest : public records_test::RecordsFixture {
protected:
    void SetUp() override {
        RecordsFixture::SetUp();
        // SN, ModelClt, TestByP31, DateP31, CTimeD, CTimeV, CTimeC, Pass, TTime
        const QVariantList records[] = {
            {u"B2"_qs, u"O'Neil-1"_qs, u"Ann"_qs, QDate(2024, 5, 2), 1.5, 5.0, 6.0, u"True"_qs, 2},
            {u"A1"_qs, u"M-2"_qs, u"Bob"_qs, QDate(2024, 5, 2), 1.0, 3.0, 4.1, u"False"_qs, 1},
            {u"C3"_qs, u"M-2"_qs, u"Ann"_qs, QDate(2024, 5, 1), 2.0, QVariant(), 4.0, QVariant(),
             1},
            {u"D4"_qs, QVariant(), u"Ann"_qs, QDate(2024, 5, 3), 0.0, 0.0, 0.0, u"True"_qs, 3},
            {u"E5"_qs, u"M-2"_qs, QVariant(), QDate(2024, 6, 1), 1.0, 1.0, 1.0, u"True"_qs, 1},
        };
        for (const QVariantList& values : records) {
            platform::db::Error error;
            // A failed insert is fatal here, and GoogleTest then skips the test body, so no test
            // runs on a half-filled table.
            ASSERT_GE(db->execute(QStringLiteral("INSERT INTO SNs (SN, ModelClt, TestByP31, "
                                                 "DateP31, CTimeD, CTimeV, CTimeC, Pass, TTime) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                  values, &error),
                      0)
                << error.message.toStdString();
        }
    }

    QStringList query(std::optional<QString> model, std::optional<QString> tester, QDate first,
                      QDate last) {
        platform::db::Error error;
        const auto rows = queryStatistics(db.get(), {model, tester, first, last}, kUs, &error);
        EXPECT_TRUE(rows) << error.message.toStdString();
        QStringList lines;
        // After a failed query the expectation above has already reported the error; the empty
        // fallback lets the helper return an empty list instead of reading a missing value.
        for (const StatisticsRow& row : rows.value_or(std::vector<StatisticsRow>{})) {
            lines << QStringList{row.serial,      row.date, row.tester,
                                 row.consumption, row.pass, row.times}
                         .join(u'|');
        }
        return lines;
    }
};

TEST_F(StatisticsQueryTest, FilterListsHoldAllAndTheDistinctValues) {
    platform::db::Error error;
    // M-2 is stored three times but listed once, and D4's null model adds no entry.
    EXPECT_EQ(statisticsFilterList(db.get(), u"ModelClt"_qs, &error),
              (QStringList{u"(All)"_qs, u"M-2"_qs, u"O'Neil-1"_qs}));
    EXPECT_EQ(statisticsFilterList(db.get(), u"TestByP31"_qs, &error),
              (QStringList{u"(All)"_qs, u"Ann"_qs, u"Bob"_qs}));
}

TEST_F(StatisticsQueryTest, RowsFollowTheFiltersInDateAndSerialOrder) {
    const QDate may1(2024, 5, 1), may2(2024, 5, 2), may3(2024, 5, 3), june(2024, 6, 30);
    EXPECT_EQ(query(std::nullopt, std::nullopt, may1, june),
              (QStringList{u"C3|5/1/2024|Ann||No|1"_qs, u"A1|5/2/2024|Bob|8.1|No|1"_qs,
                           u"B2|5/2/2024|Ann|12.5|Yes|2"_qs, u"D4|5/3/2024|Ann|0.0|Yes|3"_qs,
                           u"E5|6/1/2024||3.0|Yes|1"_qs}));
    // The apostrophe in the model has to reach the database as part of the value for this row to
    // be found.
    EXPECT_EQ(query(u"O'Neil-1"_qs, std::nullopt, may1, june),
              QStringList{u"B2|5/2/2024|Ann|12.5|Yes|2"_qs});
    EXPECT_EQ(query(std::nullopt, u"Ann"_qs, may2, may3),
              (QStringList{u"B2|5/2/2024|Ann|12.5|Yes|2"_qs, u"D4|5/3/2024|Ann|0.0|Yes|3"_qs}));
    EXPECT_EQ(query(u"M-2"_qs, u"Ann"_qs, may1, june), QStringList{u"C3|5/1/2024|Ann||No|1"_qs});
    // Both ends of the date range count: a range of one day finds the two records of that day. A
    // range that ends before it starts finds nothing and is no error.
    EXPECT_EQ(query(std::nullopt, std::nullopt, may2, may2).size(), 2);
    EXPECT_EQ(query(std::nullopt, std::nullopt, may3, may1), QStringList{});
    // The whole text is compared as one model name. Were it read as a condition, all five rows
    // would come back.
    EXPECT_EQ(query(u"x' OR '1'='1"_qs, std::nullopt, may1, june), QStringList{});
}

TEST_F(StatisticsQueryTest, ADatabaseErrorGivesNoRows) {
    platform::db::Error error;
    // Dropping the table makes the query fail, which must be told apart from an empty result:
    // nullopt with a message, not an empty list.
    ASSERT_TRUE(db->dropTable(u"SNs"_qs, &error));
    EXPECT_EQ(queryStatistics(db.get(),
                              {std::nullopt, std::nullopt, QDate(2024, 1, 1), QDate(2024, 12, 31)},
                              kUs, &error),
              std::nullopt);
    EXPECT_FALSE(error.message.isEmpty());
}

} // namespace

/*
 * Covers how a step's length becomes minutes and how that value reaches the SNs table. Each
 * database test gets a fresh database in its own temporary folder. It calls the store function
 * with a callback that stands for adding a record, then reads the table back through the fixture's
 * helpers. The callback returns no value on success and a message on failure.
 */
#include "calibration_wizard/calibration_database.h"
#include "calibration_wizard/step_durations.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace calibration_wizard;
using namespace std::chrono_literals;
using Clock = platform::Clock;

TEST(StepMinutes, WholeSecondsInMinutesWithTwoDecimals) {
    // A whole number of seconds, so only the offsets in the table bring in fractions.
    const Clock::time_point base{std::chrono::hours(5)};
    const struct {
        const char* name;
        std::chrono::milliseconds startOffset;
        std::chrono::milliseconds end;
        // Both ends are cut to whole seconds before subtracting. With 900 ms and 1100 ms that
        // gives 0 s and 1 s, so 1/60 rounds to 0.02, although only 200 ms passed; 100 ms and 900
        // ms both give 0 s.
        float minutes;
    } cases[] = {
        {"15 s", 0ms, 15s, 0.25f},
        {"one third of a minute rounds", 0ms, 20s, 0.33f},
        {"ten minutes", 0ms, 600s, 10.0f},
        {"start and end cut to whole seconds", 900ms, 1100ms, 0.02f},
        {"under a second", 100ms, 900ms, 0.0f},
        {"no time", 0ms, 0ms, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(stepMinutes(base + c.startOffset, base + c.end), c.minutes);
    }
}

class StepDurationStore : public ::testing::Test {
protected:
    void SetUp() override {
        DatabaseOutcome outcome = openCalibrationDatabase(
            QDir(folder.path()).filePath("Calibration.dt"), QStringLiteral("pw"));
        ASSERT_TRUE(outcome.db) << outcome.error.value_or(QString()).toStdString();
        db = std::move(outcome.db);
    }
    void addRecord(const QString& serial, const QString& model) {
        platform::db::Error error;
        ASSERT_EQ(db->execute(QStringLiteral("INSERT INTO SNs (SN, ModelClt) VALUES (?, ?)"),
                              {serial, model}, &error),
                  1)
            << error.message.toStdString();
    }
    // Gives an invalid value when the query fails or finds no record. isNull() is true for that as
    // well as for an empty field, so a null check alone does not show that the record exists.
    QVariant stored(const QString& serial, const QString& field) {
        platform::db::Error error;
        auto rs = db->openQuery(QStringLiteral("SELECT * FROM SNs WHERE SN = ?"), {serial}, &error);
        if (!rs || rs->eof())
            return {};
        return rs->value(field);
    }
    // A failed query gives -1, which no expected count can match.
    int records() {
        platform::db::Error error;
        auto rs = db->openQuery(QStringLiteral("SELECT * FROM SNs"), {}, &error);
        return rs ? rs->recordCount() : -1;
    }

    QTemporaryDir folder;
    // Declared after the folder so that it is destroyed first, and the database is closed before
    // its folder is removed.
    std::unique_ptr<platform::db::Database> db;
};

TEST_F(StepDurationStore, AnExistingRecordGetsTheFieldWithoutAddingOne) {
    // The apostrophe would break a statement that pasted the serial number in unescaped.
    addRecord(QStringLiteral("SN'1"), QStringLiteral("M1"));
    int adds = 0;
    QString error;
    EXPECT_TRUE(storeStepDuration(
        db.get(), QStringLiteral("SN'1"), kVoltageDurationField, 1.25f,
        [&] {
            ++adds;
            return std::optional<QString>();
        },
        &error));
    EXPECT_EQ(adds, 0);
    EXPECT_FLOAT_EQ(stored(QStringLiteral("SN'1"), QStringLiteral("CTimeV")).toFloat(), 1.25f);
    // Storing one step's time must leave the other steps' fields untouched.
    EXPECT_TRUE(stored(QStringLiteral("SN'1"), QStringLiteral("CTimeD")).isNull());
}

TEST_F(StepDurationStore, NoRecordAddsOneAndStoresInIt) {
    QString error;
    EXPECT_TRUE(storeStepDuration(
        db.get(), QStringLiteral("A1"), kDefineDurationField, 0.33f,
        [&] {
            // Uses the serial number being stored, so the record is found once the callback
            // returns.
            addRecord(QStringLiteral("A1"), QStringLiteral("0000"));
            return std::optional<QString>();
        },
        &error));
    EXPECT_FLOAT_EQ(stored(QStringLiteral("A1"), QStringLiteral("CTimeD")).toFloat(), 0.33f);
    EXPECT_EQ(records(), 1);
}

TEST_F(StepDurationStore, ARecordAddedUnderAnotherSerialStoresNothingAndNoError) {
    // The record added holds the typed serial number; the one read from the supply differs.
    QString error;
    EXPECT_FALSE(storeStepDuration(
        db.get(), QStringLiteral("READ"), kDefineDurationField, 0.5f,
        [&] {
            addRecord(QStringLiteral("TYPED"), QStringLiteral("0000"));
            return std::optional<QString>();
        },
        &error));
    // The false result with an empty error tells this case apart from a failed add, which hands on
    // its message.
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(stored(QStringLiteral("TYPED"), QStringLiteral("CTimeD")).isNull());
    EXPECT_EQ(records(), 1);
}

TEST_F(StepDurationStore, AFailedAddGivesItsMessage) {
    QString error;
    EXPECT_FALSE(storeStepDuration(
        db.get(), QStringLiteral("A1"), kCurrentDurationField, 0.5f,
        [] { return std::optional<QString>(QStringLiteral("disk full")); }, &error));
    EXPECT_EQ(error, QStringLiteral("disk full"));
    EXPECT_EQ(records(), 0);
}

// The three calls build on each other: the first turns OLD into NEW and returns it, the second
// finds nothing to change, and the third has no record for S2 and must not add one.
TEST_F(StepDurationStore, ClientModelUpdatedOnlyWhenTheRecordExistsAndDiffers) {
    addRecord(QStringLiteral("S1"), QStringLiteral("OLD"));
    QString error;
    EXPECT_EQ(
        updateStoredClientModel(db.get(), QStringLiteral("S1"), QStringLiteral("NEW"), &error),
        std::optional<QString>(QStringLiteral("NEW")));
    EXPECT_EQ(stored(QStringLiteral("S1"), QStringLiteral("ModelClt")).toString(),
              QStringLiteral("NEW"));
    EXPECT_EQ(
        updateStoredClientModel(db.get(), QStringLiteral("S1"), QStringLiteral("NEW"), &error),
        std::nullopt);
    EXPECT_EQ(
        updateStoredClientModel(db.get(), QStringLiteral("S2"), QStringLiteral("NEW"), &error),
        std::nullopt);
    EXPECT_EQ(records(), 1);
    EXPECT_TRUE(error.isEmpty());
}

} // namespace

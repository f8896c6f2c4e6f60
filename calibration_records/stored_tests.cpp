/*
 * Reads stored tests from the database for browsing. One query lists the serial numbers, one
 * fetches the single record of a serial number, and one fetches its spot rows, each of which is
 * split into a voltage row and a current row. Display colours are not read from the database but
 * judged anew from the texts and the limits passed in. Without an open database each of the three
 * queries reports an error and returns nothing.
 */
#include "calibration_records/stored_tests.h"

#include "calibration_records/test_records.h"
#include "platform/number_text.h"

#include <cmath>
#include <set>

namespace calibration_records {

using platform::db::Database;
using platform::db::Error;

namespace {

// The caller may pass no error object. The result is always false; the callers here ignore it and
// return their own empty value.
bool noDatabase(Error* error) {
    if (error)
        *error = {QStringLiteral("The test records are not open.")};
    return false;
}

// An empty or null field means no rating, which is different from a stored 0: the text "0" gives a
// value of 0.
std::optional<float> ratedValue(const QVariant& stored) {
    const QString text = stored.toString();
    if (text.isEmpty())
        return std::nullopt;
    return float(platform::leadingNumber(text));
}

SpotRow storedRow(const QString& step, const QVariant& setting, const QVariant& display,
                  const QVariant& output, float down, float up) {
    SpotRow row{.step = step,
                .setting = setting.toString(),
                .display = display.toString(),
                .output = output.toString()};
    // Only the Display cell is judged; the Output colour stays unset, so that cell shows in the
    // grid's own colour.
    row.displayColour = storedDisplayColour(row.setting, row.display, down, up);
    return row;
}

} // namespace

QStringList storedSerialList(Database* db, Error* error) {
    if (!db) {
        noDatabase(error);
        return {};
    }
    // The table has a row per spot, so a serial number comes back many times. The set filters the
    // repeats while the list keeps the order of the query.
    auto rs = db->openQuery(QStringLiteral("SELECT * FROM REPORT ORDER BY SN"), {}, error);
    if (!rs)
        return {};
    QStringList serials;
    // Serial numbers that differ only in letter case sort together in any order; each is still
    // listed once.
    std::set<QString> listed;
    for (; !rs->eof(); rs->moveNext()) {
        const QString serial = rs->value(QStringLiteral("SN")).toString();
        if (listed.insert(serial).second)
            serials << serial;
    }
    return serials;
}

std::optional<StoredRecord> findStoredRecord(Database* db, const QString& serial, Error* error) {
    if (!db) {
        noDatabase(error);
        return std::nullopt;
    }
    auto rs = db->openQuery(QStringLiteral("SELECT * FROM SNs WHERE SN = ?"), {serial}, error);
    if (!rs)
        return std::nullopt;
    // No record is not a failure: the error is cleared, so the caller can tell this case from a
    // query that failed.
    if (rs->eof()) {
        if (error)
            *error = {};
        return std::nullopt;
    }
    const auto text = [&](const char* field) {
        return rs->value(QString::fromLatin1(field)).toString();
    };
    return StoredRecord{.header = {.clientModel = text("ModelClt"),
                                   .equipment = text("TEquipment"),
                                   .ambient = text("AmbientTemp"),
                                   .tester = text("TestByQA"),
                                   .serial = text("SN")},
                        .ratedVolt = ratedValue(rs->value(QStringLiteral("MaxV"))),
                        .ratedCurr = ratedValue(rs->value(QStringLiteral("MaxC"))),
                        .passed = passedFromText(rs->value(QStringLiteral("Pass")))};
}

std::optional<StoredSpots> loadStoredSpots(Database* db, const QString& serial,
                                           const OutLimits& limits, Error* error) {
    if (!db) {
        noDatabase(error);
        return std::nullopt;
    }
    // Step is compared as a number; compared as text, "10" would come before "2".
    auto rs = db->openQuery(
        QStringLiteral("SELECT * FROM REPORT WHERE SN = ? ORDER BY CAST(Step AS REAL)"), {serial},
        error);
    if (!rs)
        return std::nullopt;
    StoredSpots spots;
    for (; !rs->eof(); rs->moveNext()) {
        const auto value = [&](const char* field) { return rs->value(QString::fromLatin1(field)); };
        const QString step = value("Step").toString();
        spots.voltage.push_back(
            storedRow(step, value("SV"), value("DV"), value("OV"), limits.voltDown, limits.voltUp));
        spots.current.push_back(
            storedRow(step, value("SC"), value("DC"), value("OC"), limits.currDown, limits.currUp));
    }
    return spots;
}

std::uint32_t storedDisplayColour(const QString& setting, const QString& display, float down,
                                  float up) {
    const double difference = platform::leadingNumber(display) - platform::leadingNumber(setting);
    // The difference is rounded to hundredths to drop the noise of the subtraction, then narrowed
    // to float because the limits are floats. For 1.02 against 1.00 the result is 0.02 and green.
    // Kept in double precision, 0.02 would lie slightly above the float limit 0.02 and turn red.
    const float d = float(platform::roundHalfEven(difference * 100) / 100);
    return down <= d && d <= up ? kVerdictGreen : kVerdictRed;
}

int spotCountIndex(const QStringList& entries, int count) {
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (platform::leadingNumber(entries[i]) == count)
            return int(i);
    }
    return -1;
}

int storedModelIndex(float ratedVolt) {
    // The fraction is cut off, not rounded: 20.9 V still selects entry 0, while 19.9 V falls
    // through to entry 2.
    const double whole = std::floor(ratedVolt);
    return whole == 20 ? 0 : whole == 40 ? 1 : 2;
}

QString storedRatingText(float ratedVolt, float ratedCurr) {
    return platform::formatSingle(ratedVolt, QStringLiteral("0")) + QStringLiteral("V/") +
           platform::formatSingle(ratedCurr, QStringLiteral("0")) + QStringLiteral("A");
}

} // namespace calibration_records

/*
 * Turns stored SNs records into display texts and then works out the summary from those texts.
 * queryStatistics formats each record into a StatisticsRow, and statisticsSummary parses the
 * consumption and compares the pass text again, so the wording and number format of the two must
 * stay in step. shortDateFormat serves both directions, writing the dates of the rows and reading
 * typed dates in parseDateText.
 */
#include "calibration_records/test_statistics.h"

#include "calibration_records/test_records.h"
#include "platform/number_text.h"

namespace calibration_records {

using platform::db::Database;
using platform::db::Error;

namespace {

bool noDatabase(Error* error) {
    if (error)
        *error = {QStringLiteral("The test records are not open.")};
    return false;
}

// The sum of the three step times formatted "0.0"; empty when one of them is empty.
QString consumptionText(const QVariant& define, const QVariant& voltage, const QVariant& current) {
    // One missing time makes the whole sum unknown, so no partial sum is shown. Times of 1.5, 2
    // and 0.5 give "4.0".
    if (define.isNull() || voltage.isNull() || current.isNull())
        return {};
    const float sum = define.toFloat() + voltage.toFloat() + current.toFloat();
    return platform::formatSingle(sum, QStringLiteral("0.0"));
}

} // namespace

QStringList statisticsFilterList(Database* db, const QString& column, Error* error) {
    // The list holds this entry on every path, failures included, so a caller learns of a failure
    // from the error and not from an empty list.
    QStringList entries{kAllEntries};
    // A column name cannot be bound as a value, so only these two fixed names reach the SQL text.
    // Another name gives the short list without setting an error.
    if (column != u"ModelClt" && column != u"TestByP31")
        return entries;
    if (!db) {
        noDatabase(error);
        return entries;
    }
    auto rs = db->openQuery(
        QStringLiteral("SELECT %1 FROM SNs ORDER BY %1").arg(platform::db::quoteIdentifier(column)),
        {}, error);
    if (!rs)
        return entries;
    // Sorting puts equal values next to each other, so comparing with the last one is enough to
    // drop repeats. Starting from an empty text also skips the leading Null and empty values: "",
    // "A", "A", "B" adds just "A" and "B".
    QString previous;
    for (; !rs->eof(); rs->moveNext()) {
        const QString value = rs->value(0).toString();
        if (value != previous) {
            entries << value;
            previous = value;
        }
    }
    return entries;
}

std::optional<std::vector<StatisticsRow>>
queryStatistics(Database* db, const StatisticsFilter& filter, const QLocale& locale, Error* error) {
    if (!db) {
        noDatabase(error);
        return std::nullopt;
    }
    // Optional clauses are fixed text; every value is bound.
    QString sql = QStringLiteral("SELECT SN, DateP31, TestByP31, CTimeD, CTimeV, CTimeC, Pass, "
                                 "TTime FROM SNs WHERE ");
    // Values are matched to the question marks by position, so each clause and its value must be
    // added together and in the same order, with the two dates last.
    QVariantList params;
    if (filter.clientModel) {
        sql += QStringLiteral("ModelClt = ? AND ");
        params << *filter.clientModel;
    }
    if (filter.tester) {
        sql += QStringLiteral("TestByP31 = ? AND ");
        params << *filter.tester;
    }
    // The date condition is always present, which is why the optional clauses can each end in AND.
    sql += QStringLiteral("DateP31 BETWEEN ? AND ? ORDER BY DateP31, SN");
    params << filter.first << filter.last;
    auto rs = db->openQuery(sql, params, error);
    if (!rs)
        return std::nullopt;

    const QString dateFormat = shortDateFormat(locale);
    std::vector<StatisticsRow> rows;
    for (; !rs->eof(); rs->moveNext()) {
        const auto value = [&](const char* field) { return rs->value(QString::fromLatin1(field)); };
        const QVariant date = value("DateP31");
        // A DateP31 that does not arrive as a QDate is shown as its plain text instead of being
        // lost. The pass text written here is the one statisticsSummary counts.
        rows.push_back(
            {.serial = value("SN").toString(),
             .date = date.typeId() == QMetaType::QDate ? locale.toString(date.toDate(), dateFormat)
                                                       : date.toString(),
             .tester = value("TestByP31").toString(),
             .consumption = consumptionText(value("CTimeD"), value("CTimeV"), value("CTimeC")),
             .pass = passedFromText(value("Pass")) ? QStringLiteral("Yes") : QStringLiteral("No"),
             .times = value("TTime").toString()});
    }
    return rows;
}

QString statisticsSummary(const std::vector<StatisticsRow>& rows) {
    // Returning early also keeps the divisions by the row count below away from zero.
    if (rows.empty())
        return QStringLiteral("Consume: Average=0 Max=0 Min=0 (Minute)  Pass:0%");
    float sum = 0;
    float largest = 0;
    float smallest = 0; // 0 counts as not yet set
    float passed = 0;
    for (const StatisticsRow& row : rows) {
        const float consumption = float(platform::leadingNumber(row.consumption));
        sum += consumption;
        if (consumption > largest)
            largest = consumption;
        if (smallest == 0 || consumption < smallest)
            smallest = consumption;
        if (row.pass == u"Yes")
            passed += 1;
    }
    // Average and pass rate are both taken over all rows. Three rows of 4.0, 2.5 and 3.0 with two
    // passes give an average of 3.2 and a pass rate of 67%.
    const float n = float(rows.size());
    return QStringLiteral("Consume: Average=") +
           platform::formatSingle(sum / n, QStringLiteral("0.0")) + QStringLiteral(" Max=") +
           platform::shortestText(largest) + QStringLiteral(" Min=") +
           platform::shortestText(smallest) + QStringLiteral(" (Minute)  Pass:") +
           platform::formatSingle(passed / n * 100, QStringLiteral("0")) + QStringLiteral("%");
}

QString shortDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // The check matters because "yyyy" itself contains "yy" twice and would grow to eight letters.
    // "dd/MM/yy" becomes "dd/MM/yyyy"; a format that already has four digits is left alone.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

std::optional<QDate> parseDateText(const QString& text, const QLocale& locale) {
    const QString trimmed = text.trimmed();
    // The first format that yields a valid date wins, so the order settles texts that fit more
    // than one, and the locale's own order of day and month comes before the fixed forms.
    for (const QString& format : {shortDateFormat(locale), locale.dateFormat(QLocale::LongFormat),
                                  QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/M/d")}) {
        const QDate date = locale.toDate(trimmed, format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

} // namespace calibration_records

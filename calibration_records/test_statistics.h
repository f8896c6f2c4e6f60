#pragma once

#include "platform/database.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

#include <optional>
#include <vector>

// The test statistics: stored SNs records by client model, tester and test date, with the
// average, largest and smallest time consumed and the pass rate.
namespace calibration_records {

inline const QString kAllEntries = QStringLiteral("(All)");

// A filter list: "(All)", then the column's distinct non-empty values in ascending order.
// `column` is one of the fixed names "ModelClt" and "TestByP31".
QStringList statisticsFilterList(platform::db::Database* db, const QString& column,
                                 platform::db::Error* error);

// What the query selects: a model and a tester when chosen (nullopt for "(All)"), and the test
// dates first to last, both included.
struct StatisticsFilter {
    std::optional<QString> clientModel{};
    std::optional<QString> tester{};
    QDate first;
    QDate last;
};

// One row of FGrid3, as its six cell texts.
struct StatisticsRow {
    QString serial{};      // SN
    QString date{};        // DateP31 in the short date format
    QString tester{};      // TestByP31
    QString consumption{}; // CTimeD + CTimeV + CTimeC minutes, "0.0"; empty when one is empty
    QString pass{};        // "Yes" or "No"
    QString times{};       // TTime
};

// The records under the filter, ordered by DateP31 and SN; nullopt on a database error.
std::optional<std::vector<StatisticsRow>> queryStatistics(platform::db::Database* db,
                                                          const StatisticsFilter& filter,
                                                          const QLocale& locale,
                                                          platform::db::Error* error);

// The summary line worked out from the grid's own cells (consumption and pass texts).
QString statisticsSummary(const std::vector<StatisticsRow>& rows);

// The system's short date format with the year in four digits, so that a date written with it
// reads back as the same date.
QString shortDateFormat(const QLocale& locale);
// A date box's text read as a date: the short date format first, then the locale's long format
// and ISO forms. nullopt for a text that is no date.
std::optional<QDate> parseDateText(const QString& text, const QLocale& locale);

} // namespace calibration_records

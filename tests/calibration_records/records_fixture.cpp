/*
 * Sets up a password-protected database with the record tables for a test and reads it back with
 * the separate sqlcipher command-line tool, so a check sees what is in the file and not what the
 * program's own database class reports. filledRows supplies numbered spot rows to store.
 */
#include "records_fixture.h"

#include "calibration_records/record_tables.h"
#include "platform/number_text.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>

namespace records_test {

using calibration_records::SpotRow;
using calibration_records::SpotRows;

void RecordsFixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    platform::db::Error error;
    db = platform::db::Database::open(file, kPassword, true, &error);
    ASSERT_TRUE(db) << error.message.toStdString();
    ASSERT_TRUE(calibration_records::createRecordTables(*db, &error))
        << error.message.toStdString();
}

// Returns no value only when the tool isn't installed; anything the tool writes to its error
// output fails the test, but the lines read are still returned.
std::optional<QStringList> RecordsFixture::cli(const QString& sql) const {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(tool, {QStringLiteral("-batch"), file});
    // The key goes on standard input, never on a command line.
    process.write(
        QStringLiteral("PRAGMA key='%1';\n.nullvalue NULL\n%2\n").arg(kPassword, sql).toUtf8());
    // End of input makes the tool quit; with the channel open it would wait for more and use up
    // the 30 seconds.
    process.closeWriteChannel();
    process.waitForFinished(int(QDeadlineTimer(30000).remainingTime()));
    QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // "PRAGMA key" answers "ok" on newer builds of the tool.
    if (!lines.isEmpty() && lines.first() == u"ok")
        lines.removeFirst();
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    if (!errors.isEmpty())
        ADD_FAILURE() << "sqlcipher: " << errors.toStdString();
    return lines;
}

QStringList RecordsFixture::rows(const QString& sql) const {
    const auto out = cli(sql);
    if (!out) {
        ADD_FAILURE() << "the sqlcipher command-line tool is not installed";
        return {};
    }
    return *out;
}

SpotRows filledRows(int n, bool current) {
    SpotRows rows;
    for (int k = 1; k <= n; ++k) {
        // The three texts of a row differ, so swapped columns show up. Voltage row 3 has 0.5 + 1.5
        // = 2.0 with Display 2.01 and Output 1.99; current row 3 has 0.75, 0.760 and 0.740.
        const double setting = current ? 0.25 * k : 0.5 + 0.5 * k;
        const QString pattern = current ? QStringLiteral("0.000") : QStringLiteral("0.00");
        rows.push_back({.step = QString::number(k),
                        .setting = platform::formatNumber(setting, current ? QStringLiteral("0.00")
                                                                           : QStringLiteral("0.0")),
                        .display = platform::formatNumber(setting + 0.01, pattern),
                        .output = platform::formatNumber(setting - 0.01, pattern)});
    }
    return rows;
}

} // namespace records_test

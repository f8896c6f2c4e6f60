/*
 * Turns SQL text and a list of values into one bound SQLite statement, and runs it when no rows
 * are wanted back. run() goes through prepare(), which checks the text and binds the values, and
 * then runPrepared(), which steps to the end. Failures come back as false or -1 with a message
 * taken from SQLite or written here.
 */
#include "platform/database_sql.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace platform::db::detail {

bool fail(Error* error, const QString& message) {
    if (error) {
        error->message = message;
        error->kind = Error::Kind::Other;
    }
    return false;
}

// SQLite keeps only the latest error of a connection, so this must be read before another call on
// it.
QString lastError(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Finalizing null does nothing, so an empty or moved-from Statement needs no check.
Statement::~Statement() {
    sqlite3_finalize(s_);
}

bool prepare(sqlite3* db, const QString& sql, const QVariantList& params, Statement* out,
             QString* message) {
    if (!db) {
        *message = QStringLiteral("The database is not open.");
        return false;
    }
    const QByteArray utf8 = sql.toUtf8();
    const char* const end = utf8.constData() + utf8.size();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &raw, &tail);
    // Owning the handle at once means that each early return below releases it.
    Statement statement(raw);
    if (rc != SQLITE_OK) {
        *message = lastError(db);
        return false;
    }
    // Blank text or a lone comment compiles without error but gives no statement.
    if (!statement) {
        *message = QStringLiteral("The SQL text holds no statement.");
        return false;
    }
    // Compiles whatever follows the first statement. The tail of "SELECT 1; -- note" yields
    // nothing and is accepted, while that of "SELECT 1; DELETE FROM t" yields a statement and is
    // refused before either has run.
    while (tail && tail < end) {
        sqlite3_stmt* extra = nullptr;
        const char* next = nullptr;
        const int extraRc = sqlite3_prepare_v2(db, tail, int(end - tail), &extra, &next);
        sqlite3_finalize(extra);
        if (extraRc != SQLITE_OK || extra) {
            *message = QStringLiteral("Only one SQL statement can run at a time.");
            return false;
        }
        // Without progress the loop would never end.
        if (next == tail)
            break;
        tail = next;
    }
    const int expected = sqlite3_bind_parameter_count(statement.get());
    if (expected != params.size()) {
        *message = QStringLiteral("The statement takes %1 values, but %2 were given.")
                       .arg(expected)
                       .arg(params.size());
        return false;
    }
    for (int i = 0; i < expected; ++i) {
        // SQLite numbers parameters from 1, the list from 0.
        if (detail::bindValue(statement.get(), i + 1, params[i]) != SQLITE_OK) {
            *message = lastError(db);
            return false;
        }
    }
    *out = std::move(statement);
    return true;
}

int runPrepared(sqlite3* db, sqlite3_stmt* statement, QString* message) {
    // sqlite3_changes() keeps the count of the last write, so a CREATE TABLE after a three-row
    // update would still report 3. An unchanged total shows that this statement changed nothing.
    const int before = sqlite3_total_changes(db);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        *message = lastError(db);
        return -1;
    }
    return sqlite3_total_changes(db) == before ? 0 : sqlite3_changes(db);
}

int run(sqlite3* db, const QString& sql, const QVariantList& params, QString* message) {
    Statement statement;
    if (!prepare(db, sql, params, &statement, message))
        return -1;
    return runPrepared(db, statement.get(), message);
}

QString fieldList(const std::vector<Column>& columns, const std::vector<int>& which) {
    QStringList names;
    // Uses the table's own column name, so a field selected as "a AS b" is written to a.
    for (int i : which)
        names << quoteIdentifier(columns[size_t(i)].origin);
    return names.join(QLatin1String(", "));
}

QString placeholders(qsizetype count) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1String(", "));
}

} // namespace platform::db::detail

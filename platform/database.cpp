/*
 * Opens an SQLCipher database file, creates and drops tables, runs statements and hands out
 * recordsets, all on one connection held in d. Changes mostly go through the connection's write(),
 * which is given a message, a step to run and the error to fill, while lookups and rollback use
 * the handle directly. Failures come back as false, -1 or null, usually with a text in the
 * caller's Error. Recordsets register with the same connection, so closing the database has to
 * detach them first.
 */
#include "platform/database.h"

#include "platform/database_connection.h"
#include "platform/database_recordset.h"

// Must come before the include, because the header declares SQLCipher's key functions only when
// this is defined.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>

namespace platform::db {

using detail::Column;
using detail::fail;
using detail::fieldList;
using detail::lastError;
using detail::placeholders;
using detail::prepare;
using detail::run;
using detail::runPrepared;
using detail::Statement;

// Doubles each quote inside the name and wraps the result, so a"b becomes "a""b" and spaces or
// keywords still read as one identifier. The copy is needed because replace() changes the string
// in place.
QString quoteIdentifier(const QString& name) {
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

struct Database::Impl : detail::Connection {
    using Connection::Connection;
};

Database::Database() = default;

// Callers own their recordsets and may keep them longer than the database, so each one is detached
// while the connection still exists; d itself is destroyed only after this body.
Database::~Database() {
    for (detail::RecordsetCore* rs : d->recordsets)
        rs->detach();
    d->recordsets.clear();
}

std::unique_ptr<Database> Database::open(const QString& path, const QString& password, bool create,
                                         Error* error) {
    const QFileInfo info(path);
    // Taken before the connection opens, since opening can create the file; it later decides
    // whether a failed attempt may delete what is at the path.
    const bool existed = info.exists();
    if (existed && !info.isFile()) {
        fail(error, QStringLiteral("\"%1\" is not a database file.").arg(path));
        return nullptr;
    }
    if (!existed && !create) {
        fail(error, QStringLiteral("The database file \"%1\" does not exist.").arg(path));
        return nullptr;
    }
    std::unique_ptr<Database> database(new Database());
    database->d = std::make_unique<Impl>(path, password.toUtf8());
    if (!database->d->open(!existed, error)) {
        // The connection is destroyed first so that the file is closed when it is removed; Windows
        // refuses to delete an open one. A file that existed before the call is left in place.
        database.reset();
        if (!existed)
            QFile::remove(path);
        return nullptr;
    }
    return database;
}

// Connections stay set aside for as long as this object lives, and the destructor brings them
// back, so its scope has to enclose the whole dialog.
ClosedForFileDialog::ClosedForFileDialog() {
    detail::Connection::setAllAside();
}

ClosedForFileDialog::~ClosedForFileDialog() {
    detail::Connection::bringAllBack();
}

std::optional<QString> databaseOwning(const QString& path) {
    return detail::Connection::databaseOwning(path);
}

QString Database::path() const {
    return d->path();
}

sqlite3* Database::handle() const {
    return d->handle();
}

bool Database::available(Error* error) const {
    return d->available(QString(), error);
}

// A failed lookup gives an empty list, the same answer as a database without tables.
QStringList Database::tableNames() const {
    QString message;
    return detail::tableNamesOf(d->handle(), &message).value_or(QStringList());
}

// Letter case is ignored for ASCII letters and views do not count. A failed query also reads as
// false.
bool Database::hasTable(const QString& name) const {
    Statement statement;
    QString message;
    return prepare(d->handle(),
                   QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                  "name = ? COLLATE NOCASE"),
                   {name}, &statement, &message) &&
           sqlite3_step(statement.get()) == SQLITE_ROW;
}

// In each table_info row, column 1 is the field's name and column 2 its declared type. An unknown
// table yields no rows, so the result is empty, as it is after an error.
std::vector<FieldDef> Database::fields(const QString& table) const {
    std::vector<FieldDef> result;
    Statement statement;
    QString message;
    if (!prepare(d->handle(), QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)),
                 {}, &statement, &message))
        return result;
    const auto text = [&](int column) {
        return QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), column)));
    };
    while (sqlite3_step(statement.get()) == SQLITE_ROW)
        result.push_back(detail::fieldDef(detail::columnFromDeclared(text(1), text(2))));
    return result;
}

// Table and seed rows are made inside a savepoint, so either all of it stays or none does. Unlike
// BEGIN, a savepoint also works inside a transaction the caller has already started.
bool Database::createTable(const QString& name, const std::vector<FieldDef>& fields,
                           const std::vector<QVariantList>& seedRows, Error* error) {
    const QString cannot = QStringLiteral("The table \"%1\" cannot be created: ").arg(name);
    if (name.trimmed().isEmpty())
        return fail(error, QStringLiteral("A table needs a name."));
    if (fields.empty())
        return fail(error, cannot + QStringLiteral("it needs at least one field."));
    std::vector<Column> columns;
    QStringList definitions;
    for (const FieldDef& field : fields) {
        columns.push_back({field.name, field.name, field.type, field.size});
        // Text compares without regard to letter case, as the programs' names and keys expect.
        definitions << quoteIdentifier(field.name) + u' ' + detail::declaredType(field) +
                           (field.type == FieldType::Text ? QStringLiteral(" COLLATE NOCASE")
                                                          : QString());
    }
    // The message for write() is the same prefix without its closing colon and space.
    const bool created = d->write(
        cannot.chopped(2),
        [&] {
            sqlite3* db = d->handle();
            QString message;
            if (run(db, QStringLiteral("SAVEPOINT create_table"), {}, &message) < 0)
                return fail(error, cannot + message);
            // ROLLBACK TO undoes the work but leaves the savepoint open; the RELEASE after it
            // closes it, otherwise a transaction would linger. Errors of both go to a separate
            // string so that the original reason is the one reported.
            const auto undo = [&](const QString& reason) {
                QString ignored;
                run(db, QStringLiteral("ROLLBACK TO create_table"), {}, &ignored);
                run(db, QStringLiteral("RELEASE create_table"), {}, &ignored);
                return fail(error, cannot + reason);
            };
            if (run(db,
                    QStringLiteral("CREATE TABLE %1 (%2)")
                        .arg(quoteIdentifier(name), definitions.join(QLatin1String(", "))),
                    {}, &message) < 0)
                return undo(message);
            if (!seedRows.empty()) {
                std::vector<int> all(columns.size());
                for (size_t i = 0; i < all.size(); ++i)
                    all[i] = int(i);
                Statement insert;
                // The null values only match the number of placeholders; each row's real values
                // are bound over them below.
                if (!prepare(db,
                             QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(quoteIdentifier(name), fieldList(columns, all),
                                      placeholders(qsizetype(all.size()))),
                             QVariantList(qsizetype(all.size())), &insert, &message))
                    return undo(message);
                for (const QVariantList& row : seedRows) {
                    if (row.size() > qsizetype(columns.size()))
                        return undo(QStringLiteral("a seed row has more values than the table "
                                                   "has fields."));
                    // A row shorter than the table is filled up with null values: with four fields
                    // and two values given, fields 2 and 3 convert an empty QVariant. SQLite
                    // counts parameters from 1, hence the i + 1.
                    for (size_t i = 0; i < columns.size(); ++i) {
                        QVariant value;
                        const QVariant given =
                            qsizetype(i) < row.size() ? row[qsizetype(i)] : QVariant();
                        message = detail::convert(columns[i], given, &value);
                        if (!message.isEmpty())
                            return undo(message);
                        detail::bindValue(insert.get(), int(i) + 1, value);
                    }
                    if (runPrepared(db, insert.get(), &message) < 0) {
                        sqlite3_reset(insert.get());
                        return undo(message);
                    }
                    // SQLite refuses new bindings on a statement that has been stepped and not
                    // reset, so the next row depends on this.
                    sqlite3_reset(insert.get());
                }
            }
            if (run(db, QStringLiteral("RELEASE create_table"), {}, &message) < 0)
                return undo(message);
            return true;
        },
        error);
    // Noted only once write() has succeeded, so a table that was rolled back is never announced.
    if (created)
        d->noteTable(name, true);
    return created;
}

bool Database::dropTable(const QString& name, Error* error) {
    const QString cannot = QStringLiteral("The table \"%1\" cannot be deleted").arg(name);
    const bool dropped = d->write(
        cannot,
        [&] {
            QString message;
            return run(d->handle(), QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(name)), {},
                       &message) >= 0 ||
                   fail(error, cannot + QStringLiteral(": ") + message);
        },
        error);
    if (dropped)
        d->noteTable(name, false);
    return dropped;
}

// Prepares the statement once just to learn whether it writes, then runs it directly or through
// write(). The result is what run() returned, or -1 on failure. Bad SQL is reported by the probe,
// before any write begins.
int Database::execute(const QString& sql, const QVariantList& params, Error* error) {
    QString message;
    bool readOnly = false;
    if (!d->available(QString(), error))
        return -1;
    {
        // Looked at and let go again: no statement may be left open when the write's check
        // opens the database afresh.
        Statement probe;
        if (!prepare(d->handle(), sql, params, &probe, &message)) {
            fail(error, message);
            return -1;
        }
        // SQLite also calls a plain COMMIT or ROLLBACK read-only, so such statements run directly
        // and not through write().
        readOnly = sqlite3_stmt_readonly(probe.get());
    }
    int changes = -1;
    const auto step = [&] {
        changes = run(d->handle(), sql, params, &message);
        return changes >= 0 || fail(error, message);
    };
    if (readOnly)
        step();
    else if (!d->write(QString(), step, error))
        return -1;
    return changes;
}

// IMMEDIATE takes the write lock at once, so a competing writer makes this call fail and not some
// later statement. It also fails if a transaction is already open, as SQLite does not nest them.
bool Database::begin(Error* error) {
    return d->write(
        QString(),
        [&] {
            QString message;
            return run(d->handle(), QStringLiteral("BEGIN IMMEDIATE"), {}, &message) >= 0 ||
                   fail(error, message);
        },
        error);
}

bool Database::commit(Error* error) {
    return d->write(
        QString(),
        [&] {
            QString message;
            return run(d->handle(), QStringLiteral("COMMIT"), {}, &message) >= 0 ||
                   fail(error, message);
        },
        error);
}

// Runs without write() and reports no text; false also comes back when no transaction is open.
bool Database::rollback() {
    QString message;
    return run(d->handle(), QStringLiteral("ROLLBACK"), {}, &message) >= 0;
}

// Rows are ordered by the table's row id where a usable name for it is found; otherwise the order
// is left to SQLite.
std::unique_ptr<Recordset> Database::openTable(const QString& table, Error* error) {
    std::unique_ptr<Recordset> rs(new Recordset());
    QString sql = QStringLiteral("SELECT * FROM %1").arg(quoteIdentifier(table));
    const QString alias = detail::rowIdName(d->handle(), table);
    if (!alias.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + alias;
    if (!detail::setUp(*rs->d, *d, sql, {},
                       QStringLiteral("The table \"%1\" cannot be opened").arg(table), error))
        return nullptr;
    return rs;
}

// The caller's SQL is used as it stands, so any row order has to come from the query itself. If
// the set-up fails, the half-built recordset is destroyed and null returned.
std::unique_ptr<Recordset> Database::openQuery(const QString& sql, const QVariantList& params,
                                               Error* error) {
    std::unique_ptr<Recordset> rs(new Recordset());
    if (!detail::setUp(*rs->d, *d, sql, params, QStringLiteral("The query cannot be run"), error))
        return nullptr;
    return rs;
}

} // namespace platform::db

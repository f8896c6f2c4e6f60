#include "platform/database.h"

#include "platform/database_recordset.h"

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

QString quoteIdentifier(const QString& name) {
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

struct Database::Impl : detail::Connection {};

Database::Database() : d(std::make_unique<Impl>()) {}

Database::~Database() {
    for (detail::RecordsetCore* rs : d->recordsets)
        rs->detach();
    d->recordsets.clear();
    sqlite3_close_v2(d->db);
}

std::unique_ptr<Database> Database::open(const QString& path, const QString& password, bool create,
                                         Error* error) {
    const QFileInfo info(path);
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
    database->d->path = path;
    sqlite3*& db = database->d->db;
    const auto giveUp = [&](const QString& message) {
        fail(error, message);
        database.reset();
        if (!existed)
            QFile::remove(path);
        return nullptr;
    };
    const int flags = SQLITE_OPEN_READWRITE | (existed ? 0 : SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
        const QString reason = db ? lastError(db) : QStringLiteral("out of memory");
        return giveUp(
            QStringLiteral("The database file \"%1\" cannot be %2: %3")
                .arg(path, existed ? QStringLiteral("opened") : QStringLiteral("created"), reason));
    }
    QByteArray key = password.toUtf8();
    const int keyRc = sqlite3_key(db, key.constData(), int(key.size()));
    key.fill('\0');
    if (keyRc != SQLITE_OK)
        return giveUp(QStringLiteral("The database file \"%1\" cannot be opened.").arg(path));
    // The key is only tried at the first read.
    QString message;
    if (run(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, &message) < 0) {
        const int code = sqlite3_errcode(db);
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) {
            return giveUp(QStringLiteral("The database file \"%1\" cannot be opened: the password "
                                         "is wrong or the file is damaged.")
                              .arg(path));
        }
        return giveUp(
            QStringLiteral("The database file \"%1\" cannot be opened: %2").arg(path, message));
    }
    // A new file gets its encrypted header now, so it is never an empty file any key opens.
    if (!existed && run(db, QStringLiteral("PRAGMA user_version = 0"), {}, &message) < 0) {
        return giveUp(
            QStringLiteral("The database file \"%1\" cannot be created: %2").arg(path, message));
    }
    // The forms write row by row without transactions. With a rollback journal every such write
    // waits for the disk (about 18 ms, half a minute for a 1801-row log); a write-ahead log
    // without a sync per commit takes well under a millisecond and still never leaves a damaged
    // file, only possibly loses the last writes on a power failure. Where the file system cannot
    // hold the log, the journal stays as it was.
    run(db, QStringLiteral("PRAGMA journal_mode = WAL"), {}, &message);
    run(db, QStringLiteral("PRAGMA synchronous = NORMAL"), {}, &message);
    return database;
}

QString Database::path() const {
    return d->path;
}

sqlite3* Database::handle() const {
    return d->db;
}

QStringList Database::tableNames() const {
    QStringList names;
    Statement statement;
    QString message;
    if (prepare(d->db,
                QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                               "LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"),
                {}, &statement, &message)) {
        while (sqlite3_step(statement.get()) == SQLITE_ROW) {
            names << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)));
        }
    }
    return names;
}

bool Database::hasTable(const QString& name) const {
    Statement statement;
    QString message;
    return prepare(d->db,
                   QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                  "name = ? COLLATE NOCASE"),
                   {name}, &statement, &message) &&
           sqlite3_step(statement.get()) == SQLITE_ROW;
}

std::vector<FieldDef> Database::fields(const QString& table) const {
    std::vector<FieldDef> result;
    Statement statement;
    QString message;
    if (!prepare(d->db, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)), {},
                 &statement, &message))
        return result;
    const auto text = [&](int column) {
        return QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), column)));
    };
    while (sqlite3_step(statement.get()) == SQLITE_ROW)
        result.push_back(detail::fieldDef(detail::columnFromDeclared(text(1), text(2))));
    return result;
}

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
    QString message;
    if (run(d->db, QStringLiteral("SAVEPOINT create_table"), {}, &message) < 0)
        return fail(error, cannot + message);
    const auto undo = [&](const QString& reason) {
        QString ignored;
        run(d->db, QStringLiteral("ROLLBACK TO create_table"), {}, &ignored);
        run(d->db, QStringLiteral("RELEASE create_table"), {}, &ignored);
        return fail(error, cannot + reason);
    };
    if (run(d->db,
            QStringLiteral("CREATE TABLE %1 (%2)")
                .arg(quoteIdentifier(name), definitions.join(QLatin1String(", "))),
            {}, &message) < 0)
        return undo(message);
    if (!seedRows.empty()) {
        std::vector<int> all(columns.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        Statement insert;
        if (!prepare(d->db,
                     QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(quoteIdentifier(name), fieldList(columns, all),
                              placeholders(qsizetype(all.size()))),
                     QVariantList(qsizetype(all.size())), &insert, &message))
            return undo(message);
        for (const QVariantList& row : seedRows) {
            if (row.size() > qsizetype(columns.size()))
                return undo(QStringLiteral("a seed row has more values than the table has "
                                           "fields."));
            for (size_t i = 0; i < columns.size(); ++i) {
                QVariant value;
                const QVariant given = qsizetype(i) < row.size() ? row[qsizetype(i)] : QVariant();
                message = detail::convert(columns[i], given, &value);
                if (!message.isEmpty())
                    return undo(message);
                detail::bindValue(insert.get(), int(i) + 1, value);
            }
            if (runPrepared(d->db, insert.get(), &message) < 0) {
                sqlite3_reset(insert.get());
                return undo(message);
            }
            sqlite3_reset(insert.get());
        }
    }
    if (run(d->db, QStringLiteral("RELEASE create_table"), {}, &message) < 0)
        return undo(message);
    return true;
}

bool Database::dropTable(const QString& name, Error* error) {
    QString message;
    if (run(d->db, QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(name)), {}, &message) < 0) {
        return fail(error,
                    QStringLiteral("The table \"%1\" cannot be deleted: %2").arg(name, message));
    }
    return true;
}

int Database::execute(const QString& sql, const QVariantList& params, Error* error) {
    QString message;
    const int changes = run(d->db, sql, params, &message);
    if (changes < 0)
        fail(error, message);
    return changes;
}

bool Database::begin(Error* error) {
    QString message;
    return run(d->db, QStringLiteral("BEGIN"), {}, &message) >= 0 || fail(error, message);
}

bool Database::commit(Error* error) {
    QString message;
    return run(d->db, QStringLiteral("COMMIT"), {}, &message) >= 0 || fail(error, message);
}

bool Database::rollback() {
    QString message;
    return run(d->db, QStringLiteral("ROLLBACK"), {}, &message) >= 0;
}

std::unique_ptr<Recordset> Database::openTable(const QString& table, Error* error) {
    std::unique_ptr<Recordset> rs(new Recordset());
    QString sql = QStringLiteral("SELECT * FROM %1").arg(quoteIdentifier(table));
    const QString alias = detail::rowIdName(d->db, table);
    if (!alias.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + alias;
    if (!detail::setUp(*rs->d, *d, sql, {},
                       QStringLiteral("The table \"%1\" cannot be opened").arg(table), error))
        return nullptr;
    return rs;
}

std::unique_ptr<Recordset> Database::openQuery(const QString& sql, const QVariantList& params,
                                               Error* error) {
    std::unique_ptr<Recordset> rs(new Recordset());
    if (!detail::setUp(*rs->d, *d, sql, params, QStringLiteral("The query cannot be run"), error))
        return nullptr;
    return rs;
}

} // namespace platform::db

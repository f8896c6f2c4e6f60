/*
 * Decides whether the file at a path may be reopened as a known database, and lists a database's
 * tables. lookAt compares the first bytes, then falls back on the key and the table names read by
 * tableNamesOf. It returns the header it saw, so that Connection::open can refuse a file swapped
 * in since.
 */
#include "platform/database_identity.h"

#include "platform/database_sql.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QFile>

namespace platform::db::detail {

namespace {

// A connection that is closed when it leaves its scope.
struct Looking {
    sqlite3* db = nullptr;
    // SQLite can hand back a handle even when opening fails, so this covers the early returns too;
    // null is ignored.
    ~Looking() { sqlite3_close_v2(db); }
};

} // namespace

Look lookAt(const QString& path, const QByteArray& key, const DatabaseIdentity& identity) {
    // As it stands on the disk: no lock, no log, no index, no journal.
    const QByteArray uri =
        "file:" + QFile::encodeName(path).toPercentEncoding("/") + "?immutable=1";
    Looking look;
    if (sqlite3_open_v2(uri.constData(), &look.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        lookingVfsName()) != SQLITE_OK)
        return {FileFound::CannotOpen, std::nullopt};
    const std::optional<FileHeader> header = databaseHeader(look.db, false);
    const auto found = [&](FileFound what) { return Look{what, header}; };
    if (!header)
        return found(FileFound::NotTheDatabase); // empty, or too short to be a database
    // An unencrypted header is alike in unrelated databases and proves nothing, so such a file
    // must pass the table check.
    if (identity.header && !plainHeader(*identity.header) && *header == *identity.header)
        return found(FileFound::TheDatabase);
    if (sqlite3_key(look.db, key.constData(), int(key.size())) != SQLITE_OK)
        return found(FileFound::NotTheDatabase);
    QString message;
    const std::optional<QStringList> tables = tableNamesOf(look.db, &message);
    if (!tables)
        return found(FileFound::NotTheDatabase);
    // Extra tables do no harm: an identity holding SYS accepts a file with sys and LOG.
    for (const QString& table : identity.tables) {
        if (!tables->contains(table, Qt::CaseInsensitive))
            return found(FileFound::NotTheDatabase);
    }
    return found(FileFound::TheDatabase);
}

std::optional<QStringList> tableNamesOf(sqlite3* db, QString* message) {
    Statement statement;
    // Unescaped, the underscore would match any character and hide a table named sqlite1.
    if (!prepare(db,
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                "LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"),
                 {}, &statement, message))
        return std::nullopt;
    QStringList names;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        names << QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)));
    }
    // A read that breaks off gives no list, since a partial one would make tables seem missing.
    if (rc != SQLITE_DONE) {
        *message = lastError(db);
        return std::nullopt;
    }
    return names;
}

} // namespace platform::db::detail

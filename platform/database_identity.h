#pragma once

#include "platform/database_vfs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

struct sqlite3;

// Whether the file under a database's name is still the database a connection opened, told
// without writing anything into the file or beside it.
namespace platform::db::detail {

// What makes a file the database a connection opened: its first bytes (the salt of a file under
// a password, the same for the file's whole life) and the tables it held when last seen.
struct DatabaseIdentity {
    std::optional<FileHeader> header;
    QStringList tables;
};

enum class FileFound {
    TheDatabase,
    CannotOpen, // nothing under the name, or nothing that can be opened for reading
    // Empty, under another password, not a database at all, or lacking a table the database
    // held.
    NotTheDatabase,
};

struct Look {
    FileFound found = FileFound::CannotOpen;
    std::optional<FileHeader> header; // the file's first bytes, as seen
};

// A file that begins with the identity's salt is the same database, whatever other programs have
// changed in it since; any other must open with `key` and hold every table of the identity. The
// file is opened read-only as it stands (its log is not read), and nothing is written, made or
// deleted.
Look lookAt(const QString& path, const QByteArray& key, const DatabaseIdentity& identity);

// The names of the tables in order of creation, read through an open connection; nullopt with
// the reason when they cannot be read (the key is tried at this first read).
std::optional<QStringList> tableNamesOf(sqlite3* db, QString* message);

} // namespace platform::db::detail

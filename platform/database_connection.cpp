#include "platform/database_connection.h"

#include "platform/database_recordset.h"
#include "platform/database_vfs.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <thread>

namespace platform::db::detail {

namespace {

// Every connection of the process, for closing them around file dialogs.
std::set<Connection*>& everyConnection() {
    static std::set<Connection*> all;
    return all;
}

int setAsideDepth = 0; // nested file dialogs

QString prefixed(const QString& context, const QString& reason) {
    return context.isEmpty() ? reason : context + QStringLiteral(": ") + reason;
}

// A path with its folder's symbolic links resolved, for comparing names that may not exist.
QString resolvedPath(const QString& path) {
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

bool sameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(QFile::encodeName(a).constData(), &first) == 0 &&
        ::stat(QFile::encodeName(b).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return resolvedPath(a) == resolvedPath(b);
}

} // namespace

Connection::Connection(QString path, QByteArray key)
    : path_(std::move(path)), key_(std::move(key)) {
    everyConnection().insert(this);
}

Connection::~Connection() {
    close();
    key_.fill('\0');
    everyConnection().erase(this);
}

sqlite3* Connection::handle() {
    if (!db_)
        openAgain();
    return db_;
}

bool Connection::open(bool creating, Error* error, const std::optional<FileHeader>& expected) {
    const auto giveUp = [&](const QString& message) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return fail(error, message);
    };
    const int flags = SQLITE_OPEN_READWRITE | (creating ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(QFile::encodeName(path_).constData(), &db_, flags, guardedVfsName()) !=
        SQLITE_OK) {
        const QString reason = db_ ? lastError(db_) : QStringLiteral("out of memory");
        return giveUp(QStringLiteral("The database file \"%1\" cannot be %2: %3")
                          .arg(path_,
                               creating ? QStringLiteral("created") : QStringLiteral("opened"),
                               reason));
    }
    // Another file put there since it was looked at is left as it is: not even read (a first read
    // of an empty file deletes a log beside it).
    if (expected && databaseHeader(db_, false) != expected)
        return giveUp(QStringLiteral("The database file \"%1\" cannot be opened.").arg(path_));
    if (sqlite3_key(db_, key_.constData(), int(key_.size())) != SQLITE_OK)
        return giveUp(QStringLiteral("The database file \"%1\" cannot be opened.").arg(path_));
    sqlite3_busy_handler(db_, &Connection::busyWait, this);
    // The key is only tried at the first read.
    QString message;
    const std::optional<QStringList> tables = tableNamesOf(db_, &message);
    if (!tables) {
        const int code = sqlite3_errcode(db_);
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) {
            return giveUp(QStringLiteral("The database file \"%1\" cannot be opened: the "
                                         "password is wrong or the file is damaged.")
                              .arg(path_));
        }
        return giveUp(
            QStringLiteral("The database file \"%1\" cannot be opened: %2").arg(path_, message));
    }
    // A new file gets its encrypted header now, so it is never an empty file any key opens.
    if (creating && run(db_, QStringLiteral("PRAGMA user_version = 0"), {}, &message) < 0) {
        return giveUp(
            QStringLiteral("The database file \"%1\" cannot be created: %2").arg(path_, message));
    }
    // Pages are read through the descriptor, never a mapping of the file: the checks of each
    // write read its first bytes, and a mapped file that another program has emptied would fault.
    run(db_, QStringLiteral("PRAGMA mmap_size = 0"), {}, &message);
    // The forms write row by row without transactions. With a rollback journal every such write
    // waits for the disk (about 18 ms, half a minute for a 1801-row log); a write-ahead log
    // without a sync per commit takes well under a millisecond and still never leaves a damaged
    // file, only possibly loses the last writes on a power failure. Where the file system cannot
    // hold the log, the journal stays as it was. Between writes the connection holds locks on the
    // file and the log's index, which other code of the process must not drop: see
    // ClosedForFileDialog.
    run(db_, QStringLiteral("PRAGMA journal_mode = WAL"), {}, &message);
    run(db_, QStringLiteral("PRAGMA synchronous = NORMAL"), {}, &message);
    identity_ = {databaseHeader(db_, true), *tables};
    return true;
}

std::optional<Connection::FileStamp> Connection::stampOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileStamp{(long long)info.st_dev, (long long)info.st_ino, (long long)info.st_size,
                     (long long)info.st_ctim.tv_sec, (long long)info.st_ctim.tv_nsec};
}

bool Connection::openAgain() {
    const std::optional<FileStamp> stamp = stampOf(path_);
    if (refused_ && refused_->stamp && refused_->stamp == stamp)
        return false;
    const Look look = lookAt(path_, key_, identity_);
    Error ignored;
    if (look.found == FileFound::TheDatabase && open(false, &ignored, look.header)) {
        refused_.reset();
        return true;
    }
    if (look.found == FileFound::NotTheDatabase)
        refused_ = Refused{look.found, stamp};
    else
        refused_ = Refused{FileFound::CannotOpen, std::nullopt};
    return false;
}

bool Connection::available(const QString& context, Error* error) {
    if (handle())
        return true;
    lossPending_ = false; // told now: the files are gone, and this change was not saved
    return failLost(context, error);
}

bool Connection::write(const QString& context, const std::function<bool()>& step, Error* error) {
    if (!available(context, error))
        return false;
    if (sqlite3_get_autocommit(db_) && !filesChecked(context, error))
        return false;
    busyGaveUp_ = false;
    if (!step()) {
        if (busyGaveUp_ && error)
            error->kind = Error::Kind::Busy;
        return false;
    }
    return !db_ || !sqlite3_get_autocommit(db_) || filesChecked(context, error);
}

bool Connection::failLost(const QString& context, Error* error) const {
    // The path goes into the reason alone: a context may hold a table name the operator typed.
    const bool replaced = refused_ && refused_->found == FileFound::NotTheDatabase;
    if (context.isEmpty()) {
        fail(error, (replaced ? QStringLiteral("Another program replaced the database file \"%1\" "
                                               "with a file that is not this program's database: "
                                               "nothing was written to it, and this change was "
                                               "not saved.")
                              : QStringLiteral("The database file \"%1\" cannot be opened, and "
                                               "this change was not saved."))
                        .arg(path_));
    } else {
        fail(error, prefixed(context, (replaced ? QStringLiteral("another program replaced the "
                                                                 "database file \"%1\" with a "
                                                                 "file that is not this "
                                                                 "program's database, and "
                                                                 "nothing was written to it")
                                                : QStringLiteral("the database file \"%1\" cannot "
                                                                 "be opened"))
                                          .arg(path_)));
    }
    if (error)
        error->kind = Error::Kind::FileLost;
    return false;
}

bool Connection::filesChecked(const QString& context, Error* error) {
    if (!lossPending_ && filesStillInFolder(db_))
        return true;
    reopen();
    if (!db_)
        return failLost(context, error);
    fail(error, context.isEmpty()
                    ? QStringLiteral("Another program took over the database file \"%1\": what "
                                     "was saved since it opened the file may be lost, and this "
                                     "change was not saved.")
                          .arg(path_)
                    : prefixed(context, QStringLiteral("another program took over the database "
                                                       "file \"%1\", and what was saved since it "
                                                       "opened the file may be lost")
                                            .arg(path_)));
    if (error)
        error->kind = Error::Kind::FilesReplaced;
    return false;
}

void Connection::close() {
    if (!db_)
        return;
    using Standing = FilesInFolder::Database;
    const FilesInFolder files = filesInFolder(db_);
    // The tables as this connection sees them, while what it sees is still its own database;
    // read without waiting for another program (the last ones seen stay then).
    if (files.log && files.database != Standing::Rewritten) {
        sqlite3_busy_handler(db_, nullptr, nullptr);
        QString ignored;
        if (std::optional<QStringList> tables = tableNamesOf(db_, &ignored))
            identity_.tables = std::move(*tables);
    }
    if (files.database != Standing::Same || !files.log) {
        // A database file moved away or deleted while its log is still here: the log's pages go
        // into that file, where whoever brings it back finds them.
        if (files.log && files.database == Standing::Elsewhere)
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        retireFiles(db_);
        if (files.log && files.database != Standing::Same)
            removeOwnLogAndIndex(db_);
        lossPending_ = true;
    }
    for (RecordsetCore* rs : recordsets)
        rs->refetch = Statement();
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Connection::noteTable(const QString& name, bool exists) {
    identity_.tables.removeIf(
        [&](const QString& table) { return table.compare(name, Qt::CaseInsensitive) == 0; });
    if (exists)
        identity_.tables << name;
}

void Connection::reopen() {
    close();
    lossPending_ = false;
    openAgain(); // a file that cannot be opened now is tried again at its next use
    reloadRecordsets();
}

void Connection::reloadRecordsets() {
    for (RecordsetCore* rs : recordsets)
        rs->reload();
}

// Waits on the process clock, so that a test decides when the time is up.
int Connection::busyWait(void* self, int attempts) {
    auto* connection = static_cast<Connection*>(self);
    const auto now = platform::clock().now();
    if (attempts == 0)
        connection->busySince_ = now;
    if (now - connection->busySince_ >= kBusyTimeout) {
        connection->busyGaveUp_ = true;
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(attempts + 1, 20)));
    return 1;
}

void Connection::setAllAside() {
    if (setAsideDepth++ > 0)
        return;
    for (Connection* c : everyConnection()) {
        // A transaction or a statement still running would end with the handle: that one stays.
        if (!c->db_ || !sqlite3_get_autocommit(c->db_))
            continue;
        for (RecordsetCore* rs : c->recordsets)
            rs->refetch = Statement();
        if (sqlite3_next_stmt(c->db_, nullptr))
            continue;
        c->close();
        c->closedForDialog_ = true;
    }
}

void Connection::bringAllBack() {
    if (setAsideDepth == 0 || --setAsideDepth > 0)
        return;
    for (Connection* c : everyConnection()) {
        if (!std::exchange(c->closedForDialog_, false))
            continue;
        // Opened while the dialog ran, its locks may be gone again: it starts afresh too. One that
        // cannot be opened now is tried again at its next use.
        c->close();
        c->openAgain();
        c->reloadRecordsets();
    }
}

std::optional<QString> Connection::databaseOwning(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    for (const Connection* c : everyConnection()) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            if (sameFile(path, c->path_ + QLatin1String(suffix)))
                return c->path_;
        }
    }
    return std::nullopt;
}

} // namespace platform::db::detail

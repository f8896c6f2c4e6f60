#pragma once

#include "platform/clock.h"
#include "platform/database.h"
#include "platform/database_identity.h"

#include <QByteArray>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <set>

struct sqlite3;

namespace platform::db::detail {

struct RecordsetCore;

// How long a write waits for another program that holds the file before it gives up.
inline constexpr std::chrono::seconds kBusyTimeout{5};

// One database file and its handle. The handle is the part that comes and goes: it is closed
// while file dialogs run and opened again afterwards, and closed and opened afresh when another
// program has taken over the files it wrote. Every recordset reads its rows again after such a
// reopening; this is the one place where it happens.
//
// A reopening first looks at what stands under the name (see lookAt): a file that is not the
// database the connection had open (empty, under another password, lacking one of its tables),
// or none at all, is not opened, so nothing is ever written into it or made beside it; every
// write then fails as Error::Kind::FileLost, and each later use looks again, so that writes work
// once the database is back.
class Connection {
public:
    Connection(QString path, QByteArray key);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& path() const { return path_; }
    // The open handle; a closed one is opened again first (a database used while a file dialog
    // runs). Null when it cannot be opened again, or the file is not this database.
    sqlite3* handle();
    // The first opening: the key, the first read that proves it, the journal mode. `creating`:
    // the file is new and gets its encrypted header now. `expected`: the first bytes the file
    // must still have before anything is read (a reopening's look saw them).
    bool open(bool creating, Error* error, const std::optional<FileHeader>& expected = {});

    // Whether the handle is open or can be opened again; when not, fails as a write that found
    // no database to write into (Error::Kind::FileLost), named after `context`.
    bool available(const QString& context, Error* error);

    // A write. When it begins a transaction of its own, and again when it has ended one, the
    // files it writes must still be the folder's; if another program has taken them over, the
    // handle is opened afresh and the write fails with that reason, named after `context` ("The
    // row of the table \"SYS\" cannot be changed"; empty for the bare reason). A step that gave
    // up on a file another program holds fails as busy.
    bool write(const QString& context, const std::function<bool()>& step, Error* error);

    // A table this connection created or dropped: part of what a file must hold to be this
    // database when it is opened again.
    void noteTable(const QString& name, bool exists);

    // Closes every connection of the process until bringAllBack(); see ClosedForFileDialog.
    static void setAllAside();
    static void bringAllBack();
    // The database whose file, log, index or journal `path` is, among the open ones.
    static std::optional<QString> databaseOwning(const QString& path);

    std::set<RecordsetCore*> recordsets; // open recordsets, cut loose when the database closes

private:
    using FileStamp = std::array<long long, 5>; // identity, size, change time
    static std::optional<FileStamp> stampOf(const QString& path);
    // Why the last reopening found no database to open; for a file that is not this database,
    // also what the file looked like, so that the same file unchanged is not looked at again at
    // every use (one that merely could not be opened is tried again each time).
    struct Refused {
        FileFound found = FileFound::CannotOpen;
        std::optional<FileStamp> stamp;
    };

    static int busyWait(void* self, int attempts);
    // Opens the handle again when the file is still this database.
    bool openAgain();
    bool filesChecked(const QString& context, Error* error);
    // Fails a write that found no database to write into.
    bool failLost(const QString& context, Error* error) const;
    // Closes the handle. One whose files another program has taken over is retired first, so
    // that its closing touches nothing of theirs, and the next write reports the loss; of one
    // whose database file is no longer the folder's, nothing is left beside what stands there
    // now.
    void close();
    void reopen();
    void reloadRecordsets();

    QString path_;
    QByteArray key_; // kept to open the file again; never shown, wiped when the database closes
    sqlite3* db_ = nullptr;
    DatabaseIdentity identity_;      // the database as last seen
    std::optional<Refused> refused_; // set while no database could be opened again
    bool closedForDialog_ = false;
    bool lossPending_ = false; // files found taken over while no write was running
    bool busyGaveUp_ = false;  // the busy wait of the current write ran out
    platform::Clock::time_point busySince_{};
};

} // namespace platform::db::detail

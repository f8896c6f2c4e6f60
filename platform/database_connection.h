#pragma once

#include "platform/clock.h"
#include "platform/database.h"

#include <QByteArray>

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
class Connection {
public:
    Connection(QString path, QByteArray key);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& path() const { return path_; }
    // The open handle; a closed one is opened first (a database used while a file dialog runs).
    // Null when it cannot be opened.
    sqlite3* handle();
    // Opens the handle: the key, the first read that proves it, the journal mode. `creating`: the
    // file is new and gets its encrypted header now.
    bool open(bool creating, Error* error);

    // A write. When it begins a transaction of its own, and again when it has ended one, the
    // files it writes must still be the folder's; if another program has taken them over, the
    // handle is opened afresh and the write fails with that reason, named after `context` ("The
    // row of the table \"SYS\" cannot be changed"; empty for the bare reason). A step that gave
    // up on a file another program holds fails as busy.
    bool write(const QString& context, const std::function<bool()>& step, Error* error);

    // Closes every connection of the process until bringAllBack(); see ClosedForFileDialog.
    static void setAllAside();
    static void bringAllBack();
    // The database whose file, log, index or journal `path` is, among the open ones.
    static std::optional<QString> databaseOwning(const QString& path);

    std::set<RecordsetCore*> recordsets; // open recordsets, cut loose when the database closes

private:
    static int busyWait(void* self, int attempts);
    bool filesChecked(const QString& context, Error* error);
    // Closes the handle. One whose files another program has taken over is retired first, so
    // that its closing touches nothing of theirs, and the next write reports the loss.
    void close();
    void reopen();
    void reloadRecordsets();

    QString path_;
    QByteArray key_; // kept to open the file again; never shown, wiped when the database closes
    sqlite3* db_ = nullptr;
    bool closedForDialog_ = false;
    bool lossPending_ = false; // files found taken over while no write was running
    bool busyGaveUp_ = false;  // the busy wait of the current write ran out
    platform::Clock::time_point busySince_{};
};

} // namespace platform::db::detail

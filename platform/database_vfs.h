#pragma once

#include <array>
#include <optional>

struct sqlite3;

// The file layer under every connection: the system's own, wrapped so that a connection can tell
// whether the files it writes are still the ones its folder holds, and so that a connection that
// has lost them can be closed without touching what the folder now holds.
namespace platform::db::detail {

// The name to open connections with; the layer is registered on first use.
const char* guardedVfsName();
// The name to open a file with only to look at it: the file itself is opened read-only, and no
// log, index, journal or temporary file is opened, made or deleted; nothing is written.
const char* lookingVfsName();

// The first bytes of a database file: the random salt of a file under a password, which stays
// the same for the file's whole life and differs from every other file's.
inline constexpr int kHeaderBytes = 16;
using FileHeader = std::array<unsigned char, kHeaderBytes>;
// The header of a file without a password, which every such file shares.
bool plainHeader(const FileHeader& header);

// The first bytes of the database file this connection has open, read through its own
// descriptor (closing another one would end the process's locks on the file); nullopt when the
// file is shorter. `note`: from now on filesStillInFolder() also requires the file to begin with
// them, so that a file emptied or written over in place is no longer the connection's.
std::optional<FileHeader> databaseHeader(sqlite3* db, bool note);

// Whether the database file and, in write-ahead mode, the log this connection has open are the
// files that now stand under their names. False when another program has deleted or replaced
// one of them (its connection thought it was alone, because this process's locks were gone), or
// has emptied or written over the database file in place; what this connection writes then
// reaches nobody, or a file that is not its own. True for files this layer did not open.
bool filesStillInFolder(sqlite3* db);

// Where the connection's database file and log stand, for closing a connection that lost them.
struct FilesInFolder {
    enum class Database {
        Same,
        Elsewhere, // another file or none stands under its name; the file itself is unchanged
        Rewritten, // the same file, emptied or written over in place
    };
    Database database = Database::Same;
    bool log = true; // the log under its name is the one the connection has open (or none is)
};
FilesInFolder filesInFolder(sqlite3* db);

// Deletes the log and the index under the database's name where they are still the very files
// this connection opened, so that nothing of its own stays beside a file that is not its
// database; whatever another program made under those names stays.
void removeOwnLogAndIndex(sqlite3* db);

// From now on the connection's database file and log take no lock beyond a shared one and no
// write, so that closing it can neither copy its log into the database file nor delete the log
// or the index that another program now uses.
void retireFiles(sqlite3* db);

} // namespace platform::db::detail

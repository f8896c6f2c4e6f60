#pragma once

struct sqlite3;

// The file layer under every connection: the system's own, wrapped so that a connection can tell
// whether the files it writes are still the ones its folder holds, and so that a connection that
// has lost them can be closed without touching what the folder now holds.
namespace platform::db::detail {

// The name to open connections with; the layer is registered on first use.
const char* guardedVfsName();

// Whether the database file and, in write-ahead mode, the log this connection has open are the
// files that now stand under their names. False when another program has deleted or replaced
// one of them (its connection thought it was alone, because this process's locks were gone);
// what this connection writes then reaches nobody. True for files this layer did not open.
bool filesStillInFolder(sqlite3* db);

// From now on the connection's database file and log take no lock beyond a shared one and no
// write, so that closing it can neither copy its log into the database file nor delete the log
// or the index that another program now uses.
void retireFiles(sqlite3* db);

} // namespace platform::db::detail

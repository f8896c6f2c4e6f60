/*
 * Wraps SQLite's default file layer: each open file gets a header of its own in front of the
 * system layer's file, and most calls pass straight through to the latter. Opening records the
 * device and inode of databases and logs, and later checks compare them with what stat finds under
 * the same name. Once a file is retired, the wrapper itself refuses writes and higher locks. The
 * functions that take a connection find its files through filesOf() and ours(), so files of
 * another layer are passed over. A connection must be opened under one of the two registered names
 * for any of this to apply.
 */
#include "platform/database_vfs.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>

namespace platform::db::detail {

namespace {

// Our header in front of the system layer's own file, which follows it in the same block.
struct GuardFile {
    sqlite3_file base;  // pMethods is one of kMethods while the file is open
    sqlite3_file* real; // the system layer's file
    const char* name;   // full path, valid until the file closes; null for temporary files
    bool tracked;       // a database file or log whose identity was read when it opened
    dev_t device;       // its identity then
    ino_t inode;
    bool retired; // no lock beyond shared, no write (see retireFiles)
    bool looking; // opened only to be looked at: as retired, and it maps no index either
    // A database file's first bytes, once noted (databaseHeader), and the change time and size
    // at which they were last found unchanged: a file whose change time has not moved since
    // needs no second reading.
    bool headerNoted;
    FileHeader header;
    timespec headerCheckedAt;
    off_t headerCheckedSize;
    // The index this database file mapped, as it stood when mapped.
    bool indexTracked;
    dev_t indexDevice;
    ino_t indexInode;
};

// Rounded up to a multiple of 16 so that the system layer's file, placed right behind the header,
// stays aligned. A struct of 200 bytes would give (200 + 15) / 16 * 16 = 208, and one of 208 stays
// at 208.
constexpr int kHeaderSize = int((sizeof(GuardFile) + 15) / 16 * 16);

// Set once in guardedVfs() before either layer is registered, so guardedOpen() can rely on it.
sqlite3_vfs* systemVfs = nullptr;
sqlite3_vfs lookingVfs;

// The cast holds because base is the first member of GuardFile. Use it only on files opened by
// guardedOpen(); a pointer obtained from a connection goes through ours() first.
GuardFile* guard(sqlite3_file* file) {
    return reinterpret_cast<GuardFile*>(file);
}

sqlite3_file* real(sqlite3_file* file) {
    return guard(file)->real;
}

const sqlite3_io_methods* io(sqlite3_file* file) {
    return real(file)->pMethods;
}

int guardedClose(sqlite3_file* file) {
    return io(file)->xClose(real(file));
}

int guardedRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return io(file)->xRead(real(file), buffer, amount, offset);
}

int guardedWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // Refusing with an error, not a pretended success, keeps SQLite from believing that the data
    // was stored.
    if (guard(file)->retired)
        return SQLITE_IOERR_WRITE;
    return io(file)->xWrite(real(file), buffer, amount, offset);
}

int guardedTruncate(sqlite3_file* file, sqlite3_int64 size) {
    if (guard(file)->retired)
        return SQLITE_IOERR_TRUNCATE;
    return io(file)->xTruncate(real(file), size);
}

int guardedSync(sqlite3_file* file, int flags) {
    return io(file)->xSync(real(file), flags);
}

int guardedFileSize(sqlite3_file* file, sqlite3_int64* size) {
    return io(file)->xFileSize(real(file), size);
}

// The exclusive lock is what a closing connection needs before it copies its log into the
// database file and deletes the log; a retired file never gets it.
int guardedLock(sqlite3_file* file, int level) {
    // Shared passes, so reading still works; reserved, pending and exclusive report busy.
    if (guard(file)->retired && level > SQLITE_LOCK_SHARED)
        return SQLITE_BUSY;
    return io(file)->xLock(real(file), level);
}

int guardedUnlock(sqlite3_file* file, int level) {
    return io(file)->xUnlock(real(file), level);
}

int guardedCheckReservedLock(sqlite3_file* file, int* reserved) {
    return io(file)->xCheckReservedLock(real(file), reserved);
}

int guardedFileControl(sqlite3_file* file, int op, void* argument) {
    return io(file)->xFileControl(real(file), op, argument);
}

int guardedSectorSize(sqlite3_file* file) {
    return io(file)->xSectorSize(real(file));
}

int guardedDeviceCharacteristics(sqlite3_file* file) {
    return io(file)->xDeviceCharacteristics(real(file));
}

// Device and inode together identify a file whatever its name. A path that cannot be examined,
// such as a deleted file, counts as a different one.
bool sameFile(const std::string& path, dev_t device, ino_t inode) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && info.st_dev == device && info.st_ino == inode;
}

int guardedShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** map) {
    GuardFile* g = guard(file);
    // Mapping would create the index beside the database, which a file opened only to be looked at
    // must not do.
    if (g->looking)
        return SQLITE_IOERR_SHMOPEN;
    const int rc = io(file)->xShmMap(real(file), region, size, extend, map);
    struct stat info {};
    // The identity is taken after the first successful mapping, when the index is sure to have
    // been made. Later regions keep that first identity, so an index put there afterwards by
    // another program is not taken for this connection's own.
    if (rc == SQLITE_OK && !g->indexTracked && g->name &&
        ::stat((std::string(g->name) + "-shm").c_str(), &info) == 0) {
        g->indexTracked = true;
        g->indexDevice = info.st_dev;
        g->indexInode = info.st_ino;
    }
    return rc;
}

int guardedShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return io(file)->xShmLock(real(file), offset, n, flags);
}

void guardedShmBarrier(sqlite3_file* file) {
    io(file)->xShmBarrier(real(file));
}

int guardedShmUnmap(sqlite3_file* file, int deleteFlag) {
    // Without the delete flag the system layer lets go of the index but leaves it on disk for
    // whoever uses it now.
    return io(file)->xShmUnmap(real(file), guard(file)->retired ? 0 : deleteFlag);
}

int guardedFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pointer) {
    return io(file)->xFetch(real(file), offset, amount, pointer);
}

int guardedUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
    return io(file)->xUnfetch(real(file), offset, pointer);
}

// The methods of each version; a file gets the version of the system layer's file under it.
sqlite3_io_methods methodsOf(int version) {
    // Zeroed first, so methods beyond the given version stay null; SQLite looks at iVersion before
    // it calls them.
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = guardedClose;
    m.xRead = guardedRead;
    m.xWrite = guardedWrite;
    m.xTruncate = guardedTruncate;
    m.xSync = guardedSync;
    m.xFileSize = guardedFileSize;
    m.xLock = guardedLock;
    m.xUnlock = guardedUnlock;
    m.xCheckReservedLock = guardedCheckReservedLock;
    m.xFileControl = guardedFileControl;
    m.xSectorSize = guardedSectorSize;
    m.xDeviceCharacteristics = guardedDeviceCharacteristics;
    if (version >= 2) {
        m.xShmMap = guardedShmMap;
        m.xShmLock = guardedShmLock;
        m.xShmBarrier = guardedShmBarrier;
        m.xShmUnmap = guardedShmUnmap;
    }
    if (version >= 3) {
        m.xFetch = guardedFetch;
        m.xUnfetch = guardedUnfetch;
    }
    return m;
}

// Indexed by version minus one. The addresses of these entries also mark a file as opened here,
// which is what ours() tests.
const sqlite3_io_methods kMethods[3] = {methodsOf(1), methodsOf(2), methodsOf(3)};

GuardFile* ours(sqlite3_file* file) {
    if (!file)
        return nullptr;
    for (const sqlite3_io_methods& m : kMethods) {
        if (file->pMethods == &m)
            return guard(file);
    }
    return nullptr;
}

int guardedOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    GuardFile* g = guard(file);
    // SQLite calls xClose after a failed open only when pMethods is set, so an early return must
    // leave it null.
    g->base.pMethods = nullptr;
    const bool looking = vfs == &lookingVfs;
    if (looking) {
        // Logs, journals and temporary files are refused here, before the system layer can create
        // one.
        if (!(flags & SQLITE_OPEN_MAIN_DB))
            return SQLITE_CANTOPEN;
        // For example, read-write plus create plus main database becomes read-only plus main
        // database.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE |
                           SQLITE_OPEN_DELETEONCLOSE)) |
                SQLITE_OPEN_READONLY;
    }
    g->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kHeaderSize);
    g->name = name;
    g->tracked = false;
    g->retired = looking;
    g->looking = looking;
    g->headerNoted = false;
    g->indexTracked = false;
    const int rc = systemVfs->xOpen(systemVfs, name, g->real, flags, outFlags);
    // When the system layer set no methods there is nothing to close. When it did set them, even
    // on failure, the wrapper needs its own so that the close reaches the file below.
    if (!g->real->pMethods)
        return rc;
    // A version 2 file gets kMethods[1]; a version above 3 is held to 3, the newest set wrapped
    // here.
    g->base.pMethods = &kMethods[std::clamp(g->real->pMethods->iVersion, 1, 3) - 1];
    struct stat info {};
    // Examined after the open, so a database created by this very call has an identity too.
    if (rc == SQLITE_OK && name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) &&
        ::stat(name, &info) == 0) {
        g->tracked = true;
        g->device = info.st_dev;
        g->inode = info.st_ino;
    }
    return rc;
}

int refuseDelete(sqlite3_vfs*, const char*, int) {
    return SQLITE_IOERR_DELETE;
}

// Fewer than 16 bytes is a short read, which is not SQLITE_OK, so an emptied file gives false.
bool readHeader(sqlite3_file* file, FileHeader* header) {
    return io(file)->xRead(real(file), header->data(), kHeaderBytes, 0) == SQLITE_OK;
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

using Standing = FilesInFolder::Database;

// The cheap tests come first: identity under the name, then change time and size, and the header
// is read only when one of those moved. If a write moves the change time from 100 to 105, the next
// call reads the header once, finds it equal and remembers 105, so further calls skip the reading
// until the file changes again.
Standing standingOf(sqlite3_file* file) {
    GuardFile* g = ours(file);
    if (!g || !g->tracked)
        return Standing::Same;
    struct stat info {};
    if (::stat(g->name, &info) != 0 || info.st_dev != g->device || info.st_ino != g->inode)
        return Standing::Elsewhere;
    if (!g->headerNoted ||
        (sameTime(info.st_ctim, g->headerCheckedAt) && info.st_size == g->headerCheckedSize))
        return Standing::Same;
    FileHeader now{};
    if (!readHeader(file, &now) || now != g->header)
        return Standing::Rewritten;
    g->headerCheckedAt = info.st_ctim;
    g->headerCheckedSize = info.st_size;
    return Standing::Same;
}

// The connection's database file and its log (in write-ahead mode; the rollback journal
// otherwise, which is closed between transactions and not tracked).
std::pair<sqlite3_file*, sqlite3_file*> filesOf(sqlite3* db) {
    sqlite3_file* main = nullptr;
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &main) != SQLITE_OK)
        main = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK)
        log = nullptr;
    return {main, log};
}

sqlite3_vfs& guardedVfs() {
    static sqlite3_vfs vfs;
    static std::once_flag registered;
    // Both layers start as copies of the system's, so whatever is not replaced here keeps its
    // behaviour. Registering with 0 leaves the default layer as it was.
    std::call_once(registered, [] {
        systemVfs = sqlite3_vfs_find(nullptr);
        vfs = *systemVfs;
        vfs.pNext = nullptr;
        vfs.zName = "suite-guarded";
        // SQLite allocates this many bytes per file, which must hold the header and the system
        // layer's file behind it.
        vfs.szOsFile = kHeaderSize + systemVfs->szOsFile;
        vfs.xOpen = guardedOpen;
        sqlite3_vfs_register(&vfs, 0);
        // Both share guardedOpen(), which tells them apart by the address of the layer it is
        // given.
        lookingVfs = vfs;
        lookingVfs.zName = "suite-looking";
        lookingVfs.xDelete = refuseDelete;
        sqlite3_vfs_register(&lookingVfs, 0);
    });
    return vfs;
}

} // namespace

const char* guardedVfsName() {
    return guardedVfs().zName;
}

const char* lookingVfsName() {
    guardedVfs();
    return lookingVfs.zName;
}

bool plainHeader(const FileHeader& header) {
    static const char kPlain[] = "SQLite format 3";
    // The text has 15 characters; its closing null byte is the sixteenth compared.
    return std::memcmp(header.data(), kPlain, kHeaderBytes) == 0;
}

std::optional<FileHeader> databaseHeader(sqlite3* db, bool note) {
    GuardFile* g = db ? ours(filesOf(db).first) : nullptr;
    FileHeader header{};
    if (!g || !readHeader(&g->base, &header))
        return std::nullopt;
    struct stat info {};
    // The header is returned even when it cannot be noted; standingOf() then goes on judging by
    // identity alone.
    if (note && g->tracked && ::stat(g->name, &info) == 0) {
        g->headerNoted = true;
        g->header = header;
        g->headerCheckedAt = info.st_ctim;
        g->headerCheckedSize = info.st_size;
    }
    return header;
}

bool filesStillInFolder(sqlite3* db) {
    const FilesInFolder files = filesInFolder(db);
    return files.database == Standing::Same && files.log;
}

FilesInFolder filesInFolder(sqlite3* db) {
    if (!db)
        return {};
    const auto [main, log] = filesOf(db);
    // Only a database file ever has its header noted, so the log is judged purely by identity.
    return {standingOf(main), standingOf(log) == Standing::Same};
}

// Call it while the connection is still open, since the names and identities live in its open
// files. Unlinking removes just the name; descriptors already open keep working.
void removeOwnLogAndIndex(sqlite3* db) {
    if (!db)
        return;
    const auto [main, log] = filesOf(db);
    if (const GuardFile* g = ours(log); g && g->tracked && sameFile(g->name, g->device, g->inode))
        ::unlink(g->name);
    if (const GuardFile* g = ours(main); g && g->indexTracked) {
        const std::string index = std::string(g->name) + "-shm";
        if (sameFile(index, g->indexDevice, g->indexInode))
            ::unlink(index.c_str());
    }
}

// Call it before closing the connection. Nothing clears the mark again, so a retired file stays so
// until it is closed.
void retireFiles(sqlite3* db) {
    if (!db)
        return;
    const auto [main, log] = filesOf(db);
    for (sqlite3_file* file : {main, log}) {
        if (GuardFile* g = ours(file))
            g->retired = true;
    }
}

} // namespace platform::db::detail

/*
 * Keeps one process-wide count of syncs, fed by SQLite through a wrapping VFS and by direct calls
 * to the two sync functions at the end. Installing copies the default VFS, changes its name, file
 * size and open method, and registers the copy as the new default. Each file opened through it
 * then carries a table of methods that forward to the real file, and the sync method adds one on
 * the way. Installation must come first, since a connection keeps the VFS it was opened with.
 */
#include "bench/support/SyncCounter.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace Vantrel::Bench {
namespace {

// Relaxed order is enough: only the total matters, and no other data is published through it.
std::atomic<std::uint64_t> syncs{0};

sqlite3_vfs* real = nullptr;
// Static, because SQLite keeps the pointer to a registered VFS.
sqlite3_vfs counting;

// Our file: the real VFS's file follows it in the same allocation.
struct CountingFile {
    // Must stay first: SQLite passes a sqlite3_file pointer, which is cast back to CountingFile.
    sqlite3_file base;
    sqlite3_file* inner;
};

sqlite3_file* innerOf(sqlite3_file* f) {
    return reinterpret_cast<CountingFile*>(f)->inner;
}

// Frees nothing: the memory of both files belongs to SQLite.
int xClose(sqlite3_file* f) {
    return innerOf(f)->pMethods->xClose(innerOf(f));
}
int xRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return innerOf(f)->pMethods->xRead(innerOf(f), out, amount, offset);
}
int xWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    return innerOf(f)->pMethods->xWrite(innerOf(f), data, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return innerOf(f)->pMethods->xTruncate(innerOf(f), size);
}
// Counted before forwarding, so a failed sync counts too.
int xSync(sqlite3_file* f, int flags) {
    syncs.fetch_add(1, std::memory_order_relaxed);
    return innerOf(f)->pMethods->xSync(innerOf(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return innerOf(f)->pMethods->xFileSize(innerOf(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return innerOf(f)->pMethods->xLock(innerOf(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return innerOf(f)->pMethods->xUnlock(innerOf(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return innerOf(f)->pMethods->xCheckReservedLock(innerOf(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return innerOf(f)->pMethods->xFileControl(innerOf(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return innerOf(f)->pMethods->xSectorSize(innerOf(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return innerOf(f)->pMethods->xDeviceCharacteristics(innerOf(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return innerOf(f)->pMethods->xShmMap(innerOf(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return innerOf(f)->pMethods->xShmLock(innerOf(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    innerOf(f)->pMethods->xShmBarrier(innerOf(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return innerOf(f)->pMethods->xShmUnmap(innerOf(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return innerOf(f)->pMethods->xFetch(innerOf(f), offset, amount, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return innerOf(f)->pMethods->xUnfetch(innerOf(f), offset, page);
}

// Filled by position, so the order must follow sqlite3_io_methods. Version 3 tells SQLite it may
// call the shared-memory and the fetch methods.
const sqlite3_io_methods methods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

// SQLite allocates szOsFile bytes for `file`, so there is room for the real file right after ours.
int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ours = reinterpret_cast<CountingFile*>(file);
    ours->inner = reinterpret_cast<sqlite3_file*>(ours + 1);
    const int rc = real->xOpen(real, name, ours->inner, flags, outFlags);
    // SQLite calls xClose only when pMethods is set.
    ours->base.pMethods = ours->inner->pMethods ? &methods : nullptr;
    if (ours->inner->pMethods && ours->inner->pMethods->iVersion < 3) {
        // The forwarding table claims version 3: a real file without the later methods
        // cannot be wrapped.
        ours->inner->pMethods->xClose(ours->inner);
        // Cleared so that SQLite does not close the real file a second time.
        ours->base.pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    return rc;
}

}  // namespace

// If the installation throws, the flag stays unset and a later call tries again.
void CountSqliteSyncs() {
    static std::once_flag once;
    std::call_once(once, [] {
        real = sqlite3_vfs_find(nullptr);
        if (real == nullptr)
            throw std::runtime_error("no SQLite VFS to wrap");
        counting = *real;
        counting.zName = "vantrel-bench-sync-counting";
        // Room for both: if ours takes 16 bytes and the real file 120, SQLite allocates 136.
        counting.szOsFile = static_cast<int>(sizeof(CountingFile)) + real->szOsFile;
        // The other methods (delete, access, randomness, time, ...) are the real VFS's own and
        // see a copy of its fields, pAppData included.
        counting.xOpen = xOpen;
        if (sqlite3_vfs_register(&counting, 1) != SQLITE_OK)
            throw std::runtime_error("cannot install the sync-counting SQLite VFS");
    });
}

// A running total that is not reset: take it before and after, and subtract.
std::uint64_t SyncCount() {
    return syncs.load(std::memory_order_relaxed);
}

int Fdatasync(int fd) {
    syncs.fetch_add(1, std::memory_order_relaxed);
    return ::fdatasync(fd);
}

int Fsync(int fd) {
    syncs.fetch_add(1, std::memory_order_relaxed);
    return ::fsync(fd);
}

}  // namespace Vantrel::Bench

#include "tests/engine/FaultyVfs.h"

#include <sqlite3.h>

#include <array>
#include <stdexcept>

namespace Vantrel::Testing {
namespace {

using Operation = FaultyVfs::Operation;
using Fault = FaultyVfs::Fault;

struct State {
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    std::array<std::uint64_t, 3> counts{};
    bool armed = false;
    Operation operation = Operation::Write;
    std::uint64_t n = 0;
    Fault fault = Fault::IoError;
    bool failing = false;  // a lasting fault has struck
    bool suspended = false;
    std::uint64_t injected = 0;
};

State& state() {
    static State s;
    return s;
}

// The code to return for this operation: SQLITE_OK to let it through.
int Check(Operation operation, int ioErrorCode) {
    State& s = state();
    if (s.suspended)
        return SQLITE_OK;
    const std::uint64_t count = ++s.counts[static_cast<std::size_t>(operation)];
    if (!s.armed || s.operation != operation)
        return SQLITE_OK;
    if (!s.failing) {
        if (count != s.n)
            return SQLITE_OK;
        if (s.fault != Fault::Busy)
            s.failing = true;
    }
    ++s.injected;
    switch (s.fault) {
        case Fault::IoError:
            return ioErrorCode;
        case Fault::DiskFull:
            return SQLITE_FULL;
        case Fault::Busy:
            s.armed = false;  // once
            return SQLITE_BUSY;
    }
    return ioErrorCode;
}

struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (const int rc = Check(Operation::Write, SQLITE_IOERR_WRITE); rc != SQLITE_OK)
        return rc;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int rc = Check(Operation::Write, SQLITE_IOERR_TRUNCATE); rc != SQLITE_OK)
        return rc;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (const int rc = Check(Operation::Sync, SQLITE_IOERR_FSYNC); rc != SQLITE_OK)
        return rc;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    if (const int rc = Check(Operation::Lock, SQLITE_IOERR_LOCK); rc != SQLITE_OK)
        return rc;
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    // Only taking a lock can fail; releasing one never does.
    if (flags & SQLITE_SHM_LOCK) {
        if (const int rc = Check(Operation::Lock, SQLITE_IOERR_SHMLOCK); rc != SQLITE_OK)
            return rc;
    }
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

sqlite3_vfs* RealVfs(sqlite3_vfs*) {
    return state().real;
}

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    File* shim = reinterpret_cast<File*>(file);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->real->pMethods = nullptr;
    const int rc = RealVfs(vfs)->xOpen(RealVfs(vfs), name, shim->real, flags, outFlags);
    // SQLite closes a file whose methods are set, even when opening failed.
    shim->base.pMethods = shim->real->pMethods ? &kMethods : nullptr;
    return rc;
}
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    return RealVfs(vfs)->xDelete(RealVfs(vfs), name, syncDir);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return RealVfs(vfs)->xAccess(RealVfs(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return RealVfs(vfs)->xFullPathname(RealVfs(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) {
    return RealVfs(vfs)->xDlOpen(RealVfs(vfs), name);
}
void DlError(sqlite3_vfs* vfs, int size, char* out) {
    RealVfs(vfs)->xDlError(RealVfs(vfs), size, out);
}
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return RealVfs(vfs)->xDlSym(RealVfs(vfs), handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) {
    RealVfs(vfs)->xDlClose(RealVfs(vfs), handle);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
    return RealVfs(vfs)->xRandomness(RealVfs(vfs), size, out);
}
int Sleep(sqlite3_vfs* vfs, int micros) {
    return RealVfs(vfs)->xSleep(RealVfs(vfs), micros);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) {
    return RealVfs(vfs)->xCurrentTime(RealVfs(vfs), out);
}
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return RealVfs(vfs)->xGetLastError(RealVfs(vfs), size, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return RealVfs(vfs)->xCurrentTimeInt64(RealVfs(vfs), out);
}
int SetSystemCall(sqlite3_vfs* vfs, const char* name, sqlite3_syscall_ptr call) {
    return RealVfs(vfs)->xSetSystemCall(RealVfs(vfs), name, call);
}
sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs* vfs, const char* name) {
    return RealVfs(vfs)->xGetSystemCall(RealVfs(vfs), name);
}
const char* NextSystemCall(sqlite3_vfs* vfs, const char* name) {
    return RealVfs(vfs)->xNextSystemCall(RealVfs(vfs), name);
}

}  // namespace

FaultyVfs::FaultyVfs() {
    State& s = state();
    if (s.real)
        throw std::logic_error("FaultyVfs: one at a time");
    sqlite3_initialize();
    s = State{};
    s.real = sqlite3_vfs_find(nullptr);
    if (!s.real || s.real->iVersion < 3)
        throw std::runtime_error("FaultyVfs: no default file system of version 3 to wrap");
    sqlite3_vfs& vfs = s.vfs;
    vfs.iVersion = 3;
    vfs.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
    vfs.mxPathname = s.real->mxPathname;
    vfs.zName = "vantrel-faulty";
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    vfs.xSetSystemCall = SetSystemCall;
    vfs.xGetSystemCall = GetSystemCall;
    vfs.xNextSystemCall = NextSystemCall;
    if (sqlite3_vfs_register(&vfs, 1) != SQLITE_OK)
        throw std::runtime_error("FaultyVfs: cannot register the file system");
}

FaultyVfs::~FaultyVfs() {
    State& s = state();
    sqlite3_vfs_unregister(&s.vfs);
    sqlite3_vfs_register(s.real, 1);
    s.real = nullptr;
}

void FaultyVfs::Arm(Operation operation, std::uint64_t n, Fault fault) {
    State& s = state();
    s.counts = {};
    s.armed = true;
    s.failing = false;
    s.operation = operation;
    s.n = n;
    s.fault = fault;
}

void FaultyVfs::Disarm() {
    state().armed = false;
    state().failing = false;
}

void FaultyVfs::Suspend(bool suspended) {
    state().suspended = suspended;
}

std::uint64_t FaultyVfs::Count(Operation operation) const {
    return state().counts[static_cast<std::size_t>(operation)];
}

std::uint64_t FaultyVfs::Injected() const {
    return state().injected;
}

void FaultyVfs::ResetCounts() {
    state().counts = {};
}

std::string ToString(FaultyVfs::Operation operation) {
    switch (operation) {
        case Operation::Write:
            return "write";
        case Operation::Sync:
            return "sync";
        case Operation::Lock:
            return "lock";
    }
    return "?";
}

std::string ToString(FaultyVfs::Fault fault) {
    switch (fault) {
        case Fault::IoError:
            return "IoError";
        case Fault::DiskFull:
            return "DiskFull";
        case Fault::Busy:
            return "Busy";
    }
    return "?";
}

}  // namespace Vantrel::Testing

#pragma once
// A file system for SQLite that fails on request: the Nth write, sync or lock (counted over
// every file of every connection from the moment it is armed) fails with an I/O error, a
// full disk or a busy lock. An I/O error or a full disk stays until disarmed, as a full disk
// does; a busy lock fails once, as a lock another process held for a moment. Made the
// default file system while it exists, so the code under test needs no change.

#include <cstdint>
#include <string>

namespace Vantrel::Testing {

class FaultyVfs {
public:
    enum class Operation { Write, Sync, Lock };
    enum class Fault { IoError, DiskFull, Busy };

    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // From now on the `n`th `operation` (1-based) fails with `fault`; counting restarts.
    void Arm(Operation operation, std::uint64_t n, Fault fault);
    void Disarm();
    // While suspended nothing is counted and nothing fails.
    void Suspend(bool suspended);
    // Operations of that kind since the last Arm (or since made).
    std::uint64_t Count(Operation operation) const;
    // Operations failed since made.
    std::uint64_t Injected() const;
    // Counting restarts without arming anything.
    void ResetCounts();
};

std::string ToString(FaultyVfs::Operation operation);
std::string ToString(FaultyVfs::Fault fault);

}  // namespace Vantrel::Testing

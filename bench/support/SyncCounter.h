#pragma once
// Counts the syncs that reach the disk, for benchmarks that must show how many a durable
// commit costs. SQLite's syncs are counted by a VFS wrapped around the default one (installed
// as the new default, so every database opened afterwards goes through it); a benchmark that
// syncs a file itself counts through Fdatasync or Fsync.

#include <cstdint>

namespace Vantrel::Bench {

// Installs the counting VFS once; later calls do nothing. Call before opening a database.
void CountSqliteSyncs();

// Syncs counted so far: SQLite's (once installed) plus those made through Fdatasync.
std::uint64_t SyncCount();

// ::fdatasync and ::fsync, counted. Return their result.
int Fdatasync(int fd);
int Fsync(int fd);

}  // namespace Vantrel::Bench

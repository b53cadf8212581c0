#pragma once
// Child processes for work that needs a process of its own (the kit's services are
// process-wide): starting one (a fork running a function, or a program), waiting for it, telling
// how it ended, and a pool that runs numbered tasks each in a child, at most a few at a time.
// POSIX only; every call is made from one thread of the parent.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vantrel::Testing {

// How a child ended, from its wait status: "exited with code 1", "was ended by signal 9
// (Killed)".
std::string DescribeExit(int status);
// Whether it exited with code 0.
bool ExitedCleanly(int status);

// Forks a child that runs `body` and exits with what it returns (1 when it throws; the child
// never returns into the caller). Standard output and error are flushed first, so that the
// child does not write the parent's buffered text again. std::runtime_error when no process
// can be started.
pid_t ForkChild(const std::function<int()>& body);

// Starts `program` with `args` (without the program's own name) and the environment `env`
// ("NAME=value" each), its standard output and error both written to the file `output`.
// std::runtime_error when it cannot be started.
pid_t SpawnProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& env, const std::filesystem::path& output);

// Waits for the child `pid` to end and returns its wait status (interrupted waits retried).
int WaitChild(pid_t pid);

// A child of the pool that ended.
struct FinishedChild {
    std::size_t task = 0;
    int status = 0;  // the wait status
    std::chrono::milliseconds elapsed{0};
};

// Runs tasks 0 to `tasks` - 1 in order, at most `jobs` (at least 1) at a time. `start` starts
// the task's child and returns its process, or nothing when it settled the task without one
// (then `finished` is not called for it); `finished` hears each child as it ends, in the order
// they end. When `start` throws, the children already running are waited for, then the
// exception goes on.
void RunInChildren(std::size_t tasks, unsigned jobs,
                   const std::function<std::optional<pid_t>(std::size_t task)>& start,
                   const std::function<void(const FinishedChild&)>& finished);

}  // namespace Vantrel::Testing

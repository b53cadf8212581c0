/*
 * Starts child processes by fork or posix_spawn, reaps them with waitpid and turns their wait
 * statuses into text or a yes/no answer. The pool leaves starting to its `start` callback, keeps a
 * table of the pids it got back, and matches each reaped pid to its task before reporting it. A
 * pid can be reaped once, so a child belongs either to the pool or to a WaitChild call, not to
 * both.
 */
#include "testing/child_pool/ChildPool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace Vantrel::Testing {

std::string DescribeExit(int status) {
    if (WIFEXITED(status))
        return "exited with code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    return "ended with wait status " + std::to_string(status);
}

// Both tests are needed: on Linux a child killed by signal 9 has wait status 9, whose exit-code
// bits are 0, so the code alone would look like success.
bool ExitedCleanly(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

pid_t ForkChild(const std::function<int()>& body) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error(std::string("cannot start a process: ") + std::strerror(errno));
    if (pid == 0) {
        int code = 1;
        try {
            code = body();
        } catch (const std::exception& e) {
            std::cerr << "child process: " << e.what() << std::endl;
        } catch (...) {
            std::cerr << "child process: an unknown exception" << std::endl;
        }
        // _exit skips the destructors and atexit handlers inherited from the parent, and flushes
        // nothing itself, so the child's output is pushed out here.
        std::cout.flush();
        std::cerr.flush();
        ::_exit(code);
    }
    return pid;
}

pid_t SpawnProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& env, const std::filesystem::path& output) {
    // argv and envp hold pointers into these strings, so each store is filled completely before
    // its pointers are taken: later growth could move the strings. Both arrays end with a null
    // pointer, as posix_spawn requires.
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = env;
    std::vector<char*> envp;
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order matters: standard output is opened on the file first, then standard error is made
    // a duplicate of it. Sharing one open file also shares the offset, so neither stream
    // overwrites the other.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    // posix_spawn returns the error number instead of setting errno, and takes `program` as a path
    // without searching PATH.
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(rc));
    return pid;
}

int WaitChild(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error(std::string("waiting for a child process: ") +
                                     std::strerror(errno));
    }
    return status;
}

void RunInChildren(std::size_t tasks, unsigned jobs,
                   const std::function<std::optional<pid_t>(std::size_t)>& start,
                   const std::function<void(const FinishedChild&)>& finished) {
    using Clock = std::chrono::steady_clock;
    struct Running {
        pid_t pid;
        std::size_t task;
        Clock::time_point started;
    };
    std::vector<Running> running;
    // With 0 jobs nothing would ever start and the outer loop would spin forever.
    jobs = std::max(1u, jobs);
    std::size_t next = 0;
    try {
        while (next < tasks || !running.empty()) {
            while (next < tasks && running.size() < jobs) {
                const std::size_t task = next++;
                if (const std::optional<pid_t> pid = start(task))
                    running.push_back({*pid, task, Clock::now()});
            }
            // Since jobs is at least 1, an empty table here means that no tasks are left and
            // `start` settled the last ones itself. Waiting now would fail for want of a child;
            // continuing ends the loop.
            if (running.empty())
                continue;
            int status = 0;
            // Waits for whichever child ends first. This also reaps children started outside the
            // pool, whose status is then dropped, so the caller can't wait for them afterwards.
            const pid_t pid = ::waitpid(-1, &status, 0);
            if (pid < 0) {
                if (errno == EINTR)
                    continue;
                throw std::runtime_error(std::string("waiting for the child processes: ") +
                                         std::strerror(errno));
            }
            const auto it = std::find_if(running.begin(), running.end(),
                                         [pid](const Running& r) { return r.pid == pid; });
            if (it == running.end())
                continue;  // a child the caller started otherwise
            const FinishedChild child{
                it->task, status,
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - it->started)};
            // The entry goes before the callback runs: if `finished` throws, the handler below
            // must not wait for this already reaped pid again.
            running.erase(it);
            finished(child);
        }
    } catch (...) {
        // No child is left behind unwaited for.
        for (const Running& r : running) {
            // A failed wait is swallowed so that the remaining children are still waited for and
            // the first exception is the one rethrown.
            try {
                (void)WaitChild(r.pid);
            } catch (const std::exception&) {
            }
        }
        throw;
    }
}

}  // namespace Vantrel::Testing

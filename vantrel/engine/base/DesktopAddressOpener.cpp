/*
 * Turns an address into a child process: the returned function rejects unusable text, resolves the
 * program to an executable file, spawns it and leaves the wait for its exit to a detached thread.
 * Each of these failures ends in a warning in the engine log and a plain return, so the caller
 * gets no result back. Calls share no state of their own; the program name travels inside the
 * returned function.
 */
#include "vantrel/engine/base/DesktopAddressOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "vantrel/engine/base/EngineLog.h"

extern char** environ;

namespace Vantrel::Engine {

namespace {

std::optional<std::string> findProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        if (::access(program.c_str(), X_OK) == 0)
            return program;
        return std::nullopt;
    }
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        std::string_view folder = rest.substr(0, colon);
        // At the last entry there is no colon, so the rest must be emptied here: npos + 1 wraps to
        // 0 and would yield the same entry forever.
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (folder.empty())
            continue;  // an empty entry would mean the working folder: not searched
        const std::string candidate = (std::filesystem::path(folder) / program).string();
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

void open(const std::string& program, const std::string& address) {
    if (address.empty() || address.front() == '-') {
        EngineLog::Warning("DesktopAddressOpener: not an address, not opened: \"" + address + "\"");
        return;
    }
    const std::optional<std::string> executable = findProgram(program);
    if (!executable) {
        EngineLog::Warning("DesktopAddressOpener: " + program +
                           " not found; not opened: " + address);
        return;
    }
    // The pointers borrow from both strings, which outlive the spawn call. The child sees the
    // program name as given, while the file started is the path found.
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(address.c_str()),
                            nullptr};
    pid_t child = 0;
    // posix_spawn returns the error number itself, so the message is made from that and not from
    // errno.
    const int failed =
        ::posix_spawn(&child, executable->c_str(), nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        EngineLog::Warning("DesktopAddressOpener: could not start " + *executable + ": " +
                           std::strerror(failed));
        return;
    }
    // The opener may take a while (it can wait for the browser); reap it off this thread.
    std::thread([child] {
        int status = 0;
        // A signal can interrupt the wait, so it is repeated; an unreaped child would stay a
        // zombie while this process runs.
        while (::waitpid(child, &status, 0) == -1 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

AddressOpener DesktopAddressOpener(std::string program) {
    return [program = std::move(program)](const std::string& address) { open(program, address); };
}

}  // namespace Vantrel::Engine

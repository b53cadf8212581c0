// The child of the crash test: runs the workload against a settings store until it is
// killed, writing the number of every Save that returned to the file descriptor it is given.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/storage/SettingsStore.h"
#include "tests/engine/SettingsStoreCrashWorkload.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <database file> <acknowledgement fd>\n", argv[0]);
        return 2;
    }
    const int ackFd = std::atoi(argv[2]);
    try {
        Vantrel::Engine::SettingsStore store(argv[1]);
        std::int64_t i = store.HasKey("last") ? store.GetInt("last") + 1 : 0;
        for (;; ++i) {
            Vantrel::Testing::CrashWorkload::Step(
                i,
                [&](const std::string& k, std::int64_t v) {
                    store.SetInt(k, static_cast<std::int32_t>(v));
                },
                [&](const std::string& k, const std::string& v) { store.SetString(k, v); },
                [&](const std::string& k) { store.DeleteKey(k); });
            store.Save();
            // Written in one piece (smaller than PIPE_BUF), so the parent never sees half of it.
            if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i))
                return 3;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "crash child: %s\n", e.what());
        return 1;
    }
}

// Crash safety of the settings store, for real: a child process saves numbered values in a
// loop and acknowledges every Save on a pipe; it is killed with SIGKILL at random moments
// (while starting, recovering or committing), and after every kill the database must pass
// integrity_check and hold every acknowledged Save, whole.
//
// VANTREL_STORE_CRASH_ROUNDS sets the number of kills (default 240; nightly runs use more),
// VANTREL_STORE_CRASH_SEED replays the timings of a failed run.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "vantrel/engine/storage/SettingsStore.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"
#include "tests/engine/SettingsStoreCrashWorkload.h"
#include "tests/engine/SqliteTestSupport.h"

extern char** environ;

namespace Vantrel::Engine {
namespace {

using Clock = std::chrono::steady_clock;
namespace Workload = Testing::CrashWorkload;

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

class CrashChild {
public:
    explicit CrashChild(const std::filesystem::path& database) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        readFd = fds[0];
        // Only the write end goes to the child.
        fcntl(fds[1], F_SETFD, 0);
        const std::string fdText = std::to_string(fds[1]);
        const std::string file = database.string();
        std::vector<char*> args = {const_cast<char*>(VANTREL_STORE_CRASH_CHILD),
                                   const_cast<char*>(file.c_str()),
                                   const_cast<char*>(fdText.c_str()), nullptr};
        const int rc =
            posix_spawn(&pid, VANTREL_STORE_CRASH_CHILD, nullptr, nullptr, args.data(), environ);
        close(fds[1]);
        if (rc != 0)
            throw std::runtime_error("cannot start " + std::string(VANTREL_STORE_CRASH_CHILD));
    }
    ~CrashChild() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(readFd);
    }

    // Reads acknowledgements until `deadline` (or EOF when `toEnd`). Returns false at EOF.
    bool Read(Clock::time_point deadline, bool toEnd = false) {
        for (;;) {
            int timeout = -1;
            if (!toEnd) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                if (left.count() <= 0)
                    return true;
                timeout = static_cast<int>(left.count());
            }
            pollfd p{readFd, POLLIN, 0};
            if (poll(&p, 1, timeout) <= 0)
                continue;
            char chunk[4096];
            const ssize_t n = read(readFd, chunk, sizeof chunk);
            if (n <= 0)
                return false;
            buffer.append(chunk, static_cast<std::size_t>(n));
            while (buffer.size() >= sizeof(std::int64_t)) {
                std::int64_t i;
                std::memcpy(&i, buffer.data(), sizeof i);
                buffer.erase(0, sizeof i);
                acknowledged.push_back(i);
            }
        }
    }

    // Kills the child and collects what it acknowledged before it died. Returns the wait status.
    int Kill() {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        Read({}, true);
        return status;
    }

    std::vector<std::int64_t> acknowledged;

private:
    pid_t pid = -1;
    int readFd = -1;
    std::string buffer;
};

TEST(SettingsStoreCrashTest, KilledWhileSavingNeverLosesAnAcknowledgedSave) {
    const std::uint64_t rounds = envNumber("VANTREL_STORE_CRASH_ROUNDS", 240);
    const std::uint64_t seed = envNumber("VANTREL_STORE_CRASH_SEED", std::random_device{}());
    SCOPED_TRACE("VANTREL_STORE_CRASH_SEED=" + std::to_string(seed));
    std::mt19937_64 random(seed);

    Testing::LogCapture log;
    Testing::TempDir dir;
    const auto database = dir.Path() / SettingsStore::kFileName;
    const auto check = dir.Path() / "check";

    Workload::Model model;
    std::int64_t modelLast = -1;     // the model holds Saves 0..modelLast
    std::int64_t acknowledged = -1;  // the highest Save any child acknowledged
    int killedWhileSaving = 0;
    const auto started = Clock::now();

    for (std::uint64_t round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        CrashChild child(database);
        // A few kills land while the child opens the store and recovers the log; the rest
        // once it is saving, at a random moment of its loop.
        const bool early = random() % 5 == 0;
        if (early) {
            child.Read(Clock::now() + std::chrono::microseconds(random() % 4000));
        } else {
            const auto giveUp = Clock::now() + std::chrono::seconds(30);
            while (child.acknowledged.empty() && Clock::now() < giveUp) {
                if (!child.Read(Clock::now() + std::chrono::milliseconds(5)))
                    break;
            }
            ASSERT_FALSE(child.acknowledged.empty())
                << "the child acknowledged nothing within 30 s";
            child.Read(Clock::now() + std::chrono::microseconds(random() % 20000));
        }
        const int status = child.Kill();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself (status " << status << ")";
        if (!child.acknowledged.empty()) {
            ++killedWhileSaving;
            for (std::size_t k = 1; k < child.acknowledged.size(); ++k) {
                ASSERT_EQ(child.acknowledged[k], child.acknowledged[k - 1] + 1);
            }
            ASSERT_EQ(child.acknowledged.front(), acknowledged + 1)
                << "the child did not resume after the last Save";
            acknowledged = child.acknowledged.back();
        }

        // Checked on a copy, so that the next child finds the files exactly as the kill left them.
        std::filesystem::remove_all(check);
        std::filesystem::create_directories(check);
        for (const char* suffix : {"", "-wal"}) {
            const std::filesystem::path from(database.string() + suffix);
            if (std::filesystem::exists(from)) {
                std::filesystem::copy_file(
                    from, std::filesystem::path((check / "copy.sqlite").string() + suffix));
            }
        }
        if (!std::filesystem::exists(check / "copy.sqlite")) {
            ASSERT_EQ(acknowledged, -1) << "the database is gone";
            continue;
        }
        Testing::SqliteConnection db(check / "copy.sqlite");
        ASSERT_EQ(db.QueryText("PRAGMA integrity_check"), "ok");
        // A kill while the very first child set the file up can leave it without the table.
        const bool hasTable =
            db.QueryText("SELECT count(*) FROM sqlite_master WHERE name = 'settings'") == "1";
        const auto rows =
            hasTable ? db.Rows() : std::map<std::string, Testing::SqliteConnection::Value>{};
        std::int64_t last = -1;
        if (auto it = rows.find("last"); it != rows.end())
            last = std::get<long long>(it->second);
        // Every acknowledged Save is there; at most one more committed just before the kill.
        ASSERT_GE(last, acknowledged);
        ASSERT_LE(last, acknowledged + 1);
        while (modelLast < last)
            Workload::Apply(model, ++modelLast);
        ASSERT_EQ(rows, model) << "the database does not hold exactly Saves 0.." << last;
        // The next child continues from `last`, so a Save it commits before the kill
        // acknowledges counts from there.
        acknowledged = last;
    }

    std::printf("%llu kills, %d while saving, %lld saves survived (seed %llu)\n",
                static_cast<unsigned long long>(rounds), killedWhileSaving,
                static_cast<long long>(modelLast + 1), static_cast<unsigned long long>(seed));
    // The store itself reads the crashed files back.
    SettingsStore store(database);
    EXPECT_EQ(store.GetInt("last"), modelLast);
    EXPECT_EQ(store.GetString("text." + std::to_string(modelLast % 64)), Workload::Text(modelLast));
    EXPECT_GE(killedWhileSaving, static_cast<int>(rounds / 2))
        << "too few kills landed while the child was saving";
    EXPECT_FALSE(log.Contains(LogLevel::Error, "settings store"))
        << "the store found a damaged file";
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(240));
}

}  // namespace
}  // namespace Vantrel::Engine

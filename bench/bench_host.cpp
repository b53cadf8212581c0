// The kit's start-up as a game on Android meets it: the VM is already there (the app's), and
// the game thread makes the runtime with the kit's start-up entries and runs the first frame.
//
//   BM_Kit_StartupWithVm           a fresh process per iteration (the kit's services start
//                                  once per process): the VM and the simulated device are made
//                                  first, untimed; then GameHost (runtime, start-up entries,
//                                  data folder from getFilesDir, assets from the package) to
//                                  the end of the first frame, timed in the child
//   BM_Baseline_StoreOpenReadAll   open the same settings store the kit opens at start-up and
//                                  read every key in it (counter: keys)
//
//   BM_Kit_StartupStubPlugins      for comparison: the same start-up without a VM, on the
//                                  stand-in plugins
//
// Goal: the kit's start-up with the VM at most twice the baseline. (VANTREL_BENCH_HOST_SPLIT=1
// makes a child print the start-up and the first frame apart; VANTREL_BENCH_JVM_OPTIONS adds
// options, blank-separated, to the children's VM: a class-data archive, class-load logging.)

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/Goals.h"
#include "testing/simulated_device/SimulatedDevice.h"
#include "vantrel/engine/java/Java.h"
#include "vantrel/engine/storage/SettingsStore.h"
#include "vantrel/host/GameHost.h"
#include "vantrel/vantrel.h"

extern char** environ;

namespace {

using namespace Vantrel;

std::filesystem::path dataFolder;
std::string self;

// Starts the VM and a device whose files folder and package assets are the given ones.
void startDevice(const std::string& data) {
    Engine::Java::EmbeddedVmOptions vm;
    if (const char* extra = std::getenv("VANTREL_BENCH_JVM_OPTIONS")) {
        std::string text = extra;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find(' ', at), text.size());
            if (end > at)
                vm.jvmOptions.push_back(text.substr(at, end - at));
            at = end + 1;
        }
    }
    Testing::Android::SimulatedDevice::StartVm(std::move(vm));
    Testing::Android::SimulatedDevice device = Testing::Android::SimulatedDevice::Install();
    device.Handle().Call("setDirectories", data, data + "/cache");
    device.Handle().Call("setAssetsFolder", std::string(VANTREL_SAMPLE_ASSETS));
}

// The child of one iteration: prints the seconds from GameHost to the end of the first frame
// and the Java calls the doubles journaled by then. Without a VM the kit takes its stand-in
// plugins (data folder and asset folder given).
int childStartup(const std::string& data, bool withVm) {
    Host::HostOptions options;
    if (withVm) {
        startDevice(data);
    } else {
        options.dataDirectory = data;
        options.assetRoot = VANTREL_SAMPLE_ASSETS;
    }
    const auto start = std::chrono::steady_clock::now();
    double seconds = 0;
    std::size_t javaCalls = 0;
    {
        Host::GameHost host(std::move(options));
        const auto made = std::chrono::steady_clock::now();
        host.Tick(1.0 / 60);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (std::getenv("VANTREL_BENCH_HOST_SPLIT")) {
            std::fprintf(
                stderr, "bench_host: start-up %.3f ms, first frame %.3f ms\n",
                std::chrono::duration<double, std::milli>(made - start).count(),
                seconds * 1000 - std::chrono::duration<double, std::milli>(made - start).count());
        }
        if (withVm) {
            javaCalls = Engine::Java::JavaObject::CallStatic<std::int32_t>(
                Testing::Android::kJournalClass, "size");
        }
        host.Quit();
    }
    std::printf("%.9f %zu\n", seconds, javaCalls);
    return 0;
}

// A first launch, so the store holds what the kit keeps (its flags, three stages cleared).
int childPrepare(const std::string& data) {
    startDevice(data);
    if (vantrel_start(nullptr) != VANTREL_OK) {
        std::fprintf(stderr, "bench_host: %s\n", vantrel_last_error());
        return 1;
    }
    vantrel_stage next{};
    for (int i = 0; i < 3; ++i)
        vantrel_stage_clear(&next);
    for (int i = 0; i < 10; ++i)
        vantrel_tick(1.0 / 60);
    return vantrel_quit() == VANTREL_OK ? 0 : 1;
}

std::string runChild(const std::vector<std::string>& args) {
    std::vector<char*> argv{self.data()};
    std::vector<std::string> copy = args;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0)
        throw std::runtime_error("posix_spawn failed");
    std::string text;
    std::array<char, 256> buffer{};
    for (ssize_t n; (n = read(out[0], buffer.data(), buffer.size())) > 0;)
        text.append(buffer.data(), static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the benchmark's child failed: " + text);
    return text;
}

std::vector<std::string> storeKeys() {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    const std::string file = (dataFolder / "settings.sqlite").string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT key FROM settings", -1, &select, nullptr);
        while (select && sqlite3_step(select) == SQLITE_ROW)
            keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return keys;
}

void startups(benchmark::State& state, const char* mode) {
    double calls = 0;
    for (auto _ : state) {
        const std::string text = runChild({mode, dataFolder.string()});
        std::size_t end = 0;
        state.SetIterationTime(std::stod(text, &end));
        calls = std::stod(text.substr(end));
    }
    state.counters["processes"] = static_cast<double>(state.iterations());
    state.counters["java_calls_journaled"] = calls;
}

void BM_Kit_StartupWithVm(benchmark::State& state) {
    startups(state, "--child-startup");
}

// For comparison: the same start-up on the stand-in plugins, no VM in the process.
void BM_Kit_StartupStubPlugins(benchmark::State& state) {
    startups(state, "--child-startup-novm");
}

void BM_Baseline_StoreOpenReadAll(benchmark::State& state) {
    const std::vector<std::string> keys = storeKeys();
    if (keys.empty()) {
        state.SkipWithError("the prepared store holds no keys");
        return;
    }
    std::size_t read = 0;
    for (auto _ : state) {
        Engine::SettingsStore store(dataFolder / "settings.sqlite");
        for (const std::string& key : keys) {
            benchmark::DoNotOptimize(store.GetString(key));
            benchmark::DoNotOptimize(store.GetInt(key));
            ++read;
        }
    }
    state.counters["keys"] = static_cast<double>(keys.size());
    state.counters["keys_read_per_iteration"] =
        static_cast<double>(read) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_Kit_StartupWithVm)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kit_StartupStubPlugins)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_StoreOpenReadAll)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    self = std::filesystem::canonical("/proc/self/exe").string();
    if (argc == 3 && std::string(argv[1]) == "--child-startup")
        return childStartup(argv[2], true);
    if (argc == 3 && std::string(argv[1]) == "--child-startup-novm")
        return childStartup(argv[2], false);
    if (argc == 3 && std::string(argv[1]) == "--child-prepare")
        return childPrepare(argv[2]);
    dataFolder =
        std::filesystem::temp_directory_path() / ("vantrel-bench-host-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataFolder);
    int rc = 0;
    try {
        runChild({"--child-prepare", dataFolder.string()});
        rc = Bench::RunWithGoals(
            argc, argv,
            {{"BM_Kit_StartupWithVm/iterations:15/manual_time",
              "BM_Baseline_StoreOpenReadAll/real_time", Bench::Goal::AtMost, 2.0}});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_host: %s\n", e.what());
        rc = 1;
    }
    std::filesystem::remove_all(dataFolder);
    return rc;
}

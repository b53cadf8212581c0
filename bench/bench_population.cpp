// A population's cost: N players of casual-week (seven days, three launches a day, every launch
// a process of its own) played as the simulator plays them, a player per processor this
// program may use (taskset decides), against processor time. player_s_per_core_s is the
// simulated play per second of processor time, every child process's counted (user and
// system); frame stepping is beside it for comparison.
//
// Goal: player_s_per_core_s, with idle frames skipped, at least ten times what the simulator
// reached before it skipped them (790, measured with this program on that code: see
// README.md, which also says what bounds it: each launch's process and JVM).

#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "apps/sim/Population.h"
#include "apps/sim/Scenario.h"

namespace {

using namespace Vantrel;

double childrenCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&set));
}

void population(benchmark::State& state, bool everyFrame) {
    const std::filesystem::path assets = VANTREL_SOURCE_ASSETS;
    Sim::RunOptions o;
    o.scenario = Sim::LoadScenario(assets / "scenarios" / "casual-week.json");
    o.scenario.everyFrame = everyFrame;
    o.assetRoot = assets;
    o.players = static_cast<std::int32_t>(state.range(0));
    // A quick look with fewer players: VANTREL_BENCH_PLAYERS=N.
    if (const char* players = std::getenv("VANTREL_BENCH_PLAYERS"))
        o.players = std::max(1, std::atoi(players));
    o.jobs = usableCores();
    char folder[] = "/tmp/vantrel-bench-population-XXXXXX";
    o.dataDirectory = ::mkdtemp(folder);
    double playerSeconds = 0, coreSeconds = 0;
    std::int64_t launches = 0;
    for (auto _ : state) {
        const double cpu = childrenCpuSeconds();
        const Sim::PopulationResult r = Sim::RunPopulation(o);
        coreSeconds = childrenCpuSeconds() - cpu;
        for (const Sim::PlayerResult& p : r.results) {
            if (!p.failure.empty()) {
                state.SkipWithError(p.failure.c_str());
                break;
            }
            for (const Sim::LaunchResult& l : p.launches) {
                playerSeconds += l.seconds;
                ++launches;
            }
        }
    }
    std::filesystem::remove_all(o.dataDirectory);
    state.counters["jobs"] = o.jobs;
    state.counters["launches"] = static_cast<double>(launches);
    state.counters["player_s"] = playerSeconds;
    state.counters["core_s"] = coreSeconds;
    state.counters["player_s_per_core_s"] = coreSeconds > 0 ? playerSeconds / coreSeconds : 0;
    state.counters["core_ms_per_launch"] =
        launches > 0 ? coreSeconds * 1e3 / static_cast<double>(launches) : 0;
}

void BM_Sim_PopulationCasualWeek(benchmark::State& state) {
    population(state, false);
}
void BM_Sim_PopulationCasualWeekEveryFrame(benchmark::State& state) {
    population(state, true);
}

BENCHMARK(BM_Sim_PopulationCasualWeek)
    ->Arg(200)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_Sim_PopulationCasualWeekEveryFrame)
    ->Arg(200)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

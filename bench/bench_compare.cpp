// The paired comparison's cost: --compare of two variants (a 30 s and a 90 s interstitial
// interval) against one variant (the 30 s one) for the same players, each player's launches in
// child processes with the simulated device, as the program plays them.
//
// Goal: the comparison costs at most 2.1 times one variant in processor time (it plays the kit
// twice and nothing else twice: the pairing is the same seeds, not a second simulation).
//
//   bench_compare [--players N] [--jobs N] [benchmark options]   (default 16 players, 2 jobs)
//
// Time is processor time (the players' processes included), so the machine's other load moves
// it less than wall time; run with --benchmark_repetitions=3
// --benchmark_enable_random_interleaving=true to spread what load remains over all three.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "apps/sim/Compare.h"
#include "apps/sim/Population.h"
#include "bench/support/Goals.h"

namespace {

using namespace Vantrel;

std::int32_t players = 16;
std::int32_t jobs = 2;

const std::filesystem::path kData = VANTREL_COMPARE_DATA;

Sim::RunOptions options(const std::filesystem::path& data) {
    Sim::RunOptions o;
    o.scenario = Sim::LoadScenario(kData / "paired.json");
    o.assetRoot = VANTREL_SOURCE_ASSETS;
    o.dataDirectory = data;
    o.seed = 1;
    o.players = players;
    o.jobs = jobs;
    o.useDevice = true;
    return o;
}

std::filesystem::path freshFolder() {
    char folder[] = "/tmp/vantrel-bench-compare-XXXXXX";
    return ::mkdtemp(folder);
}

// Processor seconds of this process and of every child it has waited for (the players' and
// their launches' processes): the work, whatever else the machine runs meanwhile.
double processorSeconds() {
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    rusage self{}, children{};
    ::getrusage(RUSAGE_SELF, &self);
    ::getrusage(RUSAGE_CHILDREN, &children);
    return seconds(self.ru_utime) + seconds(self.ru_stime) + seconds(children.ru_utime) +
           seconds(children.ru_stime);
}

// Times one iteration: its processor seconds as the benchmark's time, its wall time kept.
template <typename Work>
void timed(benchmark::State& state, double& wall, Work&& work) {
    const double cpu = processorSeconds();
    const auto start = std::chrono::steady_clock::now();
    work();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(processorSeconds() - cpu);
}

// The work done, shown as counters: players and launches played, ads shown.
struct Played {
    double players = 0, launches = 0, interstitials = 0;
    bool ok = true;
    void Add(const Sim::PopulationResult& p) {
        for (const Sim::PlayerResult& r : p.results) {
            players += 1;
            ok = ok && r.failure.empty();
            for (const Sim::LaunchResult& l : r.launches) {
                launches += 1;
                ok = ok && l.failure.empty() && l.violations.empty();
                for (const Sim::AdCounts& a : l.ads)
                    interstitials += a.type == "Interstitial" ? a.shown : 0;
            }
        }
    }
};

void report(benchmark::State& state, const Played& played, double wall) {
    if (!played.ok)
        state.SkipWithError("a launch failed or broke an invariant");
    const double n = static_cast<double>(state.iterations());
    state.counters["wall_s"] = wall / n;
    state.counters["players"] = played.players / n;
    state.counters["launches"] = played.launches / n;
    state.counters["interstitials"] = played.interstitials / n;
}

// One variant alone: an interval's AppConfig played with the scenario.
void playOne(benchmark::State& state, const char* appConfig) {
    const auto data = freshFolder();
    Sim::RunOptions o = options(data);
    o.scenario = Sim::LoadVariant("A", kData / appConfig, o.scenario).scenario;
    Played played;
    double wall = 0;
    for (auto _ : state)
        timed(state, wall, [&] { played.Add(Sim::RunPopulation(o)); });
    std::filesystem::remove_all(data);
    report(state, played, wall);
}

// The 30 s variant alone: the goal's reference.
void BM_Sim_OneVariant(benchmark::State& state) {
    playOne(state, "AppConfig-interval-30.json");
}
// The 90 s variant alone: with the 30 s one, what the two sides cost without the pairing.
void BM_Sim_OtherVariant(benchmark::State& state) {
    playOne(state, "AppConfig-interval-90.json");
}

// The comparison of the 30 s and the 90 s interval for the same players.
void BM_Sim_CompareTwoVariants(benchmark::State& state) {
    const auto data = freshFolder();
    const Sim::RunOptions o = options(data);
    const std::vector<Sim::Variant> variants{
        Sim::LoadVariant("A", kData / "AppConfig-interval-30.json", o.scenario),
        Sim::LoadVariant("B", kData / "AppConfig-interval-90.json", o.scenario)};
    Played played;
    double wall = 0;
    for (auto _ : state) {
        timed(state, wall, [&] {
            const Sim::ComparisonResult r = Sim::RunComparison(o, variants, "compare");
            for (const Sim::VariantResult& v : r.variants)
                played.Add(v.population);
            benchmark::DoNotOptimize(r.variants.back().metrics.size());
        });
    }
    std::filesystem::remove_all(data);
    report(state, played, wall);
}

// The work is in the players' processes: their processor time is the benchmark's time (wall
// time, which a shared machine's load moves, is the counter wall_s).
BENCHMARK(BM_Sim_OneVariant)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sim_OtherVariant)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sim_CompareTwoVariants)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// Takes --players N and --jobs N off the command line.
void takeOwnOptions(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const bool own =
            (std::strcmp(argv[i], "--players") == 0 || std::strcmp(argv[i], "--jobs") == 0) &&
            i + 1 < argc;
        if (own) {
            const int value = std::atoi(argv[i + 1]);
            if (value < 1) {
                std::fprintf(stderr, "bench_compare: %s wants a whole number above 0\n", argv[i]);
                std::exit(2);
            }
            (std::strcmp(argv[i], "--players") == 0 ? players : jobs) = value;
            ++i;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
}

}  // namespace

int main(int argc, char** argv) {
    takeOwnOptions(argc, argv);
    std::printf("%d players, %d at a time\n", players, jobs);
    return Bench::RunWithGoals(
        argc, argv,
        {{"BM_Sim_CompareTwoVariants/iterations:2/manual_time",
          "BM_Sim_OneVariant/iterations:2/manual_time", Bench::Goal::AtMost, 2.1}});
}

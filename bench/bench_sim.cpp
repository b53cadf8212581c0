// The session simulator's speed: one hour of simulated play of the default scenario with the
// simulated device, in a child process pinned to one core (a launch needs a process of its
// own), against the start-up alone and an empty runtime frame.
//
// Goals: an hour of play at least 3000 times faster than real time; the kit's cost per frame
// (the hour's play loop, start-up taken out) reported as a multiple of an empty frame.

#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "apps/sim/Launch.h"
#include "apps/sim/Scenario.h"
#include "vantrel/engine/Runtime.h"

namespace {

using namespace Vantrel;

struct Timed {
    double wallSeconds = 0;
    double simulatedSeconds = 0;
    double frames = 0;
    bool ok = false;
};

// Plays launch 1 of the default scenario for `seconds` of virtual time in a child process on
// one core; the child times PlayLaunch, start-up included.
Timed playInChild(double seconds) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const int cpu = sched_getcpu();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu < 0 ? 0 : cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
        const std::filesystem::path assets = VANTREL_SOURCE_ASSETS;
        Sim::Scenario scenario = Sim::LoadScenario(assets / "scenarios" / "first-day.json");
        Sim::LaunchPlan plan = Sim::PlanLaunch(scenario, 1, 1);
        plan.seconds = seconds;
        plan.assetRoot = assets;
        char folder[] = "/tmp/vantrel-bench-sim-XXXXXX";
        plan.dataDirectory = ::mkdtemp(folder);
        const auto start = std::chrono::steady_clock::now();
        const Sim::LaunchResult r =
            Sim::PlayLaunch(scenario, plan, [](const Sim::LaunchResult&) {});
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::filesystem::remove_all(plan.dataDirectory);
        Timed t{wall, r.seconds, r.seconds / scenario.frameSeconds.value,
                r.failure.empty() && r.violations.empty()};
        (void)!::write(fds[1], &t, sizeof t);
        ::_exit(0);
    }
    ::close(fds[1]);
    Timed t;
    if (::read(fds[0], &t, sizeof t) != static_cast<ssize_t>(sizeof t))
        t = {};
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return t;
}

Timed hour;
Timed startup;
double emptyFrameSeconds = 0;

void run(benchmark::State& state, double seconds, Timed& keep) {
    for (auto _ : state) {
        keep = playInChild(seconds);
        if (!keep.ok) {
            state.SkipWithError("the launch failed");
            return;
        }
        state.SetIterationTime(keep.wallSeconds);
    }
    state.counters["simulated_s"] = keep.simulatedSeconds;
    state.counters["frames"] = keep.frames;
    state.counters["x_real_time"] = keep.simulatedSeconds / keep.wallSeconds;
}

void BM_Sim_DefaultScenarioHour(benchmark::State& state) {
    run(state, 3600, hour);
}
// The same launch with one frame of play: the JVM, the device and the kit's start-up.
void BM_Sim_DefaultScenarioStartup(benchmark::State& state) {
    run(state, 1.0 / 60, startup);
}

// A frame of a runtime with nothing in it.
void BM_Baseline_EmptyRuntimeFrame(benchmark::State& state) {
    Engine::Runtime runtime;
    runtime.Start();
    std::int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        runtime.Tick(1.0 / 60);
        ++frames;
    }
    emptyFrameSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["frames"] = static_cast<double>(frames);
}

BENCHMARK(BM_Sim_DefaultScenarioHour)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sim_DefaultScenarioStartup)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_EmptyRuntimeFrame);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (hour.ok && startup.ok && emptyFrameSeconds > 0) {
        const double speed = hour.simulatedSeconds / hour.wallSeconds;
        const double perFrame = (hour.wallSeconds - startup.wallSeconds) / hour.frames;
        std::printf("one hour of play: %.0fx real time (goal at least 3000x): %s\n", speed,
                    speed >= 3000 ? "met" : "NOT met");
        std::printf("play loop without start-up: %.0fx real time\n",
                    hour.simulatedSeconds / (hour.wallSeconds - startup.wallSeconds));
        std::printf("kit frame %.2f us, empty runtime frame %.3f us: ratio %.1f\n", perFrame * 1e6,
                    emptyFrameSeconds * 1e6, perFrame / emptyFrameSeconds);
    }
    return 0;
}

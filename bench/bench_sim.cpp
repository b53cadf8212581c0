// The session simulator's speed and a launch's cost, each in a child process pinned to the
// core the benchmark runs on (a launch needs a process of its own, and so does a JVM):
//   BM_Sim_DefaultScenarioStartup    a launch of the default scenario with one frame of play
//   BM_Sim_DefaultScenarioHour       an hour of play with idle frames skipped (the simulator's
//                                    default); loop_x_real_time is the play loop's speed, the
//                                    hour's wall time less the start-up's
//   BM_Sim_DefaultScenarioHourEveryFrame   the same hour played frame by frame
//   BM_Sim_Launch                    a launch's fixed cost, seen from the parent: fork, the JVM,
//                                    the bridge's and the doubles' classes, the kit's start-up,
//                                    one frame, exit
//   BM_Baseline_EmbeddedJvmStart     the floor: a child that creates and destroys an embedded
//                                    JVM with nothing of ours on its class path
//   BM_Sim_KitFrame                  one frame of the kit with consent decided, a banner shown,
//                                    ads loaded, music playing through the null output and
//                                    analytics delivered, with the heap allocations per frame
//   BM_Baseline_EmptyRuntimeFrame    one frame of a runtime with nothing in it
//
// Goals: loop_x_real_time at least 100,000; BM_Sim_Launch at most 1.5x the JVM's start;
// BM_Sim_KitFrame at most 10x an empty frame, allocating nothing.

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <jni.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/sim/Launch.h"
#include "apps/sim/Scenario.h"
#include "testing/alloc/AllocationCounter.h"
#include "testing/simulated_device/SimulatedAppLovin.h"
#include "testing/simulated_device/SimulatedDevice.h"
#include "vantrel/ads/AdManager.h"
#include "vantrel/analytics/AnalyticsManager.h"
#include "vantrel/audio/AudioManager.h"
#include "vantrel/core/AppConfig.h"
#include "vantrel/core/category/AdCategory.h"
#include "vantrel/core/startup/KitStartup.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/audio/AudioMixer.h"
#include "vantrel/privacy/GDPRConsentManager.h"

namespace {

using namespace Vantrel;
using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void pinToCore(int cpu) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu < 0 ? 0 : cpu, &one);
    sched_setaffinity(0, sizeof one, &one);
}

// Runs `child` in a child process pinned to this core; it fills a T that comes back through
// a pipe. `wallSeconds` is the time from the fork to the child's end, as the parent sees it.
template <class T, class F>
T inChild(F&& child, double* wallSeconds = nullptr) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const int cpu = sched_getcpu();
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        pinToCore(cpu);
        T t = child();
        (void)!::write(fds[1], &t, sizeof t);
        ::_exit(0);
    }
    ::close(fds[1]);
    T t{};
    if (::read(fds[0], &t, sizeof t) != static_cast<ssize_t>(sizeof t))
        t = {};
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    if (wallSeconds)
        *wallSeconds = since(start);
    return t;
}

double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Timed {
    double wallSeconds = 0;  // PlayLaunch, start-up included
    double cpuSeconds = 0;   // the same on every thread of the process (the JVM's included)
    double simulatedSeconds = 0;
    double frames = 0;
    bool ok = false;
};

// Plays launch 1 of the default scenario for `seconds` of virtual time; the child times
// PlayLaunch, start-up included.
Timed playInChild(double seconds, bool everyFrame, double* processSeconds = nullptr) {
    return inChild<Timed>(
        [&] {
            const std::filesystem::path assets = VANTREL_SOURCE_ASSETS;
            Sim::Scenario scenario = Sim::LoadScenario(assets / "scenarios" / "first-day.json");
            scenario.everyFrame = everyFrame;
            Sim::LaunchPlan plan = Sim::PlanLaunch(scenario, 1, 1);
            plan.seconds = seconds;
            plan.assetRoot = assets;
            char folder[] = "/tmp/vantrel-bench-sim-XXXXXX";
            plan.dataDirectory = ::mkdtemp(folder);
            const auto start = Clock::now();
            const double cpu = cpuNow();
            const Sim::LaunchResult r =
                Sim::PlayLaunch(scenario, plan, [](const Sim::LaunchResult&) {});
            const double wall = since(start);
            const double cpuUsed = cpuNow() - cpu;
            std::filesystem::remove_all(plan.dataDirectory);
            return Timed{wall, cpuUsed, r.seconds, r.seconds / scenario.frameSeconds.value,
                         r.failure.empty() && r.violations.empty()};
        },
        processSeconds);
}

Timed startup;
Timed hour;
Timed hourEveryFrame;
double launchSeconds = 0;
double jvmStartSeconds = 0;

void run(benchmark::State& state, double seconds, bool everyFrame, Timed& keep) {
    for (auto _ : state) {
        keep = playInChild(seconds, everyFrame);
        if (!keep.ok) {
            state.SkipWithError("the launch failed");
            return;
        }
        state.SetIterationTime(keep.wallSeconds);
    }
    state.counters["simulated_s"] = keep.simulatedSeconds;
    state.counters["frames"] = keep.frames;
    state.counters["x_real_time"] = keep.simulatedSeconds / keep.wallSeconds;
    state.counters["cpu_s"] = keep.cpuSeconds;
    if (&keep != &startup && startup.ok && keep.wallSeconds > startup.wallSeconds) {
        state.counters["loop_x_real_time"] =
            keep.simulatedSeconds / (keep.wallSeconds - startup.wallSeconds);
    }
    // The same on processor time, which other load on the machine disturbs less.
    if (&keep != &startup && startup.ok && keep.cpuSeconds > startup.cpuSeconds) {
        state.counters["loop_x_cpu_time"] =
            keep.simulatedSeconds / (keep.cpuSeconds - startup.cpuSeconds);
    }
}

// The same launch with one frame of play: the JVM, the device and the kit's start-up.
void BM_Sim_DefaultScenarioStartup(benchmark::State& state) {
    run(state, 1.0 / 60, false, startup);
}
void BM_Sim_DefaultScenarioHour(benchmark::State& state) {
    run(state, 3600, false, hour);
}
void BM_Sim_DefaultScenarioHourEveryFrame(benchmark::State& state) {
    run(state, 3600, true, hourEveryFrame);
}

void BM_Sim_Launch(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        double wall = 0;
        if (!playInChild(1.0 / 60, false, &wall).ok) {
            state.SkipWithError("the launch failed");
            return;
        }
        state.SetIterationTime(wall);
        total += wall;
    }
    launchSeconds = total / static_cast<double>(state.iterations());
}

struct JvmStarted {
    bool ok = false;
    int loadedClasses = 0;
};

// A child that creates an embedded JVM with nothing of ours (no class path) and destroys it.
void BM_Baseline_EmbeddedJvmStart(benchmark::State& state) {
    double total = 0;
    JvmStarted last;
    for (auto _ : state) {
        double wall = 0;
        last = inChild<JvmStarted>(
            [] {
                char reduce[] = "-Xrs";
                JavaVMOption options[] = {{reduce, nullptr}};
                JavaVMInitArgs args{};
                args.version = JNI_VERSION_1_8;
                args.nOptions = 1;
                args.options = options;
                // Loaded the way the kit loads it: the library named at build time, opened
                // when a VM is wanted.
                void* library = dlopen(VANTREL_BENCH_LIBJVM, RTLD_NOW | RTLD_GLOBAL);
                if (!library)
                    return JvmStarted{};
                using Create = jint (*)(JavaVM**, void**, void*);
                auto create = reinterpret_cast<Create>(dlsym(library, "JNI_CreateJavaVM"));
                JavaVM* vm = nullptr;
                JNIEnv* env = nullptr;
                if (!create || create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK)
                    return JvmStarted{};
                const bool ok = env->FindClass("java/lang/Object") != nullptr;
                vm->DestroyJavaVM();
                return JvmStarted{ok, 0};
            },
            &wall);
        if (!last.ok) {
            state.SkipWithError("the JVM did not start");
            return;
        }
        state.SetIterationTime(wall);
        total += wall;
    }
    jvmStartSeconds = total / static_cast<double>(state.iterations());
}

struct FrameCost {
    bool ok = false;
    double kitFrameSeconds = 0;
    double emptyFrameSeconds = 0;
    double allocationsPerFrame = 0;
    double frames = 0;
    int playing = 0;
    bool bannerShown = false;
    bool consented = false;
};

std::optional<AdCategory> placement(AdType type) {
    for (const MAXAdsAdUnitConfig& unit : AppConfig::Instance()->MAXAds.Current().AdUnitList) {
        if (unit.AdType == type)
            return ToAdCategory(unit.Category);
    }
    return std::nullopt;
}

double emptyFrames(std::int64_t frames) {
    Engine::Runtime runtime;
    runtime.Start();
    const auto start = Clock::now();
    for (std::int64_t i = 0; i < frames; ++i)
        runtime.Tick(1.0 / 60);
    return since(start) / static_cast<double>(frames);
}

// In the child: an empty runtime's frames first (one runtime at a time), then the kit on the
// simulated device brought to the state, then its frames, the device's clock held still (no
// SDK callback is due).
FrameCost kitFrames(std::int64_t frames) {
    FrameCost cost;
    cost.emptyFrameSeconds = emptyFrames(frames);
    using namespace Testing::Android;
    SimulatedDevice::StartVm();
    SimulatedDevice device = SimulatedDevice::Install();
    device.SetApiLevel(31);
    device.SetDisplay(1080, 2340, 0, 2.625f, 2.625f, 420);
    device.SetLanguage("en-GB");
    SimulatedAppLovin::Apply(AppLovinPolicy{});
    char folder[] = "/tmp/vantrel-bench-kit-XXXXXX";
    const std::filesystem::path data = ::mkdtemp(folder);
    {
        Engine::RuntimeOptions ro;
        ro.dataDirectory = data;
        ro.assetRoot = VANTREL_SOURCE_ASSETS;
        ro.virtualUtcStartTicks = Engine::kVirtualUtcStartTicks;
        ro.startupHooks = KitStartupHooks();
        Engine::Runtime rt(ro);
        GDPRConsentManager::RegisterConsentedCallback(
            [&](bool granted) { cost.consented = granted; });
        rt.Start();
        AdManager* ads = AdManager::Instance();
        const auto banner = placement(AdType::BannerView);
        if (ads && banner) {
            ads->LoadBannerAd(*banner, [&](AdCategory, bool loaded) { cost.bannerShown = loaded; });
            ads->SetBannerAdPosition(*banner, BannerAdPosition::Bottom);
            ads->ShowBannerAd(*banner);
        }
        AudioManager::Initialize()->PlayBGM(Audio::BGM{0});
        // Ten seconds of play for the SDK's start, the consent and the loads.
        for (int i = 0; i < 600; ++i) {
            rt.Tick(1.0 / 60);
            device.AdvanceClockTo(
                std::chrono::milliseconds(static_cast<std::int64_t>(rt.RealTime() * 1000)));
            if (i % 60 == 0)
                AnalyticsManager::Instance()->LogEvent("bench_tick");
        }
        device.AwaitIdle();
        rt.Tick(1.0 / 60);
        cost.playing = rt.Audio().Busy() ? 1 : 0;
        const Testing::AllocationScope allocations;
        const auto start = Clock::now();
        for (std::int64_t i = 0; i < frames; ++i)
            rt.Tick(1.0 / 60);
        cost.kitFrameSeconds = since(start) / static_cast<double>(frames);
        cost.allocationsPerFrame = allocations.PerIteration(frames);
        cost.frames = static_cast<double>(frames);
        cost.ok = true;
    }
    std::filesystem::remove_all(data);
    return cost;
}

FrameCost kitFrame;

void BM_Sim_KitFrame(benchmark::State& state) {
    for (auto _ : state) {
        kitFrame = inChild<FrameCost>([] { return kitFrames(200'000); });
        if (!kitFrame.ok) {
            state.SkipWithError("the kit did not reach its state");
            return;
        }
        state.SetIterationTime(kitFrame.kitFrameSeconds);
    }
    state.counters["allocations_per_frame"] = kitFrame.allocationsPerFrame;
    state.counters["music_playing"] = kitFrame.playing;
    state.counters["banner_shown"] = kitFrame.bannerShown ? 1 : 0;
    state.counters["consent_granted"] = kitFrame.consented ? 1 : 0;
    state.counters["empty_frame_ns"] = kitFrame.emptyFrameSeconds * 1e9;
    state.counters["x_empty_frame"] = kitFrame.kitFrameSeconds / kitFrame.emptyFrameSeconds;
}

// A frame of a runtime with nothing in it.
double emptyFrameSeconds = 0;
void BM_Baseline_EmptyRuntimeFrame(benchmark::State& state) {
    Engine::Runtime runtime;
    runtime.Start();
    std::int64_t frames = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        runtime.Tick(1.0 / 60);
        ++frames;
    }
    emptyFrameSeconds = since(start) / static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["frames"] = static_cast<double>(frames);
}

BENCHMARK(BM_Sim_DefaultScenarioStartup)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sim_DefaultScenarioHour)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sim_DefaultScenarioHourEveryFrame)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sim_Launch)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_EmbeddedJvmStart)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sim_KitFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Baseline_EmptyRuntimeFrame);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (hour.ok && startup.ok) {
        const double loop = hour.simulatedSeconds / (hour.wallSeconds - startup.wallSeconds);
        std::printf(
            "play loop with idle frames skipped: %.0fx real time (goal at least "
            "100000x): %s\n",
            loop, loop >= 100000 ? "met" : "NOT met");
        std::printf("the whole hour, start-up included: %.0fx real time\n",
                    hour.simulatedSeconds / hour.wallSeconds);
    }
    if (hourEveryFrame.ok && startup.ok) {
        const double loop =
            hourEveryFrame.simulatedSeconds / (hourEveryFrame.wallSeconds - startup.wallSeconds);
        std::printf(
            "play loop frame by frame: %.0fx real time, %.2f us a frame\n", loop,
            (hourEveryFrame.wallSeconds - startup.wallSeconds) / hourEveryFrame.frames * 1e6);
    }
    if (launchSeconds > 0 && jvmStartSeconds > 0) {
        const double ratio = launchSeconds / jvmStartSeconds;
        std::printf(
            "a launch %.0f ms, an empty JVM's start %.0f ms: %.2fx (goal at most 1.5x): "
            "%s\n",
            launchSeconds * 1e3, jvmStartSeconds * 1e3, ratio, ratio <= 1.5 ? "met" : "NOT met");
    }
    if (kitFrame.ok) {
        const double ratio = kitFrame.kitFrameSeconds / kitFrame.emptyFrameSeconds;
        std::printf(
            "kit frame %.0f ns, %.2f allocations; empty frame %.1f ns: %.1fx (goal at "
            "most 10x, no allocation): %s\n",
            kitFrame.kitFrameSeconds * 1e9, kitFrame.allocationsPerFrame,
            kitFrame.emptyFrameSeconds * 1e9, ratio,
            ratio <= 10 && kitFrame.allocationsPerFrame == 0 ? "met" : "NOT met");
    }
    return 0;
}

// Event invocation against a plain std::function loop and Boost.Signals2, and the cost of
// an idle frame.

#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>
#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "testing/alloc/AllocationCounter.h"

namespace {

using namespace Vantrel;

void BM_Event_Invoke(benchmark::State& state) {
    Engine::Event<int> event;
    long sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        event.Subscribe([&sum](int v) { sum += v; });
    for (auto _ : state) {
        event.Invoke(1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Baseline_FunctionVector_Invoke(benchmark::State& state) {
    std::vector<std::function<void(int)>> handlers;
    long sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        handlers.emplace_back([&sum](int v) { sum += v; });
    for (auto _ : state) {
        for (const auto& h : handlers)
            h(1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Baseline_Signals2_Invoke(benchmark::State& state) {
    boost::signals2::signal<void(int)> signal;
    long sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        signal.connect([&sum](int v) { sum += v; });
    for (auto _ : state) {
        signal(1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_Event_Invoke)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Baseline_FunctionVector_Invoke)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Baseline_Signals2_Invoke)->Arg(1)->Arg(8)->Arg(64);

struct Idle : Engine::Behaviour {};

// A frame with a few idle behaviours and nothing due: it must not touch the heap.
void BM_Runtime_IdleTick(benchmark::State& state) {
    Engine::Runtime runtime;
    for (int i = 0; i < 8; ++i)
        Engine::SceneObject::Create("idle").AddComponent<Idle>();
    runtime.Tick(1.0 / 60);  // start-up and Start calls happen here, outside the measurement
    const std::uint64_t before = Testing::AllocationCount();
    for (auto _ : state)
        runtime.Tick(1.0 / 60);
    const std::uint64_t after = Testing::AllocationCount();
    state.counters["allocations_per_tick"] =
        static_cast<double>(after - before) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

BENCHMARK(BM_Runtime_IdleTick);

}  // namespace

BENCHMARK_MAIN();

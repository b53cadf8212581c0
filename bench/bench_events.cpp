// Event invocation against a plain std::function loop and Boost.Signals2, and the cost of
// an idle frame.

#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>
#include <functional>
#include <vector>

#include "bench/support/Goals.h"
#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/base/Event.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "testing/alloc/AllocationCounter.h"

namespace {

using namespace Vantrel;

// Handlers are subscribed before the timed loop, so only Invoke is measured. All of them add to
// the same sum, which makes the work per handler equal to that in the two baselines below.
void BM_Event_Invoke(benchmark::State& state) {
    Engine::Event<int> event;
    long sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        event.Subscribe([&sum](int v) { sum += v; });
    for (auto _ : state) {
        event.Invoke(1);
        benchmark::DoNotOptimize(sum);
    }
    // Counts one item per handler call, not per Invoke: 1000 iterations with 8 handlers are 8000
    // items, so the rates for 1, 8 and 64 handlers can be compared.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor for the comparison: a bare loop over the stored functions, with no subscription
// bookkeeping.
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
    // Dropping the connection that connect returns leaves the slot connected, so nothing has to be
    // kept for the handlers to run.
    for (int i = 0; i < state.range(0); ++i)
        signal.connect([&sum](int v) { sum += v; });
    for (auto _ : state) {
        signal(1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Arg(8) gives the run names ending in /8 that main's goals look up, so it has to stay in all
// three lines.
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
    // Opened after the first tick, so that creating the scene and starting its behaviours don't
    // count as allocations of an idle frame.
    const Testing::AllocationScope allocations;
    for (auto _ : state)
        runtime.Tick(1.0 / 60);
    state.counters["allocations_per_tick"] = allocations.PerIteration(state.iterations());
}

BENCHMARK(BM_Runtime_IdleTick);

}  // namespace

int main(int argc, char** argv) {
    using Vantrel::Bench::Goal;
    // Both goals use the eight-handler runs. For the first, if the plain loop took 20 ns, Invoke
    // could take up to 30 ns.
    return Vantrel::Bench::RunWithGoals(
        argc, argv,
        {
            {"BM_Event_Invoke/8", "BM_Baseline_FunctionVector_Invoke/8", Goal::AtMost, 1.5},
            {"BM_Event_Invoke/8", "BM_Baseline_Signals2_Invoke/8", Goal::AtLeast, 3},
        });
}

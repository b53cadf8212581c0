// The main-thread dispatcher: actions posted from P producer threads while the main thread
// runs its frames and drains once per tick, against a mutex-guarded std::deque and a
// boost::lockfree::queue drained the same way; and the cost of a frame with nothing pending.
//
// The main thread runs frames of kFrame (a tick, then a wait for the frame's end), as a
// game's frame loop does, only far faster than any display. Ticking in a tight loop would
// measure how often an empty frame can grab the lock rather than the hand-off itself, and
// would reward whichever side has the slower empty frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <boost/lockfree/queue.hpp>

#include "vantrel/mediation/MAXAdsModuleBehaviour.h"
#include "bench/support/Goals.h"
#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "testing/alloc/AllocationCounter.h"

namespace {

using namespace Vantrel;

constexpr int kActionsPerProducer = 20000;
constexpr std::chrono::microseconds kFrame{10};

// The baseline: what one would write without the dispatcher. Producers push into a deque
// under a std::mutex; the Behaviour's Update takes the whole deque out under the lock and
// runs it outside.
class MutexDequeDrainer final : public Engine::Behaviour {
public:
    void Post(std::function<void()> action) {
        std::lock_guard lock(mutex);
        pending.push_back(std::move(action));
    }
    void Update() override {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex);
            batch.swap(pending);
        }
        for (auto& action : batch)
            action();
    }

private:
    std::mutex mutex;
    std::deque<std::function<void()>> pending;
};

// The lock-free baseline: producers push into a boost::lockfree::queue, which holds only
// trivially copyable values, so each action travels in a heap-allocated std::function; the
// Behaviour's Update pops until the queue is empty and runs each action as it comes out.
class LockfreeQueueDrainer final : public Engine::Behaviour {
public:
    LockfreeQueueDrainer() : pending(1 << 16) {}
    ~LockfreeQueueDrainer() override {
        std::function<void()>* action = nullptr;
        while (pending.pop(action))
            delete action;
    }
    void Post(std::function<void()> action) {
        auto* node = new std::function<void()>(std::move(action));
        while (!pending.push(node)) {
        }
    }
    void Update() override {
        std::function<void()>* action = nullptr;
        while (pending.pop(action)) {
            (*action)();
            delete action;
        }
    }

private:
    boost::lockfree::queue<std::function<void()>*> pending;
};

struct Idle : Engine::Behaviour {};

// The rest of the scene: a few behaviours with nothing to do, as in any game's frame.
void populateScene() {
    for (int i = 0; i < 8; ++i)
        Engine::SceneObject::Create("idle").AddComponent<Idle>();
}

// One round: `producers` threads post kActionsPerProducer actions each while the main
// thread runs frames until every action has run. Returns the number of frames.
template <class Post>
long round(Engine::Runtime& runtime, int producers, Post post) {
    const long total = static_cast<long>(producers) * kActionsPerProducer;
    long executed = 0;  // main thread only
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(producers));
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&] {
            for (int i = 0; i < kActionsPerProducer; ++i)
                post([&executed] { ++executed; });
        });
    }
    long frames = 0;
    auto frameEnd = std::chrono::steady_clock::now();
    while (executed < total) {
        runtime.Tick(1.0 / 60);
        ++frames;
        frameEnd += kFrame;
        while (std::chrono::steady_clock::now() < frameEnd) {
        }
    }
    for (auto& t : threads)
        t.join();
    return frames;
}

template <class Post>
void measure(benchmark::State& state, Engine::Runtime& runtime, Post post) {
    const int producers = static_cast<int>(state.range(0));
    long frames = 0;
    for (auto _ : state)
        frames += round(runtime, producers, post);
    state.SetItemsProcessed(state.iterations() * producers * kActionsPerProducer);
    state.counters["frames_per_round"] =
        static_cast<double>(frames) / static_cast<double>(std::max<long>(state.iterations(), 1));
}

void BM_Dispatcher_CrossThread(benchmark::State& state) {
    Engine::Runtime runtime;
    MAXAdsModuleBehaviour::Initialize();
    MAXAdsModuleBehaviour::Queue& dispatcher = *MAXAdsModuleBehaviour::Instance();
    populateScene();
    runtime.Tick(1.0 / 60);
    measure(state, runtime,
            [&](std::function<void()> a) { dispatcher.RunOnMainThread(std::move(a)); });
}

void BM_Baseline_MutexDeque(benchmark::State& state) {
    Engine::Runtime runtime;
    MutexDequeDrainer& drainer =
        Engine::SceneObject::Create("baseline").AddComponent<MutexDequeDrainer>();
    populateScene();
    runtime.Tick(1.0 / 60);
    measure(state, runtime, [&](std::function<void()> a) { drainer.Post(std::move(a)); });
}

void BM_Baseline_BoostLockfreeQueue(benchmark::State& state) {
    Engine::Runtime runtime;
    LockfreeQueueDrainer& drainer =
        Engine::SceneObject::Create("baseline").AddComponent<LockfreeQueueDrainer>();
    populateScene();
    runtime.Tick(1.0 / 60);
    measure(state, runtime, [&](std::function<void()> a) { drainer.Post(std::move(a)); });
}

BENCHMARK(BM_Dispatcher_CrossThread)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_MutexDeque)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_BoostLockfreeQueue)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

// A frame of the dispatcher with nothing pending: it must not touch the heap.
void BM_Dispatcher_IdleDrain(benchmark::State& state) {
    Engine::Runtime runtime;
    MAXAdsModuleBehaviour::Initialize();
    MAXAdsModuleBehaviour::Queue& dispatcher = *MAXAdsModuleBehaviour::Instance();
    // One busy frame first, so that the idle frames run on a dispatcher that has drained.
    std::thread([&] { dispatcher.RunOnMainThread([] {}); }).join();
    runtime.Tick(1.0 / 60);
    runtime.Tick(1.0 / 60);
    const Testing::AllocationScope allocations;
    for (auto _ : state)
        runtime.Tick(1.0 / 60);
    state.counters["allocations_per_tick"] = allocations.PerIteration(state.iterations());
}

BENCHMARK(BM_Dispatcher_IdleDrain);

}  // namespace

int main(int argc, char** argv) {
    using Vantrel::Bench::Goal;
    return Vantrel::Bench::RunWithGoals(
        argc, argv,
        {
            {"BM_Dispatcher_CrossThread/4/real_time", "BM_Baseline_BoostLockfreeQueue/4/real_time",
             Goal::AtMost, 1.0},
        });
}

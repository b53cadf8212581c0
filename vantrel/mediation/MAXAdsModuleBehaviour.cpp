#include "vantrel/mediation/MAXAdsModuleBehaviour.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <string>

#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/scene/Object.h"
#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel {
namespace {

struct DispatcherState {
    std::mutex lock;
    // The live dispatcher, read on the main thread only (Initialize).
    Engine::Ref<MAXAdsModuleBehaviour> instance;
    // Its queue, for any thread; reset when the dispatcher goes.
    std::shared_ptr<MAXAdsModuleBehaviour::Queue> queue;
};

DispatcherState& state() {
    static auto* s = new DispatcherState();  // process-wide, never destroyed
    return *s;
}

void logFailedAction() {
    try {
        throw;
    } catch (const std::exception& e) {
        Engine::EngineLog::Error(std::string("MAXAdsModuleBehaviour: a queued action failed: ") +
                                 e.what());
    } catch (...) {
        Engine::EngineLog::Error(
            "MAXAdsModuleBehaviour: a queued action failed: unknown exception");
    }
}

void logDropped() {
    Engine::EngineLog::Error(
        "MAXAdsModuleBehaviour: an action was posted after the dispatcher was destroyed; "
        "it is dropped");
}

}  // namespace

MAXAdsModuleBehaviour::Queue::Queue(MAXAdsModuleBehaviour& o)
    : owner(&o), mainThreadId(std::this_thread::get_id()) {}

void MAXAdsModuleBehaviour::Queue::RunOnMainThread(Action action) {
    if (!action)
        return;
    if (IsMainThread()) {
        if (!IsOpen()) {
            logDropped();
            return;
        }
        action();
        return;
    }
    {
        std::lock_guard lock(pendingLock);
        if (!closed) {
            actionList.push_back(std::move(action));
            // Written only when it changes: the main thread reads this line every frame, and
            // a store that changes nothing would still take the line away from it.
            if (!hasPending.load(std::memory_order_relaxed))
                hasPending.store(true, std::memory_order_release);
            return;
        }
    }
    logDropped();  // the action is destroyed here, on the poster's thread, without the lock
}

void MAXAdsModuleBehaviour::Queue::StartRoutineOnMainThread(Engine::Routine routine) {
    // std::function needs a copyable callable; the routine travels in a shared holder and
    // is moved out exactly once, when the action runs. The action runs on the main thread
    // while the queue is open, so the owner is alive then.
    auto holder = std::make_shared<Engine::Routine>(std::move(routine));
    RunOnMainThread([this, holder] { owner->StartRoutine(std::move(*holder)); });
}

void MAXAdsModuleBehaviour::Queue::drain() {
    if (!hasPending.load(std::memory_order_acquire))
        return;
    {
        std::lock_guard lock(pendingLock);
        running.swap(actionList);
        hasPending.store(false, std::memory_order_relaxed);
    }
    // Run without the lock: an action may post more work or wait on another thread. The
    // batch is out of the pending list before the first action runs, so nothing runs twice,
    // and a failing action is logged without costing the actions after it their turn.
    for (Action& action : running) {
        if (!IsOpen())
            break;  // an action destroyed the dispatcher: the rest go with it
        try {
            action();
        } catch (...) {
            logFailedAction();
        }
    }
    running.clear();
}

void MAXAdsModuleBehaviour::Queue::close() {
    std::vector<Action> dropped;
    {
        std::lock_guard lock(pendingLock);
        if (closed)
            return;
        closed = true;
        open.store(false, std::memory_order_release);
        dropped.swap(actionList);
        hasPending.store(false, std::memory_order_relaxed);
    }
    // Destroyed here, on the main thread (a routine among them included).
    dropped.clear();
}

MAXAdsModuleBehaviour::MAXAdsModuleBehaviour() : queue(std::make_shared<Queue>(*this)) {}

MAXAdsModuleBehaviour::~MAXAdsModuleBehaviour() {
    OnDestroy();  // a behaviour freed without being destroyed first closes all the same
}

void MAXAdsModuleBehaviour::Initialize() {
    DispatcherState& s = state();
    {
        std::lock_guard guard(s.lock);
        if (s.instance.IsAlive())
            return;
    }
    Engine::SceneObject& object = Engine::SceneObject::Create("~MAXAdsModuleBehaviour");
    object.DontDestroyOnLoad();
    MAXAdsModuleBehaviour& dispatcher = object.AddComponent<MAXAdsModuleBehaviour>();
    // Published once complete, its thread identity included.
    std::lock_guard guard(s.lock);
    s.instance = &dispatcher;
    s.queue = dispatcher.queue;
}

std::shared_ptr<MAXAdsModuleBehaviour::Queue> MAXAdsModuleBehaviour::Instance() {
    DispatcherState& s = state();
    std::lock_guard guard(s.lock);
    return s.queue;
}

void MAXAdsModuleBehaviour::Update() {
    queue->drain();
}

Engine::FrameWake MAXAdsModuleBehaviour::NextWake() {
    return queue->hasPending.load(std::memory_order_acquire) ? Engine::FrameWake::EveryFrame()
                                                             : Engine::FrameWake::Never();
}

void MAXAdsModuleBehaviour::OnDestroy() {
    {
        DispatcherState& s = state();
        std::lock_guard guard(s.lock);
        if (s.queue == queue) {
            s.queue.reset();
            s.instance.Reset();
        }
    }
    queue->close();
}

}  // namespace Vantrel

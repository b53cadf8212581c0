#include "ads/android/MAXAdsModuleBehaviour.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <string>

#include "engine/EngineLog.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"

namespace Vantrel {
namespace {

struct DispatcherState {
    // Read from any thread, written on the main thread. The weak handle tells a live
    // dispatcher from one whose scene object (or whole runtime) is gone.
    std::mutex lock;
    Engine::Ref<MAXAdsModuleBehaviour> instance;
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

}  // namespace

MAXAdsModuleBehaviour::MAXAdsModuleBehaviour() : mainThreadId(std::this_thread::get_id()) {}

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
}

MAXAdsModuleBehaviour* MAXAdsModuleBehaviour::Instance() {
    DispatcherState& s = state();
    std::lock_guard guard(s.lock);
    return s.instance.Get();
}

void MAXAdsModuleBehaviour::RunOnMainThread(Action action) {
    if (!action)
        return;
    if (IsMainThread()) {
        action();
        return;
    }
    std::lock_guard lock(pendingLock);
    actionList.push_back(std::move(action));
    // Written only when it changes: the main thread reads this line every frame, and a
    // store that changes nothing would still take the line away from it.
    if (!hasPending.load(std::memory_order_relaxed))
        hasPending.store(true, std::memory_order_release);
}

void MAXAdsModuleBehaviour::StartRoutineOnMainThread(Engine::Routine routine) {
    // std::function needs a copyable callable; the routine travels in a shared holder and
    // is moved out exactly once, when the action runs.
    auto holder = std::make_shared<Engine::Routine>(std::move(routine));
    RunOnMainThread([this, holder] { StartRoutine(std::move(*holder)); });
}

void MAXAdsModuleBehaviour::Update() {
    drain();
}

void MAXAdsModuleBehaviour::drain() {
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
        try {
            action();
        } catch (...) {
            logFailedAction();
        }
    }
    running.clear();
}

}  // namespace Vantrel

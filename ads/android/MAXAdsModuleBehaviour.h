#pragma once
// MAXAdsModuleBehaviour: the one place where work from SDK and UI threads crosses back to the
// engine's main thread. A Behaviour on the persistent scene object "~MAXAdsModuleBehaviour":
// actions posted from the main thread run at once, actions posted from any other thread run
// in the next frame's drain, in the order they were posted.

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "ads/android/ShortHoldMutex.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace Vantrel {

class MAXAdsModuleBehaviour final : public Engine::Behaviour {
public:
    using Action = std::function<void()>;

    // Main thread. Creates the dispatcher unless a live one exists (one scene object only,
    // however often it is called).
    static void Initialize();

    // The dispatcher, or nullptr before Initialize (or once its scene object is destroyed).
    // Safe to call from any thread.
    static MAXAdsModuleBehaviour* Instance();

    // Any thread. On the main thread the action runs before this returns; elsewhere it is
    // queued for the next drain. An empty action is ignored.
    void RunOnMainThread(Action action);

    // Any thread. Starts the routine on this dispatcher (so it survives scene loads): at once
    // on the main thread, in the next drain otherwise.
    void StartRoutineOnMainThread(Engine::Routine routine);

    // The per-frame drain.
    void Update() override;

    // Whether the calling thread is the one that created the dispatcher.
    bool IsMainThread() const { return std::this_thread::get_id() == mainThreadId; }

    MAXAdsModuleBehaviour();

private:
    void drain();

    // The producers' side and the flag the main thread polls sit on cache lines of their
    // own: a main thread that checks the flag every frame must not slow down the threads
    // that are appending.
    alignas(64) ShortHoldMutex pendingLock;
    std::vector<Action> actionList;  // guarded by pendingLock
    // Set under the lock whenever actionList is non-empty, so that an idle frame needs
    // neither the lock nor the heap.
    alignas(64) std::atomic<bool> hasPending{false};
    // The batch being run; kept between frames so its capacity is reused.
    std::vector<Action> running;
    const std::thread::id mainThreadId;
};

}  // namespace Vantrel

#pragma once
/// @class Vantrel::MAXAdsModuleBehaviour
/// MAXAdsModuleBehaviour: the one place where work from SDK and UI threads crosses back to the
/// engine's main thread. A Behaviour on the persistent scene object "~MAXAdsModuleBehaviour":
/// actions posted from the main thread run at once, actions posted from any other thread run
/// in the next frame's drain, in the order they were posted.
///
/// Other threads never touch the Behaviour itself: they post through its Queue, which they
/// hold by shared ownership. A queue whose dispatcher is gone (its scene object destroyed, or
/// its whole runtime) stays safe to post to; what is posted then is dropped, and logged.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "vantrel/engine/Routine.h"
#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/mediation/detail/ShortHoldMutex.h"

namespace Vantrel {

class MAXAdsModuleBehaviour final : public Engine::Behaviour {
public:
    /// Work handed to the main thread.
    using Action = std::function<void()>;

    /// The posting side of one dispatcher.
    class Queue {
    public:
        /// Any thread. On the main thread the action runs before this returns; elsewhere it is
        /// queued for the next drain. An empty action is ignored; an action posted once the
        /// dispatcher is gone is dropped (logged).
        void RunOnMainThread(Action action);

        /// Any thread. Starts the routine on the dispatcher (so it survives scene loads): at
        /// once on the main thread, in the next drain otherwise. Dropped, like an action, once
        /// the dispatcher is gone.
        void StartRoutineOnMainThread(Engine::Routine routine);

        /// Whether the calling thread is the one that created the dispatcher.
        bool IsMainThread() const { return std::this_thread::get_id() == mainThreadId; }

        /// Whether the dispatcher still runs (any thread).
        bool IsOpen() const { return open.load(std::memory_order_acquire); }

        /// Made by the dispatcher, on the main thread, which it then takes as the main thread.
        explicit Queue(MAXAdsModuleBehaviour& owner);

    private:
        friend class MAXAdsModuleBehaviour;
        void drain();  // main thread, from the owner's Update
        void close();  // main thread, when the owner goes

        // The producers' side and the flag the main thread polls sit on cache lines of their
        // own: a main thread that checks the flag every frame must not slow down the threads
        // that are appending.
        alignas(64) ShortHoldMutex pendingLock;
        std::vector<Action> actionList;  // guarded by pendingLock
        bool closed = false;             // guarded by pendingLock
        // Set under the lock whenever actionList is non-empty, so that an idle frame needs
        // neither the lock nor the heap.
        alignas(64) std::atomic<bool> hasPending{false};
        std::atomic<bool> open{true};
        // The batch being run; kept between frames so its capacity is reused.
        std::vector<Action> running;
        MAXAdsModuleBehaviour* owner;  // read on the main thread only, while open
        const std::thread::id mainThreadId;
    };

    /// Main thread. Creates the dispatcher unless a live one exists (one scene object only,
    /// however often it is called).
    static void Initialize();

    /// The running dispatcher's queue, or null before Initialize and once its scene object
    /// (or its runtime) is gone. Any thread; the queue stays valid for as long as it is held.
    static std::shared_ptr<Queue> Instance();

    /// Main thread: the same as through the queue.
    void RunOnMainThread(Action action) { queue->RunOnMainThread(std::move(action)); }
    /// Main thread: the same as through the queue.
    void StartRoutineOnMainThread(Engine::Routine routine) {
        queue->StartRoutineOnMainThread(std::move(routine));
    }
    /// Whether the calling thread is the dispatcher's main thread.
    bool IsMainThread() const { return queue->IsMainThread(); }

    /// The per-frame drain.
    void Update() override;
    /// The next frame while actions wait for the drain; otherwise never (the routines it
    /// hosts wake the runtime by their own waits).
    Engine::FrameWake NextWake() override;
    /// Closes the queue: later posts are dropped, and logged.
    void OnDestroy() override;

    MAXAdsModuleBehaviour();
    ~MAXAdsModuleBehaviour() override;

private:
    const std::shared_ptr<Queue> queue;
};

}  // namespace Vantrel

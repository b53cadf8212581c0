#pragma once
/// @file
/// Posting work to the engine's main thread from any thread: an SDK callback, a worker, a
/// platform thread. Every runtime has one queue; it is drained at the start of each frame,
/// before any behaviour's Start or Update, in the order the actions were posted. An action
/// posted on the main thread itself runs before the post returns. A queue outlives its runtime
/// for whoever holds it: what is posted once the runtime is gone is dropped (logged).

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Vantrel::Engine {

/// A runtime's queue of actions for its main thread.
class MainThreadQueue {
public:
    /// The work posted.
    using Action = std::function<void()>;

    /// A queue whose actions run on `mainThread`.
    explicit MainThreadQueue(std::thread::id mainThread);

    /// Any thread. Runs or queues the action; false when it was dropped (an empty action, or
    /// a queue whose runtime is gone).
    bool Post(Action action);
    /// Whether the calling thread is the runtime's main thread.
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread; }
    /// Whether the runtime still runs.
    bool IsOpen() const;
    /// Whether actions wait for the next frame's drain (any thread; a snapshot).
    bool HasPending() const;

    /// The runtime's side: the frame's drain and the close when it goes (main thread).
    void Drain();
    /// Drops what is pending and refuses later posts (main thread).
    void Close();

private:
    const std::thread::id mainThread;
    mutable std::mutex mutex;
    std::vector<Action> pending;  ///< guarded by mutex
    bool closed = false;          ///< guarded by mutex
    std::vector<Action> running;  ///< main thread only
};

/// The current runtime's queue, or null when no runtime exists. Any thread.
std::shared_ptr<MainThreadQueue> CurrentMainThreadQueue();

/// Any thread: posts to the current runtime's queue; false (the action dropped, logged) when
/// there is no runtime.
bool RunOnMainThread(std::function<void()> action);

namespace detail {
/// Called by the runtime: made in its constructor, drained every frame, closed in its
/// destructor.
std::shared_ptr<MainThreadQueue> OpenMainThreadQueue();
void CloseMainThreadQueue(const std::shared_ptr<MainThreadQueue>& queue);
}  // namespace detail

}  // namespace Vantrel::Engine

/*
 * Carries actions from other threads to the main thread. Post adds them to pending under the
 * mutex, and Drain swaps them into running and calls them unlocked. Close refuses later posts, and
 * a process-wide slot lets RunOnMainThread find the current queue.
 */
#include "vantrel/engine/MainThread.h"

#include <exception>
#include <string>

#include "vantrel/engine/base/EngineLog.h"

namespace Vantrel::Engine {
namespace {

struct Current {
    std::mutex mutex;
    std::shared_ptr<MainThreadQueue> queue;
};

Current& current() {
    static auto* c = new Current();  // process-wide, never destroyed
    return *c;
}

void logDropped(const char* why) {
    EngineLog::Error(std::string("RunOnMainThread: an action was dropped: ") + why);
}

}  // namespace

MainThreadQueue::MainThreadQueue(std::thread::id thread) : mainThread(thread) {}

bool MainThreadQueue::Post(Action action) {
    // Refused without a log entry; calling an empty std::function would throw.
    if (!action)
        return false;
    // IsOpen releases the mutex before the action runs, so the action may post again. An exception
    // from it reaches the poster, unlike in Drain.
    if (IsMainThread()) {
        if (!IsOpen()) {
            logDropped("the runtime is gone");
            return false;
        }
        action();
        return true;
    }
    {
        // Checking closed and adding under one lock means nothing can slip into pending after
        // Close has emptied it.
        std::lock_guard lock(mutex);
        if (!closed) {
            pending.push_back(std::move(action));
            return true;
        }
    }
    logDropped("the runtime is gone");
    return false;
}

bool MainThreadQueue::IsOpen() const {
    std::lock_guard lock(mutex);
    return !closed;
}

bool MainThreadQueue::HasPending() const {
    std::lock_guard lock(mutex);
    return !pending.empty();
}

void MainThreadQueue::Drain() {
    {
        std::lock_guard lock(mutex);
        if (pending.empty())
            return;
        running.swap(pending);
    }
    // Without the lock: an action may post more (it runs at once, on this thread) or wait
    // for another thread that posts. A failing action costs the others nothing.
    for (Action& action : running) {
        try {
            action();
        } catch (const std::exception& e) {
            EngineLog::Error(std::string("RunOnMainThread: an action failed: ") + e.what());
        } catch (...) {
            EngineLog::Error("RunOnMainThread: an action failed: unknown exception");
        }
    }
    running.clear();
}

void MainThreadQueue::Close() {
    // Declared outside the locked block so the dropped actions are destroyed after unlocking; a
    // captured object whose destructor posts would otherwise deadlock.
    std::vector<Action> dropped;
    {
        std::lock_guard lock(mutex);
        closed = true;
        dropped.swap(pending);
    }
    if (!dropped.empty())
        logDropped("the runtime went before the next frame");
}

std::shared_ptr<MainThreadQueue> CurrentMainThreadQueue() {
    Current& c = current();
    std::lock_guard lock(c.mutex);
    return c.queue;
}

bool RunOnMainThread(std::function<void()> action) {
    if (const std::shared_ptr<MainThreadQueue> queue = CurrentMainThreadQueue())
        return queue->Post(std::move(action));
    if (action)
        logDropped("no runtime exists");
    return false;
}

namespace detail {

std::shared_ptr<MainThreadQueue> OpenMainThreadQueue() {
    // The calling thread becomes the main thread for this queue.
    auto queue = std::make_shared<MainThreadQueue>(std::this_thread::get_id());
    Current& c = current();
    std::lock_guard lock(c.mutex);
    c.queue = queue;
    return queue;
}

void CloseMainThreadQueue(const std::shared_ptr<MainThreadQueue>& queue) {
    {
        Current& c = current();
        std::lock_guard lock(c.mutex);
        // A newer runtime's queue may already fill the slot and must stay there.
        if (c.queue == queue)
            c.queue.reset();
    }
    queue->Close();
}

}  // namespace detail
}  // namespace Vantrel::Engine

#pragma once
// SdkThread: a thread of its own that runs posted jobs in order, the way a vendor SDK runs
// its callbacks on its own threads. Flush waits until every job posted so far has run.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace Vantrel::Testing {

class SdkThread {
public:
    SdkThread() : worker([this] { run(); }) {}
    ~SdkThread() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        worker.join();
    }
    SdkThread(const SdkThread&) = delete;
    SdkThread& operator=(const SdkThread&) = delete;

    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
            ++posted;
        }
        wake.notify_all();
    }

    void Flush() {
        std::unique_lock lock(mutex);
        const unsigned long target = posted;
        idle.wait(lock, [&] { return done >= target; });
    }

    // Holds the thread until the returned function is called: jobs posted meanwhile wait, as
    // when the SDK is busy.
    std::function<void()> Hold() {
        auto release = std::make_shared<std::promise<void>>();
        std::shared_future<void> released = release->get_future().share();
        Post([released] { released.wait(); });
        return [release] { release->set_value(); };
    }

    std::thread::id Id() const { return worker.get_id(); }

private:
    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !jobs.empty(); });
            if (jobs.empty())
                return;
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
            ++done;
            idle.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    unsigned long posted = 0;
    unsigned long done = 0;
    bool stopping = false;
    std::thread worker;  // last: starts once the rest is ready
};

}  // namespace Vantrel::Testing

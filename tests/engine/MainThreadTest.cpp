/*
 * These tests cover handing work from other threads to the main thread through a queue that
 * belongs to the runtime. Actions posted from a worker wait for the next Tick and run there in
 * posting order, ahead of the behaviours' updates, while a post made on the main thread runs at
 * once. When the runtime goes, its queue closes, and waiting or later actions are dropped with a
 * log entry.
 */
#include "vantrel/engine/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel::Engine {
namespace {

class MainThreadTest : public Testing::RuntimeFixture {};

struct Recorder final : Behaviour {
    // This is null until the test sets it right after AddComponent, which must happen before the
    // first frame because Update uses it unchecked.
    std::vector<std::string>* seen = nullptr;
    void Update() override { seen->push_back("update"); }
};

TEST_F(MainThreadTest, PostsFromOtherThreadsRunInOrderAtTheStartOfTheNextFrame) {
    std::vector<std::string> seen;  // main thread only
    SceneObject::Create("recorder").AddComponent<Recorder>().seen = &seen;
    Tick();
    seen.clear();

    std::thread worker([&] {
        // The counter is captured by value because the action runs after the loop has ended.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(
                RunOnMainThread([&seen, i] { seen.push_back("post " + std::to_string(i)); }));
        EXPECT_TRUE(RunOnMainThread([] { throw std::runtime_error("boom"); }));
        EXPECT_TRUE(RunOnMainThread([&seen] { seen.push_back("after the failure"); }));
    });
    // Joining first makes all the posts complete before seen is read, so the worker and this
    // thread do not touch it at the same time.
    worker.join();
    EXPECT_TRUE(seen.empty()) << "ran before a frame";
    Tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"post 0", "post 1", "post 2", "after the failure",
                                              "update"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RunOnMainThread: an action failed: boom"));

    // On the main thread a post runs at once.
    bool ran = false;
    EXPECT_TRUE(RunOnMainThread([&] { ran = true; }));
    EXPECT_TRUE(ran);
    // An empty function is refused, even on the main thread.
    EXPECT_FALSE(RunOnMainThread({}));
}

TEST_F(MainThreadTest, AQueueHeldPastItsRuntimeDropsWhatIsPostedAndSaysSo) {
    std::shared_ptr<MainThreadQueue> queue = CurrentMainThreadQueue();
    ASSERT_EQ(queue, Rt().MainQueue());
    std::atomic<int> runs{0};
    std::thread([&] { queue->Post([&] { ++runs; }); }).join();
    runtime.reset();  // gone before the next frame
    EXPECT_FALSE(queue->IsOpen());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the runtime went before the next frame"));
    EXPECT_EQ(CurrentMainThreadQueue(), nullptr);
    // It starts as true so that the false checked below must come from Post.
    bool posted = true;
    std::thread([&] {
        posted = queue->Post([&] { ++runs; });
        EXPECT_FALSE(RunOnMainThread([&] { ++runs; }));
    }).join();
    EXPECT_FALSE(posted);
    EXPECT_EQ(runs.load(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no runtime exists"));

    // The next runtime has a queue of its own.
    MakeRuntime(DefaultOptions());
    // The test still holds the old queue, so the new one cannot reuse its address and the
    // comparison is meaningful.
    EXPECT_NE(CurrentMainThreadQueue(), queue);
}

}  // namespace
}  // namespace Vantrel::Engine

/*
 * Checks the queue that carries actions and routines from other threads to the main thread, and
 * the dispatcher object that drains it each frame. The usual path is to post through an SdkThread,
 * call Flush so that the post is known to be queued, and then call Tick to run the drain. Calls
 * made on the main thread skip the queue. The queue has a lifetime of its own: a handle from
 * Instance keeps it usable, though closed, after its dispatcher is destroyed.
 */
#include "vantrel/mediation/MAXAdsModuleBehaviour.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "vantrel/engine/scene/SceneObject.h"
#include "tests/ads/SdkThread.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel {
namespace {

class MAXAdsModuleBehaviourTest : public Testing::RuntimeFixture {
protected:
    // The handle from Instance is a temporary, so the reference relies on the live dispatcher to
    // keep its queue. Tests that destroy the dispatcher hold the handle itself instead.
    MAXAdsModuleBehaviour::Queue& dispatcher() {
        MAXAdsModuleBehaviour::Initialize();
        return *MAXAdsModuleBehaviour::Instance();
    }
    Testing::SdkThread sdk;
    std::vector<std::string> ran;  // main thread only
};

TEST_F(MAXAdsModuleBehaviourTest, InitializeMakesOnePersistentDispatcher) {
    EXPECT_EQ(MAXAdsModuleBehaviour::Instance(), nullptr);
    MAXAdsModuleBehaviour::Initialize();
    // Held past the destruction below, so that IsOpen can still be asked of the old queue.
    const auto first = MAXAdsModuleBehaviour::Instance();
    MAXAdsModuleBehaviour::Initialize();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MAXAdsModuleBehaviour::Instance(), first);
    EXPECT_EQ(Rt().FindAll("~MAXAdsModuleBehaviour").size(), 1u);
    Rt().LoadScene();
    EXPECT_EQ(MAXAdsModuleBehaviour::Instance(), first);

    // A destroyed dispatcher counts as missing: the next Initialize makes a new one.
    Engine::DestroyImmediate(*Rt().FindAll("~MAXAdsModuleBehaviour").front());
    EXPECT_FALSE(first->IsOpen());
    EXPECT_EQ(MAXAdsModuleBehaviour::Instance(), nullptr);
    MAXAdsModuleBehaviour::Initialize();
    EXPECT_NE(MAXAdsModuleBehaviour::Instance(), nullptr);
    EXPECT_EQ(Rt().FindAll("~MAXAdsModuleBehaviour").size(), 1u);
}

// Nothing destroys the dispatcher by name here; it goes with its runtime, and Instance must not
// hand out the stale one.
TEST_F(MAXAdsModuleBehaviourTest, ADispatcherOfARuntimeThatIsGoneIsMissing) {
    MAXAdsModuleBehaviour::Initialize();
    ASSERT_NE(MAXAdsModuleBehaviour::Instance(), nullptr);
    MakeRuntime(DefaultOptions());  // the old runtime, and its scene, are gone
    EXPECT_EQ(MAXAdsModuleBehaviour::Instance(), nullptr);
    MAXAdsModuleBehaviour::Initialize();
    EXPECT_NE(MAXAdsModuleBehaviour::Instance(), nullptr);
}

TEST_F(MAXAdsModuleBehaviourTest, MainThreadCallsRunAtOnceAndOvertakeQueuedOnes) {
    MAXAdsModuleBehaviour::Queue& d = dispatcher();
    sdk.Post([&] { d.RunOnMainThread([&] { ran.push_back("from sdk"); }); });
    // Waits until the SDK thread has made its post, so the main thread's call is certainly the
    // later one and still runs first.
    sdk.Flush();
    d.RunOnMainThread([&] { ran.push_back("from main"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"from main"}));
    Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"from main", "from sdk"}));
}

TEST_F(MAXAdsModuleBehaviourTest, ForeignActionsRunInTheNextDrainInQueueOrderOnTheMainThread) {
    MAXAdsModuleBehaviour::Queue& d = dispatcher();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> order;
    bool allOnMain = true;
    sdk.Post([&] {
        for (int i = 0; i < 100; ++i) {
            d.RunOnMainThread([&, i] {
                order.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            });
        }
    });
    sdk.Flush();
    EXPECT_TRUE(order.empty());  // nothing runs before the drain
    // One Tick empties the whole queue: all 100 actions run in this frame, not one per frame.
    Tick();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(allOnMain);
    Tick(3);
    EXPECT_EQ(order.size(), 100u);  // and never again
}

// Order is kept per producer, not between producers, so each has a list of its own. The lists need
// no lock because the actions that fill them run on the main thread.
TEST_F(MAXAdsModuleBehaviourTest, ManyProducersLoseNothingAndKeepEachProducersOrder) {
    MAXAdsModuleBehaviour::Queue& d = dispatcher();
    constexpr int kProducers = 4;
    constexpr int kEach = 2000;
    std::vector<std::vector<int>> seen(kProducers);
    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i)
                d.RunOnMainThread(
                    [&seen, p, i] { seen[static_cast<std::size_t>(p)].push_back(i); });
            // Counted after the producer's last post, so at 4 all 8000 actions have been handed to
            // the queue.
            finished.fetch_add(1);
        });
    }
    // The main thread keeps ticking while the producers post.
    while (finished.load() < kProducers)
        Tick();
    for (auto& t : producers)
        t.join();
    // The loop above may end with actions posted after its last drain; this Tick runs them.
    Tick();
    for (int p = 0; p < kProducers; ++p) {
        const auto& list = seen[static_cast<std::size_t>(p)];
        ASSERT_EQ(list.size(), static_cast<std::size_t>(kEach)) << "producer " << p;
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(list[static_cast<std::size_t>(i)], i) << "producer " << p;
    }
}

// A drain runs the batch it found at its start. If it went on until the queue was empty, "late"
// would run in the same frame, and actions that lead to new posts could hold that frame up.
TEST_F(MAXAdsModuleBehaviourTest, ActionsQueuedDuringADrainWaitForTheNextOne) {
    MAXAdsModuleBehaviour::Queue& d = dispatcher();
    sdk.Post([&] {
        d.RunOnMainThread([&] {
            ran.push_back("first");
            // Posted from another thread while this batch runs.
            sdk.Post([&] { d.RunOnMainThread([&] { ran.push_back("late"); }); });
            // The main thread waits here for a post made in the middle of its own drain. This
            // would deadlock if the drain held the queue's lock while running actions.
            sdk.Flush();
            // Posted from the main thread inside an action: runs at once.
            d.RunOnMainThread([&] { ran.push_back("nested"); });
        });
    });
    sdk.Flush();
    Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "nested"}));
    Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "nested", "late"}));
}

TEST_F(MAXAdsModuleBehaviourTest, AFailingActionIsLoggedAndTheBatchGoesOnWithoutRepeats) {
    MAXAdsModuleBehaviour::Queue& d = dispatcher();
    int failures = 0;
    sdk.Post([&] {
        d.RunOnMainThread([&] { ran.push_back("before"); });
        d.RunOnMainThread([&] {
            ++failures;
            throw std::runtime_error("ad view vanished");
        });
        d.RunOnMainThread([&] { ran.push_back("after"); });
    });
    sdk.Flush();
    Tick();
    // A second drain would repeat the batch if the exception had left it in the queue.
    Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ad view vanished"));
}

// Notes the frame number of each of its three steps. Both parameters are references kept across
// suspensions, so the vector and the runtime must outlive the routine.
Engine::Routine countFrames(std::vector<std::string>& ran, Engine::Runtime& rt) {
    for (int i = 0; i < 3; ++i) {
        ran.push_back("step@" + std::to_string(rt.FrameCount()));
        co_await Engine::NextFrame{};
    }
}

TEST_F(MAXAdsModuleBehaviourTest, RoutinesFromOtherThreadsStartInTheNextDrainAndSurviveSceneLoads) {
    MAXAdsModuleBehaviour::Queue& d = dispatcher();
    Tick();  // frame 1
    // The routine is created on the SDK thread, yet its body does not begin there: nothing is
    // noted until the drain starts it.
    sdk.Post([&] { d.StartRoutineOnMainThread(countFrames(ran, Rt())); });
    sdk.Flush();
    EXPECT_TRUE(ran.empty());
    Tick();  // frame 2: the drain starts it, its first step runs inside the start
    EXPECT_EQ(ran, (std::vector<std::string>{"step@2"}));
    Rt().LoadScene();
    // Frames 3 and 4 give the two remaining steps; in frame 5 the routine resumes after its last
    // wait and ends without a new line.
    Tick(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"step@2", "step@3", "step@4"}));

    // From the main thread it starts at once.
    d.StartRoutineOnMainThread(countFrames(ran, Rt()));
    EXPECT_EQ(ran.back(), "step@5");
}

TEST_F(MAXAdsModuleBehaviourTest, AQueueAnotherThreadHoldsStaysSafeAfterItsDispatcherIsGone) {
    MAXAdsModuleBehaviour::Initialize();
    const auto held = MAXAdsModuleBehaviour::Instance();  // as an SDK thread keeps it
    sdk.Post([&] { held->RunOnMainThread([&] { ran.push_back("pending"); }); });
    sdk.Flush();
    // Destroyed before any Tick, so "pending" is still in the queue at this point.
    Engine::DestroyImmediate(*Rt().FindAll("~MAXAdsModuleBehaviour").front());
    Tick();  // the destroyed dispatcher is freed at the end of the frame
    EXPECT_EQ(MAXAdsModuleBehaviour::Instance(), nullptr);
    EXPECT_FALSE(held->IsOpen());

    // Posting through it now reaches freed memory unless the queue outlives the Behaviour.
    sdk.Post([&] {
        held->RunOnMainThread([&] { ran.push_back("late"); });
        held->StartRoutineOnMainThread(countFrames(ran, Rt()));
    });
    sdk.Flush();
    Tick(2);
    EXPECT_TRUE(ran.empty());  // what waited went with the dispatcher; the late posts too
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "after the dispatcher was destroyed"));
}

TEST_F(MAXAdsModuleBehaviourTest, PostingWhileTheMainThreadDestroysTheDispatcherIsSafe) {
    // Run under the sanitizers: an SDK thread that keeps posting while the dispatcher goes.
    MAXAdsModuleBehaviour::Initialize();
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    std::thread poster([&] {
        while (!stop.load()) {
            // The dispatcher may go between this check and the post. The handle keeps the queue
            // alive for the whole block, so the post then meets a closed queue, not a freed one.
            if (const auto d = MAXAdsModuleBehaviour::Instance()) {
                d->RunOnMainThread([] {});
                posted.fetch_add(1);
            }
        }
    });
    // Makes sure the destruction falls among real posts and not before the thread has begun.
    while (posted.load() < 100)
        std::this_thread::yield();
    Engine::DestroyImmediate(*Rt().FindAll("~MAXAdsModuleBehaviour").front());
    Tick(3);
    // The runtime is replaced while the thread still calls Instance, so the lookup is exercised
    // against the teardown as well as the post.
    MakeRuntime(DefaultOptions());
    stop.store(true);
    poster.join();
    EXPECT_EQ(MAXAdsModuleBehaviour::Instance(), nullptr);
}

}  // namespace
}  // namespace Vantrel

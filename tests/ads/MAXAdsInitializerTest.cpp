/*
 * Drives the static MAXAdsInitializer through its start, the SDK's report and the actions that
 * wait for that report. Most tests install a test plugin, call Initialize and then have the plugin
 * report an EEA status from a separate thread. The report sets the flag and the status at once,
 * while the waiting actions run in the main thread's next Tick. With no plugin installed the stub
 * is used, and it reports inside Initialize.
 */
#include "vantrel/mediation/MAXAdsInitializer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "vantrel/mediation/MAXAdsModuleBehaviour.h"
#include "tests/ads/SdkThread.h"
#include "tests/ads/TestInitializerPlugin.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel {
namespace {

class MAXAdsInitializerTest : public Testing::RuntimeFixture {
protected:
    // Ownership moves to the initializer, so the returned reference is good only while the
    // initializer keeps this plugin. Call it before anything else uses MAXAdsInitializer:
    // UsePlugin throws std::logic_error once a plugin is in use.
    Testing::TestInitializerPlugin& useTestPlugin() {
        auto made = std::make_unique<Testing::TestInitializerPlugin>();
        auto* raw = made.get();
        MAXAdsInitializer::UsePlugin(std::move(made));
        return *raw;
    }
    Testing::SdkThread sdk;
    std::vector<std::string> ran;
};

// No Tick is needed here: the queued action has already run when Initialize returns.
TEST_F(MAXAdsInitializerTest, TheStubReportsBeforeInitializeReturnsAndRunsWhatWaited) {
    MAXAdsInitializer::InvokeAfterInitialize([&] { ran.push_back("queued"); });
    EXPECT_FALSE(MAXAdsInitializer::IsInitialized());
    EXPECT_EQ(MAXAdsInitializer::GetEEAStatus(), EEAStatus::None);
    MAXAdsInitializer::Initialize();
    EXPECT_TRUE(MAXAdsInitializer::IsInitialized());
    // The status is None before and after the stub's report, so only the flag tells that the start
    // is over.
    EXPECT_EQ(MAXAdsInitializer::GetEEAStatus(), EEAStatus::None);
    EXPECT_EQ(ran, (std::vector<std::string>{"queued"}));
    MAXAdsInitializer::InvokeAfterInitialize([&] { ran.push_back("later"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"queued", "later"}));
    // The stub's own plugin is in use now; another one can no longer be installed.
    EXPECT_THROW(MAXAdsInitializer::UsePlugin(std::make_unique<Testing::TestInitializerPlugin>()),
                 std::logic_error);
}

TEST_F(MAXAdsInitializerTest, EveryCallerAfterTheFirstFindsTheSdkStarting) {
    auto& plugin = useTestPlugin();
    MAXAdsInitializer::Initialize();  // the ad module
    MAXAdsInitializer::Initialize();  // the consent module
    EXPECT_EQ(plugin.starts.load(), 1);
    EXPECT_TRUE(MAXAdsInitializer::InitializeStarted());
    // A repeated Initialize must not add a second dispatcher object either.
    EXPECT_EQ(Rt().FindAll("~MAXAdsModuleBehaviour").size(), 1u);
}

// The plugin outlives a runtime, but the dispatcher goes with it. The second Initialize therefore
// has to make the missing dispatcher without starting the SDK again; otherwise the report below
// would have no queue to bring the waiting action to the main thread.
TEST_F(MAXAdsInitializerTest, ARuntimeMadeAfterTheSdkStartedGetsADispatcherOfItsOwn) {
    auto& plugin = useTestPlugin();
    MAXAdsInitializer::Initialize();
    MakeRuntime(DefaultOptions());  // the first runtime, and its dispatcher, are gone
    EXPECT_EQ(MAXAdsModuleBehaviour::Instance(), nullptr);
    MAXAdsInitializer::Initialize();  // as the next runtime's services call it
    EXPECT_NE(MAXAdsModuleBehaviour::Instance(), nullptr);
    EXPECT_EQ(Rt().FindAll("~MAXAdsModuleBehaviour").size(), 1u);
    EXPECT_EQ(plugin.starts.load(), 1);  // the SDK is started once per process

    MAXAdsInitializer::InvokeAfterInitialize([&] { ran.push_back("waited"); });
    plugin.ReportFrom(sdk, EEAStatus::OutsideEEA);
    Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"waited"}));
}

TEST_F(MAXAdsInitializerTest, TheFirstUseFromManyThreadsAtOnceMakesOnePlugin) {
    // Run under ThreadSanitizer: the lazily made plugin is published once, to every thread.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    // Filled with Unknown so that an element becomes None only if its thread found the SDK not
    // initialized and then read the plugin's status. Each thread writes its own element, so the
    // vector needs no lock.
    std::vector<EEAStatus> seen(8, EEAStatus::Unknown);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&, i] {
            while (!go.load())
                std::this_thread::yield();
            seen[i] = MAXAdsInitializer::IsInitialized() ? EEAStatus::Unknown
                                                         : MAXAdsInitializer::GetEEAStatus();
        });
    }
    go.store(true);
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(seen, std::vector<EEAStatus>(seen.size(), EEAStatus::None));
    // Reading the state is enough to make the plugin and put it in use, so replacing it is refused
    // even though Initialize was never called.
    EXPECT_THROW(MAXAdsInitializer::UsePlugin(std::make_unique<Testing::TestInitializerPlugin>()),
                 std::logic_error);
}

TEST_F(MAXAdsInitializerTest, WaitingActionsRunOnceOnTheMainThreadInTheDrainAfterTheReport) {
    auto& plugin = useTestPlugin();
    const std::thread::id mainThread = std::this_thread::get_id();
    bool onMain = true;
    MAXAdsInitializer::Initialize();
    for (const char* name : {"a", "b", "c"}) {
        // The name is captured by value because the action runs after the loop variable is gone.
        MAXAdsInitializer::InvokeAfterInitialize([&, name] {
            ran.push_back(name);
            onMain = onMain && std::this_thread::get_id() == mainThread;
        });
    }
    // Frames alone must not release the actions; only the report may.
    Tick(5);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(MAXAdsInitializer::GetEEAStatus(), EEAStatus::None);

    plugin.ReportFrom(sdk, EEAStatus::InEEA);
    // True without a Tick: the report sets the flag on the SDK thread, and only the waiting
    // actions need the drain.
    EXPECT_TRUE(MAXAdsInitializer::IsInitialized());
    EXPECT_EQ(MAXAdsInitializer::GetEEAStatus(), EEAStatus::InEEA);
    // Between the report and the drain the flag is already set: a new action runs at once,
    // ahead of the ones that waited.
    MAXAdsInitializer::InvokeAfterInitialize([&] { ran.push_back("window"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"window"}));
    Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"window", "a", "b", "c"}));
    EXPECT_TRUE(onMain);
    Tick(3);
    EXPECT_EQ(ran.size(), 4u);
    MAXAdsInitializer::InvokeAfterInitialize([&] { ran.push_back("after"); });
    EXPECT_EQ(ran.back(), "after");
}

TEST_F(MAXAdsInitializerTest, AReaderThatSeesTheFlagSeesTheStatus) {
    auto& plugin = useTestPlugin();
    MAXAdsInitializer::Initialize();
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::atomic<int> sawInitialized{0};
    // IsInitialized and GetEEAStatus of the plugin itself are safe from any thread.
    const MAXAdsInitializerPlugin& reader = plugin;
    std::thread watcher([&] {
        while (!stop.load()) {
            // Before the report the status reads None, after it the reported one: never
            // anything else, and never None once the flag is seen.
            const EEAStatus early = reader.GetEEAStatus();
            if (early != EEAStatus::None && early != EEAStatus::OutsideEEA)
                torn.fetch_add(1);
            // The status has to be published before the flag. If the flag came first, the read
            // below could still return None and would be counted as torn.
            if (reader.IsInitialized()) {
                sawInitialized.fetch_add(1);
                if (reader.GetEEAStatus() != EEAStatus::OutsideEEA)
                    torn.fetch_add(1);
            }
        }
    });
    plugin.ReportFrom(sdk, EEAStatus::OutsideEEA);
    // Stopping before the watcher has seen the flag would leave the inner check unrun, and a torn
    // count of 0 would then prove little.
    while (sawInitialized.load() == 0)
        std::this_thread::yield();
    stop = true;
    watcher.join();
    EXPECT_EQ(torn.load(), 0);
}

// Unknown counts as a report like any other: the later InEEA neither replaces it nor runs the
// waiting action a second time.
TEST_F(MAXAdsInitializerTest, OnlyTheFirstReportCounts) {
    auto& plugin = useTestPlugin();
    MAXAdsInitializer::Initialize();
    int runs = 0;
    MAXAdsInitializer::InvokeAfterInitialize([&] { ++runs; });
    plugin.ReportFrom(sdk, EEAStatus::Unknown);
    plugin.ReportFrom(sdk, EEAStatus::InEEA);
    Tick(2);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(MAXAdsInitializer::GetEEAStatus(), EEAStatus::Unknown);
}

// The throwing action is queued first, so "next" runs only if the error is contained to the action
// that raised it. The exception ends in the error log and does not leave Tick.
TEST_F(MAXAdsInitializerTest, AFailingWaitingActionDoesNotCostTheOthersTheirTurn) {
    auto& plugin = useTestPlugin();
    MAXAdsInitializer::Initialize();
    MAXAdsInitializer::InvokeAfterInitialize([] { throw std::runtime_error("no ad units"); });
    MAXAdsInitializer::InvokeAfterInitialize([&] { ran.push_back("next"); });
    plugin.ReportFrom(sdk, EEAStatus::None);
    Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"next"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no ad units"));
}

}  // namespace
}  // namespace Vantrel

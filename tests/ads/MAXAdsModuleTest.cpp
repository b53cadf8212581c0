#include "vantrel/ads/MAXAdsModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ads/AdsTestSupport.h"
#include "tests/ads/TestInitializerPlugin.h"
#include "tests/ads/ThreadedTestPlugin.h"
#include "tests/common/RuntimeFixture.h"
#include "vantrel/core/ManagerModuleCache.h"
#include "vantrel/mediation/MAXAdsInitializer.h"

namespace Vantrel {
namespace {

using Testing::Placement;
using Testing::Unit;

std::string text(AdCategory c) {
    return std::to_string(static_cast<int>(c));
}

class MAXAdsModuleTest : public Testing::RuntimeFixture {
protected:
    void TearDown() override {
        if (module)
            sdk().Flush();
        RuntimeFixture::TearDown();
    }

    // The module through the module cache, on the given units. With sdkReportsLater the SDK
    // reports the end of its initialisation only when the test says so (initializer).
    Testing::TestAdsModule& initModule(std::vector<MAXAdsAdUnitConfig> units,
                                       bool sdkReportsLater = false, bool withListeners = true) {
        Testing::WriteAdUnits(Rt(), std::move(units));
        if (sdkReportsLater) {
            auto made = std::make_unique<Testing::TestInitializerPlugin>();
            initializer = made.get();
            MAXAdsInitializer::UsePlugin(std::move(made));
        }
        module = ManagerModuleCache::GetModule<Testing::TestAdsModule>();
        if (withListeners)
            listen();
        ManagerModuleCache::InitializeModule(module);
        sdk().Flush();
        return *module;
    }

    // The manager's side: three listeners whose every event goes to the journal.
    void listen() {
        module->SetBannerAdListener(banner);
        module->SetInterstitialAdListener(interstitial);
        module->SetRewardBasedVideoAdListener(video);
        record(banner, "banner");
        record(interstitial, "interstitial");
        record(video, "video");
        video.OnAdRewarded.Subscribe(
            [this](AdCategory c) { events.AddWithThread("video rewarded " + text(c)); });
    }

    void record(AdListener& l, const std::string& kind) {
        l.OnAdLoaded.Subscribe(
            [this, kind](AdCategory c) { events.AddWithThread(kind + " loaded " + text(c)); });
        l.OnAdFailedToLoad.Subscribe([this, kind](AdCategory c, const std::string& message) {
            events.AddWithThread(kind + " failed " + text(c) + " " + message);
        });
        l.OnAdOpening.Subscribe(
            [this, kind](AdCategory c) { events.AddWithThread(kind + " opening " + text(c)); });
        l.OnAdClosed.Subscribe(
            [this, kind](AdCategory c) { events.AddWithThread(kind + " closed " + text(c)); });
        l.OnAdLeavingApplication.Subscribe(
            [this, kind](AdCategory c) { events.AddWithThread(kind + " click " + text(c)); });
    }

    Testing::ThreadedTestPlugin& plugin() { return module->Plugin(); }
    Testing::SdkThread& sdk() { return plugin().Sdk(); }

    // Frames of dt seconds. The SDK thread finishes what it was asked before each frame and
    // what the frame asked of it after, so that every report is handed over in a known frame.
    void frames(int count, double dt = 1.0 / 64.0) {
        for (int i = 0; i < count; ++i) {
            sdk().Flush();
            Tick(1, dt);
            sdk().Flush();
        }
    }

    AdLoadCallback loadCallback(const std::string& name) {
        return [this, name](AdCategory c, bool loaded) {
            events.AddWithThread(name + " " + text(c) + (loaded ? " true" : " false"));
        };
    }

    Testing::TestAdsModule* module = nullptr;
    Testing::TestInitializerPlugin* initializer = nullptr;
    Testing::SdkThread initializerThread;
    AdListener banner;
    AdListener interstitial;
    VideoAdListener video;
    Testing::Journal events;
};

TEST_F(MAXAdsModuleTest, BannerCallsWaitForTheSdkWhileFullScreenLoadsGoAtOnce) {
    auto& m = initModule({Unit(0, AdType::BannerView), Unit(1, AdType::Interstitial),
                          Unit(2, AdType::Interstitial, false), Unit(3, AdType::RewardBasedVideo)},
                         /*sdkReportsLater=*/true);
    EXPECT_EQ(
        plugin().TakeCalls(),
        (std::vector<std::string>{"Initialize", "InitializeAd 0 unit-0", "InitializeAd 1 unit-1",
                                  "InitializeAd 2 unit-2", "InitializeAd 3 unit-3"}));
    m.ShowBannerAd(Placement(0));
    m.LoadInterstitialAd(Placement(2), loadCallback("load"));
    m.SetBannerAdPosition(Placement(0), BannerAdPosition::Bottom);
    m.LoadBannerAd(Placement(0), loadCallback("banner load"));
    m.ShowBannerBack(Placement(0), Engine::Color{1, 0, 0, 1});
    EXPECT_EQ(plugin().TakeCalls(), (std::vector<std::string>{"LoadInterstitialAd 2"}));
    frames(5);
    EXPECT_TRUE(plugin().Calls().empty());  // the SDK has not reported

    initializer->ReportFrom(initializerThread, EEAStatus::OutsideEEA);
    frames(1);
    // The automatic loads were queued first, then the banner calls in request order.
    EXPECT_EQ(plugin().TakeCalls(),
              (std::vector<std::string>{"LoadBannerAd 0", "LoadInterstitialAd 1",
                                        "LoadRewardBasedVideoAd 3", "ShowBannerAd 0",
                                        "SetBannerAdPosition 0 1", "LoadBannerAd 0",
                                        "ShowBannerBack 0 1.000000,0.000000,0.000000,1.000000"}));
    frames(1);
    // Loads report on the SDK thread; the banner's load callback is taken by the automatic
    // load's result, which comes first.
    EXPECT_TRUE(events.Has("load 2 true @sdk"));
    EXPECT_TRUE(events.Has("banner load 0 true @sdk"));
    EXPECT_TRUE(events.Has("interstitial loaded 1 @sdk"));
    EXPECT_TRUE(events.Has("banner opening 0 @sdk"));
}

TEST_F(MAXAdsModuleTest, AnInterstitialShowRunsItsCallbackBeforeTheCloseIsForwardedThenReloads) {
    auto& m = initModule({Unit(1, AdType::Interstitial)});
    ASSERT_TRUE(m.IsInterstitialAdLoaded(Placement(1)));  // the automatic load succeeded
    events.Take();
    plugin().TakeCalls();
    m.ShowInterstitialAd(Placement(1), [this](AdCategory c, bool shown) {
        events.AddWithThread("shown " + text(c) + (shown ? " true" : " false"));
    });
    EXPECT_EQ(plugin().TakeCalls(), (std::vector<std::string>{"ShowInterstitialAd 1"}));
    sdk().Flush();
    plugin().Click(Placement(1));
    plugin().Dismiss(Placement(1));
    sdk().Flush();
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"interstitial opening 1 @sdk",
                                                        "interstitial click 1 @sdk"}));
    frames(1);  // the close is handled on the main thread
    EXPECT_EQ(events.Lines(),
              (std::vector<std::string>{"interstitial opening 1 @sdk", "interstitial click 1 @sdk",
                                        "shown 1 true @main", "interstitial closed 1 @main",
                                        "interstitial loaded 1 @sdk"}));
    EXPECT_EQ(plugin().TakeCalls(), (std::vector<std::string>{"LoadInterstitialAd 1"}));
}

TEST_F(MAXAdsModuleTest, AShowWithNothingReadyAnswersAtOnceAndKeepsNothing) {
    auto& m = initModule(
        {Unit(1, AdType::Interstitial, false), Unit(2, AdType::RewardBasedVideo, false)});
    plugin().TakeCalls();
    std::vector<std::string> answers;
    m.ShowInterstitialAd(Placement(1), [&](AdCategory c, bool shown) {
        answers.push_back(text(c) + (shown ? " true" : " false"));
    });
    m.ShowRewardBasedVideoAd(Placement(2), [&](AdCategory c, bool shown, bool rewarded) {
        answers.push_back(text(c) + (shown ? " true" : " false") + (rewarded ? " true" : " false"));
    });
    EXPECT_EQ(answers, (std::vector<std::string>{"1 false", "2 false false"}));
    EXPECT_TRUE(plugin().Calls().empty());  // no show reached the plugin
    // A close that comes anyway finds no stored callback.
    plugin().Dismiss(Placement(1));
    plugin().Dismiss(Placement(2));
    frames(1);
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(MAXAdsModuleTest, ARewardReportedAfterTheCloseStillCountsUntilTheMainThreadHandlesIt) {
    auto& m = initModule({Unit(4, AdType::RewardBasedVideo)});
    std::vector<std::string> results;  // main thread only
    auto show = [&] {
        m.ShowRewardBasedVideoAd(Placement(4), [&](AdCategory, bool shown, bool rewarded) {
            results.push_back(std::string(shown ? "shown" : "not shown") +
                              (rewarded ? " rewarded" : " no reward"));
        });
        sdk().Flush();
    };

    // The SDK reports the close first (handed to the main thread), then the reward on its
    // own thread, before the main thread's next frame.
    show();
    plugin().Dismiss(Placement(4));
    plugin().EarnReward(Placement(4));
    sdk().Flush();
    frames(1);
    // The next showing starts again without a reward.
    show();
    plugin().Dismiss(Placement(4));
    frames(1);
    // A reward before the close, the usual order.
    show();
    plugin().EarnReward(Placement(4));
    plugin().Dismiss(Placement(4));
    frames(1);
    // A reward that arrives once the close has been handled belongs to no showing.
    show();
    plugin().Dismiss(Placement(4));
    frames(1);
    plugin().EarnReward(Placement(4));
    frames(1);
    show();
    plugin().Dismiss(Placement(4));
    frames(1);

    EXPECT_EQ(results,
              (std::vector<std::string>{"shown rewarded", "shown no reward", "shown rewarded",
                                        "shown no reward", "shown no reward"}));
    // The game's reward handlers heard every reward as it happened, on the SDK thread.
    int rewards = 0;
    for (const std::string& line : events.Lines())
        rewards += line == "video rewarded 4 @sdk";
    EXPECT_EQ(rewards, 3);
}

struct RetryCase {
    AdType type;
    bool autoLoad;
    const char* loadCall;
};

TEST_F(MAXAdsModuleTest, FailedFullScreenLoadsAreRetriedEveryThreeSecondsOnlyWithAutoLoad) {
    const RetryCase cases[] = {
        {AdType::Interstitial, true, "LoadInterstitialAd"},
        {AdType::Interstitial, false, "LoadInterstitialAd"},
        {AdType::RewardBasedVideo, true, "LoadRewardBasedVideoAd"},
        {AdType::RewardBasedVideo, false, "LoadRewardBasedVideoAd"},
        {AdType::BannerView, true, "LoadBannerAd"},  // banners are never retried here
    };
    std::vector<MAXAdsAdUnitConfig> units;
    for (int i = 0; i < 5; ++i)
        units.push_back(Unit(i, cases[i].type, cases[i].autoLoad));
    Testing::WriteAdUnits(Rt(), units);
    module = ManagerModuleCache::GetModule<Testing::TestAdsModule>();
    listen();
    for (int i = 0; i < 5; ++i)
        plugin().SetLoadSucceeds(Placement(i), false);
    ManagerModuleCache::InitializeModule(module);
    // The units without AutoLoad are loaded once by hand.
    module->LoadInterstitialAd(Placement(1), {});
    module->LoadRewardBasedVideoAd(Placement(3), {});
    module->LoadBannerAd(Placement(4), {});
    sdk().Flush();

    frames(10 * 8, 1.0 / 8.0);  // ten seconds of real time
    for (int i = 0; i < 5; ++i) {
        const std::vector<double> times = plugin().LoadTimes(Placement(i));
        SCOPED_TRACE(i);
        if (!cases[i].autoLoad || cases[i].type == AdType::BannerView) {
            EXPECT_EQ(times.size(), i == 4 ? 2u : 1u);  // unit 4: the automatic load and ours
            continue;
        }
        // At 0, then every 3 s counted from the frame after each failure (the failure is
        // reported on the SDK thread; the wait starts in the next drain).
        ASSERT_EQ(times.size(), 4u);
        EXPECT_DOUBLE_EQ(times[0], 0.0);
        for (std::size_t k = 1; k < times.size(); ++k)
            EXPECT_DOUBLE_EQ(times[k] - times[k - 1], 3.0 + 1.0 / 8.0);
    }
    EXPECT_TRUE(events.Has("interstitial failed 0 Failed to load interstitial ad. @sdk"));
    EXPECT_TRUE(events.Has("video failed 2 Failed to load rewarded video ad @sdk"));
    EXPECT_TRUE(events.Has("banner failed 4 Failed to load banner ad. @sdk"));
}

TEST_F(MAXAdsModuleTest, ALaterLoadReplacesThePendingCallbackAndACallbackMayAskForTheNext) {
    auto& m = initModule({Unit(1, AdType::Interstitial, false)});
    const auto release = sdk().Hold();  // both requests are made before the SDK answers
    m.LoadInterstitialAd(Placement(1), loadCallback("first"));
    m.LoadInterstitialAd(Placement(1), loadCallback("second"));
    release();
    sdk().Flush();
    EXPECT_FALSE(events.Has("first 1 true @sdk"));
    EXPECT_TRUE(events.Has("second 1 true @sdk"));

    // A load callback that asks for the next ad: its new callback is the one pending.
    events.Take();
    plugin().SetLoadSucceeds(Placement(1), false);
    m.LoadInterstitialAd(Placement(1), [&](AdCategory c, bool loaded) {
        events.AddWithThread(std::string("retrying ") + (loaded ? "true" : "false"));
        plugin().SetLoadSucceeds(c, true);
        m.LoadInterstitialAd(c, loadCallback("retry"));
    });
    sdk().Flush();
    sdk().Flush();
    EXPECT_TRUE(events.Has("retrying false @sdk"));
    EXPECT_TRUE(events.Has("retry 1 true @sdk"));
}

TEST_F(MAXAdsModuleTest, BannerEventsBeforeTheManagersListenersCompleteCallbacksButGoNowhere) {
    auto& m = initModule({Unit(0, AdType::BannerView, false)}, false, /*withListeners=*/false);
    m.LoadBannerAd(Placement(0), loadCallback("load"));
    sdk().Flush();
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"load 0 true @sdk"}));

    listen();
    m.ShowBannerAd(Placement(0));
    m.ShowBannerAd(Placement(0));
    sdk().Flush();
    // One opening per display.
    EXPECT_EQ(events.Take(),
              (std::vector<std::string>{"banner opening 0 @sdk", "banner opening 0 @sdk"}));
    plugin().Dismiss(Placement(0));
    sdk().Flush();
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"banner closed 0 @sdk"}));
    EXPECT_EQ(m.GetBannerViewSize(Placement(0)), glm::ivec2(320, 50));
}

TEST_F(MAXAdsModuleTest, ACategoryThatDoesNotConvertStopsInitialisationAtItsUnit) {
    std::vector<MAXAdsAdUnitConfig> units = {Unit(0, AdType::Interstitial),
                                             Unit(1, AdType::Interstitial),
                                             Unit(2, AdType::Interstitial)};
    units[1].Category = "No-Such-Member";  // no usable member name
    Testing::WriteAdUnits(Rt(), units);
    module = ManagerModuleCache::GetModule<Testing::TestAdsModule>();
    EXPECT_THROW(ManagerModuleCache::InitializeModule(module), std::invalid_argument);
    frames(2);
    EXPECT_EQ(plugin().Calls(),
              (std::vector<std::string>{"Initialize", "InitializeAd 0 unit-0"}));  // no loads
    EXPECT_FALSE(ManagerModuleCache::IsInitialized(typeid(Testing::TestAdsModule)));
}

TEST_F(MAXAdsModuleTest, ASecondInitialisationAfterABadUnitKeepsTheListenersAndGoesOnFromIt) {
    std::vector<MAXAdsAdUnitConfig> units = {Unit(0, AdType::Interstitial),
                                             Unit(1, AdType::Interstitial)};
    units[1].Category = "No-Such-Member";  // no usable member name
    Testing::WriteAdUnits(Rt(), units);
    module = ManagerModuleCache::GetModule<Testing::TestAdsModule>();
    listen();
    EXPECT_THROW(ManagerModuleCache::InitializeModule(module), std::invalid_argument);
    // The SDK thread may be raising these objects: a new attempt must not replace them.
    const AdListener* bannerListener = plugin().BannerAdListener.get();
    const AdListener* interstitialListener = plugin().InterstitialAdListener.get();
    const VideoAdListener* videoListener = plugin().RewardedVideoAdListener.get();
    ASSERT_NE(interstitialListener, nullptr);

    units[1].Category = "1";
    Testing::WriteAdUnits(Rt(), units);
    plugin().TakeCalls();
    ManagerModuleCache::InitializeModule(module);
    sdk().Flush();
    EXPECT_TRUE(ManagerModuleCache::IsInitialized(typeid(Testing::TestAdsModule)));
    EXPECT_EQ(plugin().BannerAdListener.get(), bannerListener);
    EXPECT_EQ(plugin().InterstitialAdListener.get(), interstitialListener);
    EXPECT_EQ(plugin().RewardedVideoAdListener.get(), videoListener);
    // The plugin was set up once; the unit made before the failure is not made again.
    EXPECT_EQ(plugin().TakeCalls(),
              (std::vector<std::string>{"InitializeAd 1 unit-1", "LoadInterstitialAd 0",
                                        "LoadInterstitialAd 1"}));
    // Each event is heard once: no second set of handlers.
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"interstitial loaded 0 @sdk",
                                                        "interstitial loaded 1 @sdk"}));
}

struct CloseReloadCase {
    AdType type;
    bool autoLoad;
};

TEST_F(MAXAdsModuleTest, AClosedFullScreenAdIsReloadedAtOnceOnlyWithAutoLoad) {
    const CloseReloadCase cases[] = {{AdType::Interstitial, true},
                                     {AdType::Interstitial, false},
                                     {AdType::RewardBasedVideo, true},
                                     {AdType::RewardBasedVideo, false}};
    std::vector<MAXAdsAdUnitConfig> units;
    for (int i = 0; i < 4; ++i)
        units.push_back(Unit(i, cases[i].type, cases[i].autoLoad));
    auto& m = initModule(units);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const AdCategory c = Placement(i);
        const bool interstitial = cases[i].type == AdType::Interstitial;
        if (!cases[i].autoLoad) {  // loaded by hand
            interstitial ? m.LoadInterstitialAd(c, {}) : m.LoadRewardBasedVideoAd(c, {});
            sdk().Flush();
        }
        plugin().TakeCalls();
        if (interstitial)
            m.ShowInterstitialAd(c, {});
        else
            m.ShowRewardBasedVideoAd(c, {});
        plugin().Dismiss(c);
        frames(1);
        const std::string load = interstitial ? "LoadInterstitialAd " : "LoadRewardBasedVideoAd ";
        const std::string show = interstitial ? "ShowInterstitialAd " : "ShowRewardBasedVideoAd ";
        std::vector<std::string> expected{show + text(c)};
        if (cases[i].autoLoad)
            expected.push_back(load + text(c));
        EXPECT_EQ(plugin().TakeCalls(), expected);
    }
}

TEST_F(MAXAdsModuleTest, LookUpsFollowTheAndroidListAndFailClearly) {
    auto& m = initModule({Unit(0, AdType::BannerView), Unit(1, AdType::Interstitial, false),
                          Unit(2, AdType::BannerView, false, BannerAdSize::Size_Rectangle)});
    EXPECT_EQ(m.GetAdCategories(AdType::BannerView),
              (std::vector<AdCategory>{Placement(0), Placement(2)}));
    EXPECT_TRUE(m.GetAdCategories(AdType::RewardBasedVideo).empty());
    const AdUnitConfig unit = m.GetAdUnitConfig(Placement(2));
    EXPECT_EQ(unit.AdSize, BannerAdSize::Size_Rectangle);
    EXPECT_FALSE(unit.AutoLoad);
    EXPECT_THROW(m.GetAdUnitConfig(Placement(9)), std::out_of_range);
    m.SetPrivacyStatus(true);
    m.ShowMediationDebugger();
    const auto calls = plugin().Calls();
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"SetPrivacyStatus true", "ShowMediationDebugger"}));
}

// The module as it ships off Android: the stub plugin and the stub initializer.
class MAXAdsModuleStubTest : public Testing::RuntimeFixture {};

TEST_F(MAXAdsModuleStubTest, EveryLoadFailsAtOnceAndAutoLoadingUnitsRetryEveryThreeSeconds) {
    Testing::WriteAdUnits(
        Rt(), {Unit(0, AdType::BannerView), Unit(1, AdType::Interstitial),
               Unit(2, AdType::RewardBasedVideo), Unit(3, AdType::Interstitial, false)});
    MAXAdsModule* m = ManagerModuleCache::GetModule<MAXAdsModule>();
    AdListener banner, interstitial;
    VideoAdListener video;
    std::vector<std::string> failures;
    m->SetBannerAdListener(banner);
    m->SetInterstitialAdListener(interstitial);
    m->SetRewardBasedVideoAdListener(video);
    interstitial.OnAdFailedToLoad.Subscribe([&](AdCategory c, const std::string& message) {
        failures.push_back(text(c) + "@" + std::to_string(Rt().RealTime()) + " " + message);
    });
    ManagerModuleCache::InitializeModule(m);
    EXPECT_TRUE(MAXAdsInitializer::IsInitialized());

    std::vector<std::string> answers;
    m->LoadBannerAd(Placement(0), [&](AdCategory c, bool ok) {
        answers.push_back("banner " + text(c) + (ok ? " true" : " false"));
    });
    m->LoadInterstitialAd(Placement(3), [&](AdCategory c, bool ok) {
        answers.push_back("interstitial " + text(c) + (ok ? " true" : " false"));
    });
    m->ShowRewardBasedVideoAd(Placement(2), [&](AdCategory c, bool shown, bool rewarded) {
        answers.push_back("video " + text(c) + (shown ? " true" : " false") +
                          (rewarded ? " true" : " false"));
    });
    EXPECT_EQ(answers, (std::vector<std::string>{"banner 0 false", "interstitial 3 false",
                                                 "video 2 false false"}));
    EXPECT_FALSE(m->IsInterstitialAdLoaded(Placement(1)));
    EXPECT_EQ(m->GetBannerViewSize(Placement(0)), glm::ivec2(0, 0));

    Tick(7 * 4, 0.25);  // seven seconds
    // Unit 1 failed at start-up and again every 3 s (the stub fails on the main thread, so
    // each wait starts at once); unit 3 failed once and is not retried.
    EXPECT_EQ(failures, (std::vector<std::string>{"1@0.000000 Failed to load interstitial ad.",
                                                  "3@0.000000 Failed to load interstitial ad.",
                                                  "1@3.000000 Failed to load interstitial ad.",
                                                  "1@6.000000 Failed to load interstitial ad."}));
}

// Failures, counted per placement, over seconds of real time with the stub plugin (which
// fails every load at once, on the calling thread).
class MAXAdsModuleReloadTest : public Testing::RuntimeFixture {
protected:
    MAXAdsModule& start(std::vector<MAXAdsAdUnitConfig> units) {
        Testing::WriteAdUnits(Rt(), std::move(units));
        module = ManagerModuleCache::GetModule<MAXAdsModule>();
        module->SetInterstitialAdListener(interstitial);
        module->SetRewardBasedVideoAdListener(video);
        interstitial.OnAdFailedToLoad.Subscribe(
            [&](AdCategory c, const std::string&) { failed(c); });
        video.OnAdFailedToLoad.Subscribe([&](AdCategory c, const std::string&) { failed(c); });
        ManagerModuleCache::InitializeModule(module);
        return *module;
    }
    void failed(AdCategory c) {
        failures.push_back(text(c) + "@" + std::to_string(Rt().RealTime()));
    }

    MAXAdsModule* module = nullptr;
    AdListener interstitial;
    VideoAdListener video;
    std::vector<std::string> failures;
};

TEST_F(MAXAdsModuleReloadTest, AConfigurationWithoutAndroidUnitsIsReported) {
    AppConfig config;  // no "MAXAds" section at all
    config.MAXAds.IOS.AdUnitList.push_back(Unit(1, AdType::Interstitial));
    Testing::WriteAppConfig(Rt(), config);
    module = ManagerModuleCache::GetModule<MAXAdsModule>();
    ManagerModuleCache::InitializeModule(module);
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "no Android ad units"));
}

TEST_F(MAXAdsModuleReloadTest, GameRequestsOfAFailingUnitDoNotStartMoreReloadChains) {
    MAXAdsModule& m = start({Unit(1, AdType::Interstitial), Unit(2, AdType::RewardBasedVideo)});
    for (int i = 0; i < 4; ++i) {
        m.LoadInterstitialAd(Placement(1), {});
        m.LoadRewardBasedVideoAd(Placement(2), {});
    }
    Tick(4, 0.25);
    m.LoadInterstitialAd(Placement(1), {});  // while the reload waits
    Tick(9 * 4, 0.25);                       // ten seconds in all
    // Start-up's load and the game's four at 0 s, the game's one at 1 s; one reload chain,
    // every 3 s from the first failure.
    EXPECT_EQ(failures, (std::vector<std::string>{
                            "1@0.000000", "2@0.000000", "1@0.000000", "2@0.000000", "1@0.000000",
                            "2@0.000000", "1@0.000000", "2@0.000000", "1@0.000000", "2@0.000000",
                            "1@1.000000", "1@3.000000", "2@3.000000", "1@6.000000", "2@6.000000",
                            "1@9.000000", "2@9.000000"}));
}

TEST_F(MAXAdsModuleReloadTest, TheReloadWaitCountsRealTimeSoAPausedGameStillRetries) {
    start({Unit(1, AdType::Interstitial), Unit(2, AdType::RewardBasedVideo)});
    Rt().SetTimeScale(0.0);
    Tick(7 * 4, 0.25);
    EXPECT_EQ(failures, (std::vector<std::string>{"1@0.000000", "2@0.000000", "1@3.000000",
                                                  "2@3.000000", "1@6.000000", "2@6.000000"}));
}

TEST_F(MAXAdsModuleReloadTest, AnUnconfiguredPlacementFailsAtOnceWithAMessageOfItsOwn) {
    MAXAdsModule& m = start({Unit(1, AdType::Interstitial, false)});
    std::vector<std::string> messages;
    interstitial.OnAdFailedToLoad.Subscribe(
        [&](AdCategory, const std::string& message) { messages.push_back(message); });
    video.OnAdFailedToLoad.Subscribe(
        [&](AdCategory, const std::string& message) { messages.push_back(message); });
    std::vector<std::string> answers;
    const auto answer = [&](AdCategory c, bool ok) {
        answers.push_back(text(c) + (ok ? " true" : " false"));
    };
    EXPECT_NO_THROW(m.LoadInterstitialAd(Placement(7), answer));
    EXPECT_NO_THROW(m.LoadRewardBasedVideoAd(Placement(1), answer));       // 1 is an interstitial
    EXPECT_EQ(answers, (std::vector<std::string>{"7 false", "1 false"}));  // before any frame
    Tick(4 * 4, 0.25);
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(failures, (std::vector<std::string>{"7@0.000000", "1@0.000000"}));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0],
              "Placement 7 is not configured: no unit of AppConfig's Android ad-unit list has "
              "the category 7");
    EXPECT_EQ(messages[1],
              "Placement 1 is not configured as RewardBasedVideo: its unit in AppConfig's "
              "Android ad-unit list is Interstitial");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Placement 7 is not configured"));
    // Nothing is reloaded, and the SDK's no-fill text is not used.
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "not reloaded"));
    for (const std::string& message : messages)
        EXPECT_EQ(message.find("Failed to load"), std::string::npos) << message;
}

}  // namespace
}  // namespace Vantrel

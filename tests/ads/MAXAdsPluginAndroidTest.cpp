// The Android mediation plugins against the simulated device and SDK: the banner layout, the
// mapping of every SDK callback to the kit's events with their threads, readiness, the SDK's
// start, and the whole ad path from the ad manager.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "vantrel/ads/AdManager.h"
#include "vantrel/ads/MAXAdsAdUnits.h"
#include "vantrel/ads/MAXAdsModule.h"
#include "vantrel/ads/android/MAXAdsPlugin_Android.h"
#include "vantrel/mediation/android/MAXAdsAndroidHelper.h"
#include "vantrel/mediation/MAXAdsInitializer.h"
#include "vantrel/mediation/android/MAXAdsInitializerPlugin_Android.h"
#include "vantrel/mediation/MAXAdsModuleBehaviour.h"
#include "testing/simulated_device/SimulatedAppLovin.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/ads/ConsentControl.h"
#include "tests/java/JvmFixture.h"

namespace Vantrel {
namespace {

using namespace std::chrono_literals;
using Engine::Java::JavaObject;
using ::testing::ElementsAre;

// How the device's journal shows an object ("FrameLayout$LayoutParams#2{width=-1, ...}").
std::string journalText(const JavaObject& object) {
    // The text comes from a static Java method, so the tests can match several layout values at
    // once by substring instead of reading each field across the JNI boundary.
    return JavaObject::CallStatic<std::string>(Testing::Android::kJournalClass, "format", object);
}
using Testing::Placement;
using Testing::Unit;
using Testing::Android::AppLovinPolicy;
using Testing::Android::SimulatedAppLovin;

// The plugin exposes the protected event raising only to its own proxies; the test owns the
// listeners as the module would.
class PluginTest : public Testing::JvmFixture {
protected:
    // The base fixture comes first because the ad units are written through its runtime. The
    // numbers given here are the category ids the tests use: 0 is a banner, 1 an interstitial, 2 a
    // rewarded video, 3 a smart banner and 4 a rectangle. Test 77 for a category without a unit.
    void SetUp() override {
        JvmFixture::SetUp();
        Testing::WriteAdUnits(
            Rt(), {Unit(0, AdType::BannerView, false), Unit(1, AdType::Interstitial, false),
                   Unit(2, AdType::RewardBasedVideo, false),
                   Unit(3, AdType::BannerView, false, BannerAdSize::Size_SmartBanner),
                   Unit(4, AdType::BannerView, false, BannerAdSize::Size_Rectangle)});
        MAXAdsModuleBehaviour::Initialize();
    }

    // Built on first use, and the same plugin then serves the rest of the test. The listeners must
    // exist before listen() dereferences them, and the plugin owns them from then on.
    MAXAdsPlugin_Android& Plugin() {
        if (!plugin) {
            plugin = std::make_unique<MAXAdsPlugin_Android>();
            plugin->BannerAdListener = std::make_unique<AdListener>();
            plugin->InterstitialAdListener = std::make_unique<AdListener>();
            plugin->RewardedVideoAdListener = std::make_unique<VideoAdListener>();
            listen("banner", *plugin->BannerAdListener);
            listen("interstitial", *plugin->InterstitialAdListener);
            listen("rewarded", *plugin->RewardedVideoAdListener);
            // Only the video listener has a reward event, so it is subscribed here and not in
            // listen().
            plugin->RewardedVideoAdListener->OnAdRewarded.Subscribe(
                [this](AdCategory c) { note("rewarded", "AdRewarded", c); });
        }
        return *plugin;
    }

    // InitializeAd leaves the creation of the Java ad object to the UI thread. Waiting for the
    // device to go idle means a caller can look at that object as soon as this returns.
    void Create(int category) {
        Plugin().InitializeAd(Placement(category), MAXAdsAdUnits::Find(Placement(category)));
        device.AwaitIdle();
    }

    // The SDK's callbacks have run, then one frame drains what went to the main thread.
    void Settle() {
        device.AwaitIdle();
        Tick();
    }

    // Finds the Java ad object through the SDK double under the id "unit-" plus the category, so
    // category 0 is "unit-0". The unit must have been created first.
    JavaObject AdView(int category) {
        return SimulatedAppLovin::Unit("unit-" + std::to_string(category))->adObject;
    }

    Testing::Journal events;

private:
    // Builds lines such as "banner AdLoaded 0", to which the journal adds the thread that raised
    // the event, as in "@sdk" or "@main". The expected strings below depend on this exact format.
    void note(const char* kind, const char* event, AdCategory c) {
        events.AddWithThread(std::string(kind) + " " + event + " " +
                             std::to_string(static_cast<int>(c)));
    }
    // The handlers copy the kind pointer, not its text, so it must outlive the listener; the
    // string literals passed in do. They also hold this fixture, because they write to its
    // journal.
    void listen(const char* kind, AdListener& l) {
        l.OnAdLoaded.Subscribe([=, this](AdCategory c) { note(kind, "AdLoaded", c); });
        l.OnAdFailedToLoad.Subscribe([=, this](AdCategory c, const std::string& m) {
            // The temporary string behind c_str() lives until the end of this statement, and
            // note() copies the text before that.
            note(kind, ("AdFailedToLoad \"" + m + "\"").c_str(), c);
        });
        l.OnAdOpening.Subscribe([=, this](AdCategory c) { note(kind, "AdOpening", c); });
        l.OnAdClosed.Subscribe([=, this](AdCategory c) { note(kind, "AdClosed", c); });
        l.OnAdLeavingApplication.Subscribe(
            [=, this](AdCategory c) { note(kind, "AdLeavingApplication", c); });
    }

    // Declared after the journal so that it is destroyed before it: the plugin's listeners hold
    // handlers that write to the journal.
    std::unique_ptr<MAXAdsPlugin_Android> plugin;
};

// The size in dp is independent of the pixels asked of Android, which are dp times density,
// rounded to the nearest pixel. An ordinary banner spans its parent, while the tablet banner and
// the rectangle get a fixed width.
TEST_F(PluginTest, BannerSizesAndLayoutParametersFollowTheDisplay) {
    struct Case {
        const char* name;
        float density;
        std::int32_t widthPixels;
        std::int32_t smallestDp;
        int category;
        glm::ivec2 dp;
        std::string adViewParams;  // the ad view's FrameLayout$LayoutParams
    };
    // Worked values: 1080 / 2.75 = 392.7, so the banner is 393 dp wide, and 50 * 2.75 = 137.5
    // gives 138 pixels. The large smart banner is 728 * 2.75 = 2002 by 90 * 2.75 = 247.5, so 248.
    // The 599 and 600 rows sit on either side of the smallest width at which a smart banner grows.
    const std::vector<Case> cases = {
        {"banner at 2.75", 2.75f, 1080, 392, 0, {393, 50}, "width=-1, height=138"},
        {"smart banner at 599 dp", 2.75f, 1080, 599, 3, {393, 50}, "width=-1, height=138"},
        {"smart banner at 600 dp", 2.75f, 1080, 600, 3, {728, 90}, "width=2002, height=248"},
        {"rectangle at 2", 2.0f, 1080, 540, 4, {300, 250}, "width=600, height=500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The display is set before the size is asked for and the view is created, because one
        // plugin serves all rows and has to pick up the new values each time.
        device.SetDisplay(c.widthPixels, 2400, 0, c.density, c.density, 440);
        device.SetSmallestScreenWidthDp(c.smallestDp);
        EXPECT_EQ(Plugin().GetBannerViewSize(Placement(c.category)), c.dp);
        // Drops the layout calls of earlier rows, so that the count below covers this creation
        // alone.
        device.ClearJournal();
        Create(c.category);
        const auto lines = device.JournalLines("setLayoutParams");
        ASSERT_EQ(lines.size(), 2u);  // the ad view, then the back view, the same size
        EXPECT_THAT(lines[0], ::testing::HasSubstr(c.adViewParams));
        EXPECT_THAT(lines[1], ::testing::HasSubstr(c.adViewParams));
    }
    // A category that is not a banner and one with no unit both give a zero size rather than an
    // error.
    EXPECT_EQ(Plugin().GetBannerViewSize(Placement(1)), glm::ivec2(0, 0));   // interstitial
    EXPECT_EQ(Plugin().GetBannerViewSize(Placement(77)), glm::ivec2(0, 0));  // no unit
}

TEST_F(PluginTest, ANewBannerIsAHiddenContainerAtTheTopWithItsBackAndAdView) {
    Create(0);
    const JavaObject view = AdView(0);
    const JavaObject container = view.Call<JavaObject>("parent");
    const auto contents = device.ContentViews();
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_TRUE(contents[0].IsSameObject(container));
    // 8 is Android's View.GONE, so the container takes no space until the banner is shown; the 0
    // checked later is View.VISIBLE.
    EXPECT_EQ(container.Call<std::int32_t>("visibility"), 8);
    // In Android's terms -1 is MATCH_PARENT and -2 is WRAP_CONTENT. Gravity 49 is TOP (48) plus
    // CENTER_HORIZONTAL (1).
    EXPECT_THAT(journalText(container.Call<JavaObject>("layoutParams")),
                ::testing::HasSubstr("width=-1, height=-2, margins=[0, 0, 0, 0], gravity=49"));
    const auto children = container.Call<std::vector<JavaObject>>("children");
    ASSERT_EQ(children.size(), 2u);
    // Child order is drawing order in a FrameLayout: the back is child 0 and the ad view child 1,
    // so the back stays behind the ad.
    EXPECT_TRUE(children[1].IsSameObject(view));
    EXPECT_EQ(children[0].Call<std::int32_t>("visibility"), 8);
    // Creating a banner neither loads an ad nor starts its refresh; the refresh is seen running
    // only after the show below.
    EXPECT_FALSE(SimulatedAppLovin::Unit("unit-0")->refreshing);
    EXPECT_EQ(SimulatedAppLovin::Unit("unit-0")->loads, 0);

    // Shown with its back: the colour packed, the back consumes touches.
    Plugin().ShowBannerAd(Placement(0));
    Plugin().ShowBannerBack(Placement(0), {1, 0.5f, 0, 1});
    Plugin().SetBannerAdPosition(Placement(0), 10, 20);
    // The position is set again after the density changes to 2, and the margins expected below are
    // those of this second call: 10 and 20 dp become 20 and 40 pixels.
    device.SetDisplay(1080, 2400, 0, 2.0f, 2.0f, 320);
    Plugin().SetBannerAdPosition(Placement(0), 10, 20);
    device.AwaitIdle();
    EXPECT_EQ(container.Call<std::int32_t>("visibility"), 0);
    // The colour is packed as alpha, red, green, blue. Green 0.5 * 255 = 127.5 is cut to 127,
    // which is 0x7F. The cast is needed because a Java int is signed and this value has its top
    // bit set.
    EXPECT_EQ(children[0].Call<JavaObject>("backgroundColor").Call<std::int32_t>("intValue"),
              static_cast<std::int32_t>(0xFFFF7F00u));
    // A positioned banner wraps its content, and its gravity changes from 49 to 51, which is TOP
    // (48) plus LEFT (3), so the margins count from the top left corner.
    EXPECT_THAT(journalText(container.Call<JavaObject>("layoutParams")),
                ::testing::HasSubstr("width=-2, height=-2, margins=[20, 40, 0, 0], gravity=51"));
    EXPECT_TRUE(device.Touch(children[0]));
    EXPECT_TRUE(SimulatedAppLovin::Unit("unit-0")->refreshing);
}

// Every SDK callback of each kind of ad object, and the event it becomes, on its thread.
TEST_F(PluginTest, EveryListenerCallbackBecomesItsEventOnTheRightThread) {
    struct Case {
        int category;
        const char* callback;
        const char* event;  // "" when the callback maps to nothing
    };
    const std::vector<Case> cases = {
        {0, "onAdLoaded", "banner AdLoaded 0 @sdk"},
        {0, "onAdLoadFailed", "banner AdFailedToLoad \"Failed to load banner ad.\" 0 @sdk"},
        {0, "onAdDisplayed", "banner AdOpening 0 @sdk"},
        {0, "onAdHidden", "banner AdClosed 0 @sdk"},
        {0, "onAdClicked", "banner AdLeavingApplication 0 @sdk"},
        {0, "onAdDisplayFailed", ""},
        {0, "onAdExpanded", ""},
        {0, "onAdCollapsed", ""},
        {1, "onAdLoaded", "interstitial AdLoaded 1 @sdk"},
        {1, "onAdLoadFailed",
         "interstitial AdFailedToLoad \"Failed to load interstitial ad.\" 1 @sdk"},
        {1, "onAdDisplayed", "interstitial AdOpening 1 @sdk"},
        {1, "onAdHidden", "interstitial AdClosed 1 @main"},
        {1, "onAdClicked", "interstitial AdLeavingApplication 1 @sdk"},
        {1, "onAdDisplayFailed", "interstitial AdClosed 1 @main"},
        {2, "onAdLoaded", "rewarded AdLoaded 2 @sdk"},
        {2, "onAdLoadFailed",
         "rewarded AdFailedToLoad \"Failed to load rewarded video ad\" 2 @sdk"},
        {2, "onAdDisplayed", "rewarded AdOpening 2 @sdk"},
        {2, "onAdHidden", "rewarded AdClosed 2 @main"},
        {2, "onAdClicked", "rewarded AdLeavingApplication 2 @sdk"},
        {2, "onAdDisplayFailed", "rewarded AdClosed 2 @main"},
        {2, "onRewardedVideoStarted", ""},
        {2, "onRewardedVideoCompleted", ""},
        {2, "onUserRewarded", "rewarded AdRewarded 2 @sdk"},
    };
    // All three objects exist before any callback fires, so an event raised for the wrong kind or
    // category would show up in the comparison.
    for (int c : {0, 1, 2})
        Create(c);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        SimulatedAppLovin::Fire("unit-" + std::to_string(c.category), c.callback, 5);
        device.AwaitIdle();
        // The expected thread is read from the end of the expected line: "interstitial AdClosed 1
        // @main" must wait for a frame, while an empty expectation does not count as main.
        const bool toMain = std::string(c.event).ends_with("@main");
        if (toMain) {
            EXPECT_TRUE(events.Lines().empty()) << "handed to the main thread, not run at once";
        }
        // The frame runs for every row, so an unexpected event queued to the main thread is caught
        // as well. Take() then empties the journal for the next row.
        Tick();
        const auto got = events.Take();
        if (*c.event)
            EXPECT_THAT(got, ElementsAre(c.event));
        else
            EXPECT_TRUE(got.empty());
    }
}

TEST_F(PluginTest, WhatTheKitThrowsOnTheSdkThreadIsLoggedNotPassedToJava) {
    Create(1);
    // The handler runs on the SDK's thread inside a call from Java, where a C++ exception must not
    // unwind through the JNI frame. The plugin has to catch it: the message goes to the error log
    // and the device records no failure.
    Plugin().InterstitialAdListener->OnAdLoaded.Subscribe(
        [](AdCategory) { throw std::runtime_error("a game handler broke"); });
    SimulatedAppLovin::Fire("unit-1", "onAdLoaded");
    device.AwaitIdle();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "a game handler broke"));
    EXPECT_TRUE(device.TakeFailures().empty());
}

TEST_F(PluginTest, ReadinessIsFalseUntilTheCreationStepHasRunThenFollowsTheSdk) {
    // Hold the UI thread so that the creation step waits.
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    // The runnable holds the three locals by reference, so it must finish before the test returns.
    // The checks before the release are EXPECT for that reason: an early return would leave the UI
    // thread waiting on destroyed objects.
    device.Activity().Call("runOnUiThread", Engine::Java::MakeRunnable([&] {
                               std::unique_lock lock(m);
                               cv.wait(lock, [&] { return release; });
                           }));
    Plugin().InitializeAd(Placement(1), MAXAdsAdUnits::Find(Placement(1)));
    Plugin().LoadInterstitialAd(Placement(1));
    // Both the creation and the load are queued behind the blocked runnable, so the query must
    // answer without an ad object to ask and without waiting for the UI thread.
    EXPECT_FALSE(Plugin().IsInterstitialAdLoaded(Placement(1)));
    EXPECT_FALSE(Plugin().IsRewardBasedVideoAdLoaded(Placement(2)));  // never created
    {
        // The flag changes under the mutex, so the waiting thread cannot miss it between testing
        // the predicate and going to sleep.
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    device.AdvanceClock(500ms);
    EXPECT_TRUE(Plugin().IsInterstitialAdLoaded(Placement(1)));
    EXPECT_FALSE(Plugin().IsRewardBasedVideoAdLoaded(Placement(1)));  // not a rewarded unit
    // The load requested before the object existed was kept in order behind the creation and ran
    // exactly once.
    EXPECT_EQ(SimulatedAppLovin::Unit("unit-1")->loads, 1);
}

TEST_F(PluginTest, ARewardedAdThatFailsToDisplayClosesOnTheMainThread) {
    AppLovinPolicy policy;
    // A rate of 1 makes every rewarded show fail. The load still succeeds, so the expected events
    // are a load and a close with no opening between them.
    policy.Show(Testing::Android::AppLovinFormat::Rewarded).displayFailureRate = 1;
    SimulatedAppLovin::Apply(policy);
    Create(2);
    Plugin().LoadRewardBasedVideoAd(Placement(2));
    device.AdvanceClock(500ms);
    Plugin().ShowRewardBasedVideoAd(Placement(2));
    device.AdvanceClock(10s);
    Tick();
    EXPECT_THAT(events.Lines(),
                ElementsAre("rewarded AdLoaded 2 @sdk", "rewarded AdClosed 2 @main"));
}

TEST_F(PluginTest, ConsentGoesToTheSdksPrivacySettings) {
    Plugin().SetPrivacyStatus(false);
    EXPECT_EQ(SimulatedAppLovin::UserConsent(), false);
    Plugin().SetPrivacyStatus(true);
    EXPECT_EQ(SimulatedAppLovin::UserConsent(), true);
}

// A plugin driven outside the facade, one per dialog state.
class StartTest : public Testing::JvmFixture {};

TEST_F(StartTest, TheConsentDialogStateBecomesTheEEAStatus) {
    using State = Testing::Android::ConsentDialogState;
    AppLovinPolicy policy;
    // With no automatic completion, the SDK stays in its starting state until the test completes
    // it with a chosen dialog state.
    policy.initializeAfter.reset();
    SimulatedAppLovin::Apply(policy);
    MAXAdsModuleBehaviour::Initialize();
    const std::pair<State, EEAStatus> cases[] = {{State::Applies, EEAStatus::InEEA},
                                                 {State::DoesNotApply, EEAStatus::OutsideEEA},
                                                 {State::Unknown, EEAStatus::Unknown}};
    for (const auto& [state, status] : cases) {
        MAXAdsInitializerPlugin_Android plugin;
        plugin.Initialize();
        // None means the SDK has not answered yet; it differs from Unknown, which is an answer the
        // SDK can give.
        EXPECT_EQ(plugin.GetEEAStatus(), EEAStatus::None);
        SimulatedAppLovin::CompleteInitialization(state);
        device.AwaitIdle();
        EXPECT_TRUE(plugin.IsInitialized());
        EXPECT_EQ(plugin.GetEEAStatus(), status);
        // Runs the main thread's queued work while this iteration's plugin is still alive.
        Tick();
    }
    EXPECT_EQ(SimulatedAppLovin::MediationProvider(), "max");
    // One call per plugin: each of the three instances started the SDK itself, exactly once.
    EXPECT_EQ(SimulatedAppLovin::InitializeCalls(), 3);
}

// The whole path: consent, the ad manager, the mediation module choosing the Android plugins,
// the SDK's callbacks on its own thread, the close back on the main thread.
class AndroidPipelineTest : public Testing::JvmFixture {};

TEST_F(AndroidPipelineTest, AnInterstitialAndARewardedVideoPlayThroughTheSdkDoubles) {
    AdManagerConfig config;
    config.InterstitialAdIntervalTimeSec = 0;
    Testing::WriteAdUnits(Rt(),
                          {Unit(0, AdType::BannerView, false), Unit(1, AdType::Interstitial),
                           Unit(2, AdType::RewardBasedVideo)},
                          config, Testing::ConsentControl::Settings());
    Testing::ConsentControl consent;
    consent.Install();
    AdManager* manager = AdManager::Initialize<MAXAdsModule>();
    // Ties the device's clock to the frames ticked below, so simulated loads and shows progress
    // with them. At 64 frames a second, 64 * 6 frames are six seconds, enough for each ad to play
    // and close.
    device.FollowRuntimeClock(Rt());
    Testing::Journal game;
    manager->InterstitialAdListener.OnAdOpening.Subscribe(
        [&](AdCategory) { game.AddWithThread("interstitial opening"); });
    manager->RewardBasedVideoAdListener.OnAdRewarded.Subscribe(
        [&](AdCategory) { game.AddWithThread("reward"); });
    // Consent is given only after the manager exists and the game's handlers are subscribed, so
    // the SDK's start and the first loads happen within the following ticks.
    consent.Decide(true);
    Tick(64);  // one second: the SDK started and both ads loaded
    ASSERT_TRUE(manager->IsInterstitialAdLoaded(Placement(1)));
    ASSERT_TRUE(manager->IsRewardBasedVideoAdLoaded(Placement(2)));

    manager->ShowInterstitial(Placement(1), [&](AdCategory, bool shown) {
        game.AddWithThread(std::string("interstitial callback ") + (shown ? "true" : "false"));
    });
    Tick(64 * 6);
    manager->ShowRewardBasedVideoAd(Placement(2), [&](AdCategory, bool shown, bool rewarded) {
        game.AddWithThread(std::string("video callback ") + (shown ? "shown" : "not shown") +
                           (rewarded ? " rewarded" : ""));
    });
    Tick(64 * 6);
    // The opening and the reward reach the game on the SDK's thread, while the show callbacks run
    // on the main thread after the close. The reward comes before its close, which lets the video
    // callback report it.
    EXPECT_THAT(game.Lines(),
                ElementsAre("interstitial opening @sdk", "interstitial callback true @main",
                            "reward @sdk", "video callback shown rewarded @main"));
    // Reloaded after each close; every ad call came on the UI thread.
    EXPECT_EQ(SimulatedAppLovin::Unit("unit-1")->loads, 2);
    EXPECT_EQ(SimulatedAppLovin::Unit("unit-2")->loads, 2);
    for (const auto& e : device.Journal()) {
        if (e.method == "loadAd" || e.method == "showAd") {
            EXPECT_EQ(e.thread, "vantrel-ui") << e.line;
        }
        // The SDK reports the close on its own thread, so the "@main" of the callbacks above comes
        // from the kit's hand-over and not from the double.
        if (e.method == "onAdHidden") {
            EXPECT_EQ(e.thread, Testing::Android::kAppLovinSdkThread) << e.line;
        }
    }
}

}  // namespace
}  // namespace Vantrel

// Every call of the Android mediation plugins with the SDK throwing at each of its Java calls
// in turn (tests/java/JavaFaultTable.h). The plugin's UI-thread steps log what fails there;
// what runs on the caller's thread surfaces as a JavaException. No crash, nothing left
// pending, -Xcheck:jni silent.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "vantrel/ads/MAXAdsAdUnits.h"
#include "vantrel/ads/android/MAXAdsPlugin_Android.h"
#include "vantrel/mediation/android/MAXAdsInitializerPlugin_Android.h"
#include "vantrel/mediation/MAXAdsModuleBehaviour.h"
#include "testing/simulated_device/SimulatedAppLovin.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/java/JavaFaultTable.h"
#include "tests/java/JvmFixture.h"

namespace Vantrel::MediationPluginCalls {

using Testing::Placement;
using Testing::Unit;

constexpr int kBanner = 0;
constexpr int kInterstitial = 1;
constexpr int kRewarded = 2;

// One parameter of the suite. The name also becomes the last part of the gtest test name, so it
// must be unique among the rows and hold only letters, digits and underscores.
struct Row {
    const char* name;
    // Units made before the call (not faulted).
    bool createUnits;
    // Runs against the fixture's one plugin, which is not rebuilt between passes, so a call must
    // bear being repeated on the same object.
    std::function<void(MAXAdsPlugin_Android&)> call;
};

// gtest finds this by argument-dependent look-up, so it has to stay in the namespace of Row.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

AdCategory P(int category) {
    return Placement(category);
}

// Takes the config from the unit table, so the units must have been written before this is called,
// as SetUp does.
void Create(MAXAdsPlugin_Android& plugin, int category) {
    plugin.InitializeAd(P(category), MAXAdsAdUnits::Find(P(category)));
}

// The Initialize rows leave createUnits false because making the unit is itself the call under
// fault. SetPrivacyStatus and ShowMediationDebugger leave it false because they take no placement.
const Row kRows[] = {
    {"InitializeBanner", false, [](MAXAdsPlugin_Android& p) { Create(p, kBanner); }},
    {"InitializeInterstitial", false, [](MAXAdsPlugin_Android& p) { Create(p, kInterstitial); }},
    {"InitializeRewarded", false, [](MAXAdsPlugin_Android& p) { Create(p, kRewarded); }},
    {"LoadBanner", true, [](MAXAdsPlugin_Android& p) { p.LoadBannerAd(P(kBanner)); }},
    {"ShowBanner", true, [](MAXAdsPlugin_Android& p) { p.ShowBannerAd(P(kBanner)); }},
    {"HideBanner", true, [](MAXAdsPlugin_Android& p) { p.HideBannerAd(P(kBanner)); }},
    {"ShowBannerBack", true,
     [](MAXAdsPlugin_Android& p) {
         p.ShowBannerBack(P(kBanner), Engine::Color{1, 0, 0, 1});
     }},
    {"HideBannerBack", true, [](MAXAdsPlugin_Android& p) { p.HideBannerBack(P(kBanner)); }},
    {"SetBannerPosition", true,
     [](MAXAdsPlugin_Android& p) { p.SetBannerAdPosition(P(kBanner), BannerAdPosition::Bottom); }},
    {"SetBannerPoint", true,
     [](MAXAdsPlugin_Android& p) { p.SetBannerAdPosition(P(kBanner), 10, 20); }},
    {"LoadInterstitial", true,
     [](MAXAdsPlugin_Android& p) { p.LoadInterstitialAd(P(kInterstitial)); }},
    {"ShowInterstitial", true,
     [](MAXAdsPlugin_Android& p) { p.ShowInterstitialAd(P(kInterstitial)); }},
    {"IsInterstitialLoaded", true,
     [](MAXAdsPlugin_Android& p) { p.IsInterstitialAdLoaded(P(kInterstitial)); }},
    {"LoadRewarded", true, [](MAXAdsPlugin_Android& p) { p.LoadRewardBasedVideoAd(P(kRewarded)); }},
    {"ShowRewarded", true, [](MAXAdsPlugin_Android& p) { p.ShowRewardBasedVideoAd(P(kRewarded)); }},
    {"IsRewardedLoaded", true,
     [](MAXAdsPlugin_Android& p) { p.IsRewardBasedVideoAdLoaded(P(kRewarded)); }},
    {"SetPrivacyStatus", false, [](MAXAdsPlugin_Android& p) { p.SetPrivacyStatus(false); }},
    {"ShowMediationDebugger", false, [](MAXAdsPlugin_Android& p) { p.ShowMediationDebugger(); }},
    {"GetBannerViewSize", true, [](MAXAdsPlugin_Android& p) { p.GetBannerViewSize(P(kBanner)); }},
};

class MAXAdsPluginJavaExceptionTest : public Testing::JvmFixture,
                                      public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        JvmFixture::SetUp();
        // One unit for each category that the rows name. They are written before the plugin exists
        // and before Create looks them up.
        Testing::WriteAdUnits(Rt(), {Unit(kBanner, AdType::BannerView, false),
                                     Unit(kInterstitial, AdType::Interstitial, false),
                                     Unit(kRewarded, AdType::RewardBasedVideo, false)});
        MAXAdsModuleBehaviour::Initialize();
        plugin = std::make_unique<MAXAdsPlugin_Android>();
        // The listeners have no subscribers but must exist: raising an event on a missing one is a
        // std::logic_error in MAXAdsPlugin, which would get mixed up with the Java failures under
        // test.
        plugin->BannerAdListener = std::make_unique<AdListener>();
        plugin->InterstitialAdListener = std::make_unique<AdListener>();
        plugin->RewardedVideoAdListener = std::make_unique<VideoAdListener>();
    }

    // Being a member of the derived class, it is destroyed after TearDown has run but before the
    // members of JvmFixture.
    std::unique_ptr<MAXAdsPlugin_Android> plugin;
};

TEST_P(MAXAdsPluginJavaExceptionTest, EachJavaCallThrowingIsReportedAndLeavesNothingPending) {
    const Row& row = GetParam();
    if (row.createUnits) {
        for (int category : {kBanner, kInterstitial, kRewarded})
            Create(*plugin, category);
        // Lets the work started by the creation finish first, so that its Java calls do not fall
        // into the faulted section below.
        device.AwaitIdle();
        Tick();
    }
    // Waiting and ticking are part of the faulted section because the plugin leaves steps to the
    // UI thread; outside it, those steps could run with no fault set. When row.call throws on this
    // thread, the lambda is left before the wait.
    const std::size_t failed = Testing::FailEachJavaCall(device, log, [&] {
        row.call(*plugin);
        device.AwaitIdle();
        Tick();
    });
    std::printf("%s: %zu Java calls failed in turn\n", row.name, failed);
}

INSTANTIATE_TEST_SUITE_P(Calls, MAXAdsPluginJavaExceptionTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The SDK's start, with each of its Java calls throwing.
using MAXAdsInitializerJavaExceptionTest = Testing::JvmFixture;

TEST_F(MAXAdsInitializerJavaExceptionTest, EachJavaCallOfTheStartThrowingIsReported) {
    MAXAdsModuleBehaviour::Initialize();
    const std::size_t failed = Testing::FailEachJavaCall(device, log, [&] {
        // A new initializer for each pass, so no pass starts from an object that an earlier
        // failure left half started. It stays alive until the wait and the tick are over.
        MAXAdsInitializerPlugin_Android initializer;
        initializer.Initialize();
        device.AwaitIdle();
        Tick();
    });
    std::printf("MAXAdsInitializerPlugin_Android::Initialize: %zu Java calls failed in turn\n",
                failed);
}

}  // namespace Vantrel::MediationPluginCalls

// The whole pipeline across real threads, without Android: the ad manager over the mediation
// module, whose test plugin reports from an "SDK" thread and hands full-screen closes to the
// main-thread dispatcher; the SDK's start reported from another thread; consent decided by
// the consent manager; the music of the audio manager; impressions and clicks reaching the
// analytics manager.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "vantrel/ads/AdManager.h"
#include "vantrel/mediation/MAXAdsInitializer.h"
#include "vantrel/audio/AudioManager.h"
#include "vantrel/engine/audio/AudioSource.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/ads/AnalyticsProbe.h"
#include "tests/ads/ConsentControl.h"
#include "tests/ads/TestInitializerPlugin.h"
#include "tests/ads/ThreadedTestPlugin.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel {
namespace {

using Testing::Placement;
using Testing::Unit;

// The three placements match the numbers given to Unit() in SetUp and appear at the end of the
// recorded plugin calls, as in "ShowBannerAd 0".
const AdCategory kBanner = Placement(0);
const AdCategory kInterstitial = Placement(1);
const AdCategory kVideo = Placement(2);

// Looks at the audio source itself, so it reports what the player would hear and not what the ad
// manager believes.
bool musicPaused() {
    Engine::SceneObject* audio = Engine::Runtime::Require().Find("~AudioManager");
    return audio->GetComponents<Engine::AudioSource>().at(0)->IsPaused();
}

// The fixture wires real managers to two test plugins and two extra threads. Tests drive the SDK
// side through plugin and initializer, let time pass with frames(), and compare the plugin's
// calls, the analytics calls and the game journal, whose lines can name the thread they were added
// on.
class AdPipelineTest : public Testing::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        const auto assets = data.Path() / "assets";
        std::filesystem::create_directories(assets / "audio");
        std::filesystem::copy(
            std::filesystem::path(VANTREL_SOURCE_ASSETS) / "audio" / "bgm" / "title.wav",
            assets / "audio" / "title.wav");
        std::ofstream(assets / "AudioConfig.json")
            << R"({"BGM":{"AudioList":["audio/title.wav"]},"SE":{"AudioList":[]}})";
        AdManagerConfig config;
        config.InterstitialAdIntervalTimeSec = 10;
        // The units, the 10 s interval and the consent settings are written before the managers
        // are made, because initialisation works from them.
        Testing::WriteAdUnits(Rt(),
                              {Unit(0, AdType::BannerView, false), Unit(1, AdType::Interstitial),
                               Unit(2, AdType::RewardBasedVideo)},
                              config, Testing::ConsentControl::Settings());

        auto made = std::make_unique<Testing::TestInitializerPlugin>();
        // The raw pointer is taken before the plugin is moved away. MAXAdsInitializer owns it from
        // then on, and the fixture only uses it to report the SDK's start.
        initializer = made.get();
        MAXAdsInitializer::UsePlugin(std::move(made));
        consent.Install();
        analytics = std::make_unique<Testing::AnalyticsProbe>();  // start-up order
        manager = AdManager::Initialize<Testing::TestAdsModule>();
        plugin = &manager->GetModule<Testing::TestAdsModule>()->Plugin();
        // Notes the music state at the moment the plugin is asked to show a full-screen ad, which
        // is how the tests prove that the pause comes first. rfind at position 0 is a starts-with
        // test; banner shows such as "ShowBannerAd 0" are left out because they do not affect the
        // music.
        plugin->OnCall = [this](const std::string& call) {
            if (call.rfind("Show", 0) == 0 && call.find("Banner") == std::string::npos)
                game.Add(call + ", music " + (musicPaused() ? "paused" : "playing"));
        };
        AudioManager::Initialize()->PlayBGM(static_cast<Audio::BGM>(0));
        Tick();

        // The game's own handlers.
        manager->InterstitialAdListener.OnAdClosed.Subscribe(
            [this](AdCategory) { game.AddWithThread("game heard interstitial closed"); });
        manager->RewardBasedVideoAdListener.OnAdRewarded.Subscribe(
            [this](AdCategory) { game.AddWithThread("game heard reward"); });
        manager->RewardBasedVideoAdListener.OnAdClosed.Subscribe(
            [this](AdCategory) { game.AddWithThread("game heard video closed"); });
    }

    // Lets the SDK thread finish its queued reports before the runtime goes away. A report still
    // running during the teardown could reach managers or fixture members that are being
    // destroyed.
    void TearDown() override {
        plugin->Sdk().Flush();
        RuntimeFixture::TearDown();
    }

    // Flushing before the tick completes the SDK's earlier work, so closes it has handed over are
    // there for this frame. Flushing after it completes the work the frame itself started. Without
    // both, the results would depend on thread timing.
    void frames(int count, double dt = 1.0 / 64.0) {
        for (int i = 0; i < count; ++i) {
            plugin->Sdk().Flush();
            Tick(1, dt);
            plugin->Sdk().Flush();
        }
    }

    Testing::ConsentControl consent;
    Testing::TestInitializerPlugin* initializer = nullptr;
    // A thread apart from the plugin's own SDK thread, so that the start of the SDK is reported
    // from elsewhere than the ad events.
    Testing::SdkThread initializerThread;
    std::unique_ptr<Testing::AnalyticsProbe> analytics;
    AdManager* manager = nullptr;
    Testing::ThreadedTestPlugin* plugin = nullptr;
    // Journal of what the game side observes. Entries arrive from the main thread and the SDK
    // thread alike.
    Testing::Journal game;
};

TEST_F(AdPipelineTest, BannerCallsWaitForConsentThenForTheSdkThenRunInOrder) {
    manager->LoadBannerAd(kBanner, [this](AdCategory, bool loaded) {
        game.AddWithThread(std::string("game banner loaded ") + (loaded ? "true" : "false"));
    });
    manager->SetBannerAdPosition(kBanner, BannerAdPosition::Bottom);
    manager->ShowBannerAd(kBanner);
    EXPECT_TRUE(plugin->Calls().empty());  // no consent: the module is not even initialised

    consent.Decide(true);
    // Consent initialises the module and passes the privacy status at once, but none of the banner
    // calls appears yet: the module holds them until the SDK has started.
    EXPECT_EQ(
        plugin->TakeCalls(),
        (std::vector<std::string>{"Initialize", "InitializeAd 0 unit-0", "InitializeAd 1 unit-1",
                                  "InitializeAd 2 unit-2", "SetPrivacyStatus true"}));
    // Passing frames alone must not release the held calls.
    frames(3);
    EXPECT_TRUE(plugin->Calls().empty());  // the SDK has not reported its start

    initializer->ReportFrom(initializerThread, EEAStatus::OutsideEEA);
    frames(2);
    // The interstitial and video loads were not requested by the test; the module issues them
    // itself, ahead of the held banner calls. Those come out as load, show, position, although the
    // game set the position before the show.
    EXPECT_EQ(
        plugin->TakeCalls(),
        (std::vector<std::string>{"LoadInterstitialAd 1", "LoadRewardBasedVideoAd 2",
                                  "LoadBannerAd 0", "ShowBannerAd 0", "SetBannerAdPosition 0 1"}));
    // The banner's load callback runs on the SDK thread and is not moved to the main thread, and
    // the same holds for the impression below. Handlers for these events must cope with that.
    EXPECT_EQ(game.Lines(), (std::vector<std::string>{"game banner loaded true @sdk"}));
    EXPECT_EQ(analytics->Calls(), (std::vector<std::string>{"impression 0 @sdk"}));
}

TEST_F(AdPipelineTest, AnInterstitialBetweenStagesGoesThroughEveryStepInOrder) {
    consent.Decide(true);
    initializer->ReportFrom(initializerThread, EEAStatus::OutsideEEA);
    frames(1);
    ASSERT_TRUE(manager->IsInterstitialAdLoaded(kInterstitial));
    plugin->TakeCalls();
    analytics->Clear();
    // 40 frames of 0.25 s make the 10 s interval, so the show below is not refused for time.
    frames(10 * 4, 0.25);  // the interval from initialisation

    manager->ShowInterstitial(kInterstitial, [this](AdCategory c, bool shown) {
        game.AddWithThread("game callback " + std::to_string(static_cast<int>(c)) +
                           (shown ? " true" : " false") + ", music " +
                           (musicPaused() ? "paused" : "playing"));
    });
    // Waits until the SDK has reported the opening before the click is queued, which fixes the
    // order impression, click in the check below.
    plugin->Sdk().Flush();
    plugin->Click(kInterstitial);
    plugin->Sdk().Flush();
    EXPECT_EQ(analytics->Calls(), (std::vector<std::string>{"impression 1 @sdk", "click 1 @sdk"}));
    EXPECT_TRUE(musicPaused());

    plugin->Dismiss(kInterstitial);
    // The close is handed to the main-thread dispatcher, so one frame is needed before the music
    // resumes and the callback runs.
    frames(1);
    // The pause precedes the plugin's show call. After the close, the music resumes first, then
    // the callback given to the show runs, and the general closed handler comes last, both on the
    // main thread.
    EXPECT_EQ(game.Lines(), (std::vector<std::string>{"ShowInterstitialAd 1, music paused",
                                                      "game callback 1 true, music playing @main",
                                                      "game heard interstitial closed @main"}));
    // The next ad was requested, and the interval restarted at the close.
    EXPECT_EQ(plugin->TakeCalls(),
              (std::vector<std::string>{"ShowInterstitialAd 1", "LoadInterstitialAd 1"}));
    // The next ad is already loaded, so the refusal below can only come from the restarted
    // interval and not from a missing ad.
    ASSERT_TRUE(manager->IsInterstitialAdLoaded(kInterstitial));
    bool refused = false;
    manager->ShowInterstitial(kInterstitial, [&](AdCategory, bool shown) { refused = !shown; });
    EXPECT_TRUE(refused);
    EXPECT_TRUE(plugin->Calls().empty());
}

TEST_F(AdPipelineTest, ARewardThatTheSdkReportsAfterItsCloseStillReachesTheGamesCallback) {
    consent.Decide(true);
    initializer->ReportFrom(initializerThread, EEAStatus::OutsideEEA);
    frames(1);
    ASSERT_TRUE(manager->IsRewardBasedVideoAdLoaded(kVideo));
    // Lets the interval from initialisation run out. The refusal at the end of the test must then
    // be due to the video.
    frames(10 * 4, 0.25);  // past the interstitial interval from initialisation

    manager->ShowRewardBasedVideoAd(kVideo, [this](AdCategory, bool shown, bool rewarded) {
        game.AddWithThread(std::string("game callback ") + (shown ? "shown" : "not shown") +
                           (rewarded ? " rewarded" : " no reward") + ", music " +
                           (musicPaused() ? "paused" : "playing"));
    });
    plugin->Sdk().Flush();
    plugin->Dismiss(kVideo);     // the close goes to the main thread's next frame
    plugin->EarnReward(kVideo);  // the reward comes after it, on the SDK thread
    // Makes sure the reward has been recorded before the next frame delivers the close. The
    // callback runs with the close, so it can still include a reward that arrived in between.
    plugin->Sdk().Flush();
    frames(1);
    // The reward handler runs directly on the SDK thread, while the callback and the closed
    // handler wait for the main thread's frame. The callback nevertheless reports the reward.
    EXPECT_EQ(game.Lines(), (std::vector<std::string>{
                                "ShowRewardBasedVideoAd 2, music paused", "game heard reward @sdk",
                                "game callback shown rewarded, music playing @main",
                                "game heard video closed @main"}));
    // UpdateIntervalWhenPlayingVideoAd: the next interstitial waits a full interval.
    frames(9 * 4, 0.25);
    // Starts as true, so the test also fails if the callback is not called at all. The 9 s that
    // have passed are short of the 10 s interval counted anew from the video.
    bool shown = true;
    manager->ShowInterstitial(kInterstitial, [&](AdCategory, bool result) { shown = result; });
    EXPECT_FALSE(shown);
}

}  // namespace
}  // namespace Vantrel

// The ad manager over a recording module: the consent gate, the waiting banners, the disable
// sets, the interstitial interval, the music around full-screen ads and the analytics
// handlers.

#include "vantrel/ads/AdManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ads/AdsTestSupport.h"
#include "tests/ads/AnalyticsProbe.h"
#include "tests/ads/ConsentControl.h"
#include "tests/ads/RecordingAdModule.h"
#include "tests/common/RuntimeFixture.h"
#include "vantrel/audio/AudioManager.h"
#include "vantrel/core/ManagersBehaviour.h"
#include "vantrel/engine/audio/AudioSource.h"
#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel {
namespace {

using Testing::Placement;

// Placement numbers appear in the recorded call strings, so a request for kA reads "ShowBannerAd
// 1" and one for kB "ShowBannerAd 2". kA being the lower number matters to the replay-order test,
// which touches kB first.
const AdCategory kA = Placement(1);
const AdCategory kB = Placement(2);

AdUnitConfig unitOf(AdType type) {
    AdUnitConfig unit;
    unit.AdType = type;
    return unit;
}

// The fixture keeps one manager over a RecordingAdModule and two records: the module's list of
// calls, and answers, which holds what the callbacks delivered. A test normally configures,
// obtains the manager through manager() or ready(), acts, then compares both records. Comparing
// whole lists also catches calls that should not have happened.
class AdManagerTest : public Testing::RuntimeFixture {
protected:
    // The settings are written and the consent control installed before any test body runs, and
    // the manager is left unmade. A test can therefore still replace the settings through
    // configure() before the manager first exists.
    void SetUp() override {
        RuntimeFixture::SetUp();
        configure({});
        consent.Install();
    }

    // Rewrites the ad settings with an empty unit list, because the tests put their units straight
    // into the module in manager(). It may also be called while the manager is running: the music
    // tests change AudioMute and the interval settings that way and expect the next show to follow
    // them.
    void configure(AdManagerConfig config) {
        Testing::WriteAdUnits(Rt(), {}, config, Testing::ConsentControl::Settings());
    }

    // Creates the manager on first use and returns the same one afterwards. Consent is still
    // undecided at that point, so this is the entry point for tests of the waiting state.
    AdManager& manager() {
        if (!made) {
            made = AdManager::Initialize<Testing::RecordingAdModule>();
            // module() calls manager() again, so made has to be assigned before this line;
            // otherwise the two would call each other without end. Placements 1 and 2 are banners
            // and 5 is an interstitial, which decides what DisableAds hides.
            module().units = {{kA, unitOf(AdType::BannerView)},
                              {kB, unitOf(AdType::BannerView)},
                              {Placement(5), unitOf(AdType::Interstitial)}};
        }
        return *made;
    }
    Testing::RecordingAdModule& module() {
        return *manager().GetModule<Testing::RecordingAdModule>();
    }
    // The manager made and initialised: consent given.
    AdManager& ready() {
        manager();
        consent.Decide(true);
        // Drops the calls recorded during initialisation, so that a test starting from ready()
        // compares only what its own requests caused.
        module().TakeCalls();
        return *made;
    }

    // Waits seconds of real (and UTC) time.
    void wait(double seconds) { Tick(static_cast<int>(seconds * 4), 0.25); }

    // Callback results in the order they arrived, written as text. It is shared by the load and
    // show callbacks, so one comparison checks their relative order as well.
    std::vector<std::string> answers;
    // Builds a callback that appends, for example, "second 1 true" for name "second", placement 1
    // and a successful load. The name is captured by value because the callback may run long after
    // the caller's argument is gone; this is captured too, so the fixture must outlive the
    // request.
    AdLoadCallback loadAnswer(const std::string& name) {
        return [this, name](AdCategory c, bool ok) {
            answers.push_back(name + " " + std::to_string(static_cast<int>(c)) +
                              (ok ? " true" : " false"));
        };
    }
    // Same idea for interstitial shows: placement 1 refused gives "shown 1 false". The text does
    // not tell a refusal by the manager from a show the module could not serve, so tests also look
    // at the module's calls.
    AdShowCallback showAnswer() {
        return [this](AdCategory c, bool ok) {
            answers.push_back("shown " + std::to_string(static_cast<int>(c)) +
                              (ok ? " true" : " false"));
        };
    }

    Testing::ConsentControl consent;
    // Borrowed pointer, null until manager() is first called. The fixture never deletes it.
    AdManager* made = nullptr;
};

TEST_F(AdManagerTest, NothingReachesTheModuleBeforeConsentAndFullScreenRequestsAreRefused) {
    AdManager& m = manager();
    EXPECT_FALSE(m.IsInitialized());
    // The four full-screen requests are answered with false before they return: the answers are
    // compared right after them, with no frame in between. Unlike banner requests, they are not
    // kept for later.
    m.LoadInterstitialAd(kA, loadAnswer("interstitial"));
    m.LoadRewardBasedVideoAd(kA, loadAnswer("video"));
    m.ShowInterstitial(kA, showAnswer());
    // Either flag being true would produce "video shown ?", so the expected text proves that both
    // were false.
    m.ShowRewardBasedVideoAd(kA, [this](AdCategory, bool shown, bool rewarded) {
        answers.push_back(std::string("video shown ") + (shown || rewarded ? "?" : "false false"));
    });
    EXPECT_EQ(answers, (std::vector<std::string>{"interstitial 1 false", "video 1 false",
                                                 "shown 1 false", "video shown false false"}));
    // With both ads ready in the module, the two false results below can only come from the
    // manager's own gate.
    module().interstitialReady = module().videoReady = true;
    EXPECT_FALSE(m.IsInterstitialAdLoaded(kA));
    EXPECT_FALSE(m.IsRewardBasedVideoAdLoaded(kA));
    EXPECT_FALSE(m.GetAdUnitConfig(kA).has_value());
    EXPECT_EQ(m.GetBannerViewSize(kA), glm::ivec2(320, 50));  // the module exists already
    EXPECT_EQ(module().Calls(), (std::vector<std::string>{"GetBannerViewSize 1"}));
    // The manager is not registered with the lifecycle dispatcher yet; its module is.
    const auto receivers = ManagersBehaviour::Receivers();
    EXPECT_EQ(std::count(receivers.begin(), receivers.end(), &m), 0);
    EXPECT_EQ(std::count(receivers.begin(), receivers.end(), &module()), 1);
}

TEST_F(AdManagerTest, ConsentInitialisesModuleThenManagerThenReplaysBannersThenTellsTheModule) {
    AdManager& m = manager();
    m.LoadBannerAd(kA, loadAnswer("first"));
    m.LoadBannerAd(kA, loadAnswer("second"));  // replaces the first, which is never called
    // Later requests for a placement overwrite earlier ones of the same sort. The hide cancels the
    // show, and position 10,20 replaces Bottom, so kA is left with a load and one position.
    m.ShowBannerAd(kA);
    m.HideBannerAd(kA);
    m.SetBannerAdPosition(kA, BannerAdPosition::Bottom);
    m.SetBannerAdPosition(kA, 10, 20);
    m.ShowBannerBack(kB, Engine::Color{1, 0, 0, 1});  // B first touched after A
    m.SetBannerAdPosition(kB, BannerAdPosition::Center);
    m.ShowBannerAd(kB);
    EXPECT_TRUE(module().Calls().empty());

    // Refusing consent still initialises everything. The answer itself reaches the module only as
    // the status in the last call, "SetPrivacyStatus false".
    consent.Decide(false);
    EXPECT_TRUE(m.IsInitialized());
    // Within one placement the replay has a fixed order, not the order of the requests: kB asked
    // for the back, the position and then the show, yet it replays as show, back, position. Colour
    // channels are recorded in hundredths, so red 1,0,0,1 reads 100,0,0,100.
    EXPECT_EQ(module().TakeCalls(),
              (std::vector<std::string>{
                  "OnInitialize", "SetBannerAdListener", "SetInterstitialAdListener",
                  "SetRewardBasedVideoAdListener", "LoadBannerAd 1", "SetBannerAdPosition 1 10,20",
                  "ShowBannerAd 2", "ShowBannerBack 2 100,0,0,100", "SetBannerAdPosition 2 6",
                  "SetPrivacyStatus false"}));
    // Completing the load calls the replayed callback. Only "second" answers, which shows that the
    // replaced callback was dropped and not chained.
    module().CompleteLoad(kA, true);
    EXPECT_EQ(answers, (std::vector<std::string>{"second 1 true"}));
    // The module receives the addresses of the manager's own listeners, so events it raises reach
    // handlers subscribed on the manager.
    EXPECT_EQ(module().banner, &m.BannerAdListener);
    EXPECT_EQ(module().interstitial, &m.InterstitialAdListener);
    EXPECT_EQ(module().video, &m.RewardBasedVideoAdListener);
    const auto receivers = ManagersBehaviour::Receivers();
    EXPECT_EQ(std::count(receivers.begin(), receivers.end(), &m), 1);

    // From now on every request goes straight to the module.
    m.ShowBannerAd(kA);
    m.HideBannerBack(kB);
    EXPECT_EQ(module().TakeCalls(),
              (std::vector<std::string>{"ShowBannerAd 1", "HideBannerBack 2"}));
    EXPECT_TRUE(m.GetAdUnitConfig(Placement(5)).has_value());
}

TEST_F(AdManagerTest, WaitingBannersReplayInFirstTouchOrderNotInPlacementOrder) {
    AdManager& m = manager();
    m.ShowBannerAd(kB);  // the later placement first
    m.LoadBannerAd(kA, {});
    m.SetBannerAdPosition(kB, BannerAdPosition::Top);  // a later touch does not move B back
    consent.Decide(true);
    const auto calls = module().TakeCalls();
    ASSERT_GE(calls.size(), 4u);
    // Skips the first four calls, OnInitialize and the three listener setters, which come before
    // any replay. The size assertion above keeps begin() + 4 inside the vector.
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 4, calls.end()),
              (std::vector<std::string>{"ShowBannerAd 2", "SetBannerAdPosition 2 0",
                                        "LoadBannerAd 1", "SetPrivacyStatus true"}));
}

TEST_F(AdManagerTest, AHideBeforeConsentKeepsTheLoadAndDisablingLaterDoesNotStopTheReplay) {
    AdManager& m = manager();
    m.LoadBannerAd(kA, {});
    m.ShowBannerAd(kA);
    // Takes back the waiting show but leaves the load, so "LoadBannerAd 1" is the one call
    // replayed for kA. The back of kA is cancelled in the same way two lines further down.
    m.HideBannerAd(kA);
    m.ShowBannerBack(kA);  // white, the colour before any coloured request
    m.HideBannerBack(kA);
    m.ShowBannerBack(kB);
    m.DisableAds(std::vector<AdCategory>{kB});  // looks the unit up: a banner, so hidden too
    consent.Decide(true);
    // kB is disabled by now, yet its back is still replayed: the disable sets are checked when a
    // request is made, not when waiting requests are replayed. Hiding the banner did not cancel
    // the back either.
    EXPECT_EQ(module().TakeCalls(),
              (std::vector<std::string>{
                  "OnInitialize", "SetBannerAdListener", "SetInterstitialAdListener",
                  "SetRewardBasedVideoAdListener", "LoadBannerAd 1",
                  "ShowBannerBack 2 100,100,100,100", "SetPrivacyStatus true"}));
}

TEST_F(AdManagerTest, DisabledBannersAreRefusedSilentlyAndHiddenUntilShownAgain) {
    AdManager& m = ready();
    // Disabling by kind finds the placements through the module's units. Placement 5 is an
    // interstitial, so no hide is sent for it.
    m.DisableAds(std::vector<AdType>{AdType::BannerView});
    // Every banner placement the module knows is hidden, in the order it returns them.
    EXPECT_EQ(module().TakeCalls(), (std::vector<std::string>{"HideBannerAd 1", "HideBannerAd 2"}));
    m.LoadBannerAd(kA, loadAnswer("load"));
    m.ShowBannerAd(kA);
    m.ShowBannerBack(kA, Engine::Color{1, 0, 0, 1});  // refused: the colour is not kept
    m.HideBannerBack(kA);
    m.HideBannerAd(kA);                                // hiding is never refused
    m.SetBannerAdPosition(kA, BannerAdPosition::Top);  // nor is positioning
    EXPECT_EQ(module().TakeCalls(),
              (std::vector<std::string>{"HideBannerAd 1", "SetBannerAdPosition 1 0"}));
    // A refused banner load does not call its callback at all, whereas a refused interstitial or
    // video load answers false. Code waiting for a banner answer must not count on one while
    // banners are disabled.
    EXPECT_TRUE(answers.empty());

    m.EnableAds(std::vector<AdType>{AdType::BannerView, AdType::Interstitial});  // one not in
    EXPECT_TRUE(module().Calls().empty());  // nothing is shown again by itself
    m.ShowBannerAd(kA);
    m.ShowBannerBack(kA);  // still white
    EXPECT_EQ(module().TakeCalls(),
              (std::vector<std::string>{"ShowBannerAd 1", "ShowBannerBack 1 100,100,100,100"}));

    // The remembered colour is shared by the placements, not kept for each: kB sets blue at half
    // alpha, recorded as 0,0,100,50, and the colourless request for kA then uses it.
    m.ShowBannerBack(kB, Engine::Color{0, 0, 1, 0.5f});
    m.ShowBannerBack(kA);  // the last accepted colour
    EXPECT_EQ(module().TakeCalls(), (std::vector<std::string>{"ShowBannerBack 2 0,0,100,50",
                                                              "ShowBannerBack 1 0,0,100,50"}));
}

TEST_F(AdManagerTest, DisablingPlacementsHidesOnlyBannersAndRefusesTheirRequests) {
    AdManager& m = ready();
    // The ad is ready, so the refusals below are due to the disabled placement and not to a
    // missing ad.
    module().interstitialReady = true;
    m.DisableAds(std::vector<AdCategory>{kA, Placement(5)});
    EXPECT_EQ(module().TakeCalls(), (std::vector<std::string>{"HideBannerAd 1"}));
    m.LoadInterstitialAd(Placement(5), loadAnswer("interstitial"));
    m.ShowInterstitial(Placement(5), showAnswer());
    m.ShowBannerAd(kA);
    m.ShowBannerAd(kB);  // another placement is untouched
    EXPECT_EQ(module().TakeCalls(), (std::vector<std::string>{"ShowBannerAd 2"}));
    EXPECT_EQ(answers, (std::vector<std::string>{"interstitial 5 false", "shown 5 false"}));

    // Placement 9 was not disabled and is not configured; enabling it is accepted without an
    // exception, unlike disabling it below.
    m.EnableAds(std::vector<AdCategory>{Placement(5), Placement(9)});
    m.LoadInterstitialAd(Placement(5), {});
    EXPECT_EQ(module().TakeCalls(), (std::vector<std::string>{"LoadInterstitialAd 5"}));

    // An unconfigured placement is disabled, then the look-up fails.
    EXPECT_THROW(m.DisableAds(std::vector<AdCategory>{Placement(9)}), std::out_of_range);
    // The placement entered the disabled set before the look-up threw, so this load is refused and
    // nothing reaches the module. A caller that catches the exception has still disabled the
    // placement.
    m.LoadBannerAd(Placement(9), {});
    EXPECT_TRUE(module().Calls().empty());
}

TEST_F(AdManagerTest, DisabledKindsRefuseFullScreenRequestsAtOnce) {
    AdManager& m = ready();
    module().interstitialReady = module().videoReady = true;
    // kA is configured as a banner, yet its full-screen requests are refused. The gate goes by the
    // kind of request, not by the type of the placement's unit.
    m.DisableAds(std::vector<AdType>{AdType::Interstitial, AdType::RewardBasedVideo});
    m.LoadInterstitialAd(kA, loadAnswer("interstitial"));
    m.ShowInterstitial(kA, showAnswer());
    m.LoadRewardBasedVideoAd(kA, loadAnswer("video"));
    m.ShowRewardBasedVideoAd(kA, [this](AdCategory, bool shown, bool rewarded) {
        answers.push_back(std::string("video shown ") + (shown || rewarded ? "?" : "false false"));
    });
    // Besides the refused requests, the disabling itself sent nothing: these kinds have no banners
    // to hide.
    EXPECT_TRUE(module().Calls().empty());
    EXPECT_EQ(answers, (std::vector<std::string>{"interstitial 1 false", "shown 1 false",
                                                 "video 1 false", "video shown false false"}));
}

TEST_F(AdManagerTest, InterstitialsKeepTheConfiguredIntervalOnTheUtcClock) {
    AdManagerConfig config;
    // Has to be configured before ready(), so that initialisation starts the interval with 30 s in
    // force.
    config.InterstitialAdIntervalTimeSec = 30;
    configure(config);
    AdManager& m = ready();  // the interval starts at initialisation
    wait(20);
    m.ShowInterstitial(kA, showAnswer());  // refused: the interval is not restarted
    EXPECT_EQ(answers, (std::vector<std::string>{"shown 1 false"}));
    EXPECT_TRUE(module().Calls().empty());
    // 20 s + 10 s makes exactly 30 s since initialisation. The show passes, so the limit is
    // inclusive and the refusal at 20 s did not restart the count.
    wait(10);
    m.ShowInterstitial(kA, showAnswer());  // 30 s: reaches the module, which has no ad
    EXPECT_EQ(module().TakeCalls(), (std::vector<std::string>{"ShowInterstitialAd 1"}));
    wait(29);
    m.ShowInterstitial(kA, showAnswer());  // the unserved show restarted the interval
    EXPECT_TRUE(module().Calls().empty());
    // Called 29 s after the last show, this starts a new 30 s. The next attempt comes 29.75 s
    // later, that is 119 ticks of 0.25 s, and is refused; one more tick reaches 30 s and the show
    // goes through.
    m.UpdateInterstitialIntervalTime();
    wait(29.75);
    m.ShowInterstitial(kA, showAnswer());
    EXPECT_TRUE(module().Calls().empty());
    wait(0.25);
    m.ShowInterstitial(kA, showAnswer());
    EXPECT_EQ(module().TakeCalls(), (std::vector<std::string>{"ShowInterstitialAd 1"}));
}

TEST_F(AdManagerTest, AnIntervalOfManyYearsIsComputedIn64Bits) {
    AdManagerConfig config;
    // 2,000,000,000 s are 2 x 10^16 ticks, which fits in 64 bits (limit about 9.2 x 10^18). A
    // product wrapped to 32 bits could turn out small or negative and let the show through after
    // the 1000 s waited here.
    config.InterstitialAdIntervalTimeSec = 2'000'000'000;  // x 10^7 ticks overflows 32 bits
    configure(config);
    AdManager& m = ready();
    wait(1000);
    m.ShowInterstitial(kA, showAnswer());
    EXPECT_EQ(answers, (std::vector<std::string>{"shown 1 false"}));
    EXPECT_TRUE(module().Calls().empty());
}

// The public check gives the reason a show would be refused, in the gates' order, and a
// refused show logs it; the show itself is unchanged.
TEST_F(AdManagerTest, CheckInterstitialSaysWhyNotAndARefusedShowLogsIt) {
    AdManagerConfig config;
    config.InterstitialAdIntervalTimeSec = 30;
    configure(config);
    AdManager& m = manager();
    EXPECT_EQ(m.CheckInterstitial(kA).refusal, InterstitialRefusal::NotInitialized);
    m.ShowInterstitial(kA, showAnswer());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info,
                             "AdManager: interstitial 1 not shown: the ad manager is not "
                             "initialised"));
    // Initialisation starts the interval, so the waits below count from here.
    consent.Decide(true);
    module().TakeCalls();

    wait(20);
    InterstitialCheck check = m.CheckInterstitial(kA);
    EXPECT_EQ(check.refusal, InterstitialRefusal::IntervalNotElapsed);
    // 30 s configured less 20 s waited leaves 10 s. The comparison allows for floating-point
    // rounding, while the text shows one decimal.
    EXPECT_NEAR(check.secondsLeft, 10.0, 1e-6);
    EXPECT_EQ(check.ToString(), "the interval has not elapsed (10.0 s left)");
    m.ShowInterstitial(kA, showAnswer());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info,
                             "interstitial 1 not shown: the interval has not elapsed (10.0 s "
                             "left)"));
    EXPECT_TRUE(module().Calls().empty());

    // The interval still has 10 s to run, so the answer PlacementDisabled shows that this gate
    // comes before the interval. Disabling the type as well then gives TypeDisabled, which puts
    // the type ahead of the placement.
    m.DisableAds(std::vector<AdCategory>{kA});
    EXPECT_EQ(m.CheckInterstitial(kA).refusal, InterstitialRefusal::PlacementDisabled);
    m.DisableAds(std::vector<AdType>{AdType::Interstitial});
    EXPECT_EQ(m.CheckInterstitial(kA).refusal, InterstitialRefusal::TypeDisabled);
    m.EnableAds(std::vector<AdType>{AdType::Interstitial});
    m.EnableAds(std::vector<AdCategory>{kA});
    // kA is configured as a banner, so disabling it recorded a hide. Dropping that keeps the later
    // checks for an empty call list meaningful.
    module().TakeCalls();

    // 20 s + 10 s completes the interval. With the other gates open, the missing ad is the last
    // reason left.
    wait(10);
    EXPECT_EQ(m.CheckInterstitial(kA).refusal, InterstitialRefusal::NotLoaded);
    module().interstitialReady = true;
    check = m.CheckInterstitial(kA);
    EXPECT_TRUE(check.CanShow());
    EXPECT_EQ(check.ToString(), "can be shown");
    EXPECT_TRUE(module().Calls().empty());  // a check asks, never shows
    m.ShowInterstitial(kA, showAnswer());
    EXPECT_EQ(module().TakeCalls(), (std::vector<std::string>{"ShowInterstitialAd 1"}));
    // Both answers come from the refused shows. The third show reached a ready ad that has not
    // been closed, so its callback is still waiting.
    EXPECT_EQ(answers, (std::vector<std::string>{"shown 1 false", "shown 1 false"}));
}

// Adds one looping-music source to watch: an audio configuration with a single BGM entry, started
// before each test, so that pausing and resuming around ads can be observed.
class AdManagerMusicTest : public AdManagerTest {
protected:
    void SetUp() override {
        AdManagerTest::SetUp();
        const auto clips = data.Path() / "assets" / "audio";
        std::filesystem::create_directories(clips);
        std::filesystem::copy(
            std::filesystem::path(VANTREL_SOURCE_ASSETS) / "audio" / "bgm" / "title.wav",
            clips / "title.wav");
        // The clip and this configuration must be on disk before AudioManager::Initialize below.
        // The list has one entry, which is why the music is started as BGM 0.
        std::ofstream(data.Path() / "assets" / "AudioConfig.json")
            << R"({"BGM":{"AudioList":["audio/title.wav"]},"SE":{"AudioList":[]}})";
        AudioManager::Initialize()->PlayBGM(static_cast<Audio::BGM>(0));
        Tick();
    }
    // Reads the state from the audio source itself, the first one on the audio manager's scene
    // object, so it depends on that object's name and on the music source being its first
    // component.
    static bool musicPaused() {
        Engine::SceneObject* audio = Engine::Runtime::Require().Find("~AudioManager");
        return audio->GetComponents<Engine::AudioSource>().at(0)->IsPaused();
    }
    std::string musicState() const { return musicPaused() ? "paused" : "playing"; }
};

TEST_F(AdManagerMusicTest, MusicPausesForAReadyAdAndResumesBeforeTheGamesCallback) {
    AdManagerConfig config;
    config.InterstitialAdIntervalTimeSec = 10;
    configure(config);
    AdManager& m = ready();
    wait(10);
    module().interstitialReady = true;
    // The callback reads the music state while it runs. "music playing" in the answer therefore
    // proves that the music resumed before the callback, not merely at some time after the close.
    m.ShowInterstitial(kA, [this](AdCategory, bool shown) {
        answers.push_back(std::string("game callback ") + (shown ? "true" : "false") + ", music " +
                          musicState());
    });
    EXPECT_TRUE(musicPaused());  // before the ad shows
    wait(5);
    module().CloseInterstitial(kA);
    EXPECT_EQ(answers, (std::vector<std::string>{"game callback true, music playing"}));
    // The interval restarted at the close.
    wait(9.75);
    // This is 14.75 s after the show but 9.75 s after the close. With an interval of 10 s the
    // refusal is possible only if the close restarted the count.
    m.ShowInterstitial(kA, showAnswer());
    EXPECT_EQ(answers.back(), "shown 1 false");
}

TEST_F(AdManagerMusicTest, AShowWithoutAnAdLeavesTheMusicPlayingAndWithoutAudioMuteNothingPauses) {
    AdManager& m = ready();
    m.ShowInterstitial(kA, [this](AdCategory, bool) { answers.push_back(musicState()); });
    AdManagerConfig quiet;
    // The settings change while the manager is running, and the shows below must already follow
    // them.
    quiet.AudioMute = false;
    configure(quiet);
    module().interstitialReady = module().videoReady = true;
    m.ShowInterstitial(kA, {});
    m.ShowRewardBasedVideoAd(kA, {});
    // Neither ad has been closed, so a pause made by either show would still be in effect here.
    answers.push_back(musicState());
    EXPECT_EQ(answers, (std::vector<std::string>{"playing", "playing"}));
}

TEST_F(AdManagerMusicTest, RewardedVideosPassTheRewardAndRestartTheIntervalWhenConfigured) {
    for (bool restart : {true, false}) {
        SCOPED_TRACE(restart);
        AdManagerConfig config;
        config.InterstitialAdIntervalTimeSec = 30;
        config.UpdateIntervalWhenPlayingVideoAd = restart;
        configure(config);
        // The manager lives through both passes, so only the first one goes through consent. The
        // second reuses it with the rewritten settings.
        AdManager& m = made ? *made : ready();
        // Gives each pass a known start. After the 30 s wait the interval has run out, so only a
        // restart caused by the video can refuse the interstitial below.
        m.UpdateInterstitialIntervalTime();
        wait(30);
        module().videoReady = true;
        answers.clear();
        m.ShowRewardBasedVideoAd(kA, [this](AdCategory, bool shown, bool rewarded) {
            answers.push_back(std::string(shown ? "shown" : "not shown") +
                              (rewarded ? " rewarded" : "") + ", music " + musicState());
        });
        EXPECT_TRUE(musicPaused());
        // The reward flag follows restart merely to cover a rewarded and an unrewarded close in
        // the two passes.
        module().CloseVideo(kA, /*rewarded=*/restart);
        m.ShowInterstitial(kA, showAnswer());  // a full interval again only with restart
        EXPECT_EQ(answers,
                  (std::vector<std::string>{
                      std::string("shown") + (restart ? " rewarded" : "") + ", music playing",
                      "shown 1 false"}));  // refused, or unserved by the module
        // The answer "shown 1 false" is the same in both passes, so the last module call tells
        // them apart. With restart the interstitial was stopped by the manager; without it the
        // request reached the module, which had no ad.
        EXPECT_EQ(module().TakeCalls().back(),
                  restart ? "ShowRewardBasedVideoAd 1" : "ShowInterstitialAd 1");
    }
}

TEST_F(AdManagerTest, OpeningsAndClicksOfEveryKindReachAnalyticsAfterTheGamesHandlers) {
    Testing::AnalyticsProbe analytics;
    AdManager& m = manager();
    std::vector<std::string> heard;
    // Subscribed before consent, and so ahead of the analytics handlers the manager adds when it
    // initialises. When this runs for the interstitial opening, analytics has last seen "click 0"
    // from the banner and not yet "impression 1".
    m.InterstitialAdListener.OnAdOpening.Subscribe(
        [&](AdCategory) { heard.push_back("game: opening, analytics saw " + analytics.Last()); });
    consent.Decide(true);
    analytics.Clear();
    // The same placement is used throughout, so the numbers 0, 1 and 2 in the expected calls stand
    // for the kind of ad: banner, interstitial, video. Leaving the application is what counts as a
    // click.
    module().banner->InvokeAdOpening(kA);
    module().banner->InvokeAdLeavingApplication(kA);
    module().interstitial->InvokeAdOpening(kA);
    module().interstitial->InvokeAdLeavingApplication(kA);
    module().video->InvokeAdOpening(kA);
    module().video->InvokeAdLeavingApplication(kA);
    module().video->InvokeAdClosed(kA);  // closes and loads are not logged
    EXPECT_EQ(analytics.Calls(),
              (std::vector<std::string>{"impression 0 @main", "click 0 @main", "impression 1 @main",
                                        "click 1 @main", "impression 2 @main", "click 2 @main"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"game: opening, analytics saw click 0 @main"}));
}

}  // namespace
}  // namespace Vantrel

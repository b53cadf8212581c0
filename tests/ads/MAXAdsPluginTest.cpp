/*
 * Checks how ad events get from a plugin to its listeners, how ad units are looked up by
 * placement, and what the stub plugin, the dummy module and the ID converter answer. For events,
 * wire attaches listeners that turn each event into a line of text, and the test compares the
 * whole vector, which fixes number, order and wording at once. Listeners have to be attached
 * before anything is raised. The look-up test instead writes a unit list into the runtime and
 * queries a plugin that reads it.
 */
#include "vantrel/ads/MAXAdsPlugin.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ads/AdsTestSupport.h"
#include "tests/common/RuntimeFixture.h"
#include "vantrel/ads/AdMobUnitIdConverter.h"
#include "vantrel/ads/DummyAdModule.h"
#include "vantrel/ads/stub/MAXAdsPlugin_Stub.h"

namespace Vantrel {
namespace {

using CallbackType = MAXAdsPlugin::CallbackType;
using Testing::Placement;
using Testing::Unit;

// A plugin that does nothing but lets the test raise events through adListenerInvoker.
class InvokerProbe final : public MAXAdsPlugin {
public:
    using MAXAdsPlugin::adListenerInvoker;
    // The overrides raise nothing themselves, so an event seen by a test can only come from its
    // own adListenerInvoker call.
    void Initialize() override {}
    void InitializeAd(AdCategory, const MAXAdsAdUnitConfig&) override {}
    void LoadBannerAd(AdCategory) override {}
    void ShowBannerAd(AdCategory) override {}
    void HideBannerAd(AdCategory) override {}
    void ShowBannerBack(AdCategory, const Engine::Color&) override {}
    void HideBannerBack(AdCategory) override {}
    void SetBannerAdPosition(AdCategory, BannerAdPosition) override {}
    void SetBannerAdPosition(AdCategory, std::int32_t, std::int32_t) override {}
    void LoadInterstitialAd(AdCategory) override {}
    void ShowInterstitialAd(AdCategory) override {}
    bool IsInterstitialAdLoaded(AdCategory) override { return false; }
    void LoadRewardBasedVideoAd(AdCategory) override {}
    void ShowRewardBasedVideoAd(AdCategory) override {}
    bool IsRewardBasedVideoAdLoaded(AdCategory) override { return false; }
    void SetPrivacyStatus(bool) override {}
    void ShowMediationDebugger() override {}
    glm::ivec2 GetBannerViewSize(AdCategory) override { return {0, 0}; }
};

// Gives a plugin its three listeners and writes every event they raise to `events`.
template <class Plugin>
void wire(Plugin& plugin, std::vector<std::string>& events) {
    // Subscribes to the five events that all three listeners share. The handlers outlive this
    // call, so kind and c are captured by value; events is captured by reference and must still
    // exist whenever the plugin raises something.
    auto record = [&events](AdListener& l, const std::string& kind) {
        auto c = [](AdCategory cat) { return std::to_string(static_cast<int>(cat)); };
        l.OnAdLoaded.Subscribe(
            [&events, kind, c](AdCategory x) { events.push_back(kind + " loaded " + c(x)); });
        // The failure text is appended after the placement, giving for example "banner failed 7
        // Failed to load banner ad.", so the wording is tested too.
        l.OnAdFailedToLoad.Subscribe([&events, kind, c](AdCategory x, const std::string& m) {
            events.push_back(kind + " failed " + c(x) + " " + m);
        });
        l.OnAdOpening.Subscribe(
            [&events, kind, c](AdCategory x) { events.push_back(kind + " opening " + c(x)); });
        l.OnAdClosed.Subscribe(
            [&events, kind, c](AdCategory x) { events.push_back(kind + " closed " + c(x)); });
        l.OnAdLeavingApplication.Subscribe(
            [&events, kind, c](AdCategory x) { events.push_back(kind + " click " + c(x)); });
    };
    // Replaces any listeners the plugin already had; record dereferences them, so they must be
    // made first.
    plugin.BannerAdListener = std::make_unique<AdListener>();
    plugin.InterstitialAdListener = std::make_unique<AdListener>();
    plugin.RewardedVideoAdListener = std::make_unique<VideoAdListener>();
    record(*plugin.BannerAdListener, "banner");
    record(*plugin.InterstitialAdListener, "interstitial");
    record(*plugin.RewardedVideoAdListener, "video");
    // The reward event is subscribed apart from the others because only the video listener is used
    // for it; record sees that listener as a plain AdListener.
    plugin.RewardedVideoAdListener->OnAdRewarded.Subscribe([&events](AdCategory x) {
        events.push_back("video rewarded " + std::to_string(static_cast<int>(x)));
    });
}

// One call of the invoker and the single line it should leave in the event list.
struct InvokerCase {
    AdType type;
    CallbackType callback;
    const char* event;  // nullptr: nothing is raised
};

TEST(MAXAdsPluginTest, TheInvokerRaisesOneEventPerKindAndCallbackWithTheFixedTexts) {
    // Three ad types times six callbacks make 18 rows, plus one row with an unknown type and one
    // with an unknown callback, both of which must be ignored without an error. A reward is raised
    // for videos only. The video failure text ends without a full stop, unlike the other two.
    const InvokerCase cases[] = {
        {AdType::BannerView, CallbackType::AdLoaded, "banner loaded 7"},
        {AdType::BannerView, CallbackType::AdFailedToLoad,
         "banner failed 7 Failed to load banner ad."},
        {AdType::BannerView, CallbackType::AdOpening, "banner opening 7"},
        {AdType::BannerView, CallbackType::AdClosed, "banner closed 7"},
        {AdType::BannerView, CallbackType::AdLeavingApplication, "banner click 7"},
        {AdType::BannerView, CallbackType::AdRewarded, nullptr},
        {AdType::Interstitial, CallbackType::AdLoaded, "interstitial loaded 7"},
        {AdType::Interstitial, CallbackType::AdFailedToLoad,
         "interstitial failed 7 Failed to load interstitial ad."},
        {AdType::Interstitial, CallbackType::AdOpening, "interstitial opening 7"},
        {AdType::Interstitial, CallbackType::AdClosed, "interstitial closed 7"},
        {AdType::Interstitial, CallbackType::AdLeavingApplication, "interstitial click 7"},
        {AdType::Interstitial, CallbackType::AdRewarded, nullptr},
        {AdType::RewardBasedVideo, CallbackType::AdLoaded, "video loaded 7"},
        {AdType::RewardBasedVideo, CallbackType::AdFailedToLoad,
         "video failed 7 Failed to load rewarded video ad"},
        {AdType::RewardBasedVideo, CallbackType::AdOpening, "video opening 7"},
        {AdType::RewardBasedVideo, CallbackType::AdClosed, "video closed 7"},
        {AdType::RewardBasedVideo, CallbackType::AdLeavingApplication, "video click 7"},
        {AdType::RewardBasedVideo, CallbackType::AdRewarded, "video rewarded 7"},
        {static_cast<AdType>(9), CallbackType::AdLoaded, nullptr},
        {AdType::Interstitial, static_cast<CallbackType>(42), nullptr},
    };
    InvokerProbe probe;
    std::vector<std::string> events;
    wire(probe, events);
    for (const InvokerCase& c : cases) {
        // Starts each case with an empty list, so that an extra event from one case cannot be
        // counted in the next.
        events.clear();
        probe.adListenerInvoker(Placement(7), c.type, c.callback);
        // Labels a failure with the type times ten plus the callback: the unknown type 9 gives 90
        // plus the value of AdLoaded.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + static_cast<int>(c.callback));
        if (c.event) {
            // Comparing the whole list also catches a second event or one raised on the wrong
            // listener.
            EXPECT_EQ(events, (std::vector<std::string>{c.event}));
        } else {
            EXPECT_TRUE(events.empty());
        }
    }
}

// wire is left out on purpose, so the interstitial listener is still unset when the event is
// raised. The invoker must throw rather than drop the event or follow a null pointer.
TEST(MAXAdsPluginTest, RaisingOnAListenerNotYetMadeIsAClearError) {
    InvokerProbe probe;
    EXPECT_THROW(
        probe.adListenerInvoker(Placement(1), AdType::Interstitial, CallbackType::AdLoaded),
        std::logic_error);
}

// The list is compared without waiting or ticking, so the stub has to raise its events inside the
// calls themselves.
TEST(MAXAdsPluginStubTest, LoadsFailAndShowsCloseBeforeReturning) {
    MAXAdsPlugin_Stub stub;
    std::vector<std::string> events;
    wire(stub, events);
    stub.Initialize();
    stub.InitializeAd(Placement(0), Unit(0, AdType::BannerView));
    stub.ShowBannerAd(Placement(0));
    stub.SetBannerAdPosition(Placement(0), BannerAdPosition::Center);
    // Initializing, showing a banner and moving it raise nothing; events start with the first
    // load.
    EXPECT_TRUE(events.empty());
    stub.LoadBannerAd(Placement(0));
    stub.LoadInterstitialAd(Placement(1));
    stub.ShowInterstitialAd(Placement(1));
    stub.LoadRewardBasedVideoAd(Placement(2));
    stub.ShowRewardBasedVideoAd(Placement(2));
    // Each load gives one failure and each full-screen show gives one close, in call order. The
    // shows raise neither an opening nor a reward, so code waiting for a close still goes on.
    EXPECT_EQ(events,
              (std::vector<std::string>{
                  "banner failed 0 Failed to load banner ad.",
                  "interstitial failed 1 Failed to load interstitial ad.", "interstitial closed 1",
                  "video failed 2 Failed to load rewarded video ad", "video closed 2"}));
    EXPECT_FALSE(stub.IsInterstitialAdLoaded(Placement(1)));
    EXPECT_FALSE(stub.IsRewardBasedVideoAdLoaded(Placement(2)));
    EXPECT_EQ(stub.GetBannerViewSize(Placement(0)), glm::ivec2(0, 0));
}

class MAXAdsPluginLookUpTest : public Testing::RuntimeFixture {};

TEST_F(MAXAdsPluginLookUpTest, UnitsAreFoundByConvertedCategoryInListOrder) {
    // Two banners stand at positions 0 and 2, and placement 1 appears twice, at positions 1 and 3,
    // with different types.
    std::vector<MAXAdsAdUnitConfig> units = {
        Unit(3, AdType::BannerView), Unit(1, AdType::Interstitial, false),
        Unit(5, AdType::BannerView, true, BannerAdSize::Size_SmartBanner),
        Unit(1, AdType::RewardBasedVideo)};  // a duplicate: the first unit wins
    // Spaces around the number must not stop the conversion: " 3 " still has to be found as
    // placement 3.
    units[0].Category = " 3 ";
    Testing::WriteAdUnits(Rt(), units);
    InvokerProbe plugin;
    // The result follows the list and holds banners only: position 0 gives 3 and position 2 gives
    // 5.
    EXPECT_EQ(plugin.GetAdCategories(AdType::BannerView),
              (std::vector<AdCategory>{Placement(3), Placement(5)}));
    EXPECT_EQ(plugin.GetAdCategories(AdType::Interstitial),
              (std::vector<AdCategory>{Placement(1)}));
    // Placement 1 is an interstitial at position 1 and a video at position 3, so getting
    // Interstitial shows that the search stops at the first match.
    EXPECT_EQ(plugin.GetAdUnitConfig(Placement(1)).AdType, AdType::Interstitial);
    EXPECT_EQ(plugin.GetAdUnitConfig(Placement(5)).AdSize, BannerAdSize::Size_SmartBanner);
    EXPECT_THROW(plugin.GetAdUnitConfig(Placement(4)), std::out_of_range);

    // A name that does not convert (no usable member name) stops the look-up where it stands
    // in the list.
    units[1].Category = "An Interstitial";
    // The same plugin is used after this second write and must see the changed names, so look-ups
    // may not rely on a list kept from before.
    Testing::WriteAdUnits(Rt(), units);
    // Placement 3 is at position 0, so the search ends before it reaches the bad name at position
    // 1. The record comes back with its category text as written, spaces included.
    EXPECT_EQ(plugin.GetAdUnitConfig(Placement(3)).Category, " 3 ");
    // Placement 5 is at position 2, behind the bad name. The search therefore fails with
    // invalid_argument, not with the out_of_range of a placement that is not in the list.
    EXPECT_THROW(plugin.GetAdUnitConfig(Placement(5)), std::invalid_argument);
    // Here the type is checked before the name is converted, so the bad name matters only to a
    // query for interstitials.
    EXPECT_THROW(plugin.GetAdCategories(AdType::Interstitial), std::invalid_argument);
    EXPECT_EQ(plugin.GetAdCategories(AdType::BannerView).size(), 2u);  // only that kind converts
}

TEST(DummyAdModuleTest, AnswersAtOnceThatNothingIsAvailable) {
    DummyAdModule dummy;
    std::vector<std::string> answers;
    // Serves the load calls and the interstitial show alike, as both report a placement and one
    // flag.
    auto load = [&](AdCategory c, bool ok) {
        answers.push_back(std::to_string(static_cast<int>(c)) + (ok ? " true" : " false"));
    };
    dummy.LoadBannerAd(Placement(1), load);
    dummy.LoadInterstitialAd(Placement(2), load);
    dummy.LoadRewardBasedVideoAd(Placement(3), load);
    dummy.ShowInterstitialAd(Placement(4), load);
    // A video show reports two flags. If either were true the line would end in " ?" and the
    // comparison below would fail.
    dummy.ShowRewardBasedVideoAd(Placement(5), [&](AdCategory c, bool shown, bool rewarded) {
        answers.push_back(std::to_string(static_cast<int>(c)) +
                          (shown || rewarded ? " ?" : " false false"));
    });
    // Checked straight after the calls, so the answers must have arrived before each call
    // returned.
    EXPECT_EQ(answers, (std::vector<std::string>{"1 false", "2 false", "3 false", "4 false",
                                                 "5 false false"}));
    // Absent callbacks are simply not called.
    dummy.LoadBannerAd(Placement(1), {});
    dummy.ShowInterstitialAd(Placement(1), {});
    dummy.ShowRewardBasedVideoAd(Placement(1), {});
    EXPECT_FALSE(dummy.IsInterstitialAdLoaded(Placement(1)));
    EXPECT_FALSE(dummy.IsRewardBasedVideoAdLoaded(Placement(1)));
    EXPECT_EQ(dummy.GetBannerViewSize(Placement(1)), glm::ivec2(0, 0));
    for (AdType type : {AdType::BannerView, AdType::Interstitial, AdType::RewardBasedVideo})
        EXPECT_TRUE(dummy.GetAdCategories(type).empty());
    AdUnitConfig first = dummy.GetAdUnitConfig(Placement(1));
    first.AutoLoad = false;
    const AdUnitConfig second = dummy.GetAdUnitConfig(Placement(1));
    EXPECT_TRUE(second.AutoLoad);  // a fresh record every time
    EXPECT_TRUE(second.Category.empty());
    EXPECT_EQ(second.AdType, AdType::BannerView);
    EXPECT_EQ(second.AdSize, BannerAdSize::Size_Banner);
}

// The negative value checks that a placement outside any normal range gets the same out_of_range
// as the others.
TEST(AdMobUnitIdConverterTest, EveryPlacementFailsWhileTheTableIsEmpty) {
    for (int c : {0, 1, -5})
        EXPECT_THROW(AdMobUnitIdConverter::ToUnitIdString(Placement(c)), std::out_of_range);
}

}  // namespace
}  // namespace Vantrel

#include "vantrel/standins/DesktopStandIns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tests/common/RuntimeFixture.h"
#include "vantrel/ads/AdManager.h"
#include "vantrel/ads/MAXAdsModule.h"
#include "vantrel/core/startup/KitStartup.h"
#include "vantrel/engine/base/TypeName.h"
#include "vantrel/privacy/GDPRConsentManager.h"
#include "vantrel/remoteconfig/MAXRemoteConfig.h"

namespace Vantrel::StandIns {
namespace {

// A desktop game's start with the stand-ins, on the shipped configuration (consent asked).
class DesktopStandInsTest : public Testing::RuntimeFixture {
protected:
    Engine::Runtime& launch() {
        auto options = DefaultOptions();
        // The runtime works on a recursive copy in the fixture's own asset root, not on the sample
        // directory itself.
        std::filesystem::copy(VANTREL_SAMPLE_ASSETS, options.assetRoot,
                              std::filesystem::copy_options::recursive);
        // The hooks travel in the options, so they must be set before MakeRuntime takes them.
        options.startupHooks = KitStartupHooks();
        return MakeRuntime(options);
    }

    // Ticks 1/30-s frames until `done` holds; false after `seconds`.
    bool until(const std::function<bool()>& done, double seconds = 20) {
        // The limit counts frames, not clock time: the default of 20 gives 20 * 30 = 600 ticks.
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
            if (done())
                return true;
            Tick(1, 1.0 / 30);
        }
        // One more check, because the last tick may be the one that fulfils the condition.
        return done();
    }
};

TEST_F(DesktopStandInsTest, AdsFillTheDialogIsAnsweredAndRemoteValuesArrive) {
    Engine::Runtime& rt = launch();
    StandInPolicy policy;
    policy.Consent.InEEA = true;
    // With "ask" the dialog stays open until AnswerConsentDialog is called, which lets the test
    // look at the ads before the answer.
    policy.Consent.Answer = "ask";
    policy.Variables = {{"difficulty", "hard"}};
    StandInOptions options;
    options.policy = policy;
    DesktopStandIns standIns = DesktopStandIns::Start(rt, options);
    const KitStartResult started = StartKit(rt);
    ASSERT_TRUE(started.Ok()) << started.ToString();
    const MAXAdsPlugin& plugin = AdManager::Instance()->GetModule<MAXAdsModule>()->Plugin();
    EXPECT_NE(Engine::FullTypeName(typeid(plugin)).find("MAXAdsPlugin_Android"), std::string::npos)
        << "the stand-ins are reached through the Android plugin";

    ASSERT_TRUE(until([&] { return standIns.ConsentDialogShowing(); }));
    EXPECT_FALSE(AdManager::Instance()->IsInitialized());  // nothing before the answer
    standIns.AnswerConsentDialog(true);
    ASSERT_TRUE(until([] { return AdManager::Instance()->IsInitialized(); }));
    EXPECT_EQ(GDPRConsentManager::GetSavedData(), PrivacyStatus::Allowed);
    // An answer needs an open dialog; the first call closed it, so a second one throws.
    EXPECT_THROW(standIns.AnswerConsentDialog(true), std::logic_error);

    MAXRemoteConfig::Initialize();
    MAXRemoteConfig::Instance()->LoadVariables();
    ASSERT_TRUE(until(
        [] { return MAXRemoteConfig::Instance()->GetStringVariable("difficulty", "") == "hard"; }));

    AdManager& ads = *AdManager::Instance();
    const auto interstitial = static_cast<AdCategory>(2);  // auto-loaded
    ASSERT_TRUE(until([&] { return ads.CheckInterstitial(interstitial).CanShow(); }));
    // A plain bool could not tell a failed show from a callback that has not run. The callback
    // writes here by reference, so the variable has to outlive it.
    std::optional<bool> shown;
    ads.ShowInterstitial(interstitial, [&](AdCategory, bool ok) { shown = ok; });
    ASSERT_TRUE(until([&] { return shown.has_value(); }));
    EXPECT_TRUE(*shown);

    const auto video = static_cast<AdCategory>(4);
    ASSERT_TRUE(until([&] { return ads.IsRewardBasedVideoAdLoaded(video); }));
    std::optional<bool> rewarded;
    // The middle flag is ignored; only the reward decides this check.
    ads.ShowRewardBasedVideoAd(video, [&](AdCategory, bool, bool reward) { rewarded = reward; });
    ASSERT_TRUE(until([&] { return rewarded.has_value(); }));
    EXPECT_TRUE(*rewarded);
    // Checked last, so that failures and error logs from all the steps above count.
    EXPECT_TRUE(standIns.TakeFailures().empty());
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Error).empty());
}

// What the policy says reaches the kit: no fill, a dialog that answers itself, no EEA.
struct PolicyCase {
    // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    bool inEEA;
    const char* answer;
    // The cases use only 0.0 and 1.0, so the expected result does not depend on chance.
    double interstitialFill;
    bool consent;          // the decision
    std::int32_t dialogs;  // consent dialogs shown
    bool interstitialLoads;
};

class DesktopStandInsPolicyTest : public DesktopStandInsTest,
                                  public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(DesktopStandInsPolicyTest, TheKitSeesWhatThePolicySays) {
    const PolicyCase& c = GetParam();
    Engine::Runtime& rt = launch();
    StandInOptions options;
    options.policy = StandInPolicy();
    options.policy->Consent.InEEA = c.inEEA;
    options.policy->Consent.Answer = c.answer;
    // At 1/30 s a frame, 300 ms is about 9 ticks, far below the 600 that until() allows.
    options.policy->Consent.DialogMs = 300;
    options.policy->Interstitial.FillRate = c.interstitialFill;
    DesktopStandIns standIns = DesktopStandIns::Start(rt, options);
    ASSERT_TRUE(StartKit(rt).Ok());
    std::optional<bool> decision;
    // Registered before the first until(), so a decision made during those ticks is not missed.
    GDPRConsentManager::RegisterConsentedCallback([&](bool allowed) { decision = allowed; });
    ASSERT_TRUE(until([&] { return decision.has_value(); }));
    EXPECT_EQ(*decision, c.consent);
    EXPECT_EQ(standIns.ConsentDialogsShown(), c.dialogs);
    EXPECT_FALSE(standIns.ConsentDialogShowing());  // it answered itself, or never showed

    std::optional<bool> loaded;
    AdManager::Instance()->LoadInterstitialAd(static_cast<AdCategory>(3),  // no auto-load
                                              [&](AdCategory, bool ok) { loaded = ok; });
    ASSERT_TRUE(until([&] { return loaded.has_value(); }));
    // Consent and filling are independent: the declined case with rate 1.0 still loads, while the
    // accepted one with 0.0 reports false instead of staying silent.
    EXPECT_EQ(*loaded, c.interstitialLoads);
}

// The last case pairs "ask" with a player outside the EEA: nobody answers, yet the decision is
// true with 0 dialogs, because none is needed there.
INSTANTIATE_TEST_SUITE_P(
    Policies, DesktopStandInsPolicyTest,
    ::testing::Values(PolicyCase{"DeclinedInTheEea", true, "decline", 1.0, false, 1, true},
                      PolicyCase{"AcceptedNoFill", true, "accept", 0.0, true, 1, false},
                      PolicyCase{"OutsideTheEea", false, "ask", 1.0, true, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopStandInsTest, StartingAfterTheRuntimeStartedIsRefused) {
    Engine::Runtime& rt = launch();
    (void)StartKit(rt);
    // Start only accepts a runtime that has not started yet, which is why the other tests call it
    // before StartKit.
    EXPECT_THROW(DesktopStandIns::Start(rt), std::logic_error);
}

}  // namespace
}  // namespace Vantrel::StandIns

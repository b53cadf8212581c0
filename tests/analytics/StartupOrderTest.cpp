// The two start-up entries run in either order; the services end up the same, and register
// with the lifecycle dispatcher in the order start-up and the consent decision give them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "tests/common/StartupOrder.h"
#include "tests/privacy/ConsentScript.h"
#include "vantrel/ads/AdManager.h"
#include "vantrel/ads/MAXAdsModule.h"
#include "vantrel/analytics/AdjustModule.h"
#include "vantrel/analytics/AnalyticsManager.h"
#include "vantrel/analytics/FirebaseAnalyticsModule.h"
#include "vantrel/analytics/TrackingManager.h"
#include "vantrel/analytics/stub/FirebaseAnalyticsPlugin_Stub.h"
#include "vantrel/core/AppConfig.h"
#include "vantrel/core/ManagersBehaviour.h"
#include "vantrel/core/ServiceFailures.h"
#include "vantrel/core/startup/KitStartup.h"
#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel {
namespace {

using Lines = std::vector<std::string>;

struct StartupCase {
    const char* name;
    bool consentFirst;
    bool gdprEnabled;  // on: the user is asked (in the EEA) and refuses
};

class StartupOrderTest : public Testing::RuntimeFixture,
                         public ::testing::WithParamInterface<StartupCase> {};

TEST_P(StartupOrderTest, EitherOrderStartsTheSameServices) {
    const StartupCase& c = GetParam();
    Lines firebase;
    FirebaseAnalyticsPlugin_Stub::Calls().Subscribe(
        [&](const std::string& call) { firebase.push_back(call); });
    Testing::ScriptedConsentModule::Register();

    auto options = DefaultOptions();
    options.platform.applicationVersion = "3.0";
    options.startupHooks = Testing::KitStartupHooksInOrder(c.consentFirst);
    ASSERT_EQ(options.startupHooks.size(), 2u);
    Testing::WriteAppConfig(options.assetRoot, c.gdprEnabled);
    Engine::Runtime& rt = MakeRuntime(options);
    rt.Tick(1.0 / 60);

    ASSERT_NE(AnalyticsManager::Instance(), nullptr);
    ASSERT_NE(TrackingManager::Instance(), nullptr);
    EXPECT_NE(AnalyticsManager::Instance()->GetModule<FirebaseAnalyticsModule>(), nullptr);
    EXPECT_NE(TrackingManager::Instance()->GetModule<AdjustModule>(), nullptr);
    ASSERT_NE(AdManager::Instance(), nullptr);
    EXPECT_NE(AdManager::Instance()->GetModule<MAXAdsModule>(), nullptr);
    const auto receivers = [] {
        Lines names;
        for (CallbackObject* r : ManagersBehaviour::Receivers())
            names.push_back(r->ToString());
        return names;
    };
    // Registration order: the ad module first (its registration made the dispatcher); the ad
    // manager joins when the consent decision reaches it, at once if it was made already.
    const bool decidedBeforeAds = c.consentFirst && !c.gdprEnabled;
    const bool decidedInStartup = !c.gdprEnabled;
    Lines expected{"Vantrel.MAXAdsModule"};
    if (decidedBeforeAds)
        expected.push_back("Vantrel.AdManager");
    for (const char* name : {"Vantrel.FirebaseAnalyticsModule", "Vantrel.AnalyticsManager",
                             "Vantrel.AdjustModule", "Vantrel.TrackingManager"})
        expected.push_back(name);
    if (decidedInStartup && !decidedBeforeAds)
        expected.push_back("Vantrel.AdManager");
    EXPECT_EQ(receivers(), expected);
    EXPECT_EQ(AdManager::Instance()->IsInitialized(), decidedInStartup);

    if (c.gdprEnabled) {
        EXPECT_TRUE(firebase.empty()) << "analytics went out before consent";
        EXPECT_EQ(TrackingManager::Instance()->OnConversion.Count(), 0u);
        Testing::ConsentScript::Get().AnswerEEA(EEAStatus::InEEA);
        Testing::ConsentScript::Get().AnswerDialog(PrivacyStatus::Rejected);
        expected.push_back("Vantrel.AdManager");
        EXPECT_EQ(receivers(), expected);
        EXPECT_TRUE(AdManager::Instance()->IsInitialized());
    }
    const std::string collection = c.gdprEnabled ? "false" : "true";
    EXPECT_EQ(firebase, (Lines{"setAnalyticsCollectionEnabled(" + collection + ")",
                               "setUserProperty(\"install_version\", \"3.0\")",
                               "setUserProperty(\"install_time\", \"2026010100\")"}));
    // The tracking manager heard the decision too: its install-source forward is in place.
    EXPECT_EQ(TrackingManager::Instance()->OnConversion.Count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Orders, StartupOrderTest,
                         ::testing::Values(StartupCase{"InitializerFirstGdprOff", false, false},
                                           StartupCase{"ConsentFirstGdprOff", true, false},
                                           StartupCase{"InitializerFirstAsked", false, true},
                                           StartupCase{"ConsentFirstAsked", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class StartupWithABadAdUnitTest : public Testing::RuntimeFixture,
                                  public ::testing::WithParamInterface<bool> {};

TEST_P(StartupWithABadAdUnitTest, AnalyticsAndAttributionStartAndTheAdManagerStaysOff) {
    const bool consentFirst = GetParam();
    Testing::ScriptedConsentModule::Register();
    auto options = DefaultOptions();
    options.startupHooks = Testing::KitStartupHooksInOrder(consentFirst);
    // Consent is decided inside start-up (GDPR off); the second unit's name converts to
    // nothing, so the ad module's initialisation fails.
    AppConfig config;
    config.PrivacySetting.GDPREnabled = false;
    config.PrivacySetting.GDPRConsentModuleClass = Testing::kScriptedConsentModule;
    MAXAdsAdUnitConfig good, bad;
    good.Category = "0";
    good.AdType = AdType::Interstitial;
    bad.Category = "No Such Placement";  // no usable member name
    bad.AdType = AdType::BannerView;
    config.MAXAds.Android.AdUnitList = {good, bad};
    std::filesystem::create_directories(options.assetRoot);
    std::ofstream(options.assetRoot / "AppConfig.json") << Engine::ToJson(config);

    Engine::Runtime& rt = MakeRuntime(options);
    rt.Tick(1.0 / 60);

    ASSERT_NE(AnalyticsManager::Instance(), nullptr);
    ASSERT_NE(TrackingManager::Instance(), nullptr);
    EXPECT_EQ(TrackingManager::Instance()->OnConversion.Count(), 1u);  // heard the decision
    ASSERT_NE(AdManager::Instance(), nullptr);
    EXPECT_FALSE(AdManager::Instance()->IsInitialized());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "AdManager cannot start: the ad module failed to initialise"));
    // The game can check it: the failure is listed with its reason.
    const std::vector<ServiceFailure> failed = ServiceFailures::Of("AdManager");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].reason.find("No Such Placement"), std::string::npos) << failed[0].reason;
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "No Such Placement"));
    // Full-screen requests are refused as before consent; nothing throws into the game.
    bool answered = false;
    AdManager::Instance()->ShowInterstitial(static_cast<AdCategory>(0),
                                            [&](AdCategory, bool shown) { answered = !shown; });
    EXPECT_TRUE(answered);
}

INSTANTIATE_TEST_SUITE_P(Orders, StartupWithABadAdUnitTest, ::testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "ConsentFirst" : "InitializerFirst");
                         });

}  // namespace
}  // namespace Vantrel

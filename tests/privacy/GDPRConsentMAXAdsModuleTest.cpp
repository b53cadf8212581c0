#include "vantrel/privacy/mediation/GDPRConsentMAXAdsModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "vantrel/mediation/MAXAdsInitializer.h"
#include "vantrel/core/startup/KitStartup.h"
#include "vantrel/engine/storage/SettingsStore.h"
#include "vantrel/privacy/GDPRConsentManager.h"
#include "vantrel/privacy/GDPRConsentModuleRegistry.h"
#include "tests/ads/SdkThread.h"
#include "tests/ads/TestInitializerPlugin.h"
#include "tests/common/RuntimeFixture.h"
#include "tests/common/StartupOrder.h"
#include "tests/privacy/ConsentScript.h"

namespace Vantrel {
namespace {

using Testing::DecisionNow;

// The consent module the consent manager made, as the mediation consent module.
GDPRConsentMAXAdsModule* madeModule() {
    return dynamic_cast<GDPRConsentMAXAdsModule*>(GDPRConsentManager::Module());
}

class ShippedConfigTest : public Testing::RuntimeFixture,
                          public ::testing::WithParamInterface<bool> {};

// The shipped configuration names the mediation consent module; start-up registers it in time
// whichever entry runs first. Without the SDK the EEA status is None, which counts as consent.
TEST_P(ShippedConfigTest, StartUpMakesTheMediationModuleAndDecidesAsForNoEEAStatus) {
    const bool consentFirst = GetParam();
    auto options = DefaultOptions();
    std::filesystem::create_directories(options.assetRoot);
    std::filesystem::copy_file(std::filesystem::path(VANTREL_SOURCE_ASSETS) / "AppConfig.json",
                               options.assetRoot / "AppConfig.json");
    options.startupHooks = Testing::KitStartupHooksInOrder(consentFirst);
    GDPRConsentMAXAdsModule::Register();  // a second registration is harmless
    MakeRuntime(options).Tick(1.0 / 60);

    ASSERT_NE(madeModule(), nullptr);
    EXPECT_EQ(DecisionNow(), std::optional<bool>(true));
    EXPECT_EQ(madeModule()->Flow().eeaStatus, std::optional<EEAStatus>(EEAStatus::None));
    EXPECT_FALSE(madeModule()->Flow().dialogShown);
    EXPECT_FALSE(Rt().Store().HasKey(GDPRConsentManager::PREF_KEY));
}

INSTANTIATE_TEST_SUITE_P(EitherHookOrder, ShippedConfigTest, ::testing::Bool(),
                         [](const auto& info) {
                             return info.param ? "ConsentFirst" : "InitializerFirst";
                         });

struct ReportedCase {
    const char* name;
    EEAStatus reported;
    bool decision;
    std::optional<std::int32_t> saved;  // none: nothing saved
};

std::ostream& operator<<(std::ostream& out, const ReportedCase& c) {
    return out << c.name;
}

class SdkReportTest : public Testing::RuntimeFixture,
                      public ::testing::WithParamInterface<ReportedCase> {};

// The EEA answer waits for the SDK's report and comes on the main thread; in the EEA the stub
// dialog's outcome (None) is saved as 0 and decides false.
TEST_P(SdkReportTest, TheDecisionWaitsForTheSdkAndFollowsItsEEAStatus) {
    const ReportedCase& c = GetParam();
    auto made = std::make_unique<Testing::TestInitializerPlugin>();
    Testing::TestInitializerPlugin& sdkStart = *made;
    MAXAdsInitializer::UsePlugin(std::move(made));
    Testing::WriteAppConfig(Rt().Options().assetRoot, true,
                            std::string(GDPRConsentMAXAdsModule::ClassName));
    GDPRConsentMAXAdsModule::Register();
    GDPRConsentManager::Initialize();
    ASSERT_NE(madeModule(), nullptr);
    EXPECT_EQ(sdkStart.starts.load(), 1);  // the module's Initialize started the SDK
    EXPECT_EQ(DecisionNow(), std::nullopt);

    Testing::SdkThread sdk;
    sdkStart.ReportFrom(sdk, c.reported);
    EXPECT_EQ(DecisionNow(), std::nullopt);  // the answer waits for the main thread's drain
    Tick();
    EXPECT_EQ(DecisionNow(), std::optional<bool>(c.decision));
    EXPECT_EQ(madeModule()->Flow().eeaStatus, std::optional<EEAStatus>(c.reported));
    EXPECT_EQ(madeModule()->Flow().dialogShown, c.reported == EEAStatus::InEEA);
    if (c.saved)
        EXPECT_EQ(Rt().Store().GetInt(GDPRConsentManager::PREF_KEY), *c.saved);
    else
        EXPECT_FALSE(Rt().Store().HasKey(GDPRConsentManager::PREF_KEY));

    // Asked after the report, the module answers before returning, on the asking thread.
    std::optional<EEAStatus> again;
    madeModule()->GetEEAStatus([&](EEAStatus s) { again = s; });
    EXPECT_EQ(again, std::optional<EEAStatus>(c.reported));
}

INSTANTIATE_TEST_SUITE_P(
    Reports, SdkReportTest,
    ::testing::Values(ReportedCase{"OutsideEEA", EEAStatus::OutsideEEA, true, std::nullopt},
                      ReportedCase{"Unknown", EEAStatus::Unknown, true, std::nullopt},
                      ReportedCase{"InEEA", EEAStatus::InEEA, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GDPRConsentMAXAdsModuleRegistrationTest, RegisteringFromManyThreadsMakesOneEntry) {
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([] { GDPRConsentMAXAdsModule::Register(); });
    for (std::thread& t : threads)
        t.join();
    EXPECT_TRUE(GDPRConsentModuleRegistry::IsRegistered("Vantrel.GDPRConsentMAXAdsModule"));
    EXPECT_NE(dynamic_cast<GDPRConsentMAXAdsModule*>(
                  GDPRConsentModuleRegistry::Create("Vantrel.GDPRConsentMAXAdsModule").get()),
              nullptr);
}

}  // namespace
}  // namespace Vantrel

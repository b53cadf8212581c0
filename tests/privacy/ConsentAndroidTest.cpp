// The mediation consent module against the simulated device and SDK: the SDK's dialog, its
// repeated dismissal, and the consent decision reaching Firebase and Adjust.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "testing/simulated_device/SimulatedAppLovin.h"
#include "tests/java/JvmFixture.h"
#include "tests/privacy/ConsentScript.h"
#include "vantrel/core/startup/KitStartup.h"
#include "vantrel/engine/java/JavaObject.h"
#include "vantrel/engine/java/JavaVm.h"
#include "vantrel/engine/storage/SettingsStore.h"
#include "vantrel/mediation/MAXAdsInitializer.h"
#include "vantrel/mediation/MAXAdsModuleBehaviour.h"
#include "vantrel/privacy/GDPRConsentManager.h"
#include "vantrel/privacy/mediation/GDPRConsentMAXAdsModule.h"
#include "vantrel/privacy/mediation/android/GDPRConsentMAXAdsPlugin_Android.h"

namespace Vantrel {
namespace {

using namespace std::chrono_literals;
using Testing::DecisionNow;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::Android::AppLovinPolicy;
using Testing::Android::ConsentDialogState;
using Testing::Android::SimulatedAppLovin;

constexpr const char* kPrivacySettings = "com.applovin.sdk.AppLovinPrivacySettings";

struct DismissCase {
    const char* name;
    bool granted;
    int dismissCount;
    PrivacyStatus outcome;
};

std::ostream& operator<<(std::ostream& out, const DismissCase& c) {
    return out << c.name;
}

class ConsentDialogAndroidTest : public Testing::JvmFixture,
                                 public ::testing::WithParamInterface<DismissCase> {};

// The SDK's stored consent after the dialog decides the outcome, which reaches the main thread
// once however often the SDK reports the dismissal.
TEST_P(ConsentDialogAndroidTest, TheDismissalIsReportedOnceOnTheMainThread) {
    const DismissCase& c = GetParam();
    AppLovinPolicy policy;
    policy.consentDismissAfter.reset();  // the test dismisses
    SimulatedAppLovin::Apply(policy);
    MAXAdsModuleBehaviour::Initialize();
    GDPRConsentMAXAdsPlugin_Android plugin;

    std::vector<PrivacyStatus> outcomes;
    const std::thread::id mainThread = std::this_thread::get_id();
    plugin.ShowConsentDialog([&](PrivacyStatus s) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        outcomes.push_back(s);
    });
    device.AwaitIdle();
    EXPECT_EQ(SimulatedAppLovin::ConsentDialogsShown(), 1);
    EXPECT_THAT(device.JournalLines("showConsentDialog"),
                ElementsAre("AppLovinUserService#1.showConsentDialog(Activity#1, "
                            "proxy<com.applovin.sdk.AppLovinUserService$"
                            "OnConsentDialogDismissListener>)"));

    SimulatedAppLovin::DismissConsentDialog(c.granted, c.dismissCount);
    device.AwaitIdle();
    EXPECT_THAT(outcomes, IsEmpty());  // waits for the main thread's drain
    Tick();
    EXPECT_THAT(outcomes, ElementsAre(c.outcome));
    EXPECT_THAT(device.JournalLines("hasUserConsent"),
                ElementsAre(std::string(kPrivacySettings) + ".hasUserConsent(Activity#1)"));
    EXPECT_EQ(device.JournalLines("hasUserConsent").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Dismissals, ConsentDialogAndroidTest,
    ::testing::Values(DismissCase{"GrantedDismissedTwice", true, 2, PrivacyStatus::Allowed},
                      DismissCase{"NoConsentAfterDismissal", false, 1, PrivacyStatus::Rejected}),
    [](const auto& info) { return std::string(info.param.name); });

// A dialog the SDK cannot show leaves no answer (None: saved as no answer, asked again on the
// next launch) instead of an outcome that never comes.
class ConsentDialogFailureTest : public Testing::JvmFixture {};

TEST_F(ConsentDialogFailureTest, ADialogTheSdkCannotShowEndsAtOnceWithNoAnswer) {
    MAXAdsModuleBehaviour::Initialize();
    GDPRConsentMAXAdsPlugin_Android plugin;
    Engine::Java::JavaObject::SetStatic(Engine::Java::kPlayerClassName, "currentActivity", nullptr);
    std::vector<PrivacyStatus> outcomes;
    plugin.ShowConsentDialog([&](PrivacyStatus s) { outcomes.push_back(s); });
    EXPECT_THAT(outcomes, ElementsAre(PrivacyStatus::None));
    EXPECT_EQ(SimulatedAppLovin::ConsentDialogsShown(), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "could not show the consent dialog"));
}

// The SDK's consent cannot be read after the dialog: no answer either, on the main thread.
TEST_F(ConsentDialogFailureTest, AConsentThatCannotBeReadAfterTheDialogIsNoAnswer) {
    AppLovinPolicy policy;
    policy.consentDismissAfter.reset();
    SimulatedAppLovin::Apply(policy);
    MAXAdsModuleBehaviour::Initialize();
    GDPRConsentMAXAdsPlugin_Android plugin;
    std::vector<PrivacyStatus> outcomes;
    plugin.ShowConsentDialog([&](PrivacyStatus s) { outcomes.push_back(s); });
    device.AwaitIdle();
    Engine::Java::JavaObject::SetStatic(Engine::Java::kPlayerClassName, "currentActivity", nullptr);
    SimulatedAppLovin::DismissConsentDialog(true);
    device.AwaitIdle();
    Tick();
    EXPECT_THAT(outcomes, ElementsAre(PrivacyStatus::None));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "consent could not be read"));
}

struct DialogStateCase {
    const char* name;
    ConsentDialogState state;
    bool granted;
    EEAStatus eea;
    bool decision;
    std::optional<std::int32_t> saved;  // none: nothing saved
};

std::ostream& operator<<(std::ostream& out, const DialogStateCase& c) {
    return out << c.name;
}

class ConsentEndToEndTest : public Testing::JvmFixture,
                            public ::testing::WithParamInterface<DialogStateCase> {
protected:
    // Lets the SDK's clock and the frames run until the decision is made (or time is up).
    void runUntilDecided() {
        for (int i = 0; i < 40 && !DecisionNow(); ++i) {
            device.AdvanceClock(100ms);
            Tick();
        }
    }
};

// From the shipped configuration, the SDK's consent dialog state and the user's answer decide
// consent, and Firebase and Adjust hear it.
TEST_P(ConsentEndToEndTest, TheSdkDialogStateDecidesWhatFirebaseAndAdjustHear) {
    const DialogStateCase& c = GetParam();
    AppLovinPolicy policy;
    policy.consentDialogState = c.state;
    policy.consentGranted = c.granted;
    SimulatedAppLovin::Apply(policy);
    auto options = DefaultOptions();
    std::filesystem::create_directories(options.assetRoot);
    std::filesystem::copy_file(std::filesystem::path(VANTREL_SOURCE_ASSETS) / "AppConfig.json",
                               options.assetRoot / "AppConfig.json");
    options.startupHooks = KitStartupHooks();
    MakeRuntime(options).Tick(1.0 / 60);

    auto* module = dynamic_cast<GDPRConsentMAXAdsModule*>(GDPRConsentManager::Module());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(DecisionNow(), std::nullopt);  // the SDK has not reported yet
    EXPECT_THAT(device.JournalLines("setAnalyticsCollectionEnabled"), IsEmpty());
    runUntilDecided();
    ASSERT_EQ(DecisionNow(), std::optional<bool>(c.decision));
    device.AwaitIdle();

    const std::string enabled = c.decision ? "true" : "false";
    EXPECT_THAT(device.JournalLines("setAnalyticsCollectionEnabled"),
                ElementsAre("FirebaseAnalytics#1.setAnalyticsCollectionEnabled(" + enabled + ")"));
    EXPECT_THAT(device.JournalLines("setEnabled"),
                ElementsAre("com.adjust.sdk.Adjust.setEnabled(" + enabled + ")"));
    EXPECT_EQ(SimulatedAppLovin::ConsentDialogsShown(), c.eea == EEAStatus::InEEA ? 1 : 0);
    EXPECT_EQ(module->Flow().eeaStatus, std::optional<EEAStatus>(c.eea));
    if (c.saved)
        EXPECT_EQ(Rt().Store().GetInt(GDPRConsentManager::PREF_KEY), *c.saved);
    else
        EXPECT_FALSE(Rt().Store().HasKey(GDPRConsentManager::PREF_KEY));

    // Asked now, after the SDK's report, the module answers before returning.
    std::optional<EEAStatus> again;
    module->GetEEAStatus([&](EEAStatus s) { again = s; });
    EXPECT_EQ(again, std::optional<EEAStatus>(c.eea));
}

// The kit asks for the dialog from the SDK's initialisation report, on the SDK's thread. When
// the SDK throws there, the failure stays on the kit's side: it is logged, nothing reaches the
// SDK's thread, and the decision (no answer: refused for this launch, asked again next time)
// is made on the main thread like any other.
class ConsentDialogThrowingOnTheSdkThreadTest : public Testing::JvmFixture {};

TEST_F(ConsentDialogThrowingOnTheSdkThreadTest, IsLoggedAndDecidedOnTheMainThread) {
    AppLovinPolicy policy;
    policy.consentDialogState = ConsentDialogState::Applies;
    SimulatedAppLovin::Apply(policy);
    Engine::Java::JavaObject::CallStatic("com.vantrel.testing.android.Journal", "throwOn",
                                         std::string("com.applovin.sdk.AppLovinUserService."
                                                     "showConsentDialog"));
    auto options = DefaultOptions();
    std::filesystem::create_directories(options.assetRoot);
    std::filesystem::copy_file(std::filesystem::path(VANTREL_SOURCE_ASSETS) / "AppConfig.json",
                               options.assetRoot / "AppConfig.json");
    options.startupHooks = KitStartupHooks();
    MakeRuntime(options);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::optional<std::thread::id> decidedOn;
    GDPRConsentManager::RegisterConsentedCallback(
        [&](bool) { decidedOn = std::this_thread::get_id(); });
    Tick();
    for (int i = 0; i < 40 && !DecisionNow(); ++i) {
        device.AdvanceClock(100ms);
        Tick();
    }
    ASSERT_EQ(DecisionNow(), std::optional<bool>(false));
    EXPECT_EQ(decidedOn, std::optional<std::thread::id>(mainThread));
    EXPECT_THAT(device.JournalLines("showConsentDialog"), ::testing::SizeIs(1));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "could not show the consent dialog"));
    EXPECT_EQ(Rt().Store().GetInt(GDPRConsentManager::PREF_KEY),
              static_cast<std::int32_t>(PrivacyStatus::None));
}

INSTANTIATE_TEST_SUITE_P(
    DialogStates, ConsentEndToEndTest,
    ::testing::Values(DialogStateCase{"AppliesGranted", ConsentDialogState::Applies, true,
                                      EEAStatus::InEEA, true, 1},
                      DialogStateCase{"AppliesRefused", ConsentDialogState::Applies, false,
                                      EEAStatus::InEEA, false, 2},
                      DialogStateCase{"DoesNotApply", ConsentDialogState::DoesNotApply, false,
                                      EEAStatus::OutsideEEA, true, std::nullopt},
                      DialogStateCase{"Unknown", ConsentDialogState::Unknown, false,
                                      EEAStatus::Unknown, true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Vantrel

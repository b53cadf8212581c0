// The two start-up entries run in either order; the services end up the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analytics/AdjustModule.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseAnalyticsModule.h"
#include "analytics/FirebaseAnalyticsPlugin_Stub.h"
#include "analytics/TrackingManager.h"
#include "core/KitStartup.h"
#include "core/ManagersBehaviour.h"
#include "tests/common/RuntimeFixture.h"
#include "tests/privacy/ConsentScript.h"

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
    options.virtualUtcStartTicks = 639028224000000000LL;  // 2026-01-01T00:00:00Z
    options.startupHooks = KitStartupHooks();
    ASSERT_EQ(options.startupHooks.size(), 2u);
    if (c.consentFirst)
        std::reverse(options.startupHooks.begin(), options.startupHooks.end());
    Testing::WriteAppConfig(options.assetRoot, c.gdprEnabled);
    Engine::Runtime& rt = MakeRuntime(options);
    rt.Tick(1.0 / 60);

    ASSERT_NE(AnalyticsManager::Instance(), nullptr);
    ASSERT_NE(TrackingManager::Instance(), nullptr);
    EXPECT_NE(AnalyticsManager::Instance()->GetModule<FirebaseAnalyticsModule>(), nullptr);
    EXPECT_NE(TrackingManager::Instance()->GetModule<AdjustModule>(), nullptr);
    Lines receivers;
    for (CallbackObject* r : ManagersBehaviour::Receivers())
        receivers.push_back(r->ToString());
    EXPECT_EQ(receivers, (Lines{"Vantrel.FirebaseAnalyticsModule", "Vantrel.AnalyticsManager",
                                "Vantrel.AdjustModule", "Vantrel.TrackingManager"}));

    if (c.gdprEnabled) {
        EXPECT_TRUE(firebase.empty()) << "analytics went out before consent";
        EXPECT_EQ(TrackingManager::Instance()->OnConversion.Count(), 0u);
        Testing::ConsentScript::Get().AnswerEEA(EEAStatus::InEEA);
        Testing::ConsentScript::Get().AnswerDialog(PrivacyStatus::Rejected);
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

}  // namespace
}  // namespace Vantrel

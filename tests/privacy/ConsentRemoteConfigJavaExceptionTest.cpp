// The mediation SDK's consent dialog and variable service through their Android plugins, with
// each Java call they make throwing in turn (tests/java/JavaFaultTable.h). The remote
// variables' reads surface a JavaException at the call; the consent dialog logs what fails
// and answers None, as its contract says; what fails inside their listeners on the SDK's
// thread is logged there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "vantrel/mediation/MAXAdsModuleBehaviour.h"
#include "vantrel/privacy/mediation/android/GDPRConsentMAXAdsPlugin_Android.h"
#include "vantrel/remoteconfig/android/MAXRemoteConfigPlugin_Android.h"
#include "testing/simulated_device/SimulatedAppLovin.h"
#include "tests/java/JavaFaultTable.h"
#include "tests/java/JvmFixture.h"

namespace Vantrel {
namespace {

using Testing::Android::AppLovinPolicy;
using Testing::Android::SimulatedAppLovin;

class ConsentRemoteConfigJavaExceptionTest : public Testing::JvmFixture {
protected:
    void SetUp() override {
        JvmFixture::SetUp();
        AppLovinPolicy policy;
        policy.consentDismissAfter.reset();  // the test dismisses
        policy.variables = {{"sale", true}, {"title", std::string("Spring")}};
        SimulatedAppLovin::Apply(policy);
        MAXAdsModuleBehaviour::Initialize();
    }
};

TEST_F(ConsentRemoteConfigJavaExceptionTest, RemoteVariablesSurfaceEachFailureAtTheCall) {
    MAXRemoteConfigPlugin_Android plugin;
    const struct {
        const char* name;
        std::function<void()> call;
    } rows[] = {
        {"LoadVariables",
         [&] {
             plugin.LoadVariables();
             device.AwaitIdle();
         }},
        {"GetBoolVariable", [&] { plugin.GetBoolVariable("sale", false); }},
        {"GetStringVariable", [&] { plugin.GetStringVariable("title", "none"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t failed = Testing::FailEachJavaCall(device, log, row.call);
        std::printf("MAXRemoteConfigPlugin_Android::%s: %zu Java calls failed in turn\n", row.name,
                    failed);
    }
}

TEST_F(ConsentRemoteConfigJavaExceptionTest, TheConsentDialogLogsEachFailureAndAnswersNone) {
    GDPRConsentMAXAdsPlugin_Android plugin;
    std::vector<PrivacyStatus> outcomes;
    const std::size_t failed = Testing::FailEachJavaCall(
        device, log,
        [&] {
            plugin.ShowConsentDialog([&](PrivacyStatus s) { outcomes.push_back(s); });
            device.AwaitIdle();
            if (SimulatedAppLovin::ConsentDialogsShown() > 0)
                SimulatedAppLovin::DismissConsentDialog(true);
            device.AwaitIdle();
            Tick();
        },
        Testing::AtTheCall::Logs);
    std::printf(
        "GDPRConsentMAXAdsPlugin_Android::ShowConsentDialog: %zu Java calls failed in turn\n",
        failed);
    // One answer per dialog asked for: with a failure, None; without, the SDK's consent.
    ASSERT_EQ(outcomes.size(), 2 * failed + 1);
    EXPECT_EQ(outcomes.front(), PrivacyStatus::Allowed);
    EXPECT_NE(std::count(outcomes.begin(), outcomes.end(), PrivacyStatus::None), 0);
}

}  // namespace
}  // namespace Vantrel

// The simulated mediation SDK: its clock-driven callbacks, its policy and the UI-thread rule
// of its ad objects, as the kit's Android plugins and the simulator rely on them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>

#include "testing/simulated_device/SimulatedAppLovin.h"
#include "tests/java/BridgeFixture.h"

namespace Vantrel::Testing {
namespace {

using namespace std::chrono_literals;
using Android::AppLovinPolicy;
using Android::SimulatedAppLovin;
using Engine::Java::JavaArguments;
using Engine::Java::JavaObject;
using Engine::Java::JavaProxy;
using Engine::Java::JavaValue;
using Engine::Java::MakeRunnable;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Notes every call as "method@thread", with the clock time it came at.
class Recorder final : public JavaProxy {
public:
    explicit Recorder(std::string iface) : JavaProxy(std::move(iface)) {}

    // Returns a copy made under the lock, because callbacks may still add notes from a device
    // thread while the test looks at the list.
    std::vector<std::string> Calls() {
        std::lock_guard lock(mutex);
        return calls;
    }

protected:
    // Runs on whichever thread the SDK calls back from, so currentThread names that thread and not
    // the test's. A failed show, for instance, is noted as
    // "onAdDisplayFailed(-24)@vantrel-sdk-applovin-1".
    JavaValue Invoke(const std::string& method, const JavaArguments& args) override {
        const auto thread = JavaObject::CallStatic<JavaObject>("java.lang.Thread", "currentThread");
        std::string note = method;
        // For both failure callbacks the argument at index 1 is read as a number and put in the
        // note, which lets a test tell one cause from another.
        if (method == "onAdLoadFailed" || method == "onAdDisplayFailed")
            note.append("(").append(std::to_string(args.Get<std::int32_t>(1))).append(")");
        if (method == "onSdkInitialized")
            note.append("(")
                .append(args.At(0).Call<JavaObject>("getConsentDialogState").ToString())
                .append(")");
        std::lock_guard lock(mutex);
        calls.push_back(note + "@" + thread.Call<std::string>("getName"));
        return {};
    }

private:
    std::mutex mutex;
    std::vector<std::string> calls;
};

class SimulatedAppLovinTest : public BridgeFixture {
protected:
    JavaObject Sdk() const {
        return JavaObject::CallStatic<JavaObject>("com.applovin.sdk.AppLovinSdk", "getInstance",
                                                  device.Activity());
    }
    // Runs `step` on the UI thread and waits for it.
    void OnUi(std::function<void()> step) const {
        // Since the caller waits here until the device is idle, a step may capture the caller's
        // locals by reference. An exception thrown by a step does not reach the caller; it
        // surfaces as a device failure in TearDown.
        device.Activity().Call("runOnUiThread", MakeRunnable(std::move(step)));
        device.AwaitIdle();
    }
    JavaObject NewAd(const char* cls, const std::shared_ptr<Recorder>& listener,
                     const char* unit = "unit-1") const {
        JavaObject ad;
        OnUi([&] {
            // Rewarded ads come from the static getInstance, other classes from their constructor.
            // Both happen inside OnUi because the ad classes refuse to be created on another
            // thread. The string_view makes this a comparison of text and not of pointers.
            ad = std::string_view(cls) == "com.applovin.mediation.ads.MaxRewardedAd"
                     ? JavaObject::CallStatic<JavaObject>(cls, "getInstance", unit,
                                                          device.Activity())
                     : JavaObject(cls, unit, device.Activity());
            ad.Call("setListener", listener);
        });
        return ad;
    }
};

TEST_F(SimulatedAppLovinTest, InitialisationReportsOnTheSdkThreadOnlyOnceTheClockIsDue) {
    auto listener =
        std::make_shared<Recorder>("com.applovin.sdk.AppLovinSdk$SdkInitializationListener");
    AppLovinPolicy policy;
    policy.initializeAfter = 250ms;
    policy.consentDialogState = Android::ConsentDialogState::Applies;
    SimulatedAppLovin::Apply(policy);
    Sdk().Call("initializeSdk", listener);
    // One millisecond short of the 250 ms delay nothing may be reported, and the timer must still
    // be pending; the next millisecond makes it due. The notes are read right after AdvanceClock,
    // so it must not return before the callbacks have run.
    device.AdvanceClock(249ms);
    EXPECT_TRUE(listener->Calls().empty());
    EXPECT_EQ(device.PendingTimers(), 1);
    device.AdvanceClock(1ms);
    EXPECT_THAT(listener->Calls(), ElementsAre("onSdkInitialized(APPLIES)@vantrel-sdk-applovin-1"));
    EXPECT_EQ(SimulatedAppLovin::InitializeCalls(), 1);
}

TEST_F(SimulatedAppLovinTest, AdObjectsRefuseCallsOffTheUiThreadButReadinessIsFree) {
    auto listener = std::make_shared<Recorder>("com.applovin.mediation.MaxAdListener");
    // JavaFailure runs its step on the test's own thread, which is not the UI thread, and yields
    // the Java exception's class and message.
    const auto [cls, message] = JavaFailure([&] {
        JavaObject("com.applovin.mediation.ads.MaxInterstitialAd", "unit-1", device.Activity());
    });
    EXPECT_EQ(cls, "java.lang.IllegalStateException");
    EXPECT_THAT(message, HasSubstr("must be called on the UI thread"));
    const JavaObject ad = NewAd("com.applovin.mediation.ads.MaxInterstitialAd", listener);
    EXPECT_EQ(JavaFailure([&] { ad.Call("loadAd"); }).first, "java.lang.IllegalStateException");
    // Asked directly and not through OnUi: the call must return instead of throwing, and the
    // answer is false because nothing was loaded.
    EXPECT_FALSE(ad.Call<bool>("isReady"));
}

// One show of each scripted kind: the callbacks in order, all on the SDK thread.
TEST_F(SimulatedAppLovinTest, ShowsPlayOutAsTheirRuleSays) {
    struct Case {
        const char* name;
        Android::AppLovinShowRule rule;
        std::vector<std::string> after;
    };
    // Rates of 0 and 1 leave nothing to chance, so each case has exactly one possible list of
    // callbacks.
    Android::AppLovinShowRule rewardAfter;
    rewardAfter.reward = Android::RewardTiming::AfterHide;
    rewardAfter.clickRate = 1;
    Android::AppLovinShowRule noReward;
    noReward.rewardChance = 0;
    Android::AppLovinShowRule failing;
    failing.displayFailureRate = 1;
    const std::string t = "@vantrel-sdk-applovin-1";
    const std::vector<Case> cases = {
        {"reward before the hide",
         {},
         {"onAdLoaded" + t, "onAdDisplayed" + t, "onRewardedVideoStarted" + t,
          "onRewardedVideoCompleted" + t, "onUserRewarded" + t, "onAdHidden" + t}},
        {"reward after the hide, clicked",
         rewardAfter,
         {"onAdLoaded" + t, "onAdDisplayed" + t, "onRewardedVideoStarted" + t, "onAdClicked" + t,
          "onRewardedVideoCompleted" + t, "onAdHidden" + t, "onUserRewarded" + t}},
        {"no reward",
         noReward,
         {"onAdLoaded" + t, "onAdDisplayed" + t, "onRewardedVideoStarted" + t, "onAdHidden" + t}},
        {"display failure", failing, {"onAdLoaded" + t, "onAdDisplayFailed(-4205)" + t}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case installs a new device and then applies its own policy before the ad exists,
        // so no case builds on the state left by the one before.
        device = Android::SimulatedDevice::Install();
        AppLovinPolicy policy;
        policy.Show(Android::AppLovinFormat::Rewarded) = c.rule;
        SimulatedAppLovin::Apply(policy);
        auto listener = std::make_shared<Recorder>("com.applovin.mediation.MaxRewardedAdListener");
        const JavaObject ad = NewAd("com.applovin.mediation.ads.MaxRewardedAd", listener);
        OnUi([&] { ad.Call("loadAd"); });
        // The policy keeps its default load rule, whose delay has to fit within these 500 ms for
        // the ad to be ready.
        device.AdvanceClock(500ms);
        EXPECT_TRUE(ad.Call<bool>("isReady"));
        OnUi([&] { ad.Call("showAd"); });
        // Readiness ends as soon as showAd has run, before the clock moves, and this holds for the
        // show that fails to display too.
        EXPECT_FALSE(ad.Call<bool>("isReady"));
        // Long enough for the whole show, including a reward that comes after the hide. The
        // comparison below is exact, so an extra, missing or reordered callback fails the case.
        device.AdvanceClock(10s);
        EXPECT_EQ(listener->Calls(), c.after);
    }
}

TEST_F(SimulatedAppLovinTest, AShowWithoutAReadyAdFailsToDisplay) {
    auto listener = std::make_shared<Recorder>("com.applovin.mediation.MaxAdListener");
    const JavaObject ad = NewAd("com.applovin.mediation.ads.MaxInterstitialAd", listener);
    // Nothing was loaded, and the clock is never advanced: the refusal must arrive by the time
    // OnUi has waited for the device. Its code, -24, differs from the -4205 of a scripted display
    // failure.
    OnUi([&] { ad.Call("showAd"); });
    EXPECT_THAT(listener->Calls(), ElementsAre("onAdDisplayFailed(-24)@vantrel-sdk-applovin-1"));
}

// A fill rate between 0 and 1 draws from the seeded source: the same seed, the same outcomes.
TEST_F(SimulatedAppLovinTest, SeededChancesRepeat) {
    // Each call replaces the fixture's device and applies the policy afresh, so a run starts from
    // its seed and not from where the previous run's draws ended.
    auto outcomes = [&](std::uint64_t seed) {
        device = Android::SimulatedDevice::Install();
        AppLovinPolicy policy;
        policy.seed = seed;
        policy.Load(Android::AppLovinFormat::Interstitial) = {0.5, 7, 10ms};
        SimulatedAppLovin::Apply(policy);
        auto listener = std::make_shared<Recorder>("com.applovin.mediation.MaxAdListener");
        const JavaObject ad = NewAd("com.applovin.mediation.ads.MaxInterstitialAd", listener);
        for (int i = 0; i < 16; ++i) {
            OnUi([&] { ad.Call("loadAd"); });
            // Moving the clock by the 10 ms set in the load rule settles one load before the next
            // is requested, giving one outcome for each of the 16 rounds.
            device.AdvanceClock(10ms);
        }
        return listener->Calls();
    };
    const auto first = outcomes(42);
    EXPECT_EQ(first, outcomes(42));
    // The seeds are fixed, so this does not fail by luck from run to run. A change to how the
    // draws are made could still make the two lists match, and would then call for another seed.
    EXPECT_NE(first, outcomes(43));
    // Strictly between 0 and 16 means that both outcomes occurred, so the chance of 0.5 was really
    // drawn and not rounded to always or never.
    const auto fills = std::count(first.begin(), first.end(), "onAdLoaded@vantrel-sdk-applovin-1");
    EXPECT_GT(fills, 0);
    EXPECT_LT(fills, 16);
}

TEST_F(SimulatedAppLovinTest, TheConsentDialogStoresTheAnswerThenDismissesAsOftenAsScripted) {
    auto listener = std::make_shared<Recorder>(
        "com.applovin.sdk.AppLovinUserService$OnConsentDialogDismissListener");
    AppLovinPolicy policy;
    // With no dismissal time the dialog stays open by itself, so even a minute on the clock brings
    // neither a callback nor an answer.
    policy.consentDismissAfter.reset();
    SimulatedAppLovin::Apply(policy);
    Sdk().Call<JavaObject>("getUserService").Call("showConsentDialog", device.Activity(), listener);
    device.AdvanceClock(1min);
    EXPECT_TRUE(listener->Calls().empty());
    EXPECT_EQ(SimulatedAppLovin::UserConsent(), std::nullopt);
    // The arguments are the answer, a refusal, and the number of dismissals, which is why the
    // listener is expected to hear onDismiss twice. No clock step is needed, only the wait for the
    // SDK thread.
    SimulatedAppLovin::DismissConsentDialog(false, 2);
    device.AwaitIdle();
    EXPECT_THAT(listener->Calls(), ElementsAre("onDismiss@vantrel-sdk-applovin-1",
                                               "onDismiss@vantrel-sdk-applovin-1"));
    EXPECT_FALSE(JavaObject::CallStatic<bool>("com.applovin.sdk.AppLovinPrivacySettings",
                                              "hasUserConsent", device.Activity()));
    // hasUserConsent returns a plain bool, which cannot tell a refusal from no answer at all. This
    // value can: it was nullopt while the dialog was open and must now hold false.
    EXPECT_EQ(SimulatedAppLovin::UserConsent(), false);
}

TEST_F(SimulatedAppLovinTest, AFetchDeliversTheScriptedVariablesAndReadsFallBackBeforeIt) {
    auto listener = std::make_shared<Recorder>(
        "com.applovin.sdk.AppLovinVariableService$OnVariablesUpdateListener");
    AppLovinPolicy policy;
    policy.variables = {{"flag", true}, {"title", std::string("Hello")}};
    SimulatedAppLovin::Apply(policy);
    const JavaObject service = Sdk().Call<JavaObject>("getVariableService");
    EXPECT_EQ(service.Call<std::string>("getString", "title", "none"), "none");
    // The listener is registered before the load starts, so the update cannot come and go unheard.
    service.Call("setOnVariablesUpdateListener", listener);
    service.Call("loadVariables");
    device.AdvanceClock(200ms);
    EXPECT_THAT(listener->Calls(), ElementsAre("onVariablesUpdate@vantrel-sdk-applovin-1"));
    // The fallback passed here is false while the scripted value is true, so a true result can
    // only come from the fetched variables. A name that was not scripted must keep giving the
    // fallback even after the fetch.
    EXPECT_TRUE(service.Call<bool>("getBoolean", "flag", false));
    EXPECT_EQ(service.Call<std::string>("getString", "title", "none"), "Hello");
    EXPECT_EQ(service.Call<std::string>("getString", "missing", "none"), "none");
}

}  // namespace
}  // namespace Vantrel::Testing

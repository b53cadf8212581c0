#pragma once
// Scripting the simulated AppLovin MAX SDK (the doubles under java/com/applovin) from C++:
// tests drive it step by step, the session simulator sets a policy. Everything acts on the
// SDK of the device installed last (SimulatedDevice::Install); a new device starts with the
// default policy.
//
// Time. The SDK's callbacks come on its own thread, "vantrel-sdk-applovin-1", once the device
// clock has reached their due time; the clock moves only when told:
//   device.AdvanceClock(500ms);      // post what is now due, then wait until it has run
//   DeviceClockFollower::Attach(rt, device);  // or: every frame, the clock follows RealTime
// Nothing sleeps, so runs repeat exactly; chances strictly between 0 and 1 (fill rate, click
// rate, reward chance, display-failure rate) draw from the policy's seeded random source.
//
// Policy (AppLovinPolicy, applied with SimulatedAppLovin::Apply):
//   initialisation   reports `initializeAfter` after "initializeSdk" with `consentDialogState`;
//                    no value: waits for CompleteInitialization
//   loads            per ad type (`load[type]`) or per ad-unit id (`unitLoad`): fill rate,
//                    error code of a failure ("onAdLoadFailed"), delay
//   shows            per ad type (`show[type]`) or per ad-unit id (`unitShow`): display after,
//                    display-failure rate and code ("onAdDisplayFailed"), click rate, whether
//                    and when the user leaves ("onAdHidden" hideAfter later), reward chance and
//                    whether "onUserRewarded" comes before or after "onAdHidden"
//   consent dialog   dismissed `consentDismissAfter` after "showConsentDialog" (no value: waits
//                    for DismissConsentDialog), storing `consentGranted`, with
//                    `consentDismissCount` "onDismiss" calls (2: the SDK's double dismiss)
//   variables        what a "loadVariables" delivers ("onVariablesUpdate" `variablesAfter`
//                    later; no value: never), as strings or booleans
// Defaults (AppLovinPolicy{}): initialised after 100 ms, consent dialog does not apply; every
// load fills after 500 ms; every show displays after 100 ms, grants the reward and hides 5 s
// later, reward before the hide; the dialog is dismissed once after 1 s with consent;
// variables (none) arrive 200 ms after a fetch.
//
// Step by step: Fire(adUnitId, "onAdClicked") delivers any listener callback of the unit's ad
// object now; Unit(adUnitId) tells its state. Every callback is journaled as a call on the
// listener proxy ("proxy<com.applovin.mediation.MaxAdListener>.onAdLoaded(SimulatedMaxAd#1{...})")
// with the SDK thread.

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "vantrel/engine/java/Java.h"

namespace Vantrel::Testing::Android {

inline constexpr std::string_view kAppLovinSimulatorClass =
    "com.vantrel.testing.android.applovin.AppLovinSimulator";
// The SDK's thread name.
inline constexpr std::string_view kAppLovinSdkThread = "vantrel-sdk-applovin-1";

// Error codes the doubles report.
inline constexpr std::int32_t kAppLovinNoFill = 204;
inline constexpr std::int32_t kAppLovinDisplayFailed = -4205;
inline constexpr std::int32_t kAppLovinAlreadyShowing = -23;
inline constexpr std::int32_t kAppLovinNotReady = -24;

enum class ConsentDialogState { Unknown, Applies, DoesNotApply };
// Indexes of AppLovinPolicy::load and ::show, in the kit's AdType order.
enum class AppLovinFormat : std::size_t { Banner = 0, Interstitial = 1, Rewarded = 2 };

struct AppLovinLoadRule {
    double fillRate = 1.0;
    std::int32_t errorCode = kAppLovinNoFill;
    std::chrono::milliseconds delay{500};

    static AppLovinLoadRule Fills(std::chrono::milliseconds after) {
        return {1.0, kAppLovinNoFill, after};
    }
    static AppLovinLoadRule Fails(std::int32_t code, std::chrono::milliseconds after) {
        return {0.0, code, after};
    }
};

enum class RewardTiming { BeforeHide, AfterHide };

struct AppLovinShowRule {
    std::chrono::milliseconds displayAfter{100};
    double displayFailureRate = 0.0;
    std::int32_t displayErrorCode = kAppLovinDisplayFailed;
    double clickRate = 0.0;
    bool hides = true;
    std::chrono::milliseconds hideAfter{5000};
    double rewardChance = 1.0;
    RewardTiming reward = RewardTiming::BeforeHide;
};

struct AppLovinPolicy {
    std::uint64_t seed = 0;
    std::optional<std::chrono::milliseconds> initializeAfter = std::chrono::milliseconds(100);
    ConsentDialogState consentDialogState = ConsentDialogState::DoesNotApply;
    std::array<AppLovinLoadRule, 3> load{};
    std::array<AppLovinShowRule, 3> show{};
    std::map<std::string, AppLovinLoadRule> unitLoad;
    std::map<std::string, AppLovinShowRule> unitShow;
    std::optional<std::chrono::milliseconds> consentDismissAfter = std::chrono::milliseconds(1000);
    bool consentGranted = true;
    std::int32_t consentDismissCount = 1;
    std::map<std::string, std::variant<std::string, bool>> variables;
    std::optional<std::chrono::milliseconds> variablesAfter = std::chrono::milliseconds(200);

    AppLovinLoadRule& Load(AppLovinFormat f) { return load[static_cast<std::size_t>(f)]; }
    AppLovinShowRule& Show(AppLovinFormat f) { return show[static_cast<std::size_t>(f)]; }
};

// The state of one SDK ad object.
struct AppLovinUnitState {
    std::string format;  // "BANNER", "INTERSTITIAL", "REWARDED"
    std::string adUnitId;
    bool ready = false;
    bool loading = false;
    bool showing = false;
    bool refreshing = false;
    std::int32_t loads = 0;
    std::int32_t shows = 0;
    Engine::Java::JavaObject adObject;  // the MaxAdView, MaxInterstitialAd or MaxRewardedAd
};

class SimulatedAppLovin {
public:
    // Replaces the current device's policy (every part of it).
    static void Apply(const AppLovinPolicy& policy);

    static void CompleteInitialization(ConsentDialogState state);
    static void DismissConsentDialog(bool granted, std::int32_t dismissCount = 1);
    // Posts one listener callback of the unit's latest ad object to the SDK thread now.
    static void Fire(std::string_view adUnitId, std::string_view callback,
                     std::int32_t errorCode = 0);

    // The unit's latest ad object; nullopt when none was made.
    static std::optional<AppLovinUnitState> Unit(std::string_view adUnitId);
    static std::vector<AppLovinUnitState> Units();
    static std::int32_t InitializeCalls();
    static std::string MediationProvider();
    static std::int32_t ConsentDialogsShown();
    static std::int32_t VariableLoads();
    // The SDK's stored consent; nullopt while nothing has set it.
    static std::optional<bool> UserConsent();

    static Engine::Java::JavaObject Simulator();
};

}  // namespace Vantrel::Testing::Android

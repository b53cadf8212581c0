/*
 * Sets up a simulated device and ad SDK for a runtime on the desktop, driven by one policy. Start
 * settles and validates the policy, makes sure a Java VM runs, installs the device, applies the
 * policy to the simulated SDK and ties the device to the runtime's clock. Afterwards the object
 * answers consent dialogs by comparing the SDK's count of dialogs shown with the count last
 * answered, and hands out the failures the device collected.
 */
#include "vantrel/standins/DesktopStandIns.h"

#include <chrono>
#include <stdexcept>

#include "testing/simulated_device/SimulatedAppLovin.h"
#include "testing/simulated_device/SimulatedDevice.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/java/Java.h"

namespace Vantrel::StandIns {

struct DesktopStandIns::Device {
    Testing::Android::SimulatedDevice simulated;
};

namespace {

using namespace Testing::Android;
using std::chrono::milliseconds;

// Copies one ad rule into the load and show rules of a format. The error code does not come from
// the rule: it is set to no fill for each format.
void applyAd(AppLovinPolicy& policy, AppLovinFormat format, const AdRule& rule) {
    AppLovinLoadRule& load = policy.Load(format);
    load.fillRate = rule.FillRate;
    load.errorCode = kAppLovinNoFill;
    load.delay = milliseconds(rule.LoadDelayMs);
    AppLovinShowRule& show = policy.Show(format);
    show.displayAfter = milliseconds(rule.DisplayMs);
    show.hideAfter = milliseconds(rule.WatchMs);
    show.clickRate = rule.ClickRate;
    show.rewardChance = rule.RewardChance;
}

AppLovinPolicy sdkPolicyOf(const StandInPolicy& p) {
    AppLovinPolicy policy;
    policy.seed = static_cast<std::uint64_t>(p.Seed);
    policy.initializeAfter = milliseconds(p.InitializeMs);
    policy.consentDialogState =
        p.Consent.InEEA ? ConsentDialogState::Applies : ConsentDialogState::DoesNotApply;
    applyAd(policy, AppLovinFormat::Banner, p.Banner);
    applyAd(policy, AppLovinFormat::Interstitial, p.Interstitial);
    applyAd(policy, AppLovinFormat::Rewarded, p.RewardedVideo);
    // "ask" leaves the dialog open for AnswerConsentDialog. Otherwise it closes by itself:
    // "accept" with a DialogMs of 500 grants consent after 500 ms, and any other answer refuses
    // it.
    if (p.Consent.Answer == "ask") {
        policy.consentDismissAfter = std::nullopt;  // until the game answers
    } else {
        policy.consentDismissAfter = milliseconds(p.Consent.DialogMs);
        policy.consentGranted = p.Consent.Answer == "accept";
    }
    for (const RemoteVariable& v : p.Variables)
        policy.variables[v.Name] = v.Value;
    policy.variablesAfter = milliseconds(p.VariablesDelayMs);
    return policy;
}

std::filesystem::path existing(const std::filesystem::path& chosen,
                               const std::filesystem::path& fallback, const char* what) {
    // The fallback serves only an empty choice; a chosen path that does not exist throws instead
    // of being replaced.
    const std::filesystem::path jar = chosen.empty() ? fallback : chosen;
    if (jar.empty() || !std::filesystem::exists(jar)) {
        throw std::runtime_error(std::string("DesktopStandIns: the ") + what + " is missing: '" +
                                 jar.string() + "'");
    }
    return jar;
}

}  // namespace

DesktopStandIns DesktopStandIns::Start(Engine::Runtime& runtime, const StandInOptions& options) {
    if (runtime.Started()) {
        throw std::logic_error(
            "DesktopStandIns::Start: the runtime has started; the kit's modules have chosen "
            "their plugins already (start the stand-ins before Runtime::Start)");
    }
    DesktopStandIns standIns;
    // A policy given directly wins over a policy file; with neither, the default one stays.
    if (options.policy)
        standIns.policy = *options.policy;
    else if (!options.policyFile.empty())
        standIns.policy = StandInPolicy::FromFile(options.policyFile.string());
    // Runs before the VM starts, so a policy that fails here leaves no VM or device behind.
    standIns.policy.Validate();

    // A VM that already runs is used as it is: the jar and library options are then neither
    // checked nor applied.
    if (!Engine::Java::IsVmRunning()) {
        if (!Engine::Java::HasEmbeddedVmSupport())
            throw std::runtime_error("DesktopStandIns: this kit was built without a desktop JVM");
        Engine::Java::EmbeddedVmOptions vm;
        vm.bridgeJar = existing(options.bridgeJar, Engine::Java::DefaultBridgeJar(), "bridge jar");
        vm.classPath.push_back(
            existing(options.deviceJar, SimulatedDevice::DeviceJar(), "device jar"));
        vm.jvmLibrary = options.jvmLibrary;
        Engine::Java::StartEmbeddedVm(vm);
    }
    // Follows the VM block because the device jar joins the class path only when the VM starts.
    standIns.device = std::make_shared<const Device>(Device{SimulatedDevice::Install()});
    SimulatedAppLovin::Apply(sdkPolicyOf(standIns.policy));
    standIns.device->simulated.FollowRuntimeClock(runtime);
    return standIns;
}

bool DesktopStandIns::ConsentDialogShowing() const {
    // With one dialog shown and none answered, 1 > 0 holds; answering makes it 1 > 1, and a second
    // dialog makes it 2 > 1. Under other policies the dialog closes by itself, so this stays
    // false.
    return policy.Consent.Answer == "ask" && ConsentDialogsShown() > answered;
}

void DesktopStandIns::AnswerConsentDialog(bool granted) {
    if (!ConsentDialogShowing())
        throw std::logic_error("DesktopStandIns::AnswerConsentDialog: no consent dialog shows");
    // Noted before the dismissal, so a dialog that appeared in response to it would still count as
    // unanswered.
    answered = ConsentDialogsShown();
    SimulatedAppLovin::DismissConsentDialog(granted);
}

std::int32_t DesktopStandIns::ConsentDialogsShown() const {
    return SimulatedAppLovin::ConsentDialogsShown();
}

std::vector<std::string> DesktopStandIns::TakeFailures() const {
    return device->simulated.TakeFailures();
}

}  // namespace Vantrel::StandIns

/*
 * Drives the simulated ad SDK by turning C++ values into method calls on a Java simulator object.
 * No state is kept on this side: each operation fetches the current simulator, so it acts on
 * whichever is current at that moment. Apply sends a policy piece by piece through the rule
 * helpers, while Unit and Units copy Java ad objects into plain structs through readUnit. Absent
 * durations and enum values are translated to numbers and names on the way.
 */
#include "testing/simulated_device/SimulatedAppLovin.h"

namespace Vantrel::Testing::Android {

using Engine::Java::JavaObject;

namespace {

// Indexed like AppLovinPolicy::load and ::show, so the order must stay that of AppLovinFormat.
constexpr const char* kFormats[] = {"BANNER", "INTERSTITIAL", "REWARDED"};

// Carries an optional duration in one integer: 100 ms becomes 100 and no value becomes -1, which
// keeps it distinct from a delay of 0.
std::int64_t millis(const std::optional<std::chrono::milliseconds>& d) {
    return d ? static_cast<std::int64_t>(d->count()) : -1;
}

const char* stateName(ConsentDialogState state) {
    switch (state) {
        case ConsentDialogState::Applies:
            return "APPLIES";
        case ConsentDialogState::DoesNotApply:
            return "DOES_NOT_APPLY";
        case ConsentDialogState::Unknown:
            break;
    }
    return "UNKNOWN";
}

// A rule is addressed either by format or by ad unit, and the other argument goes to Java as null.
// `format` may be null only when `unit` is given, since it is otherwise made into a std::string.
void setLoad(const JavaObject& sim, const char* format, const std::string* unit,
             const AppLovinLoadRule& r) {
    if (unit) {
        sim.Call("setLoadRule", nullptr, *unit, r.fillRate, r.errorCode,
                 static_cast<std::int64_t>(r.delay.count()));
    } else {
        sim.Call("setLoadRule", std::string(format), nullptr, r.fillRate, r.errorCode,
                 static_cast<std::int64_t>(r.delay.count()));
    }
}

void setShow(const JavaObject& sim, const char* format, const std::string* unit,
             const AppLovinShowRule& r) {
    const auto display = static_cast<std::int64_t>(r.displayAfter.count());
    const auto hide = static_cast<std::int64_t>(r.hideAfter.count());
    // Java receives the reward timing as a flag: true for after the hide, false for before it.
    const bool after = r.reward == RewardTiming::AfterHide;
    if (unit) {
        sim.Call("setShowRule", nullptr, *unit, r.displayFailureRate, r.displayErrorCode,
                 r.clickRate, r.rewardChance, after, r.hides, display, hide);
    } else {
        sim.Call("setShowRule", std::string(format), nullptr, r.displayFailureRate,
                 r.displayErrorCode, r.clickRate, r.rewardChance, after, r.hides, display, hide);
    }
}

// `u` must not be null. The fields are fetched by separate calls, so a callback running on the SDK
// thread meanwhile can leave them from different moments; wait for the device to be idle when they
// must agree.
AppLovinUnitState readUnit(const JavaObject& u) {
    AppLovinUnitState s;
    s.format = u.Call<JavaObject>("format").Call<std::string>("name");
    s.adUnitId = u.Call<std::string>("adUnitId");
    s.ready = u.Call<bool>("isReady");
    s.loading = u.Call<bool>("isLoading");
    s.showing = u.Call<bool>("isShowing");
    s.refreshing = u.Call<bool>("isRefreshing");
    s.loads = u.Call<std::int32_t>("loads");
    s.shows = u.Call<std::int32_t>("shows");
    s.adObject = u.Call<JavaObject>("owner");
    return s;
}

}  // namespace

// Looked up afresh on each call rather than cached, because installing a new device changes which
// simulator is current.
JavaObject SimulatedAppLovin::Simulator() {
    return JavaObject::CallStatic<JavaObject>(kAppLovinSimulatorClass, "current");
}

void SimulatedAppLovin::Apply(const AppLovinPolicy& policy) {
    const JavaObject sim = Simulator();
    sim.Call("setSeed", static_cast<std::int64_t>(policy.seed));
    sim.Call("setInitialization", millis(policy.initializeAfter),
             std::string(stateName(policy.consentDialogState)));
    // The 3 is the length of kFormats and of both policy arrays, so a new format must extend them
    // together. For example, i = 2 sends "REWARDED" with load[2] and show[2], the entries that
    // Load and Show return for AppLovinFormat::Rewarded.
    for (std::size_t i = 0; i < 3; ++i) {
        setLoad(sim, kFormats[i], nullptr, policy.load[i]);
        setShow(sim, kFormats[i], nullptr, policy.show[i]);
    }
    // Rules for single ad units are sent by id, with no format.
    for (const auto& [unit, rule] : policy.unitLoad)
        setLoad(sim, nullptr, &unit, rule);
    for (const auto& [unit, rule] : policy.unitShow)
        setShow(sim, nullptr, &unit, rule);
    sim.Call("setConsentDialog", millis(policy.consentDismissAfter), policy.consentGranted,
             policy.consentDismissCount);
    // The loop below only puts the keys this policy has, so variables of an earlier policy would
    // otherwise remain.
    sim.Call("clearVariables");
    for (const auto& [key, value] : policy.variables) {
        // Booleans have a Java method of their own. The variant holds just these two types, so
        // std::get cannot throw in the other branch.
        if (const bool* b = std::get_if<bool>(&value))
            sim.Call("putBooleanVariable", key, *b);
        else
            sim.Call("putVariable", key, std::get<std::string>(value));
    }
    sim.Call("setVariablesDelivery", millis(policy.variablesAfter));
}

// Supplies the result that a policy without `initializeAfter` leaves open; the state travels by
// name, as in Apply.
void SimulatedAppLovin::CompleteInitialization(ConsentDialogState state) {
    Simulator().Call("completeInitialization", std::string(stateName(state)));
}

void SimulatedAppLovin::DismissConsentDialog(bool granted, std::int32_t dismissCount) {
    Simulator().Call("dismissConsentDialog", granted, dismissCount);
}

void SimulatedAppLovin::Fire(std::string_view adUnitId, std::string_view callback,
                             std::int32_t errorCode) {
    Simulator().Call("fire", adUnitId, callback, errorCode);
}

// Java answers null for an id with no ad object, which has to be caught before readUnit calls
// methods on it.
std::optional<AppLovinUnitState> SimulatedAppLovin::Unit(std::string_view adUnitId) {
    const JavaObject u = Simulator().Call<JavaObject>("unit", adUnitId);
    if (u.IsNull())
        return std::nullopt;
    return readUnit(u);
}

std::vector<AppLovinUnitState> SimulatedAppLovin::Units() {
    std::vector<AppLovinUnitState> states;
    for (const JavaObject& u : Simulator().Call<std::vector<JavaObject>>("units"))
        states.push_back(readUnit(u));
    return states;
}

std::int32_t SimulatedAppLovin::InitializeCalls() {
    return Simulator().Call<std::int32_t>("initializeCalls");
}

std::string SimulatedAppLovin::MediationProvider() {
    return Simulator().Call<std::string>("mediationProvider");
}

std::int32_t SimulatedAppLovin::ConsentDialogsShown() {
    return Simulator().Call<std::int32_t>("consentDialogsShown");
}

std::int32_t SimulatedAppLovin::VariableLoads() {
    return Simulator().Call<std::int32_t>("variableLoads");
}

// Two questions are asked because a single bool could not tell consent refused (false) from
// consent never set (nullopt).
std::optional<bool> SimulatedAppLovin::UserConsent() {
    const JavaObject sim = Simulator();
    if (!sim.Call<bool>("isUserConsentSet"))
        return std::nullopt;
    return sim.Call<bool>("hasUserConsent");
}

}  // namespace Vantrel::Testing::Android

/*
 * Reaches Java through the JavaObject bridge for the activity, the SDK and its consent states. The
 * lookups build on one another: the variable service is asked of the SDK, which is itself fetched
 * with the current activity.
 */
#include "vantrel/mediation/android/MAXAdsAndroidHelper.h"

#include "vantrel/engine/java/JavaVm.h"

namespace Vantrel {

using Engine::Java::JavaObject;

namespace {

// The dollar sign is how Java's binary names join a nested type to its enclosing class.
constexpr const char* kConsentDialogState =
    "com.applovin.sdk.AppLovinSdkConfiguration$ConsentDialogState";

// Reads the enum constant as a static field and asks Java for its position.
std::int32_t ordinalOf(const char* constant) {
    return JavaObject::GetStatic<JavaObject>(kConsentDialogState, constant)
        .Call<std::int32_t>("ordinal");
}

}  // namespace

JavaObject MAXAdsAndroidHelper::GetCurrentActivity() {
    return JavaObject::GetStatic<JavaObject>(Engine::Java::kPlayerClassName, "currentActivity");
}

JavaObject MAXAdsAndroidHelper::GetApplovinSdk() {
    return JavaObject::CallStatic<JavaObject>("com.applovin.sdk.AppLovinSdk", "getInstance",
                                              GetCurrentActivity());
}

JavaObject MAXAdsAndroidHelper::GetApplovinVariableService() {
    return GetApplovinSdk().Call<JavaObject>("getVariableService");
}

std::int32_t MAXAdsAndroidHelper::ConsentDialogState_APPLIES() {
    return ordinalOf("APPLIES");
}

std::int32_t MAXAdsAndroidHelper::ConsentDialogState_DOES_NOT_APPLY() {
    return ordinalOf("DOES_NOT_APPLY");
}

std::int32_t MAXAdsAndroidHelper::ConsentDialogState_UNKNOWN() {
    return ordinalOf("UNKNOWN");
}

}  // namespace Vantrel

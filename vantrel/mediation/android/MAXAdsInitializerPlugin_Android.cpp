/*
 * Starts the SDK and carries its answer back to the base class. Initialize hands Java a listener;
 * when Java calls it, Invoke extracts the consent state's ordinal, ToEEAStatus maps it, and report
 * passes the result to OnInitialized. The listener holds a plain pointer to the plugin, so the
 * plugin must still exist when the report arrives.
 */
#include "vantrel/mediation/android/MAXAdsInitializerPlugin_Android.h"

#include <exception>
#include <string>

#include "vantrel/mediation/android/MAXAdsAndroidHelper.h"
#include "vantrel/engine/base/EngineLog.h"

namespace Vantrel {

using Engine::Java::JavaObject;

MAXAdsInitializerPlugin_Android::ApppLovinSdkInitializationListener::
    ApppLovinSdkInitializationListener(MAXAdsInitializerPlugin_Android* initializer)
    : JavaProxy("com.applovin.sdk.AppLovinSdk$SdkInitializationListener"),
      initializer(initializer) {}

Engine::Java::JavaValue MAXAdsInitializerPlugin_Android::ApppLovinSdkInitializationListener::Invoke(
    const std::string& method, const Engine::Java::JavaArguments& args) {
    if (method != "onSdkInitialized")
        return {};
    // On the SDK's thread: what fails here is logged, never thrown back into the SDK.
    try {
        // If either Java call throws, report is not reached and this callback delivers no status.
        const std::int32_t ordinal =
            args.At(0).Call<JavaObject>("getConsentDialogState").Call<std::int32_t>("ordinal");
        initializer->report(ToEEAStatus(ordinal));
    } catch (const std::exception& e) {
        Engine::EngineLog::Error(
            std::string(
                "MAXAdsInitializerPlugin_Android: the SDK's initialisation report failed: ") +
            e.what());
    }
    return {};
}

EEAStatus MAXAdsInitializerPlugin_Android::ToEEAStatus(std::int32_t ordinal) {
    // The ordinals are read from Java at the moment of the report.
    if (ordinal == MAXAdsAndroidHelper::ConsentDialogState_APPLIES())
        return EEAStatus::InEEA;
    // Anything matching neither state, the SDK's own unknown state included, falls through to
    // Unknown.
    if (ordinal == MAXAdsAndroidHelper::ConsentDialogState_DOES_NOT_APPLY())
        return EEAStatus::OutsideEEA;
    return EEAStatus::Unknown;
}

void MAXAdsInitializerPlugin_Android::Initialize() {
    const JavaObject sdk = MAXAdsAndroidHelper::GetApplovinSdk();
    // Set before initializeSdk, so the SDK starts with its mediation provider already chosen.
    sdk.Call("setMediationProvider", JavaObject::GetStatic<std::string>(
                                         "com.applovin.sdk.AppLovinMediationProvider", "MAX"));
    sdk.Call("initializeSdk", std::make_shared<ApppLovinSdkInitializationListener>(this));
}

}  // namespace Vantrel

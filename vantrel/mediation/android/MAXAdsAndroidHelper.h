#pragma once
// MAXAdsAndroidHelper: the handles every Android part of the mediation SDK bridge (and of
// consent and remote variables) takes to the activity and the SDK. Nothing is cached: every
// call asks Java again and returns a fresh handle.

#include <cstdint>

#include "vantrel/engine/java/JavaObject.h"

namespace Vantrel {

class MAXAdsAndroidHelper {
public:
    MAXAdsAndroidHelper() = delete;

    // The engine player's current activity (its static "currentActivity"); null when none.
    static Engine::Java::JavaObject GetCurrentActivity();
    // The SDK singleton, "getInstance" with the current activity.
    static Engine::Java::JavaObject GetApplovinSdk();
    static Engine::Java::JavaObject GetApplovinVariableService();

    // The ordinals of the SDK's consent dialog states.
    static std::int32_t ConsentDialogState_APPLIES();
    static std::int32_t ConsentDialogState_DOES_NOT_APPLY();
    static std::int32_t ConsentDialogState_UNKNOWN();
};

}  // namespace Vantrel

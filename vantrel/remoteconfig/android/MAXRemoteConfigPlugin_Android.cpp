/*
 * Passes the plugin's loads and reads to the Java variable service, which each call fetches
 * through the helper instead of keeping it. An update takes the other way: Invoke turns the
 * bundle's keys into a list of names and raises the listener's event, and the subscription made in
 * the plugin's constructor passes that list on to the plugin's own event. Reads don't touch the
 * listener.
 */
#include "vantrel/remoteconfig/android/MAXRemoteConfigPlugin_Android.h"

#include <exception>
#include <optional>
#include <vector>

#include "vantrel/mediation/android/MAXAdsAndroidHelper.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/java/JavaObject.h"

namespace Vantrel {

using Engine::Java::JavaObject;

MAXAdsVariableServiceListener::MAXAdsVariableServiceListener()
    : JavaProxy(std::string(InterfaceName)) {}

Engine::Java::JavaValue MAXAdsVariableServiceListener::Invoke(
    const std::string& method, const Engine::Java::JavaArguments& args) {
    // Other methods called on the proxy get an empty value and raise nothing.
    if (method != "onVariablesUpdate")
        return {};
    // The SDK's thread: whatever fails here is logged, never thrown back into the SDK.
    try {
        VariableNames names;
        // A missing argument counts as a null bundle: the update is still raised, with an empty
        // list.
        const JavaObject bundle = args.Size() > 0 ? args.At(0) : JavaObject();
        if (bundle) {
            const JavaObject keys = bundle.Call<JavaObject>("keySet");
            for (const JavaObject& key : keys.Call<std::vector<JavaObject>>("toArray"))
                names.push_back(key.ToString());
        }
        const VariableNames& readOnly = names;
        onVariableUpdate.Invoke(readOnly);
    } catch (const std::exception& e) {
        Engine::EngineLog::Error(
            std::string("MAXAdsVariableServiceListener: a variables update failed: ") + e.what());
    }
    return {};
}

MAXRemoteConfigPlugin_Android::MAXRemoteConfigPlugin_Android()
    : variableServiceListener(std::make_shared<MAXAdsVariableServiceListener>()) {
    // The lambda holds a bare this, so the token is kept for the destructor to end the
    // subscription.
    listenerSubscription = variableServiceListener->OnVariableUpdate().Subscribe(
        [this](const VariableNames& names) { RaiseVariableUpdate(names); });
}

MAXRemoteConfigPlugin_Android::~MAXRemoteConfigPlugin_Android() {
    // The listener is shared and may outlive the plugin; still subscribed, it would call into a
    // destroyed object.
    variableServiceListener->OnVariableUpdate().Unsubscribe(listenerSubscription);
}

void MAXRemoteConfigPlugin_Android::LoadVariables() {
    const JavaObject service = MAXAdsAndroidHelper::GetApplovinVariableService();
    // Set before the fetch is requested, so the listener is in place when the answer comes.
    service.Call("setOnVariablesUpdateListener", variableServiceListener);
    service.Call("loadVariables");
}

bool MAXRemoteConfigPlugin_Android::GetBoolVariable(const std::string& key, bool defaultValue) {
    return MAXAdsAndroidHelper::GetApplovinVariableService().Call<bool>("getBoolean", key,
                                                                        defaultValue);
}

std::string MAXRemoteConfigPlugin_Android::GetStringVariable(const std::string& key,
                                                             const std::string& defaultValue) {
    // The service answers the default when it holds no value; a null answer means the same.
    return MAXAdsAndroidHelper::GetApplovinVariableService()
        .Call<std::optional<std::string>>("getString", key, defaultValue)
        .value_or(defaultValue);
}

}  // namespace Vantrel

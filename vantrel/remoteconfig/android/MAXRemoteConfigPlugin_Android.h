#pragma once
// MAXRemoteConfigPlugin_Android: the mediation SDK's variable service through the Java bridge.
// Updates arrive on the SDK's thread through MAXAdsVariableServiceListener and are re-raised
// as the plugin's own.

#include <memory>
#include <string>
#include <string_view>

#include "vantrel/engine/java/JavaProxy.h"
#include "vantrel/remoteconfig/MAXRemoteConfigPlugin.h"
#include "vantrel/remoteconfig/VariableUpdateEvent.h"

namespace Vantrel {

// The listener handed to "setOnVariablesUpdateListener": raises the names of the variables
// of each "onVariablesUpdate" (the bundle's keys) on the SDK's thread.
class MAXAdsVariableServiceListener final : public Engine::Java::JavaProxy {
public:
    static constexpr std::string_view InterfaceName =
        "com.applovin.sdk.AppLovinVariableService$OnVariablesUpdateListener";

    MAXAdsVariableServiceListener();

    VariableUpdateEvent<MAXAdsVariableServiceListener>& OnVariableUpdate() {
        return onVariableUpdate;
    }

protected:
    Engine::Java::JavaValue Invoke(const std::string& method,
                                   const Engine::Java::JavaArguments& args) override;

private:
    VariableUpdateEvent<MAXAdsVariableServiceListener> onVariableUpdate;
};

class MAXRemoteConfigPlugin_Android final : public MAXRemoteConfigPlugin {
public:
    MAXRemoteConfigPlugin_Android();
    ~MAXRemoteConfigPlugin_Android() override;

    // Registers the listener with the variable service (again, each time) and asks it to fetch.
    void LoadVariables() override;
    bool GetBoolVariable(const std::string& key, bool defaultValue) override;
    std::string GetStringVariable(const std::string& key, const std::string& defaultValue) override;

private:
    const std::shared_ptr<MAXAdsVariableServiceListener> variableServiceListener;
    Engine::EventToken listenerSubscription = 0;
};

}  // namespace Vantrel

#pragma once
/// @class Vantrel::MAXRemoteConfigPlugin
/// MAXRemoteConfigPlugin: the platform half of the remote variables: asks the mediation SDK's
/// variable service to fetch, reports the names that arrived, and reads bool and string
/// values (the default when the service holds none).

#include <string>

#include "vantrel/remoteconfig/VariableUpdateEvent.h"

namespace Vantrel {

class MAXRemoteConfigPlugin {
public:
    virtual ~MAXRemoteConfigPlugin() = default;
    MAXRemoteConfigPlugin(const MAXRemoteConfigPlugin&) = delete;
    MAXRemoteConfigPlugin& operator=(const MAXRemoteConfigPlugin&) = delete;

    /// Raised with the names of the variables received, on the thread that delivered them.
    VariableUpdateEvent<MAXRemoteConfigPlugin>& OnVariableUpdate() { return onVariableUpdate; }

    /// Main thread, once the SDK has initialised.
    virtual void LoadVariables() = 0;
    /// The SDK's value as a bool, or the default. Any thread.
    virtual bool GetBoolVariable(const std::string& key, bool defaultValue) = 0;
    /// The SDK's value as text, or the default. Any thread.
    virtual std::string GetStringVariable(const std::string& key,
                                          const std::string& defaultValue) = 0;

protected:
    MAXRemoteConfigPlugin() = default;

    /// Raises OnVariableUpdate; for the platform plugin, on the thread the SDK reports on.
    void RaiseVariableUpdate(const VariableNames& names) const { onVariableUpdate.Invoke(names); }

private:
    VariableUpdateEvent<MAXRemoteConfigPlugin> onVariableUpdate;
};

}  // namespace Vantrel

#pragma once
// MAXRemoteConfigPlugin_Stub: remote variables where there is no SDK. A load request is
// answered about five seconds later (real time, on the runtime's clock), on the main
// thread, by an update that names no variables; every read answers its default.

#include "remoteconfig/MAXRemoteConfigPlugin.h"

namespace Vantrel {

class MAXRemoteConfigPlugin_Stub final : public MAXRemoteConfigPlugin {
public:
    // How long after LoadVariables the empty update arrives.
    static constexpr double kUpdateDelaySeconds = 5.0;

    // Main thread: the update is a routine on the main-thread dispatcher (made when missing).
    void LoadVariables() override;
    bool GetBoolVariable(const std::string&, bool defaultValue) override { return defaultValue; }
    std::string GetStringVariable(const std::string&, const std::string& defaultValue) override {
        return defaultValue;
    }
};

}  // namespace Vantrel

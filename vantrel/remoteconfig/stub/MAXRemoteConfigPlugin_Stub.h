#pragma once
// MAXRemoteConfigPlugin_Stub: remote variables where there is no SDK. A load request is
// answered about five seconds later (real time, on the runtime's clock), on the main
// thread, by an update that names no variables; every read answers its default.

#include <memory>

#include "vantrel/engine/Routine.h"
#include "vantrel/remoteconfig/MAXRemoteConfigPlugin.h"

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

private:
    // Raises the empty update after the delay, unless the plugin is gone by then.
    static Engine::Routine reportEmptyUpdate(const MAXRemoteConfigPlugin_Stub* self,
                                             std::weak_ptr<const bool> alive);

    // Main thread: destroyed there, read there by the delayed report.
    const std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);
};

}  // namespace Vantrel

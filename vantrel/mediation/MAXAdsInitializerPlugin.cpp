#include "vantrel/mediation/MAXAdsInitializerPlugin.h"

#include "vantrel/mediation/MAXAdsModuleBehaviour.h"
#include "vantrel/engine/base/EngineLog.h"

#include <exception>
#include <string>

namespace Vantrel {

void MAXAdsInitializerPlugin::InvokeAfterInitialize(Action action) {
    if (!action)
        return;
    if (IsInitialized()) {
        action();
        return;
    }
    onInitializedActionList.push_back(std::move(action));
}

EEAStatus MAXAdsInitializerPlugin::GetEEAStatus() const {
    // The status is only read once the flag says it is complete.
    return IsInitialized() ? eeaStatus : EEAStatus::None;
}

void MAXAdsInitializerPlugin::OnInitialized(EEAStatus status) {
    if (reported.exchange(true, std::memory_order_acq_rel))
        return;
    eeaStatus = status;
    initialized.store(true, std::memory_order_release);
    const auto dispatcher = MAXAdsModuleBehaviour::Instance();
    if (!dispatcher) {
        // MAXAdsInitializer creates the dispatcher before it starts the SDK, so this is a
        // plugin driven outside the facade. The queued actions stay queued.
        Engine::EngineLog::Error(
            "MAXAdsInitializerPlugin: the SDK reported, but there is no main-thread dispatcher "
            "to run the waiting actions");
        return;
    }
    dispatcher->RunOnMainThread([this] { drainInitializedActions(); });
}

void MAXAdsInitializerPlugin::drainInitializedActions() {
    // Actions submitted from here on run at once (the flag is set), so the list only shrinks.
    // Taking it out first keeps an action that submits another from disturbing the pass.
    // A failing action is logged and the others still run, as in the dispatcher's drain.
    std::vector<Action> waiting;
    waiting.swap(onInitializedActionList);
    for (Action& action : waiting) {
        try {
            action();
        } catch (const std::exception& e) {
            Engine::EngineLog::Error(
                std::string("MAXAdsInitializer: an action waiting for the SDK failed: ") +
                e.what());
        } catch (...) {
            Engine::EngineLog::Error(
                "MAXAdsInitializer: an action waiting for the SDK failed: unknown exception");
        }
    }
}

}  // namespace Vantrel

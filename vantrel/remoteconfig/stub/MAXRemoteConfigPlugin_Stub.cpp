/*
 * Imitates a fetch with a delayed routine, so callers still get their update after LoadVariables.
 */
#include "vantrel/remoteconfig/stub/MAXRemoteConfigPlugin_Stub.h"

#include "vantrel/mediation/MAXAdsModuleBehaviour.h"

namespace Vantrel {

Engine::Routine MAXRemoteConfigPlugin_Stub::reportEmptyUpdate(
    const MAXRemoteConfigPlugin_Stub* self, std::weak_ptr<const bool> alive) {
    co_await Engine::WaitForSecondsRealtime{kUpdateDelaySeconds};
    // Tested before self is used, because the plugin may have been destroyed during the wait and
    // self would dangle.
    if (alive.expired())
        co_return;
    self->RaiseVariableUpdate(VariableNames{});
}

void MAXRemoteConfigPlugin_Stub::LoadVariables() {
    MAXAdsModuleBehaviour::Initialize();  // a no-op once the dispatcher exists
    MAXAdsModuleBehaviour::Instance()->StartRoutineOnMainThread(reportEmptyUpdate(this, alive));
}

}  // namespace Vantrel

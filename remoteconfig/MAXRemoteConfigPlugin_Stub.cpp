/*
 * Answers each load request with its own delayed, empty update, run as a coroutine on the
 * dispatcher.
 */
#include "remoteconfig/MAXRemoteConfigPlugin_Stub.h"

#include <memory>

#include "ads/android/MAXAdsModuleBehaviour.h"
#include "engine/Routine.h"

namespace Vantrel {
namespace {

// The pointer is taken by value: the coroutine's frame then owns a share of the handlers
// throughout the wait.
Engine::Routine reportEmptyUpdate(
    std::shared_ptr<const Engine::Event<const VariableNames&>> handlers) {
    co_await Engine::WaitForSecondsRealtime{MAXRemoteConfigPlugin_Stub::kUpdateDelaySeconds};
    const VariableNames none;
    handlers->Invoke(none);
}

}  // namespace

void MAXRemoteConfigPlugin_Stub::LoadVariables() {
    MAXAdsModuleBehaviour::Initialize();  // a no-op once the dispatcher exists
    MAXAdsModuleBehaviour::Instance()->StartRoutineOnMainThread(
        reportEmptyUpdate(VariableUpdateHandlers()));
}

}  // namespace Vantrel

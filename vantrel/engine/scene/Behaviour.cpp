/*
 * Passes routine calls to the runtime of the owning scene object, naming this Behaviour as the
 * routines' owner, so it must be attached before they are used.
 */
#include "vantrel/engine/scene/Behaviour.h"

#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel::Engine {

Behaviour::~Behaviour() = default;

bool Behaviour::IsActiveAndEnabled() const {
    return enabled && !IsDestroyed() && GetSceneObject().ActiveInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return GetSceneObject().GetRuntime().startRoutine(*this, std::move(routine));
}

void Behaviour::StopAllRoutines() {
    GetSceneObject().GetRuntime().stopRoutinesOf(*this);
}

}  // namespace Vantrel::Engine

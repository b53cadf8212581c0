#pragma once
/// @file
/// ComponentExtensions: showing, hiding and destroying a component's scene object through the
/// component. Both take a handle and do nothing once the scene object has been destroyed,
/// or once the component itself has (a destroyed component no longer leads to its object).

#include "vantrel/engine/scene/Component.h"
#include "vantrel/engine/scene/Object.h"

namespace Vantrel::ComponentExtensions {

/// Sets the active flag of the component's scene object.
void SetActive(const Engine::Ref<Engine::Component>& component, bool active);
/// Destroys the component's whole scene object after `time` seconds of game time.
void Destroy(const Engine::Ref<Engine::Component>& component, float time);

}  // namespace Vantrel::ComponentExtensions

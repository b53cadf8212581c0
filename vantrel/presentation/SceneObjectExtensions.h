#pragma once
/// @file
/// SceneObjectExtensions: re-layering a scene object with all its descendants, and showing or
/// hiding it.

#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel::SceneObjectExtensions {

/// Sets the layer of the object, then of each child's whole subtree in child order (depth
/// first). Throws std::out_of_range, changing nothing, for a layer outside 0..31.
void SetLayerRecursive(Engine::SceneObject& object, int layer);
/// Sets the active flag to true.
void Show(Engine::SceneObject& object);
/// Sets the active flag to false.
void Hide(Engine::SceneObject& object);

}  // namespace Vantrel::SceneObjectExtensions

/*
 * Changes the layer of a whole object hierarchy and switches objects on or off. The public layer
 * call checks its argument once, then hands over to a recursive helper that does no checking
 * itself.
 */
#include "vantrel/presentation/SceneObjectExtensions.h"

#include <stdexcept>
#include <string>

#include "vantrel/engine/render/Layers.h"

namespace Vantrel::SceneObjectExtensions {
namespace {

void SetLayerInternal(Engine::Transform& transform, int layer) {
    transform.GetSceneObject().SetLayer(layer);
    for (Engine::Transform* child : transform.Children()) {
        SetLayerInternal(*child, layer);
    }
}

}  // namespace

void SetLayerRecursive(Engine::SceneObject& object, int layer) {
    // Checked before the walk starts, so a bad layer cannot leave the hierarchy half changed.
    if (layer < 0 || layer >= Engine::Layers::Count) {
        throw std::out_of_range("SetLayerRecursive: layer " + std::to_string(layer) +
                                " is outside 0.." + std::to_string(Engine::Layers::Count - 1));
    }
    SetLayerInternal(object.GetTransform(), layer);
}

void Show(Engine::SceneObject& object) {
    object.SetActive(true);
}

void Hide(Engine::SceneObject& object) {
    object.SetActive(false);
}

}  // namespace Vantrel::SceneObjectExtensions

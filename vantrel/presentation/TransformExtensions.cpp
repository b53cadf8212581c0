#include "vantrel/presentation/TransformExtensions.h"

#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel::TransformExtensions {

void DestroyChildren(Engine::Transform& transform) {
    for (std::size_t i = transform.ChildCount(); i-- > 0;) {
        Engine::Destroy(transform.GetChild(i).GetSceneObject());
    }
}

void DestroyImmediateChildren(Engine::Transform& transform) {
    // Each child leaves the list as it goes, so the indices below it stay valid; a child's
    // OnDestroy may take siblings with it, which are then skipped.
    for (std::size_t i = transform.ChildCount(); i-- > 0;) {
        if (i >= transform.ChildCount()) {
            continue;
        }
        Engine::DestroyImmediate(transform.GetChild(i).GetSceneObject());
    }
}

}  // namespace Vantrel::TransformExtensions

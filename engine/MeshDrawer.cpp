/*
 * Picks the mesh to draw, or null when the drawer is disabled, destroyed or inactive, or has no
 * MeshHolder beside it.
 */
#include "engine/MeshDrawer.h"

#include "engine/MeshHolder.h"
#include "engine/SceneObject.h"

namespace Vantrel::Engine {

const Mesh* MeshDrawer::MeshToDraw() const {
    if (!enabled || IsDestroyed() || !GetSceneObject().ActiveInHierarchy())
        return nullptr;
    const MeshHolder* holder = GetSceneObject().GetComponent<MeshHolder>();
    return holder ? holder->GetMesh() : nullptr;
}

}  // namespace Vantrel::Engine

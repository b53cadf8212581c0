/*
 * Finds the mesh to draw by going from the drawer to its scene object's MeshHolder, looked up
 * afresh on each call.
 */
#include "vantrel/engine/render/MeshDrawer.h"

#include "vantrel/engine/render/MeshHolder.h"
#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel::Engine {

const Mesh* MeshDrawer::MeshToDraw() const {
    if (!enabled || IsDestroyed() || !GetSceneObject().ActiveInHierarchy())
        return nullptr;
    const MeshHolder* holder = GetSceneObject().GetComponent<MeshHolder>();
    return holder ? holder->GetMesh() : nullptr;
}

}  // namespace Vantrel::Engine

#pragma once
/// @class Vantrel::Engine::MeshHolder
/// MeshHolder: the component that holds the mesh its scene object shows; a MeshDrawer on the
/// same object draws it. The mesh may be shared with other holders.

#include <memory>
#include <utility>

#include "vantrel/engine/render/Mesh.h"
#include "vantrel/engine/scene/Component.h"

namespace Vantrel::Engine {

class MeshHolder final : public Component {
public:
    MeshHolder() = default;
    /// A holder of `initial`.
    explicit MeshHolder(std::shared_ptr<Mesh> initial) : mesh(std::move(initial)) {}

    /// The held mesh, or nullptr when there is none.
    Mesh* GetMesh() const { return mesh.get(); }
    /// The mesh held (shared with whoever else holds it), or nullptr.
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh; }
    /// Holds another mesh.
    void SetMesh(std::shared_ptr<Mesh> value) { mesh = std::move(value); }

private:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace Vantrel::Engine

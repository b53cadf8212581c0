#pragma once
/// @class Vantrel::Engine::MeshDrawer
/// MeshDrawer: the component that draws the mesh of the MeshHolder on its scene object, while
/// it is enabled and the object is active.

#include "vantrel/engine/scene/Component.h"

namespace Vantrel::Engine {

class Mesh;

class MeshDrawer final : public Component {
public:
    MeshDrawer() = default;

    /// Whether it draws (true at first).
    bool Enabled() const { return enabled; }
    /// Switches drawing on or off.
    void SetEnabled(bool value) { enabled = value; }

    /// What a frame would draw: the held mesh, or nullptr when the drawer is disabled, the
    /// object inactive, or there is no holder or no mesh.
    const Mesh* MeshToDraw() const;

private:
    bool enabled = true;
};

}  // namespace Vantrel::Engine

#pragma once
/// @class Vantrel::Draggable
/// Draggable: lets the player drag its scene object across the horizontal plane with the
/// pointer. While dragged (from a press on the object's BoxCollider until the release) the
/// object follows the pointer at its current depth from the main camera, but keeps its
/// height: only its world x and z change.

#include "vantrel/engine/input/PointerDragReceiver.h"
#include "vantrel/engine/render/Camera.h"
#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/scene/Object.h"
#include "vantrel/engine/scene/Transform.h"

namespace Vantrel {

class Draggable : public Engine::Behaviour, public Engine::PointerDragReceiver {
public:
    Draggable() = default;

    /// Takes the main camera and its own transform.
    void Start() override;
    /// Never: there is no Update, and drags arrive with pointer events, which keep the
    /// runtime stepping.
    Engine::FrameWake NextWake() override { return Engine::FrameWake::Never(); }
    /// Moves the object to follow the pointer while a drag that began on it lasts.
    void OnPointerDrag() override;

private:
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Engine::Transform> _transform;
};

}  // namespace Vantrel

/*
 * Start caches the camera and transform; each drag event then converts the object's position to
 * screen space and the pointer back to world space.
 */
#include "vantrel/presentation/Draggable.h"

#include <stdexcept>

#include "vantrel/engine/input/Input.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel {

void Draggable::Start() {
    _camera = Engine::Camera::Main(GetSceneObject().GetRuntime());
    _transform = &GetTransform();
}

void Draggable::OnPointerDrag() {
    Engine::Camera* camera = _camera.Get();
    if (!camera) {
        throw std::logic_error("Draggable on '" + GetSceneObject().Name() +
                               "': there was no main camera to drag with when it started");
    }
    Engine::Transform& transform = _transform.Require();
    const glm::vec3 position = transform.Position();
    // Screen z carries the distance from the camera, which the pointer's 2D position lacks. It is
    // taken afresh per event because moving in x and z can change it.
    const float depth = camera->WorldToScreenPoint(position).z;
    const glm::vec2 pointer = GetSceneObject().GetRuntime().GetInput().PointerPosition();
    const glm::vec3 world = camera->ScreenToWorldPoint(glm::vec3(pointer, depth));
    // An object at (2, 1, 5) with the pointer at world (3, 4, 6) moves to (3, 1, 6).
    transform.SetPosition(glm::vec3(world.x, position.y, world.z));
}

}  // namespace Vantrel

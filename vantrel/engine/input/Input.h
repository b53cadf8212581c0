#pragma once
/// @class Vantrel::Engine::Input
/// Input: the pointer (one touch or the mouse), as the host reports it: its position in
/// screen pixels with the origin at the bottom-left, and whether it is pressed. Each frame,
/// before Update, the runtime turns presses into drags of scene objects (see
/// PointerDragReceiver). The runtime owns one.

#include <glm/glm.hpp>

#include "vantrel/engine/scene/Object.h"

namespace Vantrel::Engine {

class Runtime;
class SceneObject;

class Input {
public:
    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// The pointer's position in screen pixels.
    const glm::vec2& PointerPosition() const { return pointer; }
    /// The host reports where the pointer is.
    void SetPointerPosition(const glm::vec2& screen) { pointer = screen; }
    /// Whether the pointer is pressed.
    bool PointerPressed() const { return pressed; }
    /// The host reports whether the pointer is pressed.
    void SetPointerPressed(bool value) { pressed = value; }

    /// The object being dragged, or nullptr.
    SceneObject* DragTarget() const;

    /// Whether the next frame has nothing to dispatch: no press held, begun or just ended.
    bool Idle() const { return !pressed && !wasPressed && !dragTarget.IsAlive(); }

private:
    friend class Runtime;
    // Once per frame: a new press picks the nearest enabled BoxCollider that the main
    // camera draws and the pointer's ray enters, on an active object; its receivers hear
    // down and drag; a held press drags; a release ends the drag.
    void dispatchPointerEvents(Runtime& runtime);

    glm::vec2 pointer{0.0f};
    bool pressed = false;
    bool wasPressed = false;
    Ref<SceneObject> dragTarget;
};

}  // namespace Vantrel::Engine

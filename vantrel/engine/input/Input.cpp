/*
 * Turns the pointer's pressed state into down, drag and up calls on one scene object. Each
 * dispatch compares the state with that of the previous dispatch: a new press picks the nearest
 * box under the pointer, and that object keeps receiving the events until release, wherever the
 * pointer moves. A press that hits nothing stays without a target until the next press.
 */
#include "vantrel/engine/input/Input.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/scene/BoxCollider.h"
#include "vantrel/engine/render/Camera.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/input/PointerDragReceiver.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "vantrel/engine/base/TypeName.h"

namespace Vantrel::Engine {
namespace {

SceneObject* pickUnderPointer(const Runtime& runtime, const glm::vec2& pointer) {
    const Camera* camera = Camera::Main(runtime);
    if (!camera)
        return nullptr;
    const Ray ray = camera->ScreenPointToRay(pointer);
    const float reach = camera->FarClipPlane() - camera->NearClipPlane();
    SceneObject* nearest = nullptr;
    float nearestDistance = 0;
    for (SceneObject* object : runtime.SceneObjects()) {
        if (!object->ActiveInHierarchy() || !camera->Draws(object->Layer()))
            continue;
        for (const BoxCollider* box : object->GetComponents<BoxCollider>()) {
            if (!box->Enabled())
                continue;
            const std::optional<float> hit = box->Raycast(ray, reach);
            // The null test lets the first hit count whatever its distance. The comparison is
            // strict, so with hits at 5, 3 and 3 the first box at 3 wins.
            if (hit && (!nearest || *hit < nearestDistance)) {
                nearest = object;
                nearestDistance = *hit;
            }
        }
    }
    return nearest;
}

// Calls one event method on each active receiver of the object; an exception is logged and the
// remaining receivers still get their call.
void deliver(SceneObject& target, void (PointerDragReceiver::*event)()) {
    // A receiver may add or remove components while it runs: walk a snapshot.
    std::vector<Ref<Behaviour>> receivers;
    for (Behaviour* b : target.GetComponents<Behaviour>()) {
        if (dynamic_cast<PointerDragReceiver*>(b))
            receivers.emplace_back(b);
    }
    for (const Ref<Behaviour>& ref : receivers) {
        Behaviour* b = ref.Get();
        // Checked just before the call, because an earlier receiver may have removed or disabled
        // this one.
        if (!b || !b->IsActiveAndEnabled())
            continue;
        try {
            (dynamic_cast<PointerDragReceiver*>(b)->*event)();
        } catch (const std::exception& e) {
            EngineLog::Error(FullTypeName(typeid(*b)) + " (pointer drag): " + e.what());
        } catch (...) {
            EngineLog::Error(FullTypeName(typeid(*b)) + " (pointer drag): unknown exception");
        }
    }
}

}  // namespace

SceneObject* Input::DragTarget() const {
    return dragTarget.Get();
}

// Pressed states of no, yes, yes, no over four dispatches give nothing, then down and drag, then
// drag, then up: the first drag comes in the same dispatch as the down.
void Input::dispatchPointerEvents(Runtime& runtime) {
    const bool pressedNow = pressed;
    const bool released = !pressedNow && wasPressed;
    if (pressedNow && !wasPressed) {
        dragTarget = pickUnderPointer(runtime, pointer);
        if (SceneObject* target = dragTarget.Get())
            deliver(*target, &PointerDragReceiver::OnPointerDown);
    }
    wasPressed = pressedNow;
    if (pressedNow) {
        // Looked up again because the down handlers have just run and may have destroyed the
        // target.
        if (SceneObject* target = dragTarget.Get())
            deliver(*target, &PointerDragReceiver::OnPointerDrag);
    } else if (released) {
        if (SceneObject* target = dragTarget.Get())
            deliver(*target, &PointerDragReceiver::OnPointerUp);
        // Cleared only after delivery, so DragTarget can still name the object during OnPointerUp.
        dragTarget.Reset();
    }
}

}  // namespace Vantrel::Engine

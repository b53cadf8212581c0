#include "vantrel/presentation/ComponentExtensions.h"

#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel::ComponentExtensions {
namespace {

// The scene object of a live component, or nullptr. Destroying an object destroys its
// components, so a live component normally has a live object; the check costs nothing.
Engine::SceneObject* liveSceneObject(const Engine::Ref<Engine::Component>& component) {
    Engine::Component* c = component.Get();
    if (!c) {
        return nullptr;
    }
    Engine::SceneObject& object = c->GetSceneObject();
    return object.IsDestroyed() ? nullptr : &object;
}

}  // namespace

void SetActive(const Engine::Ref<Engine::Component>& component, bool active) {
    if (Engine::SceneObject* object = liveSceneObject(component)) {
        object->SetActive(active);
    }
}

void Destroy(const Engine::Ref<Engine::Component>& component, float time) {
    if (Engine::SceneObject* object = liveSceneObject(component)) {
        Engine::Destroy(*object, static_cast<double>(time));
    }
}

}  // namespace Vantrel::ComponentExtensions

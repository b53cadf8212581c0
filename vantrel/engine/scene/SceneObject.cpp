/*
 * Builds scene objects, attaches components and takes both apart again. Components are held by
 * shared pointers in one list, and a destroyed flag on each object makes teardown run once.
 * Destroy hands the work to the runtime's scheduler, while DestroyImmediate on a component removes
 * it within the call. Exceptions from the Awake and OnDestroy hooks are logged here and do not
 * stop the surrounding work.
 */
#include "vantrel/engine/scene/SceneObject.h"

#include <algorithm>
#include <stdexcept>

#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/base/TypeName.h"

namespace Vantrel::Engine {
namespace {

// Call this only from within a catch block: the bare throw rethrows the exception being handled,
// and with none it would terminate the program.
void logFailure(const Component& where, const char* callback) {
    try {
        throw;
    } catch (const std::exception& e) {
        EngineLog::Error(FullTypeName(typeid(where)) + "." + callback + ": " + e.what());
    } catch (...) {
        EngineLog::Error(FullTypeName(typeid(where)) + "." + callback + ": unknown exception");
    }
}

}  // namespace

SceneObject& SceneObject::Create(std::string name) {
    return Runtime::Require().createSceneObject(std::move(name));
}

// The transform is put into the list directly, without attach. The raw pointer stays valid because
// the list owns the transform and removeComponent refuses to remove it.
SceneObject::SceneObject(std::string n, Runtime& rt) : name(std::move(n)), runtime(rt) {
    auto t = std::make_shared<Transform>();
    t->owner = this;
    transform = t.get();
    components.push_back(std::move(t));
}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
    // The walk goes up through the parents and stops at the first inactive one; a root depends on
    // its own flag alone.
    if (!active)
        return false;
    const Transform* parent = transform->Parent();
    return parent ? parent->GetSceneObject().ActiveInHierarchy() : true;
}

void SceneObject::DontDestroyOnLoad() {
    // Destroying a parent destroys its children too, so the object becomes a root first.
    if (transform->Parent())
        transform->SetParent(nullptr, true);
    survivesSceneLoad = true;
}

void SceneObject::attach(std::shared_ptr<Component> component) {
    // The owner is set and the component listed before Awake runs, so the hook can already reach
    // its scene object. If Awake throws, the component stays attached.
    component->owner = this;
    components.push_back(component);
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
        runtime.registerBehaviour(*behaviour);
        try {
            behaviour->Awake();
        } catch (...) {
            logFailure(*behaviour, "Awake");
        }
    }
}

void SceneObject::removeComponent(Component& component) {
    if (&component == transform)
        throw std::invalid_argument("a scene object's transform cannot be destroyed alone");
    if (component.destroyed)
        return;
    // Set before OnDestroy, so a nested removal of the same component returns at the check above.
    component.destroyed = true;
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        runtime.unregisterBehaviour(*behaviour);
        try {
            behaviour->OnDestroy();
        } catch (...) {
            logFailure(*behaviour, "OnDestroy");
        }
    }
    // Searched for only after OnDestroy, since the hook may change the list and invalidate an
    // earlier iterator.
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != components.end()) {
        runtime.bury(std::move(*it));
        components.erase(it);
    }
}

void SceneObject::destroyNow() {
    if (destroyed)
        return;
    destroyed = true;
    for (const auto& c : components) {
        if (c->destroyed)
            continue;
        c->destroyed = true;
        if (auto* behaviour = dynamic_cast<Behaviour*>(c.get())) {
            runtime.unregisterBehaviour(*behaviour);
            try {
                behaviour->OnDestroy();
            } catch (...) {
                logFailure(*behaviour, "OnDestroy");
            }
        }
    }
    // Children go too, the last one first.
    std::vector<Transform*> children = transform->Children();
    // This walks a copy because each child detaches itself from this transform's list as it goes.
    // Children A, B, C are destroyed as C, B, A.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        (*it)->GetSceneObject().destroyNow();
    if (Transform* parent = transform->Parent())
        parent->detachChild(transform);
    transform->parent = nullptr;
    runtime.releaseSceneObject(*this);
}

void Destroy(SceneObject& object) {
    object.runtime.scheduleDestroy(&object, nullptr);
}

void Destroy(SceneObject& object, double delaySeconds) {
    object.GetRuntime().scheduleDestroyAfter(object, delaySeconds);
}

void Destroy(Component& component) {
    // Refused here already, so the exception reaches the caller and nothing is scheduled.
    if (dynamic_cast<Transform*>(&component)) {
        throw std::invalid_argument("a scene object's transform cannot be destroyed alone");
    }
    component.GetSceneObject().runtime.scheduleDestroy(nullptr, &component);
}

void DestroyImmediate(SceneObject& object) {
    object.runtime.destroySceneObjectNow(object);
}

void DestroyImmediate(Component& component) {
    component.GetSceneObject().removeComponent(component);
}

}  // namespace Vantrel::Engine

#pragma once
/// @class Vantrel::Engine::SceneObject
/// SceneObject: a named object of the scene graph with a transform, components, an active
/// flag and a layer. The runtime owns every scene object; others hold Ref handles.
///
/// Threads: the scene graph belongs to the runtime's main thread; scene objects and their
/// components are made, changed and destroyed only there (IsDestroyed may be asked anywhere).

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "vantrel/engine/scene/Component.h"
#include "vantrel/engine/scene/Object.h"
#include "vantrel/engine/scene/Transform.h"

namespace Vantrel::Engine {

class Behaviour;
class Runtime;
class SceneObject;

void Destroy(SceneObject& object);
void Destroy(Component& component);
void DestroyImmediate(SceneObject& object);
void DestroyImmediate(Component& component);

class SceneObject final : public Object {
public:
    /// Makes a scene object in the current runtime's scene (a root, active, layer 0).
    static SceneObject& Create(std::string name);

    /// The object's name (Runtime::Find looks it up).
    const std::string& Name() const { return name; }
    /// Renames the object.
    void SetName(std::string value) { name = std::move(value); }

    /// The object's own active flag.
    bool ActiveSelf() const { return active; }
    /// Active itself and every ancestor active.
    bool ActiveInHierarchy() const;
    /// Sets the object's own active flag.
    void SetActive(bool value) { active = value; }

    /// The layer index (Layers names them; cameras draw by layer mask).
    int Layer() const { return layer; }
    /// Moves the object to another layer.
    void SetLayer(int value) { layer = value; }

    /// The object's place in the hierarchy, made with it.
    Transform& GetTransform() const { return *transform; }
    /// The runtime that owns the object.
    Runtime& GetRuntime() const { return runtime; }

    /// Marks the object (moved to the root first, as survival is per root) to outlive
    /// scene loads.
    void DontDestroyOnLoad();
    /// Whether DontDestroyOnLoad marked the object.
    bool SurvivesSceneLoad() const { return survivesSceneLoad; }

    /// Attaches a new component; a Behaviour's Awake runs inside this call.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(component);
        return ref;
    }

    /// The first live component of type T (or derived from it), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (c->IsDestroyed())
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }

    /// Every live component of type T (or derived from it), in attachment order.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components) {
            if (c->IsDestroyed())
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                found.push_back(t);
        }
        return found;
    }

    /// The first live component of type T on this object or, depth first, on its descendants.
    template <class T>
    T* GetComponentInChildren() const;

    /// For the runtime: Create is the way to make one.
    SceneObject(std::string name, Runtime& runtime);
    ~SceneObject() override;

private:
    friend class Runtime;
    friend void Destroy(SceneObject&);
    friend void Destroy(Component&);
    friend void DestroyImmediate(SceneObject&);
    friend void DestroyImmediate(Component&);
    void attach(std::shared_ptr<Component> component);
    // Destroys components (Behaviours hear OnDestroy), then the children, last first.
    void destroyNow();
    void removeComponent(Component& component);

    std::string name;
    Runtime& runtime;
    bool active = true;
    int layer = 0;
    bool survivesSceneLoad = false;
    Transform* transform = nullptr;
    std::vector<std::shared_ptr<Component>> components;
};

template <class T>
T* SceneObject::GetComponentInChildren() const {
    if (T* t = GetComponent<T>())
        return t;
    for (Transform* child : transform->Children()) {
        if (T* t = child->GetSceneObject().GetComponentInChildren<T>())
            return t;
    }
    return nullptr;
}

/// Destruction at the end of the current frame (the object stays usable until then), or at
/// once. Destroying what is already destroyed, or already due, is harmless.
void Destroy(SceneObject& object);
void Destroy(Component& component);
void DestroyImmediate(SceneObject& object);
void DestroyImmediate(Component& component);
/// Destruction at the end of the first frame by which delaySeconds of game time have passed
/// (this frame's end for zero or less). Throws std::invalid_argument for NaN.
void Destroy(SceneObject& object, double delaySeconds);

}  // namespace Vantrel::Engine

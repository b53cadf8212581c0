#pragma once
/// @class Vantrel::Engine::Component
/// Component: something attached to a scene object. The scene object owns it.

#include "vantrel/engine/scene/Object.h"

namespace Vantrel::Engine {

class SceneObject;
class Transform;

class Component : public Object {
public:
    /// The scene object the component is attached to.
    SceneObject& GetSceneObject() const { return *owner; }
    /// That scene object's transform.
    Transform& GetTransform() const;

protected:
    Component() = default;

private:
    friend class SceneObject;
    SceneObject* owner = nullptr;
};

}  // namespace Vantrel::Engine

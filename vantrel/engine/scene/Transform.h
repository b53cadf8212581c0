#pragma once
/// @class Vantrel::Engine::Transform
/// Transform: a scene object's place in the hierarchy and its local position, rotation and
/// scale. Coordinates are left-handed: +X right, +Y up, +Z forward; a camera looks along its
/// own +Z. Rotations are quaternions (a positive angle turns +Z towards +X about +Y); Euler
/// angles are in degrees in the convention of vantrel/engine/scene/EulerAngles.h (Z, then X, then Y).

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "vantrel/engine/scene/Component.h"

namespace Vantrel::Engine {

class Transform final : public Component {
public:
    Transform() = default;

    /// Hierarchy. Children keep the order in which they were attached.
    Transform* Parent() const { return parent; }
    /// Attaches this transform under newParent (nullptr: make it a root). With
    /// worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return children.size(); }
    /// Throws std::out_of_range for an index outside the children.
    Transform& GetChild(std::size_t index) const;
    const std::vector<Transform*>& Children() const { return children; }
    Transform& Root();

    /// Local space.
    const glm::vec3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& p) { localPosition = p; }
    const glm::quat& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& q) { localRotation = glm::normalize(q); }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& s) { localScale = s; }

    /// World space.
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

private:
    friend class SceneObject;
    void detachChild(Transform* child);

    Transform* parent = nullptr;
    std::vector<Transform*> children;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
};

}  // namespace Vantrel::Engine

#pragma once
/// @class Vantrel::Engine::Transform
/// Transform: a scene object's place in the hierarchy and its local position, rotation and
/// scale. Coordinates are left-handed: +X right, +Y up, +Z forward; a camera looks along its
/// own +Z. Rotations are quaternions (a positive angle turns +Z towards +X about +Y); Euler
/// angles are in degrees in the convention of vantrel/engine/scene/EulerAngles.h (Z, then X, then
/// Y). Main thread, as the scene.

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "vantrel/engine/scene/Component.h"

namespace Vantrel::Engine {

class Transform final : public Component {
public:
    Transform() = default;

    /// The parent, or nullptr for a root. Children keep the order in which they were attached.
    Transform* Parent() const { return parent; }
    /// Attaches this transform under newParent (nullptr: make it a root). With
    /// worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    /// How many children it has.
    std::size_t ChildCount() const { return children.size(); }
    /// Throws std::out_of_range for an index outside the children.
    Transform& GetChild(std::size_t index) const;
    /// The children, in attachment order.
    const std::vector<Transform*>& Children() const { return children; }
    /// The topmost ancestor (itself for a root).
    Transform& Root();

    /// The position relative to the parent.
    const glm::vec3& LocalPosition() const { return localPosition; }
    /// Sets the position relative to the parent.
    void SetLocalPosition(const glm::vec3& p) { localPosition = p; }
    /// The rotation relative to the parent.
    const glm::quat& LocalRotation() const { return localRotation; }
    /// Sets the rotation relative to the parent (normalised).
    void SetLocalRotation(const glm::quat& q) { localRotation = glm::normalize(q); }
    /// The local rotation as Euler angles in degrees, each in [0, 360).
    glm::vec3 LocalEulerAngles() const;
    /// Sets the local rotation from Euler angles in degrees.
    void SetLocalEulerAngles(const glm::vec3& degrees);
    /// The scale relative to the parent.
    const glm::vec3& LocalScale() const { return localScale; }
    /// Sets the scale relative to the parent.
    void SetLocalScale(const glm::vec3& s) { localScale = s; }

    /// The matrix from this transform's local space to world space.
    glm::mat4 LocalToWorldMatrix() const;
    /// The matrix from world space to this transform's local space.
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    /// The position in world space.
    glm::vec3 Position() const;
    /// Moves the transform to a world position.
    void SetPosition(const glm::vec3& world);
    /// The rotation in world space.
    glm::quat Rotation() const;
    /// Turns the transform to a world rotation.
    void SetRotation(const glm::quat& world);
    /// The world rotation as Euler angles in degrees, each in [0, 360).
    glm::vec3 EulerAngles() const;
    /// Sets the world rotation from Euler angles in degrees.
    void SetEulerAngles(const glm::vec3& degrees);
    /// The world scale, approximated as the product of the local scales (exact without skew).
    glm::vec3 LossyScale() const;

    /// A point in local space, in world space.
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    /// A point in world space, in local space.
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    /// A direction in local space, in world space (rotation only, no scale).
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

    /// The world direction of local +Z.
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    /// The world direction of local +Y.
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    /// The world direction of local +X.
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

#pragma once
/// @class Vantrel::Engine::BoxCollider
/// BoxCollider: a box in its scene object's local space (a centre and a size, scaled and
/// turned with the transform) that the pointer can hit; a press on it starts a drag.

#include <optional>

#include <glm/glm.hpp>

#include "vantrel/engine/scene/Component.h"
#include "vantrel/engine/scene/Ray.h"

namespace Vantrel::Engine {

class BoxCollider final : public Component {
public:
    BoxCollider() = default;
    /// A box of size `boxSize` around `centre`, in local space.
    BoxCollider(const glm::vec3& centre, const glm::vec3& boxSize)
        : center(centre), size(boxSize) {}

    /// The box's centre in local space.
    const glm::vec3& Center() const { return center; }
    /// Moves the box's centre.
    void SetCenter(const glm::vec3& value) { center = value; }
    /// A negative component counts as its absolute value.
    const glm::vec3& Size() const { return size; }
    /// Resizes the box.
    void SetSize(const glm::vec3& value) { size = value; }

    /// Whether the pointer can hit the box (true at first).
    bool Enabled() const { return enabled; }
    /// Switches hits on or off.
    void SetEnabled(bool value) { enabled = value; }

    /// The world distance along the ray at which it enters the box, when that is within
    /// maxDistance. A ray that starts inside the box, or a box flattened to nothing by its
    /// transform's scale, is not hit.
    std::optional<float> Raycast(const Ray& ray, float maxDistance) const;

private:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool enabled = true;
};

}  // namespace Vantrel::Engine

#pragma once
/// @struct Vantrel::Engine::Ray
/// Ray: a half-line from an origin along a unit direction, in world space.

#include <glm/glm.hpp>

namespace Vantrel::Engine {

struct Ray {
    glm::vec3 origin{0.0f};                 ///< where the ray starts
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< its unit direction

    /// The point `distance` along the ray.
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Vantrel::Engine

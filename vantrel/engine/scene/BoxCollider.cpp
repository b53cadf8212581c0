#include "vantrel/engine/scene/BoxCollider.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "vantrel/engine/scene/Transform.h"

namespace Vantrel::Engine {

std::optional<float> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    if (glm::determinant(toWorld) == 0.0f)
        return std::nullopt;
    const glm::mat4 toLocal = glm::inverse(toWorld);
    // The local ray keeps the world ray's parameter: a point at parameter s is the same
    // point in both spaces, and s is the world distance as the world direction is a unit.
    const glm::vec3 origin(toLocal * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 direction(toLocal * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 half = glm::abs(size) * 0.5f;
    const glm::vec3 lo = center - half;
    const glm::vec3 hi = center + half;

    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (direction[axis] == 0.0f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis])
                return std::nullopt;
            continue;
        }
        float a = (lo[axis] - origin[axis]) / direction[axis];
        float b = (hi[axis] - origin[axis]) / direction[axis];
        if (a > b)
            std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave)
            return std::nullopt;
    }
    if (enter < 0.0f || enter > maxDistance)
        return std::nullopt;
    return enter;
}

}  // namespace Vantrel::Engine

#include "vantrel/engine/scene/EulerAngles.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::Engine {
namespace {

float wrapDegrees(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0)
        a += 360.0f;
    // A tiny negative angle rounds up to 360 when wrapped.
    if (a >= 360.0f)
        a -= 360.0f;
    return a;
}

}  // namespace

glm::quat QuaternionFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 EulerFromQuaternion(const glm::quat& rotation) {
    // glm matrices are indexed [column][row]. For R = Ry * Rx * Rz:
    //   R[row1][col2] = -sin x
    //   R[row0][col2] = sin y cos x,  R[row2][col2] = cos y cos x
    //   R[row1][col0] = cos x sin z,  R[row1][col1] = cos x cos z
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y;
    float z;
    if (std::abs(sinX) < 0.999999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: with z = 0, R[row0][col0] = cos y and R[row2][col0] = -sin y.
        z = 0;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)),
            wrapDegrees(glm::degrees(z))};
}

}  // namespace Vantrel::Engine

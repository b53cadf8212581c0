#pragma once
/// @file
/// Euler angles in degrees, in the engine's one convention: the rotation (x, y, z) turns z
/// degrees about the Z axis, then x degrees about the X axis, then y degrees about the Y axis,
/// all axes fixed in the parent space (q = qY * qX * qZ). A positive angle about Y turns +Z
/// towards +X, about X turns +Y towards +Z, about Z turns +X towards +Y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Vantrel::Engine {

/// The rotation of Euler angles in degrees.
glm::quat QuaternionFromEuler(const glm::vec3& degrees);

/// Angles each in [0, 360); x is read within [-90, 90] before wrapping (270 stands for -90).
/// At x = ±90 the Z and Y turns act about the same axis, and the whole turn is reported in y.
glm::vec3 EulerFromQuaternion(const glm::quat& rotation);

}  // namespace Vantrel::Engine

#pragma once
/// @file
/// TransformExtensions: one-component changes to a transform's position, rotation and scale,
/// without restating the other components, and the destruction of its children. Setters and
/// adders return the transform, so calls chain. Positions are in world units, Euler angles in
/// degrees as the transform reports them, scale the local scale factor.
///
///   world position   SetX SetY SetZ, SetXY SetXZ SetYZ, Set(x, y, z); X Y Z; AddX AddY AddZ
///   local position   SetLocalX ..., SetLocalXY SetLocalXZ SetLocalYZ, SetLocal(x, y, z);
///                    LocalX LocalY LocalZ; AddLocalX AddLocalY AddLocalZ
///   world Euler      SetEulerAngleX/Y/Z; EulerAngleX/Y/Z; AddEulerAngleX/Y/Z
///   local Euler      SetLocalEulerAngleX/Y/Z; LocalEulerAngleX/Y/Z; AddLocalEulerAngleX/Y/Z
///   local scale      SetLocalScaleX/Y/Z; LocalScaleX/Y/Z; AddLocalScaleX/Y/Z

#include <glm/glm.hpp>

#include "vantrel/engine/scene/Transform.h"
#include "vantrel/presentation/ExtensionFamily.h"

namespace Vantrel::ExtensionProperties {

struct TransformPosition {
    using Object = Engine::Transform;
    using Vector = glm::vec3;
    static Vector Get(const Object& t) { return t.Position(); }
    static void Set(Object& t, const Vector& v) { t.SetPosition(v); }
};

struct TransformLocalPosition {
    using Object = Engine::Transform;
    using Vector = glm::vec3;
    static Vector Get(const Object& t) { return t.LocalPosition(); }
    static void Set(Object& t, const Vector& v) { t.SetLocalPosition(v); }
};

struct TransformEulerAngles {
    using Object = Engine::Transform;
    using Vector = glm::vec3;
    static Vector Get(const Object& t) { return t.EulerAngles(); }
    static void Set(Object& t, const Vector& v) { t.SetEulerAngles(v); }
};

struct TransformLocalEulerAngles {
    using Object = Engine::Transform;
    using Vector = glm::vec3;
    static Vector Get(const Object& t) { return t.LocalEulerAngles(); }
    static void Set(Object& t, const Vector& v) { t.SetLocalEulerAngles(v); }
};

struct TransformLocalScale {
    using Object = Engine::Transform;
    using Vector = glm::vec3;
    static Vector Get(const Object& t) { return t.LocalScale(); }
    static void Set(Object& t, const Vector& v) { t.SetLocalScale(v); }
};

}  // namespace Vantrel::ExtensionProperties

namespace Vantrel::TransformExtensions {

VANTREL_EXT_AXIS_FAMILY_3D(, ::Vantrel::ExtensionProperties::TransformPosition)
VANTREL_EXT_PLANE_SETTERS_3D(, ::Vantrel::ExtensionProperties::TransformPosition)
VANTREL_EXT_AXIS_FAMILY_3D(Local, ::Vantrel::ExtensionProperties::TransformLocalPosition)
VANTREL_EXT_PLANE_SETTERS_3D(Local, ::Vantrel::ExtensionProperties::TransformLocalPosition)
VANTREL_EXT_AXIS_FAMILY_3D(EulerAngle, ::Vantrel::ExtensionProperties::TransformEulerAngles)
VANTREL_EXT_AXIS_FAMILY_3D(LocalEulerAngle,
                           ::Vantrel::ExtensionProperties::TransformLocalEulerAngles)
VANTREL_EXT_AXIS_FAMILY_3D(LocalScale, ::Vantrel::ExtensionProperties::TransformLocalScale)

/// Destroys every child's scene object, the last child first, with the ordinary end-of-frame
/// destruction: the children are still there until the frame ends.
void DestroyChildren(Engine::Transform& transform);
/// The same with immediate destruction: the children are gone when it returns.
void DestroyImmediateChildren(Engine::Transform& transform);

}  // namespace Vantrel::TransformExtensions

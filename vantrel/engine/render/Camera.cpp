/*
 * Projects world points to screen pixels and back with a symmetric perspective model, and picks
 * the main camera of a runtime. Nothing is cached: each conversion reads the transform and the
 * runtime's screen again, so a moved camera or resized screen counts from the next call. The
 * setters check before they assign, so a rejected value leaves the old one in place.
 */
#include "vantrel/engine/render/Camera.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "vantrel/engine/render/Screen.h"

namespace Vantrel::Engine {

void Camera::SetFieldOfView(float degrees) {
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    if (!(degrees > 0.0f && degrees < 180.0f)) {
        throw std::invalid_argument(
            "Camera field of view must lie strictly between 0 and 180 degrees, got " +
            std::to_string(degrees));
    }
    fieldOfView = degrees;
}

void Camera::SetNearClipPlane(float distance) {
    if (!(distance > 0.0f) || !std::isfinite(distance)) {
        throw std::invalid_argument("Camera near clip plane must be positive and finite, got " +
                                    std::to_string(distance));
    }
    nearClipPlane = distance;
}

void Camera::SetFarClipPlane(float distance) {
    if (!(distance > 0.0f) || !std::isfinite(distance)) {
        throw std::invalid_argument("Camera far clip plane must be positive and finite, got " +
                                    std::to_string(distance));
    }
    farClipPlane = distance;
}

bool Camera::Draws(int layer) const {
    // Has to come before MaskOf, which throws for an index outside the range where this method
    // answers false.
    if (layer < 0 || layer >= Layers::Count)
        return false;
    return (static_cast<std::uint32_t>(cullingMask) &
            static_cast<std::uint32_t>(Layers::MaskOf(layer))) != 0;
}

int Camera::PixelWidth() const {
    return GetSceneObject().GetRuntime().GetScreen().Width();
}

int Camera::PixelHeight() const {
    return GetSceneObject().GetRuntime().GetScreen().Height();
}

float Camera::Aspect() const {
    const Screen& screen = GetSceneObject().GetRuntime().GetScreen();
    return static_cast<float>(screen.Width()) / static_cast<float>(screen.Height());
}

// Half the visible height at depth 1: a 90 degree field of view gives 1, so at depth 5 the view
// reaches 5 units above and below the axis.
float Camera::tanHalfFieldOfView() const {
    return std::tan(glm::radians(fieldOfView) * 0.5f);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Transform& t = GetTransform();
    const glm::vec3 view = glm::inverse(t.Rotation()) * (world - t.Position());
    const Screen& screen = GetSceneObject().GetRuntime().GetScreen();
    const float width = static_cast<float>(screen.Width());
    const float height = static_cast<float>(screen.Height());
    const float tanHalf = tanHalfFieldOfView();
    // A point on the camera's plane (depth 0) has no projection; IEEE division makes it
    // infinite or NaN, which lies on no pixel.
    const float ndcX = view.x / (view.z * tanHalf * (width / height));
    const float ndcY = view.y / (view.z * tanHalf);
    // Maps -1..1 to 0..width and 0..height; on a screen 800 pixels wide, ndcX 0.5 lands at x =
    // 600.
    return {(ndcX * 0.5f + 0.5f) * width, (ndcY * 0.5f + 0.5f) * height, view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Screen& s = GetSceneObject().GetRuntime().GetScreen();
    const float width = static_cast<float>(s.Width());
    const float height = static_cast<float>(s.Height());
    const float tanHalf = tanHalfFieldOfView();
    const float ndcX = screen.x / width * 2.0f - 1.0f;
    const float ndcY = screen.y / height * 2.0f - 1.0f;
    // Multiplying by the depth undoes the division in WorldToScreenPoint. With 90 degrees on an
    // 800x600 screen, pixel (800, 300) at depth 3 gives ndc (1, 0) and the view point (4, 0, 3).
    const glm::vec3 view(ndcX * tanHalf * (width / height) * screen.z, ndcY * tanHalf * screen.z,
                         screen.z);
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * view;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    // The setter keeps the near distance above zero, so this point lies off the camera's position
    // and the difference below has a direction to normalise.
    const glm::vec3 onNearPlane = ScreenToWorldPoint(glm::vec3(screen, nearClipPlane));
    return Ray{onNearPlane, glm::normalize(onNearPlane - GetTransform().Position())};
}

Camera* Camera::Main() {
    const Runtime* runtime = Runtime::Current();
    return runtime ? Main(*runtime) : nullptr;
}

Camera* Camera::Main(const Runtime& runtime) {
    for (SceneObject* object : runtime.SceneObjects()) {
        // An inactive object is passed over with all its cameras, even one that is enabled and
        // marked main.
        if (!object->ActiveInHierarchy())
            continue;
        for (Camera* camera : object->GetComponents<Camera>()) {
            if (camera->IsMain() && camera->Enabled())
                return camera;
        }
    }
    return nullptr;
}

}  // namespace Vantrel::Engine

#pragma once
/// @class Vantrel::Engine::Camera
/// Camera: a perspective camera. It looks along its transform's +Z with +Y up (scale is
/// ignored), fills the whole screen, and takes its aspect from the screen's size. Screen
/// points are in pixels with the origin at the bottom-left; their z is the depth along the
/// camera's view axis in world units.

#include <cstdint>

#include <glm/glm.hpp>

#include "vantrel/engine/render/Layers.h"
#include "vantrel/engine/scene/Component.h"
#include "vantrel/engine/scene/Ray.h"

namespace Vantrel::Engine {

class Runtime;

class Camera final : public Component {
public:
    Camera() = default;

    /// Vertical field of view in degrees. Throws std::invalid_argument outside (0, 180).
    float FieldOfView() const { return fieldOfView; }
    /// Sets the vertical field of view.
    void SetFieldOfView(float degrees);

    /// Distances along the view axis; both positive and finite (std::invalid_argument).
    float NearClipPlane() const { return nearClipPlane; }
    /// Sets the near plane's distance.
    void SetNearClipPlane(float distance);
    /// The far plane's distance.
    float FarClipPlane() const { return farClipPlane; }
    /// Sets the far plane's distance.
    void SetFarClipPlane(float distance);

    /// The layers it draws (bit i for layer i).
    std::int32_t CullingMask() const { return cullingMask; }
    /// Sets the layers it draws.
    void SetCullingMask(std::int32_t mask) { cullingMask = mask; }
    /// Whether a layer is in the mask; a layer outside 0..31 never is.
    bool Draws(int layer) const;

    /// Whether the camera draws (true at first).
    bool Enabled() const { return enabled; }
    /// Switches the camera on or off.
    void SetEnabled(bool value) { enabled = value; }

    /// Marks the camera as the scene's main one (the one Main() finds).
    bool IsMain() const { return isMain; }
    /// Marks or unmarks the camera as a main one.
    void SetMain(bool value) { isMain = value; }

    /// The width it draws, in pixels: the screen's.
    int PixelWidth() const;
    /// The height it draws, in pixels: the screen's.
    int PixelHeight() const;
    /// Width over height of the screen.
    float Aspect() const;

    /// World point to screen pixels; z is the depth in front of the camera (negative behind
    /// it, where x and y come out mirrored through the screen's centre).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// Screen pixels plus depth (z) back to the world point at that depth on that pixel.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// The ray from the near plane through a pixel.
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    /// The first camera marked main that is enabled on an active scene object, in creation
    /// order, or nullptr. The parameterless form uses the current runtime.
    static Camera* Main();
    /// The same in the given runtime.
    static Camera* Main(const Runtime& runtime);

private:
    float tanHalfFieldOfView() const;

    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    std::int32_t cullingMask = Layers::Everything;
    bool enabled = true;
    bool isMain = false;
};

}  // namespace Vantrel::Engine

/*
 * Fits a perspective camera to a set of locators by testing and widening in a loop, not by solving
 * for the answer. Awake has to run before Start, because it stores the layer mask that Start puts
 * back. Start works out the allowed pixel rectangle, then runs one of two loops that project the
 * locators through the draw camera again after each small change. Both loops are bounded, and the
 * sub-cameras receive the value reached even when the bound ended the loop. A missing camera or
 * locator raises MissingObjectError at the point where it is needed.
 */
#include "vantrel/presentation/PerspectiveCameraFitter.h"

#include <utility>

#include <fmt/format.h>

#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/render/Layers.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "vantrel/engine/render/Screen.h"

namespace Vantrel {

PerspectiveCameraFitter::PerspectiveCameraFitter(Settings settings)
    : _fitMethod(settings.fitMethod),
      _locators(std::move(settings.locators)),
      _drawCamera(std::move(settings.drawCamera)),
      _subCameras(std::move(settings.subCameras)),
      _uiTopOffset(settings.uiTopOffset) {}

void PerspectiveCameraFitter::Awake() {
    Engine::Camera& camera = drawCamera();
    _layerMaskCache = camera.CullingMask();
    // Without an "Empty" layer the mask is empty: the camera draws nothing while it fits.
    camera.SetCullingMask(GetSceneObject().GetRuntime().GetLayers().GetMask({"Empty"}));
}

void PerspectiveCameraFitter::Start() {
    Engine::Camera& camera = drawCamera();
    // The layer mask comes back however the fit ends, an error included.
    struct MaskRestore {
        Engine::Camera& camera;
        std::int32_t mask;
        ~MaskRestore() { camera.SetCullingMask(mask); }
    } restore{camera, _layerMaskCache};

    const Engine::Screen& screen = GetSceneObject().GetRuntime().GetScreen();
    // The band is authored in canvas units, so it is scaled to real pixels: an offset of 192 on a
    // screen 2400 pixels high gives 192 / 1920 * 2400 = 240, which leaves a rectangle 2160 high
    // starting at y 0.
    const float band = (_uiTopOffset / CanvasHeight) * static_cast<float>(screen.Height());
    _screenRect = Engine::Rect{0, 0, static_cast<float>(screen.Width()),
                               static_cast<float>(screen.Height()) - band};

    switch (_fitMethod) {
        case FitMethod::FieldOfView:
            fitFieldOfView();
            break;
        case FitMethod::CameraPositionZ:
            fitCameraPositionZ();
            break;
    }
}

void PerspectiveCameraFitter::fitFieldOfView() {
    Engine::Camera& camera = drawCamera();
    while (!allLocatorsInside()) {
        const float next = camera.FieldOfView() + Step;
        // Tested before the value is set, so a step never takes the camera past the limit; on
        // giving up it keeps the last value accepted.
        if (next > FieldOfViewLimit) {
            Engine::EngineLog::Warning(fmt::format(
                "PerspectiveCameraFitter on '{}': gave up at a field of view of {} degrees; "
                "still outside the screen below the UI band: {}",
                GetSceneObject().Name(), camera.FieldOfView(), locatorsOutside()));
            break;
        }
        camera.SetFieldOfView(next);
    }
    for (std::size_t i = 0; i < _subCameras.size(); ++i) {
        Engine::Camera* sub = _subCameras[i].Get();
        if (!sub) {
            throw Engine::MissingObjectError(
                fmt::format("PerspectiveCameraFitter on '{}': sub-camera {} is missing",
                            GetSceneObject().Name(), i));
        }
        sub->SetFieldOfView(camera.FieldOfView());
    }
}

void PerspectiveCameraFitter::fitCameraPositionZ() {
    Engine::Transform& cameraTransform = drawCamera().GetTransform();
    int steps = 0;
    while (!allLocatorsInside()) {
        // At 0.1 a step, the limit lets the camera move back by about 10000 units.
        if (steps == PositionZStepLimit) {
            Engine::EngineLog::Warning(fmt::format(
                "PerspectiveCameraFitter on '{}': gave up after {} steps at a local z of {}; "
                "still outside the screen below the UI band: {}",
                GetSceneObject().Name(), steps, cameraTransform.LocalPosition().z,
                locatorsOutside()));
            break;
        }
        ++steps;
        glm::vec3 p = cameraTransform.LocalPosition();
        p.z -= Step;
        cameraTransform.SetLocalPosition(p);
    }
    const float z = cameraTransform.LocalPosition().z;
    for (std::size_t i = 0; i < _subCameras.size(); ++i) {
        Engine::Camera* sub = _subCameras[i].Get();
        if (!sub) {
            throw Engine::MissingObjectError(
                fmt::format("PerspectiveCameraFitter on '{}': sub-camera {} is missing",
                            GetSceneObject().Name(), i));
        }
        Engine::Transform& t = sub->GetTransform();
        glm::vec3 p = t.LocalPosition();
        // Only z is replaced, so each sub-camera keeps its own x and y. The value is a local one,
        // measured from that sub-camera's own parent.
        p.z = z;
        t.SetLocalPosition(p);
    }
}

bool PerspectiveCameraFitter::isInside(const Engine::Transform& target) const {
    const glm::vec3 p = drawCamera().WorldToScreenPoint(target.Position());
    const Engine::Rect& r = _screenRect;
    // The lower edges count as inside and the upper ones do not: with a rectangle 1080 wide
    // starting at 0, x = 0 passes and x = 1080 fails.
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// With no locators this is true at once, so the draw camera stays as authored and the sub-cameras
// are still matched to it. The scan stops at the first locator outside, so a missing one later in
// the list goes unnoticed until those before it fit.
bool PerspectiveCameraFitter::allLocatorsInside() const {
    for (std::size_t i = 0; i < _locators.size(); ++i) {
        if (!isInside(locator(i))) {
            return false;
        }
    }
    return true;
}

std::string PerspectiveCameraFitter::locatorsOutside() const {
    std::string names;
    for (std::size_t i = 0; i < _locators.size(); ++i) {
        const Engine::Transform& t = locator(i);
        if (isInside(t)) {
            continue;
        }
        if (!names.empty()) {
            names += ", ";
        }
        names += "'" + t.GetSceneObject().Name() + "'";
    }
    return names;
}

Engine::Camera& PerspectiveCameraFitter::drawCamera() const {
    Engine::Camera* camera = _drawCamera.Get();
    if (!camera) {
        throw Engine::MissingObjectError(
            fmt::format("PerspectiveCameraFitter on '{}': the draw camera is missing",
                        GetSceneObject().Name()));
    }
    return *camera;
}

const Engine::Transform& PerspectiveCameraFitter::locator(std::size_t index) const {
    const Engine::Transform* t = _locators[index].Get();
    if (!t) {
        throw Engine::MissingObjectError(
            fmt::format("PerspectiveCameraFitter on '{}': locator {} is missing",
                        GetSceneObject().Name(), index));
    }
    return *t;
}

}  // namespace Vantrel

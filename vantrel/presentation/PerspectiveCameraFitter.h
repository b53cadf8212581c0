#pragma once
/// @class Vantrel::PerspectiveCameraFitter
/// PerspectiveCameraFitter: once, when its scene starts, widens a perspective camera's view
/// until every locator appears on the part of the screen below the top UI band: in steps of
/// 0.1 it raises the vertical field of view, or lowers the z of the camera's local position.
/// The result is copied to the sub-cameras. While it fits, the camera draws only the layer
/// named "Empty"; afterwards it gets its own layer mask back.

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/engine/render/Camera.h"
#include "vantrel/engine/render/Rect.h"
#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/scene/Object.h"
#include "vantrel/engine/scene/Transform.h"

namespace Vantrel {

class PerspectiveCameraFitter : public Engine::Behaviour {
public:
    /// How a fit widens the view: by the field of view, or by moving the camera back along z.
    enum class FitMethod : std::int32_t { FieldOfView = 0, CameraPositionZ = 1 };

    /// Height, in UI units, of the reference canvas the top band is measured on.
    static constexpr float CanvasHeight = 1920.0f;
    /// The step of each widening, in degrees of field of view or units of z.
    static constexpr float Step = 0.1f;
    /// Where a fit that cannot succeed (a locator behind the camera, say) gives up: no sane
    /// scene comes near either bound.
    static constexpr float FieldOfViewLimit = 179.0f;
    /// The most z steps a fit takes.
    static constexpr int PositionZStepLimit = 100000;

    /// What a scene authors.
    struct Settings {
        FitMethod fitMethod = FitMethod::FieldOfView;  ///< how the view is widened
        /// The points that must be on screen.
        std::vector<Engine::Ref<Engine::Transform>> locators;
        Engine::Ref<Engine::Camera> drawCamera;  ///< the camera fitted
        /// Cameras that get the fitted result too.
        std::vector<Engine::Ref<Engine::Camera>> subCameras;
        /// Height of the top UI band on the 1920-unit reference canvas.
        float uiTopOffset = 0;
    };

    /// A fitter with the scene's settings.
    explicit PerspectiveCameraFitter(Settings settings);

    /// The screen area, in pixels, that the last fit kept the locators in.
    const Engine::Rect& ScreenRect() const { return _screenRect; }

    /// Keeps the draw camera's layer mask and lets it draw only the "Empty" layer.
    void Awake() override;
    /// Fits, copies the result to the sub-cameras and gives the layer mask back.
    void Start() override;
    /// Never: there is no Update, so it needs no frame of its own.
    Engine::FrameWake NextWake() override { return Engine::FrameWake::Never(); }

private:
    Engine::Camera& drawCamera() const;
    const Engine::Transform& locator(std::size_t index) const;
    bool isInside(const Engine::Transform& locator) const;
    bool allLocatorsInside() const;
    std::string locatorsOutside() const;
    void fitFieldOfView();
    void fitCameraPositionZ();

    FitMethod _fitMethod;
    std::vector<Engine::Ref<Engine::Transform>> _locators;
    Engine::Ref<Engine::Camera> _drawCamera;
    std::vector<Engine::Ref<Engine::Camera>> _subCameras;
    float _uiTopOffset;
    Engine::Rect _screenRect;
    std::int32_t _layerMaskCache = 0;
};

}  // namespace Vantrel

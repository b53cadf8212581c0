/*
 * Checks a component that brings a set of locators into the usable part of the screen, either by
 * widening the camera's field of view or by pulling it back along its local z, in small steps.
 * Adding the component swaps the camera's culling mask; the following Tick does the fitting, puts
 * the mask back and passes the result on to the sub cameras. The fixture builds the settings, adds
 * the fitter and ticks once, so a test can then read the camera. Several tests take one step back
 * afterwards to prove that the fit was the smallest that works.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vantrel/engine/render/Camera.h"
#include "vantrel/engine/render/Layers.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "vantrel/engine/render/Screen.h"
#include "vantrel/presentation/PerspectiveCameraFitter.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel {
namespace {

using Engine::Camera;
using Engine::Layers;
using Engine::LogLevel;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Transform;
using Method = PerspectiveCameraFitter::FitMethod;

// The fixture defines the layer at this index, and the mask expected during fitting is built from
// the same constant, so the two cannot drift apart.
constexpr int kEmptyLayer = 8;

class PerspectiveCameraFitterTest : public Testing::RuntimeFixture {
protected:
    void SetUp() override {
        Rt().GetLayers().Define(kEmptyLayer, "Empty");
        // A square screen and a 90° camera at the origin looking along +Z: at depth d the
        // view spans -d..d both ways, so edges fall on exact pixels.
        Rt().GetScreen().SetSize(1000, 1000);
        camera = &MakeCamera("draw");
        // With 90 degrees, the 1000 pixels span 20 units at depth 10, or 50 pixels a unit: y = 8
        // lands on 500 + 400 = 900.
        camera->SetFieldOfView(90);
    }

    Camera& MakeCamera(const std::string& name) {
        return SceneObject::Create(name).AddComponent<Camera>();
    }

    // The name matters to the bound tests, which look for it in the logged warning.
    Ref<Transform> Locator(const std::string& name, const glm::vec3& at) {
        SceneObject& object = SceneObject::Create(name);
        object.GetTransform().SetPosition(at);
        return &object.GetTransform();
    }

    // Leaves subCameras empty; a test that needs them fills them in on the returned value before
    // calling Fit.
    PerspectiveCameraFitter::Settings Settings(Method method, std::vector<Ref<Transform>> locators,
                                               float uiTopOffset = 0) {
        PerspectiveCameraFitter::Settings s;
        s.fitMethod = method;
        s.locators = std::move(locators);
        s.drawCamera = camera;
        s.uiTopOffset = uiTopOffset;
        return s;
    }

    // The result can be read once this returns, because the Tick has already run the fitting. A
    // test that wants to see the state before that adds the component itself.
    PerspectiveCameraFitter& Fit(PerspectiveCameraFitter::Settings settings) {
        auto& fitter = SceneObject::Create("fitter").AddComponent<PerspectiveCameraFitter>(
            std::move(settings));
        Tick();
        return fitter;
    }

    // Half-open on both axes: pixel 0 is inside an area of width 1000, pixel 1000 is not. It
    // projects with the camera as it stands now, so a test can change the camera and ask again.
    bool Inside(const glm::vec3& world, const Engine::Rect& r) const {
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return p.x >= r.x && p.x < r.XMax() && p.y >= r.y && p.y < r.YMax();
    }

    // Set anew in SetUp for each test; the component belongs to its scene object, not to the
    // fixture.
    Camera* camera = nullptr;
};

TEST_F(PerspectiveCameraFitterTest, TheAreaRunsFromTheBottomEdgeToBelowTheUiBand) {
    struct Case {
        int width, height;
        float uiTopOffset;
        Engine::Rect expected;
    };
    const Case cases[] = {
        {1080, 2340, 240, {0, 0, 1080, 2047.5f}},  // band of 292.5 pixels
        {1080, 2340, 0, {0, 0, 1080, 2340}},
        {1000, 1000, 960, {0, 0, 1000, 500}},
    };
    for (const Case& c : cases) {
        Rt().GetScreen().SetSize(c.width, c.height);
        // No locators means nothing to fit, yet the area is still worked out. The band is
        // uiTopOffset / 1920 of the screen height: 960 is half, which leaves 500 of 1000 pixels.
        const PerspectiveCameraFitter& fitter =
            Fit(Settings(Method::FieldOfView, {}, c.uiTopOffset));
        EXPECT_EQ(fitter.ScreenRect(), c.expected)
            << c.width << " x " << c.height << ", " << c.uiTopOffset;
    }
}

TEST_F(PerspectiveCameraFitterTest, TheLeftAndBottomEdgesAreInsideTheRightAndTopOutside) {
    struct Case {
        const char* edge;
        glm::vec3 at;
        float expectedFieldOfView;
    };
    // At depth 10 these points project onto pixel 0 or pixel 1000. Pixel 1000 is just outside, and
    // one step of 0.1 degrees brings it to about 999.1, so a single step is expected.
    const Case cases[] = {
        {"left", {-10, 0, 10}, 90.0f},
        {"bottom", {0, -10, 10}, 90.0f},
        {"right", {10, 0, 10}, 90.0f + 0.1f},
        {"top", {0, 10, 10}, 90.0f + 0.1f},
    };
    for (const Case& c : cases) {
        // The "right" case leaves the camera at 90.1 degrees; without this reset, "top" would
        // already fit and take no step.
        camera->SetFieldOfView(90);
        Fit(Settings(Method::FieldOfView, {Locator(c.edge, c.at)}));
        EXPECT_FLOAT_EQ(camera->FieldOfView(), c.expectedFieldOfView) << c.edge;
    }
}

TEST_F(PerspectiveCameraFitterTest, ALocatorInTheUiBandWidensTheViewJustEnough) {
    // Band of 240/1920 of 1000 pixels: the area ends at 875. The locator starts at y 900.
    const glm::vec3 at(0, 8, 10);
    // Guards the test itself: if the locator began inside, no widening would be needed and the
    // checks below would say little.
    ASSERT_FALSE(Inside(at, {0, 0, 1000, 875}));
    auto subA = &MakeCamera("subA");
    auto subB = &MakeCamera("subB");
    auto settings =
        Settings(Method::FieldOfView, {Locator("low", {0, -2, 10}), Locator("high", at)}, 240);
    settings.subCameras = {subA, subB};
    const PerspectiveCameraFitter& fitter = Fit(settings);

    // The area ends 375 pixels above the centre, 0.75 of the half height. The locator's slope is 8
    // / 10, so the tangent of the half angle must exceed 0.8 / 0.75 = 1.067, which puts the field
    // of view near 93.7 degrees.
    const float fitted = camera->FieldOfView();
    EXPECT_GT(fitted, 93.0f);
    EXPECT_LT(fitted, 95.0f);
    EXPECT_TRUE(Inside(at, fitter.ScreenRect()));
    camera->SetFieldOfView(fitted - 0.1f);
    EXPECT_FALSE(Inside(at, fitter.ScreenRect())) << "one step fewer would not do";
    // Compared with the saved value, since the camera itself has just been set one step narrower.
    EXPECT_FLOAT_EQ(subA->FieldOfView(), fitted);
    EXPECT_FLOAT_EQ(subB->FieldOfView(), fitted);
}

TEST_F(PerspectiveCameraFitterTest, PullingTheCameraBackMovesOnlyItsLocalZ) {
    SceneObject& rig = SceneObject::Create("rig");
    // The parent's offset makes local and world z differ by 3, so code that mixed up the two would
    // be caught.
    rig.GetTransform().SetPosition({0, 0, 3});
    camera->GetTransform().SetParent(&rig.GetTransform(), false);
    camera->GetTransform().SetLocalPosition({0.5f, -0.25f, 0});
    Camera* sub = &MakeCamera("sub");
    sub->GetTransform().SetLocalPosition({7, 8, 9});
    // The locator is 8.25 above the camera, which sits at y -0.25. To come down to 0.75 of the
    // half height it needs a depth of about 8.25 / 0.75 = 11, so the camera moves back roughly 1
    // unit.
    const glm::vec3 at(0, 8, 13);  // 10 in front of the camera, in the band
    auto settings = Settings(Method::CameraPositionZ, {Locator("high", at)}, 240);
    settings.subCameras = {sub};
    const PerspectiveCameraFitter& fitter = Fit(settings);

    const glm::vec3 local = camera->GetTransform().LocalPosition();
    EXPECT_EQ(local.x, 0.5f);
    EXPECT_EQ(local.y, -0.25f);
    EXPECT_LT(local.z, -0.5f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 90.0f);
    EXPECT_TRUE(Inside(at, fitter.ScreenRect()));
    camera->GetTransform().SetLocalPosition(local + glm::vec3(0, 0, 0.1f));
    EXPECT_FALSE(Inside(at, fitter.ScreenRect())) << "one step fewer would not do";
    // The sub camera takes over the local z number alone. Its own x and y stay, and the rig's
    // offset is not added.
    EXPECT_EQ(sub->GetTransform().LocalPosition(), glm::vec3(7, 8, local.z));
}

TEST_F(PerspectiveCameraFitterTest, LocatorsAlreadyInsideChangeNothingButTheSubCamerasFollow) {
    for (Method method : {Method::FieldOfView, Method::CameraPositionZ}) {
        // Set again for each method, so that both rounds start from the same camera.
        camera->SetFieldOfView(70);
        camera->GetTransform().SetLocalPosition({1, 2, 3});
        Camera* sub = &MakeCamera("sub");
        sub->SetFieldOfView(20);
        sub->GetTransform().SetLocalPosition({4, 5, 6});
        auto settings = Settings(method, {Locator("a", {1, 2, 10}), Locator("b", {2, 1, 8})});
        settings.subCameras = {sub};
        Fit(settings);
        EXPECT_FLOAT_EQ(camera->FieldOfView(), 70.0f);
        EXPECT_EQ(camera->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
        // Sub cameras receive just the property the chosen method works on, even when no step was
        // taken; the other one keeps its own value.
        if (method == Method::FieldOfView) {
            EXPECT_FLOAT_EQ(sub->FieldOfView(), 70.0f);
            EXPECT_EQ(sub->GetTransform().LocalPosition(), glm::vec3(4, 5, 6));
        } else {
            EXPECT_FLOAT_EQ(sub->FieldOfView(), 20.0f);
            EXPECT_EQ(sub->GetTransform().LocalPosition(), glm::vec3(4, 5, 3));
        }
    }
}

TEST_F(PerspectiveCameraFitterTest, TheCameraDrawsOnlyTheEmptyLayerWhileItFits) {
    const std::int32_t own = Layers::MaskOf(0) | Layers::MaskOf(5);
    camera->SetCullingMask(own);
    // Adds the component without Fit, because the mask has to be seen before the Tick that
    // restores it.
    SceneObject::Create("fitter").AddComponent<PerspectiveCameraFitter>(
        Settings(Method::FieldOfView, {Locator("a", {0, 0, 10})}));
    EXPECT_EQ(camera->CullingMask(), Layers::MaskOf(kEmptyLayer));
    Tick();
    EXPECT_EQ(camera->CullingMask(), own);

    // Without an "Empty" layer it draws nothing in the meantime.
    Rt().GetLayers().Define(kEmptyLayer, "");
    SceneObject::Create("fitter").AddComponent<PerspectiveCameraFitter>(
        Settings(Method::FieldOfView, {}));
    EXPECT_EQ(camera->CullingMask(), Layers::Nothing);
    Tick();
    EXPECT_EQ(camera->CullingMask(), own);
}

TEST_F(PerspectiveCameraFitterTest, ALocatorThatCanNeverFitStopsTheFieldOfViewAtItsBound) {
    camera->SetCullingMask(Layers::MaskOf(3));
    Camera* sub = &MakeCamera("sub");
    // Just behind the camera, far to the side: mirrored far off the screen at any angle.
    auto settings = Settings(Method::FieldOfView,
                             {Locator("inside", {0, 0, 10}), Locator("behind", {10, 0, -0.01f})});
    settings.subCameras = {sub};
    Fit(settings);
    EXPECT_LE(camera->FieldOfView(), PerspectiveCameraFitter::FieldOfViewLimit);
    // Together with the line above, this pins the end to the last 0.1 degree step below the bound:
    // the search gives up near the limit instead of returning to the starting angle.
    EXPECT_GT(camera->FieldOfView(), PerspectiveCameraFitter::FieldOfViewLimit - 0.1f);
    EXPECT_FLOAT_EQ(sub->FieldOfView(), camera->FieldOfView());
    EXPECT_EQ(camera->CullingMask(), Layers::MaskOf(3));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'behind'"));
    // The warning must name the locators that are still outside, not the whole list.
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "'inside'"));
}

TEST_F(PerspectiveCameraFitterTest, ALocatorThatCanNeverFitStopsThePullBackAtItsBound) {
    // Looking along +X while pulled back along -Z, the locator only drifts further aside.
    camera->GetTransform().SetEulerAngles({0, 90, 0});
    Fit(Settings(Method::CameraPositionZ, {Locator("aside", {10, 0, 20})}));
    // Subtracts step by step, as the camera is moved, because the comparison is exact: a single
    // product of step and count could round differently in the last bits.
    float expected = 0;
    for (int i = 0; i < PerspectiveCameraFitter::PositionZStepLimit; ++i)
        expected -= PerspectiveCameraFitter::Step;
    EXPECT_EQ(camera->GetTransform().LocalPosition().z, expected);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'aside'"));
    // The mask was never set in this test, so its starting value has to return even though the fit
    // failed.
    EXPECT_EQ(camera->CullingMask(), Layers::Everything);
}

TEST_F(PerspectiveCameraFitterTest, AMissingLocatorIsAnErrorAndTheMaskStillComesBack) {
    Ref<Transform> gone = Locator("gone", {0, 0, 10});
    Engine::DestroyImmediate(gone->GetSceneObject());
    Fit(Settings(Method::FieldOfView, {gone}));
    // The error gives the locator's position in the list, 0 here. It is logged and does not escape
    // from Tick, and the mask is restored all the same.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "locator 0 is missing"));
    EXPECT_EQ(camera->CullingMask(), Layers::Everything);
}

}  // namespace
}  // namespace Vantrel

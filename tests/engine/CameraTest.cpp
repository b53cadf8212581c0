/*
 * Checks the camera's mapping between world space and screen pixels, and the rules for choosing
 * and filtering cameras. Points go from world to screen, with the depth kept in z, and back again,
 * either as a point or as a ray through a pixel. The expected pixels depend on the runtime's
 * screen size, so tests that need a particular size set it before they project. The remaining
 * tests cover refused lens settings, the choice of the main camera and the layer mask.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "vantrel/engine/render/Camera.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "vantrel/engine/render/Screen.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel::Engine {
namespace {

void ExpectVecNear(const glm::vec3& expected, const glm::vec3& actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << "x";
    EXPECT_NEAR(expected.y, actual.y, tolerance) << "y";
    EXPECT_NEAR(expected.z, actual.z, tolerance) << "z";
}

class CameraTest : public Testing::RuntimeFixture {
protected:
    Camera& MakeCamera(const glm::vec3& position, const glm::vec3& euler) {
        Rt();
        SceneObject& object = SceneObject::Create("camera");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(euler);
        return object.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ProjectsIntoPixelsFromTheBottomLeft) {
    Rt().GetScreen().SetSize(1000, 1000);
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    // Half of 90 degrees has a tangent of 1, so at depth 10 the view reaches 10 units each way and
    // the corners of the 1000-pixel screen are easy to name.
    camera.SetFieldOfView(90);  // the view spans ±depth at each edge
    EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);

    EXPECT_EQ(camera.WorldToScreenPoint({0, 0, 10}), glm::vec3(500, 500, 10));
    EXPECT_EQ(camera.WorldToScreenPoint({-10, -10, 10}), glm::vec3(0, 0, 10));
    EXPECT_EQ(camera.WorldToScreenPoint({10, 10, 10}), glm::vec3(1000, 1000, 10));
    // Behind the camera: negative depth, mirrored through the centre.
    ExpectVecNear({250, 750, -10}, camera.WorldToScreenPoint({5, -5, -10}), 1e-3f);
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    Rt().GetScreen().SetSize(1080, 2340);
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_FLOAT_EQ(camera.Aspect(), 1080.0f / 2340.0f);
    EXPECT_EQ(camera.PixelWidth(), 1080);
    EXPECT_EQ(camera.PixelHeight(), 2340);
    // Half the vertical span at depth 1 is tan(30°); the horizontal is scaled by the aspect.
    const glm::vec3 right = camera.WorldToScreenPoint(
        {std::tan(glm::radians(30.0f)) * 1080.0f / 2340.0f, std::tan(glm::radians(30.0f)), 1});
    // The point lies on the top right corner of the view at the default 60 degree field, so it
    // must land on the full pixel width and height.
    EXPECT_NEAR(right.x, 1080, 1e-2);
    EXPECT_NEAR(right.y, 2340, 1e-2);
}

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreenForATurnedCamera) {
    Rt().GetScreen().SetSize(1080, 1920);
    Camera& camera = MakeCamera({1, 8, -6}, {50, 20, 5});
    camera.SetFieldOfView(45);
    const glm::vec3 points[] = {{0, 0, 0}, {3, -1, 4}, {-2, 2, 1}};
    for (const glm::vec3& p : points) {
        // The z of the result is the depth, and ScreenToWorldPoint needs it to pick one point
        // among those that share the pixel.
        const glm::vec3 screen = camera.WorldToScreenPoint(p);
        EXPECT_GT(screen.z, 0);
        ExpectVecNear(p, camera.ScreenToWorldPoint(screen), 1e-4f);
    }
    // Depth is the distance along the view axis.
    const glm::vec3 ahead =
        camera.GetTransform().Position() + camera.GetTransform().Forward() * 7.0f;
    // A point straight ahead falls on the middle of the 1080 by 1920 screen, and its z equals the
    // 7 units travelled.
    ExpectVecNear({540, 960, 7}, camera.WorldToScreenPoint(ahead), 1e-2f);
}

TEST_F(CameraTest, RayThroughAPixelStartsOnTheNearPlane) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    // No size is set here, so this is the centre only while the default screen is 1080 by 1920.
    const Ray ray = camera.ScreenPointToRay({540, 960});
    // The origin is moved forward to the near plane and is not the camera's own position.
    ExpectVecNear({0, 0, camera.NearClipPlane()}, ray.origin, 1e-5f);
    ExpectVecNear({0, 0, 1}, ray.direction, 1e-5f);
    const glm::vec3 target(2, 3, 9);
    const glm::vec3 pixel = camera.WorldToScreenPoint(target);
    const Ray toTarget = camera.ScreenPointToRay({pixel.x, pixel.y});
    // The camera stands at the world origin, so the direction to the target is simply the target's
    // position, normalised.
    ExpectVecNear(glm::normalize(target), toTarget.direction, 1e-4f);
}

TEST_F(CameraTest, RejectsAFieldOfViewOrPlaneOutsideItsRange) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    // Both ends of the range are excluded. NaN is listed because every ordered comparison with it
    // is false, so a check such as "bad <= 0 || bad >= 180" would let it through.
    for (float bad : {0.0f, -1.0f, 180.0f, 200.0f, NAN}) {
        EXPECT_THROW(camera.SetFieldOfView(bad), std::invalid_argument) << bad;
    }
    EXPECT_THROW(camera.SetNearClipPlane(0), std::invalid_argument);
    EXPECT_THROW(camera.SetFarClipPlane(INFINITY), std::invalid_argument);
    // A refused value leaves the setting as it was, here the default of 60 degrees.
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 60.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCameraOnAnActiveObject) {
    // The order of creation matters: the disabled and the inactive camera come before the expected
    // one, so they would be chosen if their state were ignored.
    Camera& plain = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera& disabled = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera& inactive = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera& main = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera& later = MakeCamera({0, 0, 0}, {0, 0, 0});
    // Five cameras exist, but none has been marked as main, so there is no fallback to an ordinary
    // one.
    EXPECT_EQ(Camera::Main(), nullptr);
    (void)plain;
    disabled.SetMain(true);
    disabled.SetEnabled(false);
    inactive.SetMain(true);
    inactive.GetSceneObject().SetActive(false);
    main.SetMain(true);
    later.SetMain(true);
    EXPECT_EQ(Camera::Main(), &main);
    DestroyImmediate(main.GetSceneObject());
    // The choice follows the scene at once: with the first match gone, the next marked camera
    // takes over.
    EXPECT_EQ(Camera::Main(), &later);
}

TEST_F(CameraTest, DrawsTheLayersOfItsMask) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(camera.Draws(0));
    EXPECT_TRUE(camera.Draws(31));
    camera.SetCullingMask(Layers::MaskOf(8) | Layers::MaskOf(31));
    EXPECT_FALSE(camera.Draws(0));
    EXPECT_TRUE(camera.Draws(8));
    EXPECT_TRUE(camera.Draws(31));
    // Layers run from 0 to 31. Shifting a 32-bit value by 32 or by -1 is undefined in C++, so
    // numbers outside the range have to be answered without a shift.
    EXPECT_FALSE(camera.Draws(32));
    EXPECT_FALSE(camera.Draws(-1));
}

}  // namespace
}  // namespace Vantrel::Engine

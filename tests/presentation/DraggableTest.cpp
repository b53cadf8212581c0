/*
 * Drives a draggable piece with simulated pointer input and checks where it ends up. Each test
 * builds a camera and a piece with a collider, ticks once so the piece starts, then sets pointer
 * state and ticks again, since input takes effect only in a tick. The camera must be there before
 * that first tick, as the last test shows. Expected positions come from the camera's own
 * conversions between world and screen.
 */
#include <gtest/gtest.h>

#include "vantrel/engine/scene/BoxCollider.h"
#include "vantrel/engine/render/Camera.h"
#include "vantrel/engine/input/Input.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "vantrel/engine/render/Screen.h"
#include "vantrel/presentation/Draggable.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel {
namespace {

using Engine::BoxCollider;
using Engine::Camera;
using Engine::SceneObject;
using Engine::Transform;

class DraggableTest : public Testing::RuntimeFixture {
protected:
    // Fixes the screen so that its centre is (540, 960), which the expected positions rely on.
    void SetUp() override { Rt().GetScreen().SetSize(1080, 1920); }

    Camera& MainCamera(const glm::vec3& position, const glm::vec3& euler) {
        SceneObject& object = SceneObject::Create("camera");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(euler);
        Camera& camera = object.AddComponent<Camera>();
        camera.SetMain(true);
        return camera;
    }

    Transform& Piece(const glm::vec3& at) {
        SceneObject& object = SceneObject::Create("piece");
        object.GetTransform().SetPosition(at);
        object.AddComponent<BoxCollider>();
        object.AddComponent<Draggable>();
        return object.GetTransform();
    }

    // Takes the result of WorldToScreenPoint as it is and drops z, the depth.
    void PointerAt(const glm::vec3& screen) {
        Rt().GetInput().SetPointerPosition({screen.x, screen.y});
    }
    void Press() { Rt().GetInput().SetPointerPressed(true); }
    void Release() { Rt().GetInput().SetPointerPressed(false); }
};

TEST_F(DraggableTest, WithTheCameraLookingStraightDownThePieceStaysUnderThePointer) {
    Camera& camera = MainCamera({0, 10, 0}, {90, 0, 0});
    Transform& piece = Piece({1, 0, 2});
    Tick();  // Start
    // Puts the pointer on the piece, so that the press hits its collider.
    PointerAt(camera.WorldToScreenPoint(piece.Position()));
    Press();
    Tick();
    EXPECT_NEAR(piece.Position().x, 1, 1e-4f);
    EXPECT_NEAR(piece.Position().z, 2, 1e-4f);

    const glm::vec2 targets[] = {{700, 1200}, {100, 300}, {540, 960}};
    for (const glm::vec2& target : targets) {
        Rt().GetInput().SetPointerPosition(target);
        Tick();
        const glm::vec3 onScreen = camera.WorldToScreenPoint(piece.Position());
        EXPECT_NEAR(onScreen.x, target.x, 1e-2f);
        EXPECT_NEAR(onScreen.y, target.y, 1e-2f);
        // Compared exactly: the drag must leave the height alone, not work it out again.
        EXPECT_EQ(piece.Position().y, 0.0f);
    }
    // The last target is the screen centre, and the camera looks straight down from x 0, z 0, so
    // the piece ends there.
    EXPECT_NEAR(piece.Position().x, 0, 1e-4f);
    EXPECT_NEAR(piece.Position().z, 0, 1e-4f);
}

TEST_F(DraggableTest, WithATiltedCameraThePieceKeepsItsHeightAndFollowsAtItsDepth) {
    Camera& camera = MainCamera({0, 5, -5}, {45, 0, 0});
    Transform& piece = Piece({0, 0.5f, 0});
    Tick();
    PointerAt(camera.WorldToScreenPoint(piece.Position()));
    Press();
    Tick();

    // Up the screen, the unprojection at the piece's depth climbs and moves away; the
    // piece takes only the moving away.
    const glm::vec3 before = piece.Position();
    // Depth is taken before the move, since the drag unprojects the pointer at the depth the piece
    // had then.
    const float depth = camera.WorldToScreenPoint(before).z;
    const glm::vec2 pointer(540, 1500);
    Rt().GetInput().SetPointerPosition(pointer);
    Tick();
    const glm::vec3 unprojected = camera.ScreenToWorldPoint(glm::vec3(pointer, depth));
    EXPECT_GT(unprojected.y, before.y + 0.5f);
    EXPECT_NEAR(piece.Position().x, unprojected.x, 1e-4f);
    EXPECT_NEAR(piece.Position().z, unprojected.z, 1e-4f);
    EXPECT_GT(piece.Position().z, before.z + 0.5f);
    EXPECT_EQ(piece.Position().y, 0.5f);
}

TEST_F(DraggableTest, OnlyAPressOnThePieceDragsItAndOnlyUntilTheRelease) {
    Camera& camera = MainCamera({0, 10, 0}, {90, 0, 0});
    Transform& piece = Piece({0, 0, 0});
    Tick();
    PointerAt(camera.WorldToScreenPoint({3, 0, 3}));  // beside it
    Press();
    Tick();
    // Sliding onto the piece with the button still down must not pick it up.
    PointerAt(camera.WorldToScreenPoint({0, 0, 0}));
    Tick();
    EXPECT_EQ(piece.Position(), glm::vec3(0, 0, 0));

    // The release needs a tick of its own, or the next press would look like the old one still
    // held.
    Release();
    Tick();
    Press();
    Tick();
    PointerAt(camera.WorldToScreenPoint({2, 0, -1}));
    Tick();
    Release();
    Tick();
    const glm::vec3 dropped = piece.Position();
    EXPECT_NEAR(dropped.x, 2, 1e-4f);
    EXPECT_NEAR(dropped.z, -1, 1e-4f);
    PointerAt(camera.WorldToScreenPoint({-4, 0, 4}));
    Tick();
    // Exact equality, since after the release the pointer no longer moves the piece at all.
    EXPECT_EQ(piece.Position(), dropped);
}

TEST_F(DraggableTest, WithoutAMainCameraAtStartTheDragIsAnError) {
    Transform& piece = Piece({0, 0, 5});
    Tick();  // starts without a main camera
    Camera& camera = MainCamera({0, 0, 0}, {0, 0, 0});
    // The press does hit the piece: the camera at the origin looks along +z towards (0, 0, 5).
    // Having a camera now does not help, because the piece started without one.
    PointerAt(camera.WorldToScreenPoint(piece.Position()));
    Press();
    Tick();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no main camera"));
    EXPECT_EQ(piece.Position(), glm::vec3(0, 0, 5));
}

}  // namespace
}  // namespace Vantrel

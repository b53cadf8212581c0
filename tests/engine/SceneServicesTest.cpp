// Screen, layers, layout rectangles, colliders and delayed destruction.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "vantrel/engine/scene/BoxCollider.h"
#include "vantrel/engine/render/Layers.h"
#include "vantrel/engine/render/LayoutRect.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "vantrel/engine/render/Screen.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel::Engine {
namespace {

// Pins down the numbers and error cases of the scene-side services: screen safe area, layer names
// and masks, anchored layout rectangles, box ray casts and delayed destruction. Each test calls
// Rt() before anything else, even where the result is dropped, since objects are then created
// without naming a runtime. Services are driven through setters and read back at once, while
// destruction takes effect only as Tick advances game time. Expected values are worked out by hand
// from the inputs.
class SceneServicesTest : public Testing::RuntimeFixture {};

TEST_F(SceneServicesTest, SafeAreaFollowsTheScreenUntilSet) {
    Screen& screen = Rt().GetScreen();
    EXPECT_EQ(screen.SafeArea(), (Rect{0, 0, 1080, 1920}));
    screen.SetSize(1080, 2340);
    EXPECT_EQ(screen.SafeArea(), (Rect{0, 0, 1080, 2340}));
    screen.SetSafeArea({0, 66, 1080, 2208});
    screen.SetSize(2340, 1080);
    // An explicit area is neither rescaled nor clamped: it stays 2208 high although the screen is
    // now 1080 high.
    EXPECT_EQ(screen.SafeArea(), (Rect{0, 66, 1080, 2208}));
    screen.ResetSafeArea();
    EXPECT_EQ(screen.SafeArea(), (Rect{0, 0, 2340, 1080}));

    EXPECT_THROW(screen.SetSize(0, 100), std::invalid_argument);
    EXPECT_THROW(screen.SetSafeArea({0, -1, 10, 10}), std::invalid_argument);
    // NaN needs its own check, since a comparison such as NaN < 0 is false and would let it pass.
    EXPECT_THROW(screen.SetSafeArea({0, 0, NAN, 10}), std::invalid_argument);
    // The rejected calls leave the last good size in place.
    EXPECT_EQ(screen.Width(), 2340);
}

TEST_F(SceneServicesTest, LayersAreNamedByTheSceneAndMaskedByBit) {
    Layers& layers = Rt().GetLayers();
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    EXPECT_EQ(layers.NameToLayer("UI"), 5);
    EXPECT_EQ(layers.NameToLayer("Empty"), -1);
    // An unknown name adds no bit; its index of -1 must not reach the shift.
    EXPECT_EQ(layers.GetMask({"Empty"}), 0);

    layers.Define(9, "Empty");
    EXPECT_EQ(layers.NameToLayer("Empty"), 9);
    EXPECT_EQ(layers.LayerToName(9), "Empty");
    EXPECT_EQ(layers.GetMask({"Empty", "UI", "Nope"}), (1 << 9) | (1 << 5));
    // Layer 31 is the sign bit, so its mask is negative: test masks with != 0, not > 0.
    EXPECT_EQ(Layers::MaskOf(31), std::numeric_limits<std::int32_t>::min());

    // Layer 9 holds this name, and a second holder would make NameToLayer ambiguous.
    EXPECT_THROW(layers.Define(10, "Empty"), std::invalid_argument);
    EXPECT_THROW(layers.Define(32, "Far"), std::out_of_range);
    EXPECT_THROW(layers.LayerToName(-1), std::out_of_range);
    layers.Define(9, "");
    EXPECT_EQ(layers.NameToLayer("Empty"), -1);
}

TEST_F(SceneServicesTest, LayoutRectIsPlacedByItsAnchorsInItsParent) {
    Rt().GetScreen().SetSize(1000, 2000);
    SceneObject& panel = SceneObject::Create("panel");
    LayoutRect& outer = panel.AddComponent<LayoutRect>();
    // Stretched over the middle half of the screen, 10 units narrower on each side.
    outer.SetAnchorMin({0.25f, 0.25f});
    outer.SetAnchorMax({0.75f, 0.75f});
    outer.SetSizeDelta({-20, 0});
    // The anchors span x 250 to 750 and y 500 to 1500. The -20 is split evenly around the pivot,
    // so x starts at 260 and the width is 480.
    EXPECT_EQ(outer.RectInParent(), (Rect{260, 500, 480, 1000}));

    SceneObject& button = SceneObject::Create("button");
    button.GetTransform().SetParent(&panel.GetTransform());
    LayoutRect& inner = button.AddComponent<LayoutRect>();
    // Anchored at the parent's top-right corner, pivot there too, shifted left by 30.
    inner.SetAnchorMin({1, 1});
    inner.SetAnchorMax({1, 1});
    inner.SetPivot({1, 1});
    inner.SetSizeDelta({100, 50});
    inner.SetAnchoredPosition({-30, 0});
    EXPECT_EQ(inner.ParentSize(), glm::vec2(480, 1000));
    // The corner (480, 1000) shifted by -30 puts the pivot at (450, 1000); subtracting the size
    // gives (350, 950), measured within the panel, not the screen.
    EXPECT_EQ(inner.RectInParent(), (Rect{350, 950, 100, 50}));
}

TEST_F(SceneServicesTest, BoxColliderIsHitWhereTheRayEntersIt) {
    Rt();
    SceneObject& box = SceneObject::Create("box");
    box.GetTransform().SetPosition({0, 0, 10});
    box.GetTransform().SetLocalScale({2, 2, 2});
    // Centre and size are local: scale 2 turns centre z 0.5 into 1 and size 1 into 2, so z spans
    // 10 + 1 ± 1.
    BoxCollider& collider =
        box.AddComponent<BoxCollider>(glm::vec3(0, 0, 0.5f), glm::vec3(1, 1, 1));
    // World box: x, y in [-1, 1], z in [10, 12].
    const Ray straight{{0, 0, 0}, {0, 0, 1}};
    // Asserted, because the next line dereferences the optional.
    ASSERT_TRUE(collider.Raycast(straight, 100).has_value());
    EXPECT_NEAR(*collider.Raycast(straight, 100), 10.0f, 1e-5f);
    EXPECT_FALSE(collider.Raycast(straight, 9.5f).has_value());
    EXPECT_FALSE(collider.Raycast(Ray{{1.5f, 0, 0}, {0, 0, 1}}, 100).has_value());
    EXPECT_FALSE(collider.Raycast(Ray{{0, 0, 11}, {0, 0, 1}}, 100).has_value()) << "starts inside";
    EXPECT_FALSE(collider.Raycast(Ray{{0, 0, 0}, {0, 0, -1}}, 100).has_value()) << "points away";

    // Turned 45° about Y, the box's corner edge points at the ray's origin.
    box.GetTransform().SetEulerAngles({0, 45, 0});
    box.GetTransform().SetPosition({0, 0, 10});
    // With the centre back on the pivot, the turn leaves the box's middle at z = 10.
    collider.SetCenter({0, 0, 0});
    // The half side is 1, so the corner edge lies √2 before the middle, at about 8.586.
    EXPECT_NEAR(*collider.Raycast(straight, 100), 10.0f - std::sqrt(2.0f), 1e-4f);

    // A zero scale cannot be inverted; the cast must report a miss.
    box.GetTransform().SetLocalScale({0, 2, 2});
    EXPECT_FALSE(collider.Raycast(straight, 100).has_value());
}

TEST_F(SceneServicesTest, DelayedDestroyWaitsForGameTime) {
    Rt();
    SceneObject& object = SceneObject::Create("timed");
    Ref<SceneObject> handle(&object);
    Destroy(object, 0.5);
    // 1/64 is exact in binary, so 32 ticks add up to exactly 0.5 and the test can probe the
    // boundary itself.
    Tick(31, 1.0 / 64.0);  // 0.484 s
    EXPECT_TRUE(handle.IsAlive());
    Tick(1, 1.0 / 64.0);  // 0.5 s
    EXPECT_FALSE(handle.IsAlive());

    SceneObject& other = SceneObject::Create("now");
    Ref<SceneObject> otherHandle(&other);
    Destroy(other, 0.0);
    EXPECT_TRUE(otherHandle.IsAlive()) << "still there until the end of the frame";
    Tick();
    EXPECT_FALSE(otherHandle.IsAlive());
    EXPECT_THROW(Destroy(SceneObject::Create("nan"), std::nan("")), std::invalid_argument);
}

TEST_F(SceneServicesTest, DelayedDestroyRunsOnScaledTime) {
    Rt().SetTimeScale(0.5);
    SceneObject& object = SceneObject::Create("timed");
    Ref<SceneObject> handle(&object);
    Destroy(object, 1.0);
    // 1.5 s at half speed is 0.75 s of game time; unscaled, the object would already be gone.
    Tick(1, 1.5);
    EXPECT_TRUE(handle.IsAlive());
    // Adds 0.25 s, reaching exactly 1.0.
    Tick(1, 0.5);
    EXPECT_FALSE(handle.IsAlive());
}

}  // namespace
}  // namespace Vantrel::Engine

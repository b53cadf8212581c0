#include <gtest/gtest.h>

#include "vantrel/engine/render/LayoutRect.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "vantrel/engine/render/Screen.h"
#include "vantrel/presentation/SafeAreaFitter.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel {
namespace {

using Engine::LayoutRect;
using Engine::Rect;
using Engine::SceneObject;

class SafeAreaFitterTest : public Testing::RuntimeFixture {
protected:
    // A panel with zero offsets from its anchors, and its fitter.
    LayoutRect& MakePanel() {
        SceneObject& object = SceneObject::Create("safe area");
        LayoutRect& panel = object.AddComponent<LayoutRect>();
        panel.SetSizeDelta({0, 0});
        object.AddComponent<SafeAreaFitter>(&panel);
        return panel;
    }
};

TEST_F(SafeAreaFitterTest, AnchorsSpanTheSafeAreaAsFractionsOfTheScreen) {
    struct Case {
        Rect safeArea;
        glm::vec2 min, max;
    };
    const Case cases[] = {
        {{0, 66, 1080, 2208}, {0, 0.028205f}, {1, 0.971795f}},
        {{0, 0, 1080, 2340}, {0, 0}, {1, 1}},
        {{54, 117, 972, 2106}, {0.05f, 0.05f}, {0.95f, 0.95f}},
    };
    for (const Case& c : cases) {
        Rt().GetScreen().SetSize(1080, 2340);
        Rt().GetScreen().SetSafeArea(c.safeArea);
        LayoutRect& panel = MakePanel();
        Tick();
        EXPECT_NEAR(panel.AnchorMin().x, c.min.x, 1e-6f);
        EXPECT_NEAR(panel.AnchorMin().y, c.min.y, 1e-6f);
        EXPECT_NEAR(panel.AnchorMax().x, c.max.x, 1e-6f);
        EXPECT_NEAR(panel.AnchorMax().y, c.max.y, 1e-6f);
        // With zero offsets the panel covers exactly the safe area.
        const Rect placed = panel.RectInParent();
        EXPECT_NEAR(placed.x, c.safeArea.x, 1e-3f);
        EXPECT_NEAR(placed.y, c.safeArea.y, 1e-3f);
        EXPECT_NEAR(placed.width, c.safeArea.width, 1e-3f);
        EXPECT_NEAR(placed.height, c.safeArea.height, 1e-3f);
    }
}

TEST_F(SafeAreaFitterTest, AppliesOnlyWhenTheSafeAreaChanges) {
    Rt().GetScreen().SetSize(1080, 2340);
    Rt().GetScreen().SetSafeArea({0, 66, 1080, 2208});
    LayoutRect& panel = MakePanel();
    Tick();
    // Anchors moved by hand stay where they are while the safe area is unchanged, even
    // when the screen size alone changes.
    panel.SetAnchorMin({0.3f, 0.3f});
    Tick();
    Rt().GetScreen().SetSize(1000, 2000);
    Tick();
    EXPECT_EQ(panel.AnchorMin(), glm::vec2(0.3f, 0.3f));

    // A rotation: a new safe area is applied on the next frame.
    Rt().GetScreen().SetSize(2340, 1080);
    Rt().GetScreen().SetSafeArea({66, 0, 2208, 1080});
    Tick();
    EXPECT_NEAR(panel.AnchorMin().x, 0.028205f, 1e-6f);
    EXPECT_EQ(panel.AnchorMin().y, 0.0f);
    EXPECT_NEAR(panel.AnchorMax().x, 0.971795f, 1e-6f);
    EXPECT_EQ(panel.AnchorMax().y, 1.0f);
}

TEST_F(SafeAreaFitterTest, AZeroSafeAreaIsNeverApplied) {
    Rt().GetScreen().SetSafeArea({0, 0, 0, 0});
    LayoutRect& panel = MakePanel();
    Tick(3);
    EXPECT_EQ(panel.AnchorMin(), glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(panel.AnchorMax(), glm::vec2(0.5f, 0.5f));
}

}  // namespace
}  // namespace Vantrel

/*
 * These tests follow a pointer press from the input state to the behaviours on the object under
 * it. On the frame after a press, the main camera's view decides which collider is hit, nearest
 * first, and that object becomes the drag target. Its receivers then hear down once, drag on each
 * frame while the press lasts and up on release, all before the ordinary updates. The journal
 * keeps one list for all recorders, so the tests can check order across objects.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/scene/BoxCollider.h"
#include "vantrel/engine/render/Camera.h"
#include "vantrel/engine/input/Input.h"
#include "vantrel/engine/render/Layers.h"
#include "vantrel/engine/input/PointerDragReceiver.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "vantrel/engine/render/Screen.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel::Engine {
namespace {

struct Journal {
    std::vector<std::string> events;
};

class Recorder : public Behaviour, public PointerDragReceiver {
public:
    Recorder(Journal& j, std::string n) : journal(j), name(std::move(n)) {}
    void OnPointerDown() override { journal.events.push_back(name + " down"); }
    void OnPointerDrag() override { journal.events.push_back(name + " drag"); }
    void OnPointerUp() override { journal.events.push_back(name + " up"); }
    void Update() override { journal.events.push_back(name + " update"); }

private:
    Journal& journal;
    std::string name;
};

// It overrides the drag callback alone, so down and up pass without an error and the failure falls
// in the drag step.
class Thrower : public Behaviour, public PointerDragReceiver {
public:
    void OnPointerDrag() override { throw std::runtime_error("drag went wrong"); }
};

class PointerDragTest : public Testing::RuntimeFixture {
protected:
    void SetUp() override {
        // A square screen and a 90 degree view make positions easy to work out. Pixel (500, 500)
        // looks straight along +Z, and at distance 10 the view reaches 10 units to each side.
        Rt().GetScreen().SetSize(1000, 1000);
        SceneObject& cam = SceneObject::Create("camera");
        camera = &cam.AddComponent<Camera>();
        camera->SetMain(true);
        camera->SetFieldOfView(90);
    }

    // A unit box at (x, y, z) in front of the camera at the origin.
    SceneObject& Box(const std::string& name, const glm::vec3& at) {
        SceneObject& object = SceneObject::Create(name);
        object.GetTransform().SetPosition(at);
        object.AddComponent<BoxCollider>();
        object.AddComponent<Recorder>(journal, name);
        return object;
    }

    // This only changes the input state. The callbacks come with the next Frame.
    void Press(const glm::vec2& at) {
        Rt().GetInput().SetPointerPosition(at);
        Rt().GetInput().SetPointerPressed(true);
    }
    void Release() { Rt().GetInput().SetPointerPressed(false); }

    // Clearing first means the result holds the events of this one frame.
    std::vector<std::string> Frame() {
        journal.events.clear();
        Tick();
        return journal.events;
    }

    Camera* camera = nullptr;
    Journal journal;
};

using Events = std::vector<std::string>;

TEST_F(PointerDragTest, APressOnAColliderDragsItEveryFrameUntilTheRelease) {
    Box("box", {0, 0, 10});
    EXPECT_EQ(Frame(), (Events{"box update"}));
    Press({500, 500});
    EXPECT_EQ(Frame(), (Events{"box down", "box drag", "box update"}));
    Rt().GetInput().SetPointerPosition({900, 100});  // off the box: the drag goes on
    EXPECT_EQ(Frame(), (Events{"box drag", "box update"}));
    EXPECT_EQ(Rt().GetInput().DragTarget()->Name(), "box");
    Release();
    // The frame of the release brings up without another drag.
    EXPECT_EQ(Frame(), (Events{"box up", "box update"}));
    EXPECT_EQ(Frame(), (Events{"box update"}));
    EXPECT_EQ(Rt().GetInput().DragTarget(), nullptr);
}

TEST_F(PointerDragTest, APressBesideEveryColliderDragsNothingEvenWhenMovedOntoOne) {
    Box("box", {0, 0, 10});
    // Pixel (100, 100) is 400 of the 500 pixels from the centre to the edge, about 8 units off at
    // distance 10, while the box reaches half a unit.
    Press({100, 100});
    Frame();
    // The target is chosen when the press begins, so moving onto the box with the pointer held
    // down starts nothing.
    Rt().GetInput().SetPointerPosition({500, 500});
    EXPECT_EQ(Frame(), (Events{"box update"}));
}

TEST_F(PointerDragTest, TheNearestHitColliderIsDragged) {
    // The far box is created first, so creation order would pick the wrong one. The updates do
    // follow creation order, with far before near.
    Box("far", {0, 0, 20});
    Box("near", {0, 0, 5});
    Press({500, 500});
    EXPECT_EQ(Frame(), (Events{"near down", "near drag", "far update", "near update"}));
}

TEST_F(PointerDragTest, CollidersTheCameraDoesNotSeeAreSkipped) {
    Rt().GetLayers().Define(8, "Hidden");
    SceneObject& hidden = Box("hidden", {0, 0, 5});
    hidden.SetLayer(8);
    Box("seen", {0, 0, 20});
    // All three excluded boxes are nearer than the seen one at 20, so if any one of the exclusions
    // failed, it would take the press.
    SceneObject& inactive = Box("inactive", {0, 0, 3});
    inactive.SetActive(false);
    SceneObject& disabled = Box("disabled", {0, 0, 4});
    // Just the collider is off here. The object stays active, so its recorder still updates, and
    // the test therefore looks at the first event and not at the whole list.
    disabled.GetComponent<BoxCollider>()->SetEnabled(false);
    // Inverting the mask keeps every layer except 8.
    camera->SetCullingMask(~Layers::MaskOf(8));
    Press({500, 500});
    const Events events = Frame();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "seen down");
}

TEST_F(PointerDragTest, NoMainCameraMeansNoDrag) {
    Box("box", {0, 0, 10});
    camera->SetMain(false);
    Press({500, 500});
    EXPECT_EQ(Frame(), (Events{"box update"}));
}

TEST_F(PointerDragTest, AFailingReceiverIsLoggedAndTheOthersStillHear) {
    SceneObject& box = Box("box", {0, 0, 10});
    // The thrower sits between the two recorders, so the second one hears the drag only if the
    // exception is caught for each receiver.
    box.AddComponent<Thrower>();
    box.AddComponent<Recorder>(journal, "second");
    Press({500, 500});
    const Events events = Frame();
    EXPECT_EQ(events[0], "box down");
    EXPECT_EQ(events[1], "second down");
    EXPECT_EQ(events[2], "box drag");
    EXPECT_EQ(events[3], "second drag");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "drag went wrong"));
}

TEST_F(PointerDragTest, DestroyingTheDraggedObjectEndsTheDrag) {
    SceneObject& box = Box("box", {0, 0, 10});
    Press({500, 500});
    Frame();
    DestroyImmediate(box);
    EXPECT_EQ(Rt().GetInput().DragTarget(), nullptr);
    // The pointer is still down, but with the object gone there is nothing left to call.
    EXPECT_EQ(Frame(), Events{});
}

}  // namespace
}  // namespace Vantrel::Engine

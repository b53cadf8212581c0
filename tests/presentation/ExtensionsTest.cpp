/*
 * Checks the small free functions that read, set and add to single components of transforms,
 * layout rects and sprites, and those that act on scene objects and their children. Most setters
 * and adders must return the object they were given so that calls can be chained, which the tests
 * check by comparing addresses. The transform members are run from a table, each on a newly built
 * nested transform. Destruction is followed through behaviours that write their names to a shared
 * log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/render/LayoutRect.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "vantrel/engine/render/SpriteDrawer.h"
#include "vantrel/presentation/ComponentExtensions.h"
#include "vantrel/presentation/LayoutRectExtensions.h"
#include "vantrel/presentation/SceneObjectExtensions.h"
#include "vantrel/presentation/SpriteExtensions.h"
#include "vantrel/presentation/TransformExtensions.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel {
namespace {

using Engine::SceneObject;
using Engine::Transform;
using namespace TransformExtensions;

// Allows a small tolerance, since values that pass through a parent's rotation and scale do not
// come back bit for bit.
void ExpectVecNear(const glm::vec3& expected, const glm::vec3& actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << "x";
    EXPECT_NEAR(expected.y, actual.y, tolerance) << "y";
    EXPECT_NEAR(expected.z, actual.z, tolerance) << "z";
}

class ExtensionsTest : public Testing::RuntimeFixture {
protected:
    // A transform under a moved, turned and scaled parent, so that its world and local
    // values differ.
    Transform& Nested() {
        Rt();
        SceneObject& parent = SceneObject::Create("parent");
        // With this parent the child's local (1, 2, 3) is doubled to (2, 4, 6), turned to (6, 4,
        // -2) and moved to the world position (16, 24, 28), so a function that mixes up the two
        // spaces cannot pass.
        parent.GetTransform().SetPosition({10, 20, 30});
        parent.GetTransform().SetEulerAngles({0, 90, 0});
        parent.GetTransform().SetLocalScale({2, 2, 2});
        SceneObject& child = SceneObject::Create("child");
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        // Set after parenting, so these values are relative to the parent.
        child.GetTransform().SetLocalPosition({1, 2, 3});
        child.GetTransform().SetLocalEulerAngles({10, 20, 30});
        child.GetTransform().SetLocalScale({1, 1, 1});
        return child.GetTransform();
    }

    Transform& Plain(const glm::vec3& at) {
        Rt();
        SceneObject& object = SceneObject::Create("plain");
        object.GetTransform().SetPosition(at);
        return object.GetTransform();
    }
};

// Every generated per-component member of the transform families, against the property it
// must read and write.
struct AxisMember {
    const char* name;
    Transform& (*set)(Transform&, float);
    float (*get)(const Transform&);
    Transform& (*add)(Transform&, float);
    glm::vec3 (*property)(const Transform&);
    // Index into that vector: 0 for x, 1 for y, 2 for z.
    int axis;
};

glm::vec3 WorldPosition(const Transform& t) {
    return t.Position();
}
glm::vec3 LocalPos(const Transform& t) {
    return t.LocalPosition();
}
glm::vec3 WorldEuler(const Transform& t) {
    return t.EulerAngles();
}
glm::vec3 LocalEuler(const Transform& t) {
    return t.LocalEulerAngles();
}
glm::vec3 Scale(const Transform& t) {
    return t.LocalScale();
}

// Five families of three axes. A new member is covered only once it has a row here.
const AxisMember kAxisMembers[] = {
    {"X", SetX, X, AddX, WorldPosition, 0},
    {"Y", SetY, Y, AddY, WorldPosition, 1},
    {"Z", SetZ, Z, AddZ, WorldPosition, 2},
    {"LocalX", SetLocalX, LocalX, AddLocalX, LocalPos, 0},
    {"LocalY", SetLocalY, LocalY, AddLocalY, LocalPos, 1},
    {"LocalZ", SetLocalZ, LocalZ, AddLocalZ, LocalPos, 2},
    {"EulerAngleX", SetEulerAngleX, EulerAngleX, AddEulerAngleX, WorldEuler, 0},
    {"EulerAngleY", SetEulerAngleY, EulerAngleY, AddEulerAngleY, WorldEuler, 1},
    {"EulerAngleZ", SetEulerAngleZ, EulerAngleZ, AddEulerAngleZ, WorldEuler, 2},
    {"LocalEulerAngleX", SetLocalEulerAngleX, LocalEulerAngleX, AddLocalEulerAngleX, LocalEuler, 0},
    {"LocalEulerAngleY", SetLocalEulerAngleY, LocalEulerAngleY, AddLocalEulerAngleY, LocalEuler, 1},
    {"LocalEulerAngleZ", SetLocalEulerAngleZ, LocalEulerAngleZ, AddLocalEulerAngleZ, LocalEuler, 2},
    {"LocalScaleX", SetLocalScaleX, LocalScaleX, AddLocalScaleX, Scale, 0},
    {"LocalScaleY", SetLocalScaleY, LocalScaleY, AddLocalScaleY, Scale, 1},
    {"LocalScaleZ", SetLocalScaleZ, LocalScaleZ, AddLocalScaleZ, Scale, 2},
};

TEST_F(ExtensionsTest, EachTransformMemberChangesOnlyItsOwnComponent) {
    for (const AxisMember& m : kAxisMembers) {
        SCOPED_TRACE(m.name);
        // A new transform for each row, so that a change made by one row cannot hide a mistake in
        // the next.
        Transform& t = Nested();
        const glm::vec3 before = m.property(t);
        EXPECT_FLOAT_EQ(m.get(t), before[m.axis]);

        glm::vec3 expected = before;
        // For the angles, 40 and then 45 stay below 90 degrees, beyond which an x angle read back
        // from a rotation can appear as a different but equal set of angles.
        expected[m.axis] = 40;
        EXPECT_EQ(&m.set(t, 40), &t);
        ExpectVecNear(expected, m.property(t));

        // Added to the value just set, 40 + 5, with the other two components still as they were at
        // the start.
        expected[m.axis] += 5;
        EXPECT_EQ(&m.add(t, 5), &t);
        ExpectVecNear(expected, m.property(t));
        EXPECT_NEAR(m.get(t), 45, 1e-4f);
    }
}

TEST_F(ExtensionsTest, PlaneAndWholeSettersReplaceTheNamedComponentsInOrder) {
    struct Case {
        const char* name;
        std::function<Transform&(Transform&)> call;
        // Tells which position the call writes, and so which one is prepared and compared.
        bool local;
        glm::vec3 expected;  // from (5, 6, 7)
    };
    // The arguments differ from each other and from the start values, so a swap or a wrong axis
    // shows: SetYZ(1, 2) on (5, 6, 7) must give (5, 1, 2).
    const Case cases[] = {
        {"SetXZ", [](Transform& t) -> Transform& { return SetXZ(t, 1, 2); }, false, {1, 6, 2}},
        {"SetXY", [](Transform& t) -> Transform& { return SetXY(t, 1, 2); }, false, {1, 2, 7}},
        {"SetYZ", [](Transform& t) -> Transform& { return SetYZ(t, 1, 2); }, false, {5, 1, 2}},
        {"Set", [](Transform& t) -> Transform& { return Set(t, 1, 2, 3); }, false, {1, 2, 3}},
        {"SetLocalXZ",
         [](Transform& t) -> Transform& { return SetLocalXZ(t, 1, 2); },
         true,
         {1, 6, 2}},
        {"SetLocalXY",
         [](Transform& t) -> Transform& { return SetLocalXY(t, 1, 2); },
         true,
         {1, 2, 7}},
        {"SetLocalYZ",
         [](Transform& t) -> Transform& { return SetLocalYZ(t, 1, 2); },
         true,
         {5, 1, 2}},
        {"SetLocal",
         [](Transform& t) -> Transform& { return SetLocal(t, 1, 2, 3); },
         true,
         {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Nested();
        if (c.local) {
            t.SetLocalPosition({5, 6, 7});
        } else {
            t.SetPosition({5, 6, 7});
        }
        EXPECT_EQ(&c.call(t), &t);
        ExpectVecNear(c.expected, c.local ? t.LocalPosition() : t.Position());
    }
}

TEST_F(ExtensionsTest, TheTablesEdgeCasesAndChaining) {
    // Without a parent, world and local values agree, so exact comparison works here.
    Transform& t = Plain({5, 6, 7});
    EXPECT_EQ(&SetXZ(t, 1, 2), &t);
    EXPECT_EQ(t.Position(), glm::vec3(1, 6, 2));
    AddLocalScaleY(t, 0.5f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1, 1.5f, 1));
    // Runs from the inside out on (1, 6, 2): x becomes 2, y becomes -1, z becomes 12.
    AddZ(SetY(AddX(t, 1), -1), 10);
    EXPECT_EQ(t.Position(), glm::vec3(2, -1, 12));
    // A quarter turn about y swings forward from +z to +x.
    SetEulerAngleY(t, 90);
    ExpectVecNear({1, 0, 0}, t.Forward());
}

TEST_F(ExtensionsTest, LayoutRectFamilies) {
    Rt();
    Engine::LayoutRect& r = SceneObject::Create("ui").AddComponent<Engine::LayoutRect>();
    using namespace LayoutRectExtensions;
    r.SetAnchoredPosition({1, 2});
    r.SetSizeDelta({10, 20});
    EXPECT_EQ(&SetAnchoredX(r, 5), &r);
    EXPECT_EQ(r.AnchoredPosition(), glm::vec2(5, 2));
    SetAnchoredY(r, 6);
    // The free function, which must agree with the member of the same name.
    EXPECT_EQ(AnchoredPosition(r), glm::vec2(5, 6));
    EXPECT_EQ(AnchoredX(r), 5);
    EXPECT_EQ(AnchoredY(r), 6);
    // The inner call's result is the outer call's argument: (5, 6) becomes (5, 7), then (6, 7).
    AddAnchoredX(AddAnchoredY(r, 1), 1);
    EXPECT_EQ(r.AnchoredPosition(), glm::vec2(6, 7));
    EXPECT_EQ(&AddAnchoredPosition(r, 1, -1), &r);
    EXPECT_EQ(r.AnchoredPosition(), glm::vec2(7, 6));
    SetAnchoredPosition(r, 0, 0);
    EXPECT_EQ(r.AnchoredPosition(), glm::vec2(0, 0));

    EXPECT_EQ(&SetSizeX(r, 30), &r);
    SetSizeY(r, 40);
    EXPECT_EQ(r.SizeDelta(), glm::vec2(30, 40));
    EXPECT_EQ(SizeX(r), 30);
    EXPECT_EQ(SizeY(r), 40);
    AddSizeX(r, 1);
    AddSizeY(r, 2);
    EXPECT_EQ(&AddSize(r, 10, 10), &r);
    // Width is 30 + 1 + 10 and height 40 + 2 + 10.
    EXPECT_EQ(r.SizeDelta(), glm::vec2(41, 52));
    // The size calls must not have touched the position, zeroed before them.
    EXPECT_EQ(r.AnchoredPosition(), glm::vec2(0, 0));
}

TEST_F(ExtensionsTest, SpriteFamilyWithAddersThatReturnNothing) {
    Rt();
    Engine::SpriteDrawer& s = SceneObject::Create("sprite").AddComponent<Engine::SpriteDrawer>();
    using namespace SpriteExtensions;
    // Unlike the layout rect adders, these two cannot be chained; giving them a return value would
    // stop the test from compiling.
    static_assert(std::is_void_v<decltype(AddSizeX(s, 1))>);
    static_assert(std::is_void_v<decltype(AddSizeY(s, 1))>);
    EXPECT_EQ(&SetSizeX(s, 3), &s);
    EXPECT_EQ(&SetSizeY(s, 4), &s);
    EXPECT_EQ(Size(s), glm::vec2(3, 4));
    AddSizeX(s, 1);
    AddSizeY(s, -1);
    EXPECT_EQ(SizeX(s), 4);
    EXPECT_EQ(SizeY(s), 3);
    EXPECT_EQ(&SetSize(s, 7, 8), &s);
    EXPECT_EQ(s.Size(), glm::vec2(7, 8));
}

struct DestroyLog {
    std::vector<std::string> names;
};

// Writes its name to the log when its object is destroyed, so the log shows the order of
// destruction. It holds the log by reference, so the log must outlive it.
class Witness : public Engine::Behaviour {
public:
    Witness(DestroyLog& l, std::string n) : log(l), name(std::move(n)) {}
    void OnDestroy() override { log.names.push_back(name); }

private:
    DestroyLog& log;
    std::string name;
};

class ChildrenTest : public ExtensionsTest {
protected:
    Transform& Family() {
        Rt();
        SceneObject& parent = SceneObject::Create("parent");
        for (const char* name : {"c0", "c1", "c2"}) {
            SceneObject& child = SceneObject::Create(name);
            // The children are attached in name order, so c0 is child 0 and c2 the last.
            child.GetTransform().SetParent(&parent.GetTransform());
            child.AddComponent<Witness>(destroyed, name);
        }
        return parent.GetTransform();
    }
    DestroyLog destroyed;
};

TEST_F(ChildrenTest, DestroyChildrenGoesLastFirstAtTheEndOfTheFrame) {
    Transform& parent = Family();
    DestroyChildren(parent);
    // The call only schedules the destruction: until the tick the children stay attached and
    // alive, and no OnDestroy has run.
    EXPECT_EQ(parent.ChildCount(), 3u);
    EXPECT_TRUE(destroyed.names.empty());
    EXPECT_FALSE(parent.GetChild(0).GetSceneObject().IsDestroyed());
    Tick();
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_EQ(destroyed.names, (std::vector<std::string>{"c2", "c1", "c0"}));
    // Only the children go; the parent itself stays.
    EXPECT_FALSE(parent.GetSceneObject().IsDestroyed());
}

TEST_F(ChildrenTest, DestroyImmediateChildrenIsDoneWhenItReturns) {
    Transform& parent = Family();
    DestroyImmediateChildren(parent);
    // No Tick here: the children are detached, their OnDestroy has run and a search by name finds
    // nothing as soon as the call returns.
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_EQ(destroyed.names, (std::vector<std::string>{"c2", "c1", "c0"}));
    EXPECT_EQ(Rt().Find("c1"), nullptr);
}

TEST_F(ExtensionsTest, SetLayerRecursiveReachesEveryDescendant) {
    Rt();
    SceneObject& root = SceneObject::Create("root");
    SceneObject& child = SceneObject::Create("child");
    SceneObject& grandchild = SceneObject::Create("grandchild");
    // Left outside the tree, to show that the layer does not spread beyond the descendants.
    SceneObject& other = SceneObject::Create("other");
    child.GetTransform().SetParent(&root.GetTransform());
    grandchild.GetTransform().SetParent(&child.GetTransform());
    using namespace SceneObjectExtensions;
    SetLayerRecursive(root, 5);
    for (SceneObject* o : {&root, &child, &grandchild})
        EXPECT_EQ(o->Layer(), 5) << o->Name();
    EXPECT_EQ(other.Layer(), 0);
    // Layers run from 0 to 31, so 32 is the first one refused, and the grandchild keeps its 5.
    EXPECT_THROW(SetLayerRecursive(root, 32), std::out_of_range);
    EXPECT_EQ(grandchild.Layer(), 5);

    Hide(child);
    // Hiding clears the child's own flag; the grandchild is inactive only through its parent, so
    // showing the child brings it back.
    EXPECT_FALSE(child.ActiveSelf());
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
    Show(child);
    EXPECT_TRUE(grandchild.ActiveInHierarchy());
}

TEST_F(ExtensionsTest, ComponentExtensionsActOnTheLiveSceneObjectOnly) {
    Rt();
    using namespace ComponentExtensions;
    SceneObject& object = SceneObject::Create("target");
    auto& sprite = object.AddComponent<Engine::SpriteDrawer>();
    // Given a component, it switches the whole object that owns it.
    SetActive(&sprite, false);
    EXPECT_FALSE(object.ActiveSelf());
    SetActive(&sprite, true);
    EXPECT_TRUE(object.ActiveSelf());

    // The whole object goes, after the delay.
    Engine::Ref<SceneObject> handle(&object);
    Destroy(&sprite, 0.25f);
    // Steps of 1/64 second add up exactly in binary: 15 of them make 0.234375, short of the 0.25
    // delay, and the sixteenth reaches it.
    Tick(15, 1.0 / 64.0);
    EXPECT_TRUE(handle.IsAlive());
    Tick(1, 1.0 / 64.0);
    EXPECT_FALSE(handle.IsAlive());

    // Once destroyed, both do nothing.
    SceneObject& gone = SceneObject::Create("gone");
    // From here on the object is reached only through this handle, since the plain reference is no
    // longer valid after the destruction.
    Engine::Ref<Engine::Component> goneSprite(&gone.AddComponent<Engine::SpriteDrawer>());
    Engine::DestroyImmediate(gone);
    Tick();  // the memory is released too
    EXPECT_NO_THROW(SetActive(goneSprite, true));
    EXPECT_NO_THROW(Destroy(goneSprite, 0));
    // A handle that never pointed at anything is accepted in the same way as one whose target has
    // gone.
    EXPECT_NO_THROW(SetActive(Engine::Ref<Engine::Component>(), true));
}

}  // namespace
}  // namespace Vantrel

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "vantrel/engine/scene/EulerAngles.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel::Engine {
namespace {

void ExpectVecNear(const glm::vec3& expected, const glm::vec3& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << "x";
    EXPECT_NEAR(expected.y, actual.y, tolerance) << "y";
    EXPECT_NEAR(expected.z, actual.z, tolerance) << "z";
}

// Two quaternions are the same rotation when they agree up to sign.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

float AngleDistance(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// The order of the turns: Z first, then X, then Y, about the fixed axes.
TEST(EulerAngles, TurnsZThenXThenY) {
    struct Case {
        glm::vec3 angles;
        glm::vec3 input;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // about Y: +Z towards +X
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},   // about X: +Y towards +Z
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // about Z: +X towards +Y
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},  // X before Y
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},  // Z before Y
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // Z before X
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angles.x << ", " << c.angles.y << ", " << c.angles.z);
        ExpectVecNear(c.expected, QuaternionFromEuler(c.angles) * c.input);
    }
}

TEST(EulerAngles, ReadsBackTheAnglesOfARotation) {
    const glm::vec3 cases[] = {{0, 0, 0},    {10, 20, 30},   {300, 45, 200}, {45, 350, 10},
                               {89, 10, 20}, {271, 180, 90}, {0, 359, 1}};
    for (const glm::vec3& angles : cases) {
        SCOPED_TRACE(testing::Message() << angles.x << ", " << angles.y << ", " << angles.z);
        const glm::vec3 read = EulerFromQuaternion(QuaternionFromEuler(angles));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(read[axis], 0.0f);
            EXPECT_LT(read[axis], 360.0f);
            EXPECT_LT(AngleDistance(angles[axis], read[axis]), 1e-3f) << "axis " << axis;
        }
    }
}

TEST(EulerAngles, AnglesOutsideTheCanonicalRangeGiveTheSameRotation) {
    // x beyond ±90 and gimbal lock read back as other angles for the same rotation.
    const glm::vec3 cases[] = {
        {120, 30, 40}, {90, 30, 0}, {-90, 10, 50}, {90, 0, 45}, {-400, 725, 30}};
    for (const glm::vec3& angles : cases) {
        SCOPED_TRACE(testing::Message() << angles.x << ", " << angles.y << ", " << angles.z);
        const glm::quat q = QuaternionFromEuler(angles);
        ExpectSameRotation(q, QuaternionFromEuler(EulerFromQuaternion(q)));
    }
}

class TransformEulerTest : public Testing::RuntimeFixture {};

TEST_F(TransformEulerTest, WorldAnglesIncludeTheParentsTurn) {
    Rt();
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject& child = SceneObject::Create("child");
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    parent.GetTransform().SetLocalEulerAngles({0, 45, 0});
    child.GetTransform().SetLocalEulerAngles({0, 30, 0});

    ExpectVecNear({0, 75, 0}, child.GetTransform().EulerAngles(), 1e-3f);
    ExpectVecNear({0, 30, 0}, child.GetTransform().LocalEulerAngles(), 1e-3f);

    child.GetTransform().SetEulerAngles({0, 10, 0});
    ExpectVecNear({0, 325, 0}, child.GetTransform().LocalEulerAngles(), 1e-3f);
    ExpectVecNear({0, 10, 0}, child.GetTransform().EulerAngles(), 1e-3f);
}

}  // namespace
}  // namespace Vantrel::Engine

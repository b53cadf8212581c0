/*
 * These tests check the normals a mesh computes and the consistency it keeps between vertices,
 * triangles and normals. Vertices go in first, since triangle indices are checked against them,
 * and RecalculateNormals then derives one normal for each vertex from the triangles. A refused
 * call leaves the earlier data in place, and Clear lifts the constraints by emptying all three
 * lists.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "vantrel/engine/render/Mesh.h"

namespace Vantrel::Engine {
namespace {

void ExpectVecNear(const glm::vec3& expected, const glm::vec3& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}

TEST(Mesh, NormalsFaceTheViewerWhoSeesTheCornersClockwise) {
    // In the XY plane, seen from -Z (a camera looking along +Z): up, then right is clockwise.
    Mesh mesh;
    // The edges from vertex 0 are (0, 1, 0) and (1, 0, 0), and their cross product is (0, 0, -1),
    // which points back at the viewer.
    const std::vector<glm::vec3> vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh.SetVertices(vertices);
    mesh.SetTriangles(std::vector<std::int32_t>{0, 1, 2});
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.Normals().size(), 3u);
    for (const glm::vec3& n : mesh.Normals())
        ExpectVecNear({0, 0, -1}, n);

    // Swapping two corners reverses the winding, so the same triangle now faces +Z.
    mesh.SetTriangles(std::vector<std::int32_t>{0, 2, 1});
    mesh.RecalculateNormals();
    for (const glm::vec3& n : mesh.Normals())
        ExpectVecNear({0, 0, 1}, n);
}

TEST(Mesh, SharedVertexNormalIsAreaWeighted) {
    // Vertex 0 is shared by a large face looking -Z and a small one looking -X.
    Mesh mesh;
    const std::vector<glm::vec3> vertices = {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {0, 0, 1}};
    mesh.SetVertices(vertices);
    mesh.SetTriangles(std::vector<std::int32_t>{0, 1, 2, 0, 3, 1});
    mesh.RecalculateNormals();
    // Face normals scaled by twice the area: (0, 0, -4) and (-2, 0, 0).
    ExpectVecNear(glm::normalize(glm::vec3(-2, 0, -4)), mesh.Normals()[0]);
    // Vertices 2 and 3 each belong to one face and take its direction unmixed.
    ExpectVecNear({0, 0, -1}, mesh.Normals()[2]);
    ExpectVecNear({-1, 0, 0}, mesh.Normals()[3]);
}

TEST(Mesh, UnusedAndDegenerateVerticesGetZeroNormals) {
    Mesh mesh;
    // The first two corners coincide, so the triangle has no area and its cross product is zero.
    // Vertex 3 is in no triangle. Both cases leave a sum of length zero, and dividing by that
    // length would give NaN.
    const std::vector<glm::vec3> vertices = {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {5, 5, 5}};
    mesh.SetVertices(vertices);
    mesh.SetTriangles(std::vector<std::int32_t>{0, 1, 2});
    mesh.RecalculateNormals();
    for (const glm::vec3& n : mesh.Normals())
        ExpectVecNear({0, 0, 0}, n);
}

TEST(Mesh, RejectsTrianglesThatDoNotFitAndStaysUnchanged) {
    Mesh mesh;
    const std::vector<glm::vec3> vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh.SetVertices(vertices);
    mesh.SetTriangles(std::vector<std::int32_t>{0, 1, 2});

    // Two indices do not make whole triangles, which is an invalid argument and not an
    // out-of-range index.
    EXPECT_THROW(mesh.SetTriangles(std::vector<std::int32_t>{0, 1}), std::invalid_argument);
    try {
        // Positions count from zero over the whole list, so the sixth index is at position 5. Its
        // value 3 is one past the last of three vertices.
        mesh.SetTriangles(std::vector<std::int32_t>{0, 1, 2, 2, 1, 3});
        FAIL() << "an index past the vertices was accepted";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("index 3 at position 5"), std::string::npos)
            << e.what();
    }
    EXPECT_THROW(mesh.SetTriangles(std::vector<std::int32_t>{0, -1, 2}), std::out_of_range);
    // The first triangle of the refused list was valid, yet nothing of that list may have been
    // stored.
    EXPECT_EQ(mesh.Triangles(), (std::vector<std::int32_t>{0, 1, 2}));

    // Fewer vertices than the triangles use.
    EXPECT_THROW(mesh.SetVertices(std::vector<glm::vec3>{{0, 0, 0}, {1, 1, 1}}), std::out_of_range);
    EXPECT_EQ(mesh.VertexCount(), 3u);
}

TEST(Mesh, ClearEmptiesEverythingAndAllowsAFreshFill) {
    Mesh mesh;
    const std::vector<glm::vec3> vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh.SetVertices(vertices);
    mesh.SetTriangles(std::vector<std::int32_t>{0, 1, 2});
    mesh.RecalculateNormals();
    mesh.Clear();
    EXPECT_TRUE(mesh.Vertices().empty());
    EXPECT_TRUE(mesh.Triangles().empty());
    EXPECT_TRUE(mesh.Normals().empty());
    // No triangles are left to hold a smaller vertex list back.
    mesh.SetVertices(std::vector<glm::vec3>{{1, 2, 3}});
    EXPECT_EQ(mesh.VertexCount(), 1u);
}

TEST(Mesh, SetNormalsScalesEachDirectionAndChecksTheCount) {
    Mesh mesh;
    const std::vector<glm::vec3> vertices = {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}};
    mesh.SetVertices(vertices);
    // The second direction has length 5 and becomes (0.6, 0.8, 0). A zero direction has no unit
    // form and stays zero.
    mesh.SetNormals(std::vector<glm::vec3>{{0, 0, -4}, {3, 4, 0}, {0, 0, 0}});
    ASSERT_EQ(mesh.Normals().size(), 3u);
    ExpectVecNear({0, 0, -1}, mesh.Normals()[0]);
    ExpectVecNear({0.6f, 0.8f, 0}, mesh.Normals()[1]);
    EXPECT_EQ(mesh.Normals()[2], glm::vec3(0.0f));

    // There must be one normal for each vertex, and here one is given for three.
    EXPECT_THROW(mesh.SetNormals(std::vector<glm::vec3>{{0, 0, 1}}), std::invalid_argument);
    EXPECT_EQ(mesh.Normals().size(), 3u);
    ExpectVecNear({0, 0, -1}, mesh.Normals()[0]);

    // The sums of a mesh's faces give what RecalculateNormals gives.
    mesh.SetTriangles(std::vector<std::int32_t>{0, 1, 2});
    mesh.RecalculateNormals();
    const std::vector<glm::vec3> recalculated = mesh.Normals();
    // Each vertex is in this one triangle, so its sum is the face's product (0, 0, -4).
    const glm::vec3 face = glm::cross(vertices[1] - vertices[0], vertices[2] - vertices[0]);
    mesh.SetNormals(std::vector<glm::vec3>{face, face, face});
    // The comparison is exact, without a tolerance, so both ways must round alike.
    EXPECT_EQ(mesh.Normals(), recalculated);
}

}  // namespace
}  // namespace Vantrel::Engine

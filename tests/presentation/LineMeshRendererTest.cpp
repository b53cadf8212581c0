/*
 * Checks a ribbon builder that takes one cross-section at a time, two edge points and a middle
 * point, and joins neighbouring pairs of edge points with triangles. AddSegment grows lists kept
 * by the line itself; RenderMesh then brings the mesh in a MeshHolder up to date with them, and a
 * MeshDrawer draws that mesh. The tests therefore read both sides, the line's lists and the drawn
 * mesh, and compare them before and after RenderMesh and Clear. The fixture supplies a flat ribbon
 * simple enough for its indices and normals to be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "vantrel/engine/render/Mesh.h"
#include "vantrel/engine/render/MeshDrawer.h"
#include "vantrel/engine/render/MeshHolder.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "vantrel/presentation/LineMeshRenderer.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel {
namespace {

using Engine::Mesh;
using Engine::MeshDrawer;
using Engine::MeshHolder;
using Engine::SceneObject;
using Indices = std::vector<std::int32_t>;

class LineMeshRendererTest : public Testing::RuntimeFixture {
protected:
    // With no holder or drawer passed in, the line sets up both on its own object, which DrawnMesh
    // relies on.
    LineMeshRenderer& MakeLine() {
        Rt();
        return SceneObject::Create("line").AddComponent<LineMeshRenderer>();
    }

    // Looks on the line's own object and dereferences the result unchecked, so it suits lines from
    // MakeLine. Tests that pass in a holder from another object read that holder directly.
    static const Mesh& DrawnMesh(const LineMeshRenderer& line) {
        return *line.GetSceneObject().GetComponent<MeshHolder>()->GetMesh();
    }

    // The k-th step of a ribbon along +X in the XY plane, one unit wide.
    static LineMeshRenderer::Segment Step(float k) {
        // The order is edge point A, edge point B, middle point: Step(2) gives (2, 0, 0), (2, 1,
        // 0) and (2, 0.5, 0).
        return {glm::vec3(k, 0, 0), glm::vec3(k, 1, 0), glm::vec3(k, 0.5f, 0)};
    }
};

TEST_F(LineMeshRendererTest, BringsTheComponentsItNeedsAndAFreshMesh) {
    LineMeshRenderer& line = MakeLine();
    SceneObject& object = line.GetSceneObject();
    ASSERT_NE(object.GetComponent<MeshHolder>(), nullptr);
    ASSERT_NE(object.GetComponent<MeshDrawer>(), nullptr);
    EXPECT_EQ(line.Renderer(), object.GetComponent<MeshDrawer>());
    ASSERT_NE(object.GetComponent<MeshHolder>()->GetMesh(), nullptr);
    // Compares addresses, not contents: the drawer has to use the holder's own mesh, or later
    // updates would not be drawn.
    EXPECT_EQ(object.GetComponent<MeshDrawer>()->MeshToDraw(), &DrawnMesh(line));
    EXPECT_EQ(DrawnMesh(line).VertexCount(), 0u);
}

TEST_F(LineMeshRendererTest, WorksOnAuthoredComponentsOfAnotherObject) {
    Rt();
    SceneObject& holderObject = SceneObject::Create("holder");
    MeshHolder& holder = holderObject.AddComponent<MeshHolder>();
    MeshDrawer& drawer = holderObject.AddComponent<MeshDrawer>();
    LineMeshRenderer& line =
        SceneObject::Create("line").AddComponent<LineMeshRenderer>(&holder, &drawer);
    // With both parts given, the line must not add a holder of its own; the two vertices checked
    // below have to land in the given one.
    EXPECT_EQ(line.GetSceneObject().GetComponent<MeshHolder>(), nullptr);
    EXPECT_EQ(line.Renderer(), &drawer);
    line.AddSegment(Step(0));
    line.RenderMesh();
    EXPECT_EQ(holder.GetMesh()->VertexCount(), 2u);
}

TEST_F(LineMeshRendererTest, AGivenHolderWithoutADrawerIsKeptAndDrawnWhereItIs) {
    Rt();
    SceneObject& holderObject = SceneObject::Create("holder");
    MeshHolder& holder = holderObject.AddComponent<MeshHolder>();
    LineMeshRenderer& line =
        SceneObject::Create("line").AddComponent<LineMeshRenderer>(&holder, nullptr);
    EXPECT_EQ(line.GetSceneObject().GetComponent<MeshHolder>(), nullptr);  // none made here
    ASSERT_NE(line.Renderer(), nullptr);
    // The holder's object had no drawer before, so this one was added along with the line, beside
    // the holder rather than beside the line.
    EXPECT_EQ(line.Renderer(), holderObject.GetComponent<MeshDrawer>());
    line.AddSegment(Step(0));
    line.RenderMesh();
    EXPECT_EQ(holder.GetMesh()->VertexCount(), 2u);
    EXPECT_EQ(line.Renderer()->MeshToDraw(), holder.GetMesh());
}

TEST_F(LineMeshRendererTest, OneSegmentMakesTwoVerticesAndNoTriangle) {
    LineMeshRenderer& line = MakeLine();
    // Nine different coordinates make any mix-up visible: the first two points become the
    // vertices, in that order, while the third shows up in LastPoint and not in the mesh.
    line.AddSegment({glm::vec3(1, 2, 3), glm::vec3(4, 5, 6), glm::vec3(7, 8, 9)});
    line.RenderMesh();
    EXPECT_EQ(DrawnMesh(line).Vertices(), (std::vector<glm::vec3>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_TRUE(DrawnMesh(line).Triangles().empty());
    EXPECT_EQ(line.LastPoint(), glm::vec3(7, 8, 9));
    EXPECT_EQ(line.Offset(), 0);
}

TEST_F(LineMeshRendererTest, ThreeSegmentsStitchFourTriangles) {
    LineMeshRenderer& line = MakeLine();
    for (int k = 0; k < 3; ++k)
        line.AddSegment(Step(static_cast<float>(k)));
    // Each new pair adds two triangles over the previous pair, whose first vertex is o: (o, o+1,
    // o+2) and (o+1, o+3, o+2). Here o is 0 and then 2, and Offset ends at 4, the first vertex of
    // the last pair.
    const Indices expected = {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4};
    EXPECT_EQ(line.Triangles(), expected);
    EXPECT_EQ(line.Offset(), 4);
    EXPECT_EQ(line.Vertices().size(), 6u);
    EXPECT_EQ(line.LastPoint(), glm::vec3(2, 0.5f, 0));

    line.RenderMesh();
    EXPECT_EQ(DrawnMesh(line).Triangles(), expected);
    EXPECT_EQ(DrawnMesh(line).Vertices(), line.Vertices());
    ASSERT_EQ(DrawnMesh(line).Normals().size(), 6u);
}

TEST_F(LineMeshRendererTest, KeepsItsInvariantsAsItGrows) {
    LineMeshRenderer& line = MakeLine();
    // Every pair adds two vertices, and every pair after the first adds six indices. For n = 4
    // that is 8 vertices, 18 indices and an Offset of 6. At n = 1 the index count and the Offset
    // are both 0.
    for (int n = 1; n <= 6; ++n) {
        line.AddSegment(Step(static_cast<float>(n)));
        EXPECT_EQ(line.Points().size(), static_cast<std::size_t>(n));
        EXPECT_EQ(line.Vertices().size(), static_cast<std::size_t>(2 * n));
        EXPECT_EQ(line.Triangles().size(), static_cast<std::size_t>(6 * (n - 1)));
        EXPECT_EQ(line.Offset(), 2 * (n - 1));
    }
}

TEST_F(LineMeshRendererTest, TheOrderOfTheEdgePointsChoosesTheFacingSide) {
    // Seen by a camera looking along +Z, A below B while the line runs along +X puts each
    // triangle's corners clockwise: the ribbon faces the camera (normal -Z).
    LineMeshRenderer& line = MakeLine();
    // Worked out for triangle (0, 1, 2): its edges from vertex 0 are (0, 1, 0) and (1, 0, 0), and
    // their cross product is (0, 0, -1). Triangle (1, 3, 2) gives the same, so sharing vertices
    // does not tilt any normal.
    line.AddSegment(Step(0));
    line.AddSegment(Step(1));
    line.RenderMesh();
    for (const glm::vec3& n : DrawnMesh(line).Normals())
        EXPECT_EQ(n, glm::vec3(0, 0, -1));

    line.Clear();
    for (float k : {0.0f, 1.0f}) {
        const LineMeshRenderer::Segment s = Step(k);
        // Swapping the two edge points reverses the winding of both triangles, and with it the
        // sign of the normal; the middle point has no part in this.
        line.AddSegment({s[1], s[0], s[2]});
    }
    line.RenderMesh();
    for (const glm::vec3& n : DrawnMesh(line).Normals())
        EXPECT_EQ(n, glm::vec3(0, 0, 1));
}

TEST_F(LineMeshRendererTest, TheMeshChangesOnlyOnRenderMeshAndHoldsACopy) {
    LineMeshRenderer& line = MakeLine();
    line.AddSegment(Step(0));
    line.AddSegment(Step(1));
    EXPECT_EQ(DrawnMesh(line).VertexCount(), 0u) << "nothing drawn before RenderMesh";
    line.RenderMesh();
    // Added after RenderMesh, so the mesh must stay at two pairs (4 vertices, 6 indices) until the
    // next call. A mesh sharing the line's lists would already show 6 vertices.
    line.AddSegment(Step(2));
    EXPECT_EQ(DrawnMesh(line).VertexCount(), 4u);
    EXPECT_EQ(DrawnMesh(line).Triangles().size(), 6u);
    line.RenderMesh();
    EXPECT_EQ(DrawnMesh(line).VertexCount(), 6u);
}

TEST_F(LineMeshRendererTest, ClearEmptiesLineAndMeshAndTheNextLineStartsAfresh) {
    LineMeshRenderer& line = MakeLine();
    // An empty line has no last point to give and answers with the zero vector; Clear must bring
    // this back.
    EXPECT_EQ(line.LastPoint(), glm::vec3(0));
    for (int k = 0; k < 3; ++k)
        line.AddSegment(Step(static_cast<float>(k)));
    line.RenderMesh();
    line.Clear();
    EXPECT_EQ(line.LastPoint(), glm::vec3(0));
    EXPECT_EQ(line.Offset(), 0);
    EXPECT_TRUE(line.Points().empty());
    EXPECT_EQ(DrawnMesh(line).VertexCount(), 0u);
    EXPECT_TRUE(DrawnMesh(line).Triangles().empty());

    // The new pair must not be stitched to the old Step(2), and the indices must start again from
    // 0; leftovers of the old Offset would point past the two new pairs.
    line.AddSegment(Step(5));
    EXPECT_TRUE(line.Triangles().empty()) << "the first pair of a new line makes no triangle";
    line.AddSegment(Step(6));
    EXPECT_EQ(line.Triangles(), (Indices{0, 1, 2, 1, 3, 2}));
}

TEST_F(LineMeshRendererTest, DegenerateSegmentsAreKeptAsZeroAreaTriangles) {
    LineMeshRenderer& line = MakeLine();
    // All corners coincide, so each cross product is zero. The normals must come out as zero
    // vectors: dividing by a zero length would give NaN, which equals nothing and would fail the
    // comparison.
    const glm::vec3 p(1, 1, 1);
    line.AddSegment({p, p, p});
    line.AddSegment({p, p, p});
    line.RenderMesh();
    EXPECT_EQ(DrawnMesh(line).Triangles().size(), 6u);
    for (const glm::vec3& n : DrawnMesh(line).Normals())
        EXPECT_EQ(n, glm::vec3(0));
}

TEST_F(LineMeshRendererTest, AMissingMeshHolderIsAClearError) {
    LineMeshRenderer& line = MakeLine();
    line.AddSegment(Step(0));
    // The holder goes after the line was set up and given a segment, so the loss has to be noticed
    // in RenderMesh itself, as an exception rather than a null access.
    Engine::DestroyImmediate(*line.GetSceneObject().GetComponent<MeshHolder>());
    EXPECT_THROW(line.RenderMesh(), Engine::MissingObjectError);
}

// The normals the line keeps as it grows must be exactly those the mesh computes from its
// triangles: on a wavy, twisting ribbon with a degenerate (zero-area) step, after rebuilding
// with more segments added, and after Clear.
TEST_F(LineMeshRendererTest, NormalsAreExactlyThoseTheMeshComputes) {
    LineMeshRenderer& line = MakeLine();
    const auto wavy = [](int i) {
        const float x = static_cast<float>(i) * 0.37f;
        const float z = std::sin(x) * 3.0f;
        const float twist = std::cos(x * 1.7f) * 0.4f;
        // The two edge points lie on opposite sides of the middle point, and their tilt changes
        // with i, so neighbouring faces have different normals and the sums at shared vertices
        // really depend on every face.
        return LineMeshRenderer::Segment{glm::vec3(x, twist, z - 0.2f),
                                         glm::vec3(x, -twist, z + 0.2f), glm::vec3(x, 0, z)};
    };
    // Builds a second mesh from the drawn vertices and triangles and lets it compute its own
    // normals as the reference. The comparison by bytes also tells -0 from +0, which == would not.
    // An ASSERT in here leaves the lambda, not the test, so the label says which stage failed.
    const auto expectSameAsRecalculated = [&](const char* when) {
        Mesh recalculated;
        recalculated.SetVertices(DrawnMesh(line).Vertices());
        recalculated.SetTriangles(DrawnMesh(line).Triangles());
        recalculated.RecalculateNormals();
        const auto& drawn = DrawnMesh(line).Normals();
        ASSERT_EQ(drawn.size(), recalculated.Normals().size()) << when;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            // Bit for bit: the same sums in the same order.
            ASSERT_EQ(std::memcmp(&drawn[i], &recalculated.Normals()[i], sizeof(glm::vec3)), 0)
                << when << ": vertex " << i;
        }
    };
    for (int i = 0; i < 40; ++i)
        line.AddSegment(wavy(i));
    // With both pairs equal, the triangles run A, B, A and B, B, A.
    line.AddSegment(wavy(39));  // the same pair again: two zero-area faces
    line.RenderMesh();
    expectSameAsRecalculated("first build");
    // Continues the same line without Clear, from 41 pairs to 71, so normals already finished at
    // the old end must take in the faces added there.
    for (int i = 40; i < 70; ++i)
        line.AddSegment(wavy(i));
    line.RenderMesh();
    expectSameAsRecalculated("grown");
    line.Clear();
    line.AddSegment(wavy(5));
    line.RenderMesh();
    expectSameAsRecalculated("one pair after Clear");
    ASSERT_EQ(DrawnMesh(line).Normals().size(), 2u);
    // One pair has no face to add to its normals, yet each vertex still needs an entry, here zero.
    EXPECT_EQ(DrawnMesh(line).Normals()[0], glm::vec3(0.0f));
    for (int i = 6; i < 9; ++i)
        line.AddSegment(wavy(i));
    line.RenderMesh();
    expectSameAsRecalculated("rebuilt after Clear");
}

}  // namespace
}  // namespace Vantrel

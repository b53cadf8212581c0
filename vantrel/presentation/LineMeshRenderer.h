#pragma once
/// @class Vantrel::LineMeshRenderer
/// LineMeshRenderer: draws a line as a flat ribbon. The caller hands it, step by step, a path
/// point and the ribbon's two edge points there, and consecutive edge pairs are stitched into
/// a strip of triangles; the component computes no geometry of its own. The mesh is rebuilt
/// only on RenderMesh, so any number of segments can be added before one rebuild. All
/// coordinates are in the scene object's local space.

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "vantrel/engine/render/MeshDrawer.h"
#include "vantrel/engine/render/MeshHolder.h"
#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/scene/Object.h"

namespace Vantrel {

class LineMeshRenderer : public Engine::Behaviour {
public:
    /// First edge point, second edge point, path point. The order of the two edge points
    /// chooses the side of the ribbon that faces the viewer.
    using Segment = std::array<glm::vec3, 3>;

    /// The mesh holder and mesh drawer it works with. Left empty, they are those of its own
    /// scene object, added there when missing, as the components it cannot work without.
    explicit LineMeshRenderer(Engine::Ref<Engine::MeshHolder> meshHolder = {},
                              Engine::Ref<Engine::MeshDrawer> meshDrawer = {});

    /// The mesh-drawing component, or nullptr when it is gone.
    Engine::MeshDrawer* Renderer() const { return _meshDrawer.Get(); }
    /// The last path point added, or the zero vector for an empty line.
    glm::vec3 LastPoint() const;

    /// Appends a path point and its edge pair and, from the second pair on, the two
    /// triangles joining it to the previous pair. Constant time; the drawn mesh is unchanged.
    void AddSegment(const Segment& points);
    /// Rebuilds the held mesh from copies of the vertices and triangles, normals included.
    void RenderMesh();
    /// Empties the line and the held mesh: nothing is drawn until the next RenderMesh.
    void Clear();

    /// Looks the mesh holder and mesh drawer up on its own scene object, adding any that is
    /// missing.
    void Reset();

    /// The path points added so far.
    const std::vector<glm::vec3>& Points() const { return _points; }
    /// The edge points added so far, two per path point.
    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    /// The triangle indices of the strip, three per triangle.
    const std::vector<std::int32_t>& Triangles() const { return _triangles; }
    /// Index of the first vertex of the previous edge pair; 0 when empty.
    std::int32_t Offset() const { return _offset; }

    /// Gives the mesh holder the new, empty mesh this line builds.
    void Awake() override;
    /// Never: there is no Update, so it needs no frame of its own.
    Engine::FrameWake NextWake() override { return Engine::FrameWake::Never(); }

private:
    Engine::Mesh& heldMesh() const;

    Engine::Ref<Engine::MeshHolder> _meshHolder;
    Engine::Ref<Engine::MeshDrawer> _meshDrawer;
    std::vector<glm::vec3> _points;
    std::vector<glm::vec3> _vertices;
    std::vector<std::int32_t> _triangles;
    // Per vertex, the sum of the faces that use it, kept up to date by AddSegment in the
    // order the mesh would add them, so that RenderMesh needs no pass over the triangles.
    std::vector<glm::vec3> _normalSums;
    std::int32_t _offset = 0;
};

}  // namespace Vantrel

#pragma once
/// @class Vantrel::Engine::Mesh
/// Mesh: triangle geometry to draw: vertex positions, triangle corner indices into them (three
/// per triangle, the corner order fixing the side that faces the viewer) and vertex normals
/// recomputed from the triangles. Shared by the components that hold and draw it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace Vantrel::Engine {

class Mesh {
public:
    Mesh() = default;

    /// The vertex positions.
    const std::vector<glm::vec3>& Vertices() const { return vertices; }
    /// How many vertices there are.
    std::size_t VertexCount() const { return vertices.size(); }
    /// Copies the positions. Throws std::out_of_range when the current triangles refer to a
    /// vertex beyond the new count (clear the mesh or set the triangles first). The normals
    /// are dropped when the vertex count changes.
    void SetVertices(std::span<const glm::vec3> positions);

    /// The triangle corner indices, three per triangle.
    const std::vector<std::int32_t>& Triangles() const { return triangles; }
    /// Copies the indices. Throws std::invalid_argument when their count is not a multiple of
    /// three and std::out_of_range when one lies outside the vertices; the mesh is then
    /// unchanged.
    void SetTriangles(std::span<const std::int32_t> indices);

    /// One normal per vertex once recalculated; empty before, or after the vertices changed.
    const std::vector<glm::vec3>& Normals() const { return normals; }
    /// The normal of a vertex is the normalised sum of the faces that use it, each weighted
    /// by its area. A face (a, b, c) faces along cross(b - a, c - a): in the engine's
    /// left-handed space, towards a viewer who sees its corners clockwise. A vertex that no
    /// triangle uses, or only zero-area ones, gets the zero vector.
    void RecalculateNormals();
    /// Sets one normal per vertex from the given directions, each scaled to unit length as
    /// RecalculateNormals scales its sums (a zero vector stays zero). For a component that
    /// keeps the sums of its faces as it adds them: giving those sums yields exactly what
    /// RecalculateNormals would. Throws std::invalid_argument, leaving the mesh unchanged,
    /// when the count differs from the vertex count.
    void SetNormals(std::span<const glm::vec3> directions);

    /// Empties vertices, triangles and normals; the storage is kept for the next fill.
    void Clear();

private:
    std::vector<glm::vec3> vertices;
    std::vector<std::int32_t> triangles;
    std::vector<glm::vec3> normals;
    std::int32_t highestIndex = -1;  // of the triangles, -1 without any
};

}  // namespace Vantrel::Engine

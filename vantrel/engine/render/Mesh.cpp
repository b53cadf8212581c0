/*
 * Keeps a mesh's positions, triangle indices and normals consistent with one another. Input is
 * checked before anything is stored, so a rejected call leaves the mesh as it was. Positions go in
 * before the triangles, whose indices are checked against them, and normals are worked out last
 * from both. The highest index in use is remembered, so new positions can be checked without
 * scanning the triangles again.
 */
#include "vantrel/engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Vantrel::Engine {
namespace {

glm::vec3 unitLength(glm::vec3 normal) {
    const float lengthSquared = glm::dot(normal, normal);
    // A zero vector skips the division and comes back as zero. Otherwise (3, 0, 4), with squared
    // length 25, is scaled by 0.2 to (0.6, 0, 0.8).
    if (lengthSquared > 0)
        normal *= 1.0f / std::sqrt(lengthSquared);
    return normal;
}

}  // namespace

void Mesh::SetVertices(std::span<const glm::vec3> positions) {
    if (highestIndex >= 0 && static_cast<std::size_t>(highestIndex) >= positions.size()) {
        throw std::out_of_range("Mesh::SetVertices: the triangles refer to vertex " +
                                std::to_string(highestIndex) + " but only " +
                                std::to_string(positions.size()) + " vertices are given");
    }
    // With an equal count the old normals stay and describe the previous positions until they are
    // recalculated or set again.
    if (positions.size() != vertices.size())
        normals.clear();
    vertices.assign(positions.begin(), positions.end());
}

void Mesh::SetTriangles(std::span<const std::int32_t> indices) {
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument("Mesh::SetTriangles: " + std::to_string(indices.size()) +
                                    " indices do not make whole triangles");
    }
    // One branch-free pass (it vectorises), then a search only to name the culprit.
    std::int32_t lowest = 0;
    // Without indices, -1 passes the range check and becomes highestIndex, so SetVertices then
    // accepts any count.
    std::int32_t highest = -1;
    if (!indices.empty()) {
        lowest = indices[0];
        highest = indices[0];
        for (std::int32_t i : indices) {
            lowest = std::min(lowest, i);
            highest = std::max(highest, i);
        }
    }
    const auto count = static_cast<std::int64_t>(vertices.size());
    // With 4 vertices and indices 0, 1, 4, highest is 4, so the search finds index 4 at position
    // 2.
    if (lowest < 0 || highest >= count) {
        const auto bad = std::find_if(indices.begin(), indices.end(),
                                      [&](std::int32_t i) { return i < 0 || i >= count; });
        throw std::out_of_range("Mesh::SetTriangles: index " + std::to_string(*bad) +
                                " at position " + std::to_string(bad - indices.begin()) +
                                " is outside the " + std::to_string(count) + " vertices");
    }
    triangles.assign(indices.begin(), indices.end());
    highestIndex = highest;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    const glm::vec3* v = vertices.data();
    glm::vec3* n = normals.data();
    const std::int32_t* t = triangles.data();
    const std::size_t corners = triangles.size();
    // The unchecked accesses rely on the setters: the index count is a multiple of three and each
    // index lies within the vertices.
    for (std::size_t i = 0; i < corners; i += 3) {
        const std::int32_t a = t[i];
        const std::int32_t b = t[i + 1];
        const std::int32_t c = t[i + 2];
        // The cross product's length is twice the area: larger faces weigh more.
        const glm::vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (glm::vec3& normal : normals)
        normal = unitLength(normal);
}

void Mesh::SetNormals(std::span<const glm::vec3> directions) {
    if (directions.size() != vertices.size()) {
        throw std::invalid_argument("Mesh::SetNormals: " + std::to_string(directions.size()) +
                                    " normals for " + std::to_string(vertices.size()) +
                                    " vertices");
    }
    normals.resize(directions.size());
    std::transform(directions.begin(), directions.end(), normals.begin(), unitLength);
}

void Mesh::Clear() {
    vertices.clear();
    triangles.clear();
    normals.clear();
    // Otherwise SetVertices would still measure new positions against the triangles just removed.
    highestIndex = -1;
}

}  // namespace Vantrel::Engine

#include "presentation/LineMeshRenderer.h"

#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/Mesh.h"
#include "engine/SceneObject.h"

namespace Vantrel {

LineMeshRenderer::LineMeshRenderer(Engine::Ref<Engine::MeshHolder> meshHolder,
                                   Engine::Ref<Engine::MeshDrawer> meshDrawer)
    : _meshHolder(std::move(meshHolder)), _meshDrawer(std::move(meshDrawer)) {}

void LineMeshRenderer::Awake() {
    if (!_meshHolder || !_meshDrawer) {
        Reset();
    }
    _meshHolder->SetMesh(std::make_shared<Engine::Mesh>());
}

void LineMeshRenderer::Reset() {
    Engine::SceneObject& object = GetSceneObject();
    Engine::MeshHolder* holder = object.GetComponent<Engine::MeshHolder>();
    if (!holder) {
        holder = &object.AddComponent<Engine::MeshHolder>();
    }
    Engine::MeshDrawer* drawer = object.GetComponent<Engine::MeshDrawer>();
    if (!drawer) {
        drawer = &object.AddComponent<Engine::MeshDrawer>();
    }
    _meshHolder = holder;
    _meshDrawer = drawer;
}

glm::vec3 LineMeshRenderer::LastPoint() const {
    return _points.empty() ? glm::vec3(0.0f) : _points.back();
}

void LineMeshRenderer::AddSegment(const Segment& points) {
    // The new triangles reach _offset + 3; past that the indices would not fit.
    if (!_points.empty() && _offset > std::numeric_limits<std::int32_t>::max() - 3) {
        throw std::length_error(
            "LineMeshRenderer: the line has as many vertices as 32-bit indices can address");
    }
    _points.push_back(points[2]);
    _vertices.push_back(points[0]);
    _vertices.push_back(points[1]);
    if (_points.size() == 1) {
        _normalSums.assign(2, glm::vec3(0.0f));
        return;
    }
    const std::int32_t o = _offset;
    _triangles.push_back(o);
    _triangles.push_back(o + 1);
    _triangles.push_back(o + 2);
    _triangles.push_back(o + 1);
    _triangles.push_back(o + 3);
    _triangles.push_back(o + 2);
    // The two new faces, added to their corners' sums in the order of the triangles (as
    // Mesh::RecalculateNormals adds them, so that the result is the same to the bit). The
    // cross product's length is twice the area: larger faces weigh more.
    const std::size_t base = static_cast<std::size_t>(o);
    const glm::vec3* v = _vertices.data() + base;
    const glm::vec3 first = glm::cross(v[1] - v[0], v[2] - v[0]);
    const glm::vec3 second = glm::cross(v[3] - v[1], v[2] - v[1]);
    _normalSums[base] += first;
    _normalSums[base + 1] = (_normalSums[base + 1] + first) + second;
    _normalSums.push_back((glm::vec3(0.0f) + first) + second);
    _normalSums.push_back(glm::vec3(0.0f) + second);
    _offset += 2;
}

void LineMeshRenderer::RenderMesh() {
    Engine::Mesh& mesh = heldMesh();
    mesh.Clear();
    mesh.SetVertices(_vertices);
    mesh.SetTriangles(_triangles);
    mesh.SetNormals(_normalSums);
}

void LineMeshRenderer::Clear() {
    _offset = 0;
    _points.clear();
    _vertices.clear();
    _triangles.clear();
    _normalSums.clear();
    heldMesh().Clear();
}

Engine::Mesh& LineMeshRenderer::heldMesh() const {
    const Engine::MeshHolder* holder = _meshHolder.Get();
    if (!holder) {
        throw Engine::MissingObjectError("LineMeshRenderer on '" + GetSceneObject().Name() +
                                         "': its mesh holder has been destroyed");
    }
    Engine::Mesh* mesh = holder->GetMesh();
    if (!mesh) {
        throw std::logic_error("LineMeshRenderer on '" + GetSceneObject().Name() +
                               "': its mesh holder holds no mesh");
    }
    return *mesh;
}

}  // namespace Vantrel

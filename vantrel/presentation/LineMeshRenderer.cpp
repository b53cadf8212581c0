#include "vantrel/presentation/LineMeshRenderer.h"

#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

#include "vantrel/engine/render/Mesh.h"
#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel {

LineMeshRenderer::LineMeshRenderer(Engine::Ref<Engine::MeshHolder> meshHolder,
                                   Engine::Ref<Engine::MeshDrawer> meshDrawer)
    : _meshHolder(std::move(meshHolder)), _meshDrawer(std::move(meshDrawer)) {}

void LineMeshRenderer::Awake() {
    if (!_meshHolder) {
        Reset();
    } else if (!_meshDrawer) {
        // A given holder is kept; its mesh is drawn by a drawer on the holder's own object.
        Engine::SceneObject& object = _meshHolder->GetSceneObject();
        Engine::MeshDrawer* drawer = object.GetComponent<Engine::MeshDrawer>();
        _meshDrawer = drawer ? drawer : &object.AddComponent<Engine::MeshDrawer>();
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
    // Grown once per list and written in place: one capacity check each.
    const std::size_t first = _vertices.size();
    _vertices.resize(first + 2);
    _vertices[first] = points[0];
    _vertices[first + 1] = points[1];
    if (_points.size() == 1) {
        _normalSums.assign(2, glm::vec3(0.0f));
        return;
    }
    const std::int32_t o = _offset;
    const std::size_t corner = _triangles.size();
    _triangles.resize(corner + 6);
    std::int32_t* t = _triangles.data() + corner;
    t[0] = o;
    t[1] = o + 1;
    t[2] = o + 2;
    t[3] = o + 1;
    t[4] = o + 3;
    t[5] = o + 2;
    // The two new faces, added to their corners' sums in the order of the triangles (as
    // Mesh::RecalculateNormals adds them, so that the result is the same to the bit). The
    // cross product's length is twice the area: larger faces weigh more. The new pair is
    // read from the arguments rather than from the vertices just appended.
    const auto base = static_cast<std::size_t>(o);
    const glm::vec3 v0 = _vertices[base];
    const glm::vec3 v1 = _vertices[base + 1];
    const glm::vec3& v2 = points[0];
    const glm::vec3& v3 = points[1];
    const glm::vec3 face1 = glm::cross(v1 - v0, v2 - v0);
    const glm::vec3 face2 = glm::cross(v3 - v1, v2 - v1);
    _normalSums.resize(base + 4);
    glm::vec3* n = _normalSums.data() + base;
    n[0] += face1;
    n[1] = (n[1] + face1) + face2;
    n[2] = (glm::vec3(0.0f) + face1) + face2;
    n[3] = glm::vec3(0.0f) + face2;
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

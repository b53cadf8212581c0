/*
 * Builds a ribbon-shaped mesh from segments added one after another. AddSegment only collects
 * points, vertices and triangle indices; RenderMesh copies them into the holder's mesh, so added
 * segments reach it on the next RenderMesh. Awake puts that mesh in place, and both RenderMesh and
 * Clear throw when the holder has none.
 */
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
    if (!_meshHolder) {
        Reset();
    } else if (!_meshDrawer) {
        // A given holder is kept; its mesh is drawn by a drawer on the holder's own object.
        Engine::SceneObject& object = _meshHolder->GetSceneObject();
        Engine::MeshDrawer* drawer = object.GetComponent<Engine::MeshDrawer>();
        _meshDrawer = drawer ? drawer : &object.AddComponent<Engine::MeshDrawer>();
    }
    // A fresh mesh even for a given holder, so a mesh it held before is not overwritten by this
    // line.
    _meshHolder->SetMesh(std::make_shared<Engine::Mesh>());
}

// Reuses components already on the object, so a repeated call adds no second pair. Both references
// are replaced, including a drawer given without a holder.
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
    // The first segment has no predecessor to join: it leaves two vertices, no triangles and
    // _offset at 0.
    if (_points.size() == 1) {
        return;
    }
    // _offset is the previous segment's first vertex. The second segment gives (0,1,2) and
    // (1,3,2), the third (2,3,4) and (3,5,4); both triangles wind the same way, so their normals
    // agree on a flat ribbon.
    _triangles.push_back(_offset);
    _triangles.push_back(_offset + 1);
    _triangles.push_back(_offset + 2);
    _triangles.push_back(_offset + 1);
    _triangles.push_back(_offset + 3);
    _triangles.push_back(_offset + 2);
    _offset += 2;
}

void LineMeshRenderer::RenderMesh() {
    Engine::Mesh& mesh = heldMesh();
    mesh.Clear();
    mesh.SetVertices(_vertices);
    mesh.SetTriangles(_triangles);
    mesh.RecalculateNormals();
}

void LineMeshRenderer::Clear() {
    // Must return to 0 together with the lists, since the next segment's vertices start at index 0
    // again.
    _offset = 0;
    _points.clear();
    _vertices.clear();
    _triangles.clear();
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

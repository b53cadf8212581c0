/*
 * Keeps a tree of transforms in which each node stores only its local position, rotation and
 * scale, and works out world values by recursing through parent up to the root. Nothing is cached,
 * so a change to an ancestor shows at the next read, and a read costs more the deeper the node
 * sits. The world setters do the reverse: they turn a world value into a local one against the
 * current parent. The links run both ways, parent pointer and children list, and SetParent changes
 * the two together.
 */
#include "vantrel/engine/scene/Transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "vantrel/engine/scene/EulerAngles.h"
#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel::Engine {

// A component answers with its owner's transform, so owner must be set before this is called.
Transform& Component::GetTransform() const {
    return owner->GetTransform();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Re-attaching to the same parent changes nothing, not even the place among the siblings.
    if (newParent == parent)
        return;
    // Walks up from the new parent. Meeting this transform there would close a loop, and the
    // recursive world getters would never end. It throws before any link has changed.
    for (Transform* p = newParent; p; p = p->parent) {
        if (p == this)
            throw std::invalid_argument(
                "a transform cannot become a child of itself or of its descendant");
    }
    // Read while the old parent is still linked, since these getters go through parent.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    if (parent)
        parent->detachChild(this);
    parent = newParent;
    if (parent)
        parent->children.push_back(this);
    // The setters convert against parent, so they must run after the relinking. Without the flag
    // the local values stay and the world pose may shift: local (1,0,0) put under an unrotated,
    // unscaled parent at (10,0,0) lands at (11,0,0).
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // Divides per axis: world scale 6 under a parent scale of 2 gives local 3. On an axis
        // where the parent scale is 0 the world scale is stored as it is, which avoids dividing by
        // zero.
        localScale = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                               parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                               parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
    }
}

Transform& Transform::GetChild(std::size_t index) const {
    if (index >= children.size()) {
        throw std::out_of_range("child index " + std::to_string(index) + " is outside the " +
                                std::to_string(children.size()) + " children");
    }
    return *children[index];
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent)
        t = t->parent;
    return *t;
}

// Closes the gap without reordering the other children. The child's own parent pointer is left for
// the caller to update.
void Transform::detachChild(Transform* child) {
    children.erase(std::remove(children.begin(), children.end(), child), children.end());
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Applied right to left: scale, then rotation, then translation, and after that the parent's
    // matrix. Under an unrotated parent at (10,0,0) with scale 2, local position (1,0,0) ends at
    // (12,0,0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) *
                      glm::mat4_cast(localRotation) * glm::scale(glm::mat4(1.0f), localScale);
    return parent ? parent->LocalToWorldMatrix() * local : local;
}

glm::vec3 Transform::Position() const {
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

glm::quat Transform::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    // Undoes the parent's rotation first, so that Rotation(), which multiplies it back in front,
    // returns the requested one. Normalising keeps the stored quaternion at unit length.
    localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
}

glm::vec3 Transform::EulerAngles() const {
    return EulerFromQuaternion(Rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(QuaternionFromEuler(degrees));
}

glm::vec3 Transform::LocalEulerAngles() const {
    return EulerFromQuaternion(localRotation);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation = glm::normalize(QuaternionFromEuler(degrees));
}

glm::vec3 Transform::LossyScale() const {
    return parent ? parent->LossyScale() * localScale : localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    // The fourth component 1 makes the matrix's translation count, as a point needs.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

}  // namespace Vantrel::Engine

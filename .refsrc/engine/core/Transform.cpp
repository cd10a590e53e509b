/*
 * Derives world poses from local ones by walking up the parents, and writes world poses by
 * converting them back into the parent's space. The local position, rotation and scale are the
 * stored pose; the world matrix is a cache built on demand. Setters finish with Touch, which
 * counts the change on this object and drops the cache for its subtree. Writes from the simulation
 * drop the cache but leave the count alone.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Quat.h"

namespace engine {

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalized because the inverses and products elsewhere expect a unit quaternion, and
    // repeated Rotate calls would let rounding errors build up.
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

Matrix4x4 Transform::localToWorldMatrix() const {
    if (worldMatrixValid_) return worldMatrix_;
    // Scale applies first, then rotation, then translation: unrotated, with scale 2 and position x
    // = 5, a local x of 1 lands at 7.
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(Matrix4x4(1.0f), localScale_);
    worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldMatrixValid_ = true;
    return worldMatrix_;
}

void Transform::InvalidateWorldMatrix() {
    if (!worldMatrixValid_) return;
    worldMatrixValid_ = false;
    for (const auto& child : owner_.children_) child->transform().InvalidateWorldMatrix();
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Multiplies component by component and ignores rotation, so below a rotated, unevenly scaled
// parent it only approximates the real stretch.
Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves parent * local = q for local, hence the inverse on the left.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetWorldPoseRaw(p, q);
    Touch();
}

void Transform::SetWorldPoseFromSimulation(const Vector3& p, const Quaternion& q) {
    SetWorldPoseRaw(p, q);
}

// Leaves poseVersion_ to the caller. The cache is dropped here because SetWorldPoseFromSimulation
// does not call Touch.
void Transform::SetWorldPoseRaw(const Vector3& p, const Quaternion& q) {
    InvalidateWorldMatrix();
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    // A local delta is rotated but not scaled, so a delta of length 2 moves the object 2 world
    // units whatever its scale.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

Vector3 Transform::localEulerAngles() const {
    return Quat::EulerAngles(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(Quat::Euler(degrees));
}
Vector3 Transform::eulerAngles() const {
    return Quat::EulerAngles(rotation());
}
void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Quat::Euler(degrees));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    const Quaternion delta = Quat::Euler(eulerDegrees);
    // A delta on the left turns about the world axes, one on the right about the object's own.
    if (worldSpace)
        SetRotation(delta * rotation());
    else
        SetLocalRotation(localRotation_ * delta);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 dir = worldPoint - position();
    // Compares the squared length: a target closer than 1e-6 units gives no usable direction, so
    // the rotation stays.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 local = localPosition_ + localRotation_ * (localScale_ * p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    // Undoes TransformPoint in reverse order: with position 5 and scale 2, unrotated, 7 becomes 2
    // and then 1.
    return (glm::inverse(localRotation_) * (inParent - localPosition_)) / localScale_;
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    // Leaves out localPosition_, since a vector has a length and direction but no place.
    Vector3 local = localRotation_ * (localScale_ * v);
    return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return (glm::inverse(localRotation_) * inParent) / localScale_;
}

int Transform::childCount() const {
    return static_cast<int>(owner_.children_.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_.children_[index]->transform();
}

Transform* Transform::Find(const std::string& path) const {
    const auto slash = path.find('/');
    // For "a/b" the head is "a" and the recursion looks for "b"; without a slash the head is the
    // whole path.
    const std::string head = path.substr(0, slash);
    for (const auto& child : owner_.children_) {
        if (child->name() != head) continue;
        if (slash == std::string::npos) return &child->transform();
        // Siblings may share a name, so a miss below this one moves on to the next match.
        if (Transform* t = child->transform().Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// An object counts as its own child here, which also lets SetParent refuse to put an object under
// itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->owner_.children_ : owner_.scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &owner_) return static_cast<int>(i);
    return -1;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Cannot make an object a child of its own descendant.");
        return;
    }
    // Read before parent_ changes, because these values are worked out through the old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    Engine& engine = Engine::Current();
    const bool wasActive = owner_.activeInHierarchy_;
    // Holds the object while it is in neither the old list nor the new one.
    std::unique_ptr<GameObject> self = owner_.DetachFromOwner();
    parent_ = newParent;
    // An object without a new parent joins the active scene, which may differ from the one it
    // left.
    Scene* scene = newParent ? newParent->owner_.scene_ : engine.activeScene();
    if (newParent)
        newParent->owner_.children_.push_back(std::move(self));
    else
        scene->roots_.push_back(std::move(self));
    owner_.SetSceneRecursive(scene);

    if (worldPositionStays) {
        SetWorldPoseRaw(worldPos, worldRot);
        // Divides out the new parent's scale: a world scale of 6 under a parent of 2 becomes 3
        // locally.
        localScale_ = parent_ ? worldScale / parent_->lossyScale() : worldScale;
    }
    // Needed even when the local pose is kept, since a new parent changes the world matrix of the
    // whole subtree.
    Touch();
    owner_.RefreshActiveInHierarchy(wasActive);
}

}  // namespace engine

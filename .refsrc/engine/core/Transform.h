#pragma once
// Position, rotation and scale of a scene object relative to its parent. Every GameObject has
// exactly one; the hierarchy itself is owned by the objects (a parent owns its children).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local pose, relative to the parent.
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    // World pose.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);

    Vector3 forward() const { return rotation() * kVectorForward; }
    Vector3 right() const { return rotation() * kVectorRight; }
    Vector3 up() const { return rotation() * kVectorUp; }

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = kVectorUp);

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world pose unless worldPositionStays is false; the object becomes the last child.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(const std::string& childName) const;  // by name, "a/b" paths allowed
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;

    // Counts every pose change made by code, so physics can tell a teleport from its own moves.
    std::uint64_t poseVersion() const { return poseVersion_; }
    // For the physics step: writes the world pose without counting it as a teleport.
    void SetWorldPoseFromSimulation(const Vector3& p, const Quaternion& q);

private:
    friend class GameObject;
    friend class Engine;
    void Touch() {
        ++poseVersion_;
        InvalidateWorldMatrix();
    }
    void SetWorldPoseRaw(const Vector3& p, const Quaternion& q);
    // Forgets the cached world matrix here and below. A valid cache has valid caches all the way
    // up (one is only made after its parent's), so an invalid one has nothing valid below it.
    void InvalidateWorldMatrix();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    std::uint64_t poseVersion_ = 0;
    // localToWorldMatrix, kept until this or a parent moves (most objects never do).
    mutable Matrix4x4 worldMatrix_{1.0f};
    mutable bool worldMatrixValid_ = false;
};

}  // namespace engine

#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// +x right, +y up, +z forward; Euler angles in degrees compose z, then x, then y, and read back
// in [0, 360). World values are cached and recomputed when read after a local value up the chain
// changed: a change touches only the transform changed, and a read checks the chain's versions.
class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // World scale, ignoring any skew from rotated, non-uniformly scaled parents.
    Vector3 LossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }

    void Translate(Vector3 delta, bool relativeToSelf = true);
    void Rotate(Vector3 eulerDegrees, bool relativeToSelf = true);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::Up());

    Transform* Parent() const { return parent_; }
    // Re-parents; with keepWorld the world pose is kept, otherwise the local values are.
    // Parenting under a descendant (a cycle) is refused with an error.
    bool SetParent(Transform* parent, bool keepWorld = true);
    size_t ChildCount() const { return children_.size(); }
    Transform& Child(size_t index) const { return *children_[index]; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;
    Transform& Root();
    // Finds a descendant by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;

    // Changes whenever this transform's world pose may have changed: the sum of the own versions
    // up the chain, so a change of this transform or of any parent moves it on.
    uint32_t Version() const {
        uint32_t version = 0;
        for (const Transform* t = this; t; t = t->parent_) version += t->version_;
        return version;
    }

    // Asks the processor for the memory a read of this transform's version and world pose
    // starts with, so that a walk over many transforms can fetch a few ahead of the one it works on.
    void Prefetch() const { __builtin_prefetch(&version_); }
    // Asks for the local and world values as well, for a change or a world read to come.
    void PrefetchPose() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&version_);
        __builtin_prefetch(&localRotation_);
        __builtin_prefetch(&localToWorld_);
        __builtin_prefetch(&worldRotation_);
    }

protected:
    // Called after a local value changed; subclasses extend it.
    virtual void OnTransformChanged() {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class Runtime;
    // Counts a change of this transform's local values (or of its children list).
    void MarkDirty() { ++version_; }
    // Brings the cached world values up to date with the chain and returns Version().
    uint32_t UpdateWorld() const;

    // What the walk up the chain reads (for the version, the world values and the world scale)
    // shares the cache line after the component's own fields.
    // Own changes, offset on re-parenting so that Version() counts on from the old chain's.
    uint32_t version_ = 0;
    mutable uint32_t worldVersion_ = 0;  // Version() the cached world values were made for
    mutable bool worldValid_ = false;
    Transform* parent_ = nullptr;
    Vector3 localScale_ = Vector3::One();
    std::vector<Transform*> children_;
    Quaternion localRotation_;
    Vector3 localPosition_;

    mutable Matrix4x4 localToWorld_ = Matrix4x4::Identity();
    mutable Quaternion worldRotation_;
};

}  // namespace engine

namespace engine {
template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
        if (T* t = GetComponent<T>()) return t;
    for (size_t i = 0; i < transform_->ChildCount(); ++i)
        if (T* t = transform_->Child(i).Owner().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (includeInactive || activeInHierarchy_) GetComponents<T>(out);
    for (size_t i = 0; i < transform_->ChildCount(); ++i)
        transform_->Child(i).Owner().template GetComponentsInChildren<T>(out, includeInactive);
}
template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->Parent())
        if (T* c = t->Owner().template GetComponent<T>()) return c;
    return nullptr;
}
}  // namespace engine

/*
 * Caches a world pose per transform and edits the parent and child links. Each local change raises
 * the transform's own version; a world read walks to the root, sums the versions and rebuilds the
 * values whose sum differs from the one they were made for. World setters convert into the
 * parent's space and go through the local setters, which count the change and then notify the
 * subclass. SetParent keeps links, owning scene, version and active state in agreement, so the
 * order of its steps matters.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Freed objects never reach their relatives: the runtime and the scene detach them first.
Transform::~Transform() = default;

// Recurses to the root first, so the parent's cached values are current before they are multiplied
// in. With own versions of 3 for the parent and 2 here the sum is 5; a change of the parent makes
// it 6, which differs from worldVersion_ and rebuilds this one too.
uint32_t Transform::UpdateWorld() const {
    const uint32_t version = parent_ ? parent_->UpdateWorld() + version_ : version_;
    if (worldValid_ && version == worldVersion_) return version;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        localToWorld_ = parent_->localToWorld_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    worldVersion_ = version;
    worldValid_ = true;
    return version;
}

// The reference is to the cache, so a read after a later change overwrites what it shows.
const Matrix4x4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
    OnTransformChanged();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.Normalized();
    MarkDirty();
    OnTransformChanged();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
    OnTransformChanged();
}

Vector3 Transform::Position() const {
    UpdateWorld();
    return localToWorld_.GetPosition();
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetRotation(q);
    SetPosition(p);
}

Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

// A relative delta is rotated but not scaled: (0, 0, 2) moves two world units along the object's
// forward even when its scale is 3.
void Transform::Translate(Vector3 delta, bool relativeToSelf) {
    SetPosition(Position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, bool relativeToSelf) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeToSelf)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * Rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 forward = worldTarget - Position();
    // A target less than 1e-6 units away gives no usable direction, so the rotation stays.
    if (forward.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

// A transform counts as a child of itself, which is how SetParent also refuses to parent one to
// itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->Owner().Name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // A failed match moves on to the next sibling: for "a/b" with two children named a, the
        // second is searched when the first has no b.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>();
    if (parent_) {
        auto it = std::find(list.begin(), list.end(), this);
        return static_cast<int>(it - list.begin());
    }
    const Scene& scene = Owner().GetScene();
    for (size_t i = 0; i < scene.roots_.size(); ++i)
        if (scene.roots_[i] == &Owner()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // The item is already out of the list here, so index is its final place: in A, B, C,
        // moving A to 1 gives B, A, C, and a larger index puts it last.
        size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
    };
    if (parent_)
        move(parent_->children_, this);
    else
        move(Owner().GetScene().roots_, &Owner());
}

bool Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return true;
    SceneObject& self = Owner();
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("SetParent refused: the new parent is this transform or one of its children", &self);
        return false;
    }
    // World values and the version must be read while the old parent is still linked.
    Vector3 worldPosition = keepWorld ? Position() : Vector3();
    Quaternion worldRotation = keepWorld ? Rotation() : Quaternion();
    Vector3 worldScale = keepWorld ? LossyScale() : Vector3();

    const uint32_t oldVersion = Version();
    Scene& oldScene = self.GetScene();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        oldScene.RemoveRoot(self);
    }
    parent_ = newParent;
    Scene& newScene = newParent ? newParent->Owner().GetScene() : oldScene;
    if (&newScene != &oldScene) {
        // A child always belongs to its root's scene: move the whole subtree.
        std::vector<SceneObject*> subtree;
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            subtree.push_back(&t->Owner());
            for (Transform* c : t->children_) stack.push_back(c);
        }
        for (SceneObject* o : subtree) newScene.Adopt(oldScene.Release(*o));
    }
    if (newParent)
        newParent->children_.push_back(this);
    else
        newScene.AddRoot(self);

    if (keepWorld) {
        if (parent_) {
            Vector3 parentScale = parent_->LossyScale();
            auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
            localPosition_ = parent_->InverseTransformPoint(worldPosition);
            localRotation_ = (Quaternion::Inverse(parent_->Rotation()) * worldRotation).Normalized();
            // A world scale of 2 under a parent scale of 4 becomes 0.5; on an axis where the
            // parent's scale is 0, the world scale is stored as it is.
            localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                           safeDiv(worldScale.z, parentScale.z)};
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    // The version counts on from the old chain's by one, and so do the descendants'.
    version_ = oldVersion + 1 - (parent_ ? parent_->Version() : 0);
    OnTransformChanged();

    Runtime* r = Runtime::Current();
    // Activation comes last, when links, scene and pose are final.
    bool parentActive = newParent ? newParent->Owner().ActiveInHierarchy() : newScene.IsLoaded();
    bool shouldBeActive = self.ActiveSelf() && parentActive && !self.IsDestroyPending();
    if (r && shouldBeActive && !self.ActiveInHierarchy())
        r->Activate(self);
    else if (r && !shouldBeActive && self.ActiveInHierarchy())
        r->Deactivate(self);
    return true;
}

}  // namespace engine

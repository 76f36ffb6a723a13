/*
 * Shared collider behaviour: enabling enters the collider into the current runtime's PhysicsWorld,
 * disabling or destroying removes it, and setters that change the shape ask that world for a
 * rebuild. A null world_ means it is in no world, and those requests then do nothing.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include "engine/assets/ContentError.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

Collider::~Collider() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::SetCenter(Vector3 c) {
    center = c;
    Refresh();
}

void Collider::SetTrigger(bool trigger) {
    // An unchanged flag returns early and spares a rebuild.
    if (trigger == isTrigger) return;
    isTrigger = trigger;
    Refresh();
}

RigidBody* Collider::AttachedRigidbody() const { return Owner().GetComponentInParent<RigidBody>(); }

// Boxes the eight transformed corners of the local extents, so a rotated shape may get a box
// larger than its tightest fit.
Bounds Collider::GetBounds() const {
    const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
    const Vector3 e = LocalExtents();
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs: i = 5 is binary 101, giving +x, -y, +z.
        const Vector3 corner = center + Vector3{i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z};
        const Vector3 p = m.MultiplyPoint3x4(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return Bounds::FromMinMax(lo, hi);
}

btTransform Collider::ShapePose() const {
    const Transform& t = GetTransform();
    const Quaternion rotation = t.Rotation();
    // Position and rotation carry no scale, so the centre is scaled first, along the object's own
    // axes, and then rotated.
    return ToBt(t.Position() + rotation * Vector3::Scale(center, t.LossyScale()), rotation);
}

void Collider::OnEnable() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    runtime->GetSystem<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::OnValidate() {
    // SizeProblem messages must keep a space after the field name, as the text before the first
    // space becomes the reported field.
    const std::string problem = SizeProblem();
    // The problem starts with the name of the field it is about.
    if (!problem.empty())
        throw InvalidFieldError(std::string(TypeName()) + "." + problem.substr(0, problem.find(' ')), problem);
}

void Collider::Refresh() {
    if (world_) world_->RebuildCollider(*this);
}

}  // namespace engine

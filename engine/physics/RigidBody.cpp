/*
 * Wraps one Bullet rigid body and keeps it in line with the component's fields. Setters store a
 * field, then ApplyMassProperties or ApplyDamping derives the Bullet state from the fields again.
 * Awake places the body at its transform, and OnEnable and OnDisable move it in and out of the
 * physics world. The getters read pose and velocity back from Bullet, not from the transform.
 * Forces and velocities are ignored while the body is kinematic and wake it otherwise.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/assets/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// The body starts on the empty shape, as Bullet needs some shape and there are no colliders yet.
// It holds the shapes by raw pointer, and body_ is declared after them, so it is destroyed first.
RigidBody::RigidBody() : compound_(std::make_unique<btCompoundShape>(false)), empty_(std::make_unique<btEmptyShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0, nullptr, empty_.get());
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    body_->setUserIndex(PhysicsWorld::kBodyObject);
    // Below Bullet's defaults (0.8 and 1.0), so slow motion is simulated for longer before the
    // body may sleep.
    body_->setSleepingThresholds(0.1f, 0.1f);
}

RigidBody::~RigidBody() {
    if (world_) world_->RemoveBody(*this);
}

void RigidBody::Awake() {
    body_->setWorldTransform(ToBt(GetTransform().Position(), GetTransform().Rotation()));
    ApplyMassProperties();
    ApplyDamping();
}

void RigidBody::OnEnable() {
    if (Runtime* runtime = Runtime::Current()) runtime->GetSystem<PhysicsWorld>().AddBody(*this);
}

void RigidBody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void RigidBody::OnValidate() {
    // Written as a negated test so that NaN is refused too.
    if (!(mass > 0)) throw InvalidFieldError("RigidBody.mass", "mass must be positive, got " + std::to_string(mass));
    if (drag < 0) throw InvalidFieldError("RigidBody.drag", "drag must not be negative");
    if (angularDrag < 0) throw InvalidFieldError("RigidBody.angularDrag", "drag must not be negative");
    // Room for every collider below, made when the body is loaded, so a body or a collider first
    // activated in play joins the world without allocating.
    std::vector<Collider*> below;
    Owner().GetComponentsInChildren<Collider>(below, true);
    // Either list may end up with all of these colliders, so both get the full count.
    parts_.reserve(below.size());
    riders_.reserve(below.size());
}

// A bad value at run time is logged and the old mass kept, where OnValidate throws.
void RigidBody::SetMass(float m) {
    if (!(m > 0)) {
        Log::Error("RigidBody mass must be positive, got " + std::to_string(m), this);
        return;
    }
    mass = m;
    ApplyMassProperties();
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic) return;
    isKinematic = kinematic;
    // Bullet sorts bodies by kind when they are added, so a body already in the world has to
    // change through it.
    if (world_)
        world_->ChangeBodyKind(*this);
    else
        ApplyMassProperties();
}

// The mass update also wakes a dynamic body, so a sleeping one begins to fall when gravity is
// turned on.
void RigidBody::SetUseGravity(bool gravity) {
    useGravity = gravity;
    ApplyMassProperties();
}

void RigidBody::SetDrag(float d) {
    drag = std::max(d, 0.0f);
    ApplyDamping();
}

void RigidBody::SetAngularDrag(float d) {
    angularDrag = std::max(d, 0.0f);
    ApplyDamping();
}

void RigidBody::ApplyMassProperties() {
    const bool dynamic = !isKinematic;
    int flags = body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body_->setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        // Zero inertia would make Bullet ignore torque. A mass of 2 gives 0.2 per axis, as for a
        // solid sphere of radius 0.5.
        if (parts_.empty())  // a small sphere's worth, so it can still turn
            inertia = btVector3(1, 1, 1) * static_cast<btScalar>(0.1 * mass);
        else
            body_->getCollisionShape()->calculateLocalInertia(mass, inertia);
    }
    body_->setMassProps(dynamic ? mass : 0.0f, inertia);
    // setMassProps changes the local inertia; this refreshes the world-space inverse that
    // AddTorque relies on.
    body_->updateInertiaTensor();
    // Without the flag Bullet would overwrite the body's own gravity with the world's when the
    // body is added.
    body_->setFlags(useGravity ? body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                               : body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const btVector3 worldGravity = world_ ? ToBt(world_->Gravity()) : btVector3(0, 0, 0);
    body_->setGravity(useGravity && dynamic ? worldGravity : btVector3(0, 0, 0));
    if (dynamic) {
        body_->forceActivationState(ACTIVE_TAG);
        body_->setDeactivationTime(0);
    } else {
        body_->forceActivationState(ACTIVE_TAG);  // for the next step; the world rests it after
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    }
}

// Bullet multiplies velocity by (1 - damping) to the power of the time step. A drag of 2 gives
// damping of about 0.865, leaving 0.135 of the speed after one second whatever the step length.
void RigidBody::ApplyDamping() {
    // The fraction of velocity lost per second, so `drag` slows a body as exp(-drag * t).
    body_->setDamping(static_cast<btScalar>(1.0 - std::exp(-drag)),
                      static_cast<btScalar>(1.0 - std::exp(-angularDrag)));
}

Vector3 RigidBody::Velocity() const { return FromBt(body_->getLinearVelocity()); }

void RigidBody::SetVelocity(Vector3 v) {
    if (isKinematic) return;
    body_->setLinearVelocity(ToBt(v));
    body_->activate(true);
}

Vector3 RigidBody::AngularVelocity() const { return FromBt(body_->getAngularVelocity()); }

void RigidBody::SetAngularVelocity(Vector3 w) {
    if (isKinematic) return;
    body_->setAngularVelocity(ToBt(w));
    body_->activate(true);
}

Vector3 RigidBody::Position() const { return FromBt(body_->getWorldTransform().getOrigin()); }

Quaternion RigidBody::Rotation() const { return FromBt(body_->getWorldTransform().getRotation()); }

// Force and Acceleration build up until the next step; the other two change velocity at once. With
// mass 2, a value of 10 and a 0.02 s step, the speed gained is 0.1, 0.2, 5 and 10 in the order of
// the cases.
void RigidBody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        case ForceMode::Acceleration: body_->applyCentralForce(f * mass); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + f); break;
    }
    body_->activate(true);
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        // Inverting the inverse tensor gives the inertia, so the resulting spin does not depend on
        // mass or shape.
        case ForceMode::Acceleration: body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body_->setAngularVelocity(body_->getAngularVelocity() + t); break;
    }
    body_->activate(true);
}

void RigidBody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier, ForceMode mode) {
    if (isKinematic || !(radius > 0)) return;
    // Distance to the nearest point of the body's colliders (its position when it has none).
    const Vector3 origin = Position();
    // The origin stays a candidate even when there are colliders; a collider point replaces it
    // when strictly nearer.
    Vector3 nearest = origin;
    float best = Vector3::Distance(position, origin);
    auto consider = [&](const Collider* c) {
        const Vector3 p = c->ClosestPoint(position);
        const float d = Vector3::Distance(position, p);
        if (d < best) {
            best = d;
            nearest = p;
        }
    };
    for (const Collider* c : parts_) consider(c);
    for (const Collider* c : riders_) consider(c);
    if (best > radius) return;
    // The lowered centre affects the direction alone; the falloff still uses the distance from
    // `position`.
    const Vector3 centre = position - Vector3::Up() * upwardsModifier;
    Vector3 direction = (nearest - centre).Normalized();
    // When the nearest point coincides with the centre there is no direction, so the origin is
    // tried, then straight up.
    if (direction == Vector3::Zero()) direction = (origin - centre).Normalized();
    if (direction == Vector3::Zero()) direction = Vector3::Up();
    // With force 100, radius 5 and distance 2 the push is 60. It acts on the centre of mass, so it
    // adds no spin.
    AddForce(direction * (force * (1.0f - best / radius)), mode);
}

// A body that Bullet merely wants to deactivate still counts as awake.
bool RigidBody::IsSleeping() const { return body_->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::WakeUp() {
    if (!isKinematic) body_->activate(true);
}

}  // namespace engine

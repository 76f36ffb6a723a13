/*
 * Gathers a character's bone colliders and bodies once in Awake, then switches them together
 * between kinematic and simulated. The two lists share their indices, and the first entry serves
 * as the reference bone for AddForce, IsRagdollAsleep, ForceStop and GetRoot. The forces and
 * throws act on bodies that EnableRagDoll(true) has released.
 */
#include "player/RagdollHandler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"

namespace {
constexpr float kAsleepSpeed = 0.5f;  // units per second
}  // namespace

void RagdollHandler::Awake() {
    rigid.Reset(GetComponent<engine::RigidBody>());
    // Depth first from the root itself: the first fixed joint of an active object.
    fixedJoint.Reset(Owner().GetComponentInChildren<engine::FixedJoint>());
    // The lists must be filled before the switch below, which walks them to put every bone into
    // its starting state.
    GetAllColliders();
    EnableRagDoll(isRagdollEnabled);
}

void RagdollHandler::GetAllColliders() {
    std::vector<engine::Collider*> found;
    Owner().GetComponentsInChildren(found);
    for (engine::Collider* collider : found) {
        // The root's own collider is no bone: it stays out of the lists, so EnableRagDoll never
        // turns it off.
        if (&collider->Owner() == &Owner()) continue;
        engine::RigidBody* body = collider->AttachedRigidbody();
        colliders.emplace_back(collider);
        // Stored even when null, to keep both lists the same length and index i on the same bone.
        rigidbodies.emplace_back(body);
        if (body) totalMass += body->Mass();
    }
}

void RagdollHandler::EnableRagDoll(bool on) {
    for (size_t i = 0; i < colliders.size(); ++i) {
        if (engine::Collider* collider = colliders[i].Get()) collider->SetEnabled(on);
        if (engine::RigidBody* body = rigidbodies[i].Get()) body->SetKinematic(!on);
    }
    if (engine::FixedJoint* joint = fixedJoint.Get()) joint->SetConnectedBody(on ? rigid.Get() : nullptr);
    if (engine::RigidBody* root = rigid.Get()) {
        root->SetKinematic(!on);
        root->SetUseGravity(on);
    }
    isRagdollEnabled = on;
}

engine::RigidBody* RagdollHandler::FirstBone() const {
    engine::RigidBody* body = rigidbodies.empty() ? nullptr : rigidbodies.front().Get();
    if (!body) engine::Log::Error("RagdollHandler: the character has no first bone with a rigid body", this);
    return body;
}

bool RagdollHandler::IsRagdollAsleep() const {
    const engine::RigidBody* bone = FirstBone();
    // A character without a bone counts as asleep, so waiting for rest ends at once. The limit is
    // inclusive: a velocity of (0.3, 0, 0.4) has magnitude 0.5 and is asleep.
    return !bone || bone->Velocity().Magnitude() <= kAsleepSpeed;
}

void RagdollHandler::AddForce(engine::Vector3 force) {
    // Scaling by the whole body's mass lets one bone drag the rest along: force 2 at totalMass 70
    // is an impulse of 140.
    if (engine::RigidBody* bone = FirstBone()) bone->AddForce(force * totalMass, engine::ForceMode::Impulse);
}

void RagdollHandler::AllBonesAddforce(engine::Vector3 force) {
    // Guards the division below; with 15 entries a force of 30 gives each body 2.
    if (rigidbodies.empty()) return;
    const engine::Vector3 share = force / static_cast<float>(rigidbodies.size());
    for (const auto& body : rigidbodies)
        if (engine::RigidBody* b = body.Get()) b->AddForce(share, engine::ForceMode::Impulse);
}

void RagdollHandler::ForceStop() {
    if (engine::RigidBody* root = rigid.Get()) root->SetVelocity(engine::Vector3::Zero());
    if (engine::RigidBody* bone = FirstBone()) bone->SetVelocity(engine::Vector3::Zero());
}

void RagdollHandler::Throw(engine::Vector3 velocity) {
    // Velocity is set, not added, so earlier motion is lost and mass plays no part.
    for (const auto& body : rigidbodies)
        if (engine::RigidBody* b = body.Get()) b->SetVelocity(velocity);
    if (engine::RigidBody* root = rigid.Get()) root->SetVelocity(velocity);
}

engine::Transform* RagdollHandler::GetRoot() const {
    engine::Collider* first = colliders.empty() ? nullptr : colliders.front().Get();
    return first ? &first->GetTransform() : nullptr;
}

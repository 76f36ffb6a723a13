#pragma once
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class FixedJoint;
class RigidBody;
class Transform;
}  // namespace engine

// Switches a rigged character between animated and ragdoll. Animated, every bone body is
// kinematic (it follows the animation) and every bone collider is off; as a ragdoll the bones
// are simulated, the root body falls under gravity and is tied to the skeleton through the
// fixed joint. The bones are the colliders below the root, in hierarchy order; the first of
// them (normally the top of the skeleton) stands for the whole body where one bone is asked for.
class RagdollHandler : public engine::Component {
public:
    bool isRagdollEnabled = false;  // the state the character starts in
    float totalMass = 0.0f;         // kg; the bone bodies' masses are added to this when created

    ENGINE_FIELDS(RagdollHandler, isRagdollEnabled, totalMass)

    // On: every bone simulated and its collider on, the root body falling and tied to the
    // skeleton. Off: every bone kinematic and its collider off, the root body held.
    void EnableRagDoll(bool on);
    // The operations on the first bone log an error and leave it alone on a character without
    // bones (a set-up error).
    // Whether the first bone moves at no more than 0.5 units per second.
    bool IsRagdollAsleep() const;
    // One impulse of force x totalMass on the first bone.
    void AddForce(engine::Vector3 force);
    // An impulse of force / (number of bone bodies) on every bone body.
    void AllBonesAddforce(engine::Vector3 force);
    // Stops the root body and the first bone at once.
    void ForceStop();
    // Sets every bone body and the root body moving at `velocity` (units per second), so the
    // whole body flies off as one; bodies held kinematic (the ragdoll off) are left alone.
    void Throw(engine::Vector3 velocity);
    // Does nothing: the ragdoll has no gradual stop.
    void StopGradually() {}
    // The transform of the first bone; null without bones.
    engine::Transform* GetRoot() const;

    const std::vector<engine::Ref<engine::Collider>>& Colliders() const { return colliders; }
    // Parallel to Colliders(): entry i is the body collider i belongs to.
    const std::vector<engine::Ref<engine::RigidBody>>& Rigidbodies() const { return rigidbodies; }
    engine::RigidBody* Rigid() const { return rigid.Get(); }
    engine::FixedJoint* GetFixedJoint() const { return fixedJoint.Get(); }

    void Awake() override;

private:
    void GetAllColliders();
    // The first bone's body, or null (with an error logged) when there is none.
    engine::RigidBody* FirstBone() const;

    std::vector<engine::Ref<engine::Collider>> colliders;
    std::vector<engine::Ref<engine::RigidBody>> rigidbodies;
    engine::Ref<engine::RigidBody> rigid;        // the body on the root's own object
    engine::Ref<engine::FixedJoint> fixedJoint;  // the first fixed joint on the root or below
};

#include "finale/Brick.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidBody.h"

namespace {
constexpr float kKnockImpulse = 20;  // along world +z
}

// A body set in the scene is kept; otherwise it is the one on the brick's own object.
void Brick::OnValidate() {
    if (!rb) rb = Owner().GetComponent<engine::RigidBody>();
}

void Brick::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag("Boss") || !rb) return;
    // Must come before the impulse, as a kinematic body does not respond to forces.
    rb->SetKinematic(false);
    rb->AddForce(engine::Vector3::Forward() * kKnockImpulse, engine::ForceMode::Impulse);
}

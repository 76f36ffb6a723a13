/*
 * Adds an extra pull to a bone's body in each physics step until a ground trigger sets hitGround.
 */
#include "player/BodyParts.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

void BodyParts::Start() { rb.Reset(GetComponent<engine::RigidBody>()); }

void BodyParts::FixedUpdate() {
    engine::RigidBody* body = rb.Get();
    // Acceleration mode ignores mass, so heavy and light bones gain speed alike. Kinematic bodies
    // are skipped, since forces do not move them.
    if (body && !body->IsKinematic() && !hitGround) body->AddForce(downwardF, engine::ForceMode::Acceleration);
}

void BodyParts::OnTriggerEnter(engine::Collider& other) {
    if (other.Owner().CompareTag("Ground")) hitGround = true;
}

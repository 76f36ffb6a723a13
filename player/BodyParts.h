#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class RigidBody;
}

// On a ragdoll bone: while the ragdoll is on, pulls the bone down harder than gravity alone
// until it first touches the ground (a trigger tagged "Ground"), so a falling body drops
// heavily instead of floating; after that touch the bone falls and bounces like any other body.
class BodyParts : public engine::Component {
public:
    engine::Vector3 downwardF;  // extra acceleration while falling, units per second squared
    bool hitGround = false;     // set once the bone has touched the ground, for good

    ENGINE_FIELDS(BodyParts, downwardF, hitGround)

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<engine::RigidBody> rb;  // the bone's own body
};

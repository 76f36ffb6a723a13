#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CharacterController;
class RigidBody;
}  // namespace engine

// On a rigged character's root: once the root body is handed to the simulation (the ragdoll has
// taken over), switches the character controller off for good, so the fallen body no longer
// meets pickups, gates, obstacles or the finish with the controller's capsule. Looked at before
// every physics step, so nothing after the step of the fall reaches the controller.
class ControllerOffOnRagdoll : public engine::Component {
public:
    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::RigidBody> body;                  // the root body on this object
    engine::Ref<engine::CharacterController> controller;  // the capsule on this object
};

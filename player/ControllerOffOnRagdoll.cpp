/*
 * Looks up both components once in Awake and polls them in each physics step; if either is
 * missing, the step does nothing.
 */
#include "player/ControllerOffOnRagdoll.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"

void ControllerOffOnRagdoll::Awake() {
    body.Reset(GetComponent<engine::RigidBody>());
    controller.Reset(GetComponent<engine::CharacterController>());
}

void ControllerOffOnRagdoll::FixedUpdate() {
    engine::RigidBody* root = body.Get();
    engine::CharacterController* capsule = controller.Get();
    if (root && capsule && capsule->Enabled() && !root->IsKinematic()) capsule->SetEnabled(false);
}

/*
 * Deactivates the pickup when a collider tagged playerTag enters its trigger.
 */
#include "track/Powerup.h"

#include "engine/physics/Collider.h"

ENGINE_REGISTER_COMPONENT(Powerup);

void Powerup::OnTriggerEnter(engine::Collider& other) {
    if (other.Owner().CompareTag(playerTag)) Owner().SetActive(false);
}

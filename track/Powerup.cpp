/*
 * Deactivates the pickup's object when a collider tagged playerTag enters its trigger.
 */
#include "track/Powerup.h"

#include "engine/physics/Collider.h"

void Powerup::OnTriggerEnter(engine::Collider& other) {
    if (other.Owner().CompareTag(playerTag)) Owner().SetActive(false);
}

/*
 * Handles the pick-up in one trigger call, setting taken first so that further contacts pay
 * nothing.
 */
#include "legacy/LegacyCoin.h"

#include "engine/physics/Collider.h"
#include "legacy/UiHandler.h"

void LegacyCoin::OnTriggerEnter(engine::Collider& other) {
    if (taken || !other.Owner().CompareTag("Player")) return;
    taken = true;
    if (score) score->AddCoins(value);
    UiHandler::ShowPickUpFeedback(GetTransform().Position(), "coin");
    Owner().SetActive(false);
}

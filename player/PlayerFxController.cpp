/*
 * Dragons and breaths are switched active or inactive, portal bursts are particle systems played
 * in place, and poofs are taken from the shared pool. Start hides the dragons and breaths, so one
 * shown before it runs is hidden again. SwordFx and StopSwordFx work on the same two breaths,
 * while a dragon has no counterpart call that hides it.
 */
#include "player/PlayerFxController.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/routines/Extensions.h"
#include "track/PoolManager.h"
#include "track/PoolObject.h"

// Throws at the first unset field, so a set-up with several gaps reports one per load. PortalFx
// plays its systems without a null test and relies on this check. The star and dust templates are
// not covered by it.
void PlayerFxController::OnValidate() {
    if (!waterPortal) throw engine::InvalidFieldError("PlayerFxController.waterPortal", "is not set");
    if (!firePortal) throw engine::InvalidFieldError("PlayerFxController.firePortal", "is not set");
    if (!waterBreath) throw engine::InvalidFieldError("PlayerFxController.waterBreath", "is not set");
    if (!fireBreath) throw engine::InvalidFieldError("PlayerFxController.fireBreath", "is not set");
    if (!poofPlace) throw engine::InvalidFieldError("PlayerFxController.poofPlace", "is not set");
    if (!waterDragon) throw engine::InvalidFieldError("PlayerFxController.waterDragon", "is not set");
    if (!fireDragon) throw engine::InvalidFieldError("PlayerFxController.fireDragon", "is not set");
}

void PlayerFxController::Start() { Init(); }

void PlayerFxController::Init() {
    Extensions::SetInactive(waterDragon.Get());
    Extensions::SetInactive(fireDragon.Get());
    Extensions::SetInactive(fireBreath.Get());
    Extensions::SetInactive(waterBreath.Get());
}

void PlayerFxController::Poof(bool good) {
    PoolManager* pool = PoolManager::Instance();
    // Poofs are decoration: without a pool instance the pickup simply goes unmarked.
    if (!pool || !poofPlace) return;
    pool->ReuseObject((good ? starPoof : dustPoof).Get(), poofPlace->Position(), engine::Quaternion::Identity());
}

void PlayerFxController::SpawnDragon(PowerType powerType) {
    if (powerType == PowerType::Water)
        Extensions::SetActive(waterDragon.Get());
    else if (powerType == PowerType::Fire)
        Extensions::SetActive(fireDragon.Get());
}

void PlayerFxController::PortalFx(PowerType portalType) {
    if (portalType == PowerType::Water)
        waterPortal->Play(true);
    else if (portalType == PowerType::Fire)
        firePortal->Play(true);
}

void PlayerFxController::SwordFx(PowerType powerType) {
    if (powerType == PowerType::Water) {
        Extensions::SetActive(waterBreath.Get());
        // Hiding the other breath in the same call lets the lead pass straight from Fire to Water
        // without StopSwordFx in between.
        Extensions::SetInactive(fireBreath.Get());
    } else if (powerType == PowerType::Fire) {
        Extensions::SetActive(fireBreath.Get());
        Extensions::SetInactive(waterBreath.Get());
    }
}

void PlayerFxController::StopSwordFx() {
    Extensions::SetInactive(waterBreath.Get());
    Extensions::SetInactive(fireBreath.Get());
}

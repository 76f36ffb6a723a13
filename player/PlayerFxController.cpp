#include "player/PlayerFxController.h"

#include <stdexcept>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/routines/Extensions.h"
#include "track/PoolManager.h"
#include "track/PoolObject.h"

ENGINE_REGISTER_COMPONENT(PlayerFxController);

void PlayerFxController::OnValidate() {
    if (!waterPortal || !firePortal) throw std::runtime_error("waterPortal and firePortal must be set");
    if (!waterBreath || !fireBreath) throw std::runtime_error("waterBreath and fireBreath must be set");
    if (!poofPlace) throw std::runtime_error("poofPlace is not set");
    if (!waterDragon || !fireDragon) throw std::runtime_error("waterDragon and fireDragon must be set");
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

#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "player/PowerType.h"

namespace engine {
class ParticleSystem;
class SceneObject;
class Transform;
}  // namespace engine
class PoolObject;

// The runner's visual reactions: a burst at each portal, the breath of a power while it is full,
// a poof from the effect pool at every pickup (stars for a pickup that helps, dust for one that
// works against the leading power) and the dragon of the leading power at the finale. Dragons
// and breaths start hidden; a dragon stays once shown.
class PlayerFxController : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> waterPortal;
    engine::Ref<engine::ParticleSystem> firePortal;
    engine::Ref<engine::ParticleSystem> waterBreath;  // shown while Water is full
    engine::Ref<engine::ParticleSystem> fireBreath;   // shown while Fire is full
    engine::Ref<PoolObject> starPoof;                 // pool template: a pickup that helps
    engine::Ref<PoolObject> dustPoof;                 // pool template: a pickup that hinders
    engine::Ref<engine::Transform> poofPlace;
    engine::Ref<engine::SceneObject> waterDragon;
    engine::Ref<engine::SceneObject> fireDragon;

    ENGINE_FIELDS(PlayerFxController, waterPortal, firePortal, waterBreath, fireBreath, starPoof, dustPoof, poofPlace,
                  waterDragon, fireDragon)

    // Plays the next pooled star (good) or dust poof at the poof place, unturned. Nothing shows
    // when the template has no pool.
    void Poof(bool good);
    void SpawnDragon(PowerType powerType);
    // Plays the portal burst of that power, child effects included.
    void PortalFx(PowerType portalType);
    // Shows the breath of that power and hides the other's.
    void SwordFx(PowerType powerType);
    // Hides both breaths.
    void StopSwordFx();

    void Start() override;
    // Effects without their portal bursts, breaths, poof place or dragons are refused.
    void OnValidate() override;

private:
    void Init();
};

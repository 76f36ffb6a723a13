#pragma once
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The older runner's finishing blow at the boss: the punch that launches the boss with its burst
// of sparks, and the slow motion with a flash overlay around it. Animation events of the punch
// call these; nothing in the game's code does.
class PlayerAttack : public engine::Component {
public:
    engine::Ref<engine::SceneObject> fadeIn;  // the flash overlay, with an animator
    engine::Ref<engine::SceneObject> boss;
    engine::Ref<engine::ParticleSystem> punchFx;

    ENGINE_FIELDS(PlayerAttack, fadeIn, boss, punchFx)
    ENGINE_METHODS(PlayerAttack, OnePunch, FadeOut, ResetTime, FadeIn)

    // Launches the boss down the finish track and bursts the sparks.
    void OnePunch();
    // Slow motion (a quarter speed) and the overlay, whose flash starts 0.2 s of game time later.
    void FadeOut();
    // Normal speed again.
    void ResetTime();

    void Start() override;

private:
    // Game time from FadeOut to the overlay's flash, seconds.
    static constexpr float kFlashDelay = 0.2f;
    static constexpr float kSlowMotion = 0.25f;

    void FadeIn();
    engine::Routine FadeInLater();
};

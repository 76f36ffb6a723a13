#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

class FinishMain;
class GameC;
class RagdollHandler;

namespace engine {
class Animator;
class Collider;
class ParticleSystem;
}  // namespace engine

// The boss waiting at the end of the track. When the runner's dragon strikes it, it is knocked
// down the finish track along world +z: the further and the longer, the more power the finale
// measured (minFlyLength in minFlyTime at none, maxFlyLength in maxFlyTime at full power). After
// a twentieth of a second the camera leaves the runner and follows it. When it crashes into the
// wall it goes limp and, winDelay seconds later, the level is won: the finish track pays the
// win's coins for the segment where the body has come to rest. Every dragon strike launches it
// again and every wall hit ends the level again; the content sees that each happens once.
class Boss : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<RagdollHandler> ragdoll;
    engine::Ref<engine::Collider> mainCollider;     // switched off at the crash
    engine::Ref<engine::ParticleSystem> windLines;  // speed lines while flying
    float maxFlyLength = 494;                       // units, at total power 1
    float minFlyLength = 88;                        // units, at total power 0
    float minFlyTime = 1;                           // seconds, at total power 0
    float maxFlyTime = 4;                           // seconds, at total power 1
    engine::Vector3 cameraOffset = {0, 5, -9};      // the camera's offset while it follows the boss
    float winDelay = 1.5f;                          // seconds from the crash to the level's end
    engine::Ref<FinishMain> finishTrack;            // pays the win's coins; none: the win pays nothing

    ENGINE_FIELDS(Boss, anim, ragdoll, mainCollider, windLines, maxFlyLength, minFlyLength, minFlyTime, maxFlyTime,
                  cameraOffset, winDelay, finishTrack)

    // Launches the boss down the track with the finale's power of this moment.
    void Dead();
    // World z where the boss lies: its ragdoll's first bone, or its own origin without bones.
    float RestZ() const;

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void WallHit();
    engine::Routine CameraHandOver();
    engine::Routine WinAfterDelay();
    void AwardCoins();

    engine::Ref<GameC> game;  // whose WallHit list the boss is on
};

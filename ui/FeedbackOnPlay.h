#pragma once
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "ui/FeedbackCue.h"

namespace Morvel::UI {

// Gives an effect its sound and haptic tap: the cue plays each time the effect starts. On a
// poof it marks the pickup, on a portal burst the portal, on the boss's speed lines its launch.
// An effect that was started while this object was inactive (the pool starts a copy just before
// reactivating it) is heard when the object becomes active.
class FeedbackOnPlay : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> particle;  // the effect; none: the one on this object
    FeedbackCue cue;
    ENGINE_FIELDS(FeedbackOnPlay, particle, cue)

    void OnValidate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPlay();

    engine::Ref<engine::ParticleSystem> listened;  // whose start is being listened to while enabled
};

}  // namespace Morvel::UI

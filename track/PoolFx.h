#pragma once
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Ref.h"
#include "track/PoolObject.h"

// A pooled particle effect (a pickup poof). Every reuse stops it, clears its living particles
// and plays it again with its child systems, so a copy taken away mid-effect starts cleanly at
// its new place.
class PoolFx : public PoolObject {
public:
    engine::Ref<engine::ParticleSystem> particle;  // the effect; the one on this object when empty

    ENGINE_FIELDS(PoolFx, particle)

    void Awake() override;
    void OnObjectReuse() override;

private:
    // Fills in the effect from this object when the designer left it empty.
    void FindParticle();
};

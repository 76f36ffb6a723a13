#include "track/PoolFx.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

void PoolFx::Awake() {
    FindParticle();
    if (!particle) engine::Log::Error("PoolFx on '" + Owner().Name() + "': no particle system to play", this);
}

// A copy is reused while still inactive, before its creation hook has run, so the effect is
// looked up here as well.
void PoolFx::OnObjectReuse() {
    PoolObject::OnObjectReuse();
    FindParticle();
    if (!particle) return;
    particle->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    particle->Play(true);
}

void PoolFx::FindParticle() {
    if (!particle) particle = GetComponent<engine::ParticleSystem>();
}

/*
 * Adds the component to the render system when enabled and takes it out when disabled, doing
 * nothing without a current runtime.
 */
#include "engine/render/ParticleRenderer.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

const ParticleSystem* ParticleRenderer::System() const { return GetComponent<ParticleSystem>(); }

void ParticleRenderer::OnEnable() {
    if (Runtime* runtime = Runtime::Current()) runtime->GetSystem<RenderSystem>().AddParticles(*this);
}

// A render system that cannot be found is skipped.
void ParticleRenderer::OnDisable() {
    if (Runtime* runtime = Runtime::Current())
        if (RenderSystem* system = runtime->FindSystem<RenderSystem>()) system->RemoveParticles(*this);
}

}  // namespace engine

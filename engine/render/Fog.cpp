/*
 * Registers each enabled fog with the RenderSystem, creating no system on disable and doing
 * nothing when no Runtime is current.
 */
#include "engine/render/Fog.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Fog::OnEnable() {
    if (Runtime* runtime = Runtime::Current()) runtime->GetSystem<RenderSystem>().AddFog(*this);
}

void Fog::OnDisable() {
    if (Runtime* runtime = Runtime::Current())
        if (RenderSystem* system = runtime->FindSystem<RenderSystem>()) system->RemoveFog(*this);
}

}  // namespace engine

/*
 * Adds the light to the render system when enabled and removes it when disabled, doing nothing if
 * no runtime is current.
 */
#include "engine/render/Light.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::OnEnable() {
    if (Runtime* runtime = Runtime::Current()) runtime->GetSystem<RenderSystem>().AddLight(*this);
}

void Light::OnDisable() {
    // Unlike OnEnable, this tolerates a runtime without a render system.
    if (Runtime* runtime = Runtime::Current())
        if (RenderSystem* system = runtime->FindSystem<RenderSystem>()) system->RemoveLight(*this);
}

}  // namespace engine

/*
 * Ties each render component type to a string in the caller's registry, keeping no state here.
 */
#include "engine/render/RenderModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Fog.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"

namespace engine {

void RegisterRenderModule(ComponentRegistry& registry) {
    // Content files refer to these strings, so renaming a class must leave its string unchanged.
    registry.Register<Camera>("Camera");
    registry.Register<Fog>("Fog");
    registry.Register<Light>("Light");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<ParticleRenderer>("ParticleRenderer");
}

}  // namespace engine

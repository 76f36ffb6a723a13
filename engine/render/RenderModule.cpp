#include "engine/render/RenderModule.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Fog.h"
#include "engine/render/Light.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void RegisterRenderModule(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<Fog>("Fog");
    registry.Register<Light>("Light");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<ParticleRenderer>("ParticleRenderer");
}

}  // namespace engine

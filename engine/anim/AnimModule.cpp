/*
 * Pairs the two animation component classes with the string keys that content files must use for
 * them.
 */
#include "engine/anim/AnimModule.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/ComponentRegistry.h"

namespace engine {

void RegisterAnimModule(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator");
    registry.Register<ParticleSystem>("ParticleSystem");
}

}  // namespace engine

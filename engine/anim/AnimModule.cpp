#include "engine/anim/AnimModule.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace engine {

void RegisterAnimModule(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator");
    registry.Register<ParticleSystem>("ParticleSystem");
}

}  // namespace engine

/*
 * Binds the MoveOnEnable type to the name content files use for it.
 */
#include "engine/tween/TweenModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/tween/MoveOnEnable.h"

namespace engine {

void RegisterTweenModule(ComponentRegistry& registry) { registry.Register<MoveOnEnable>("MoveOnEnable"); }

}  // namespace engine

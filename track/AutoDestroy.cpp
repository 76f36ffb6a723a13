/*
 * Schedules the owner's destruction on enabling, with `sec` as the delay.
 */
#include "track/AutoDestroy.h"

#include "engine/core/SceneObject.h"

ENGINE_REGISTER_COMPONENT(AutoDestroy);

void AutoDestroy::OnEnable() { engine::Destroy(&Owner(), sec); }

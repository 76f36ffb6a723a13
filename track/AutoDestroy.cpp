/*
 * Schedules the owner's destruction on enabling; no code here cancels it.
 */
#include "track/AutoDestroy.h"

#include "engine/core/SceneObject.h"

void AutoDestroy::OnEnable() { engine::Destroy(&Owner(), sec); }

/*
 * Finds one particle system at start and holds it at speed zero until SetSpeed is called; later
 * calls do nothing if none was found.
 */
#include "player/VfxHandler.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

void VfxHandler::Start() {
    windFx.Reset(Owner().GetComponentInChildren<engine::ParticleSystem>());
    if (!windFx) {
        engine::Log::Error("VfxHandler: no particle system on the holder or below it", this);
        return;
    }
    windFx->simulationSpeed = 0.0f;
}

void VfxHandler::SetSpeed(float speed) {
    // A speed of 1 freezes the effect, and 1.5 plays it at 0.5.
    if (engine::ParticleSystem* fx = windFx.Get()) fx->simulationSpeed = speed - 1.0f;
}

void VfxHandler::Stop() {
    if (engine::ParticleSystem* fx = windFx.Get()) fx->Stop(true, engine::ParticleStopBehavior::StopEmitting);
}

#include "camera/CameraFx.h"

#include "game/GameC.h"

void CameraFx::Start() {
    // Kept for the whole run: the camera lives as long as the game hub.
    if (GameC* game = GameC::Instance()) game->OnLevelStartLoading.Subscribe(this, &CameraFx::StopFx);
}

void CameraFx::ConfettiPlay() {
    if (confettiFx) confettiFx->Play();
}

void CameraFx::StopFx(int /*lvl*/) {
    if (confettiFx) confettiFx->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
}

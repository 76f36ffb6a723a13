/*
 * Passes camera requests on to the referenced components, doing nothing where the reference is
 * unset; a shake is raised as an event instead.
 */
#include "camera/CameraController.h"

void CameraController::SetCameraTarget(engine::Transform* target) {
    if (cameraFollow) cameraFollow->SetTarget(target);
}

void CameraController::SetCameraOffset(engine::Vector3 offset) {
    if (cameraFollow) cameraFollow->SetOffset(offset);
}

void CameraController::CameraShake() { Shake.Raise(); }

void CameraController::Confetti() {
    if (cameraFx) cameraFx->ConfettiPlay();
}

/*
 * Moves a transform's local position around a recorded resting point, with the component's enabled
 * state as the switch. The controller's event fills the remaining time and enables it; enabling
 * notes the resting point and starts the timer that ends the shake.
 */
#include "camera/CameraShake.h"

#include "camera/CameraController.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

void CameraShake::Awake() {
    if (!camTransform) camTransform = &GetTransform();
}

void CameraShake::Start() {
    controller = CameraController::Instance();
    if (controller) controller->Shake.Subscribe(this, &CameraShake::Shake);
    SetEnabled(false);
}

void CameraShake::OnDestroy() {
    if (controller) controller->Shake.Unsubscribe(this, &CameraShake::Shake);
}

void CameraShake::Shake() {
    // Filled before enabling, so the first update already finds time left.
    currentShakeDuration = shakeDuration;
    SetEnabled(true);
}

void CameraShake::OnEnable() {
    if (camTransform) originalPos = camTransform->LocalPosition();
    StartRoutine(DisableAfter(shakeDuration));
}

// Disabling leaves earlier timers running: the first one due ends the shake.
engine::Routine CameraShake::DisableAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    if (!Enabled()) co_return;
    SetEnabled(false);
    // The last frame of a shake may have left the camera displaced.
    if (camTransform) camTransform->SetLocalPosition(originalPos);
}

void CameraShake::Update() {
    engine::Transform* shaken = camTransform.Get();
    if (!shaken) return;
    if (currentShakeDuration > 0.0f) {
        shaken->SetLocalPosition(originalPos + engine::Random::Global().InsideUnitSphere() * shakeAmount);
        // With 0.5 seconds and a decreaseFactor of 2 the jitter stops after 0.25, and the camera
        // rests at originalPos until the timer ends.
        currentShakeDuration -= engine::Time::DeltaTime() * decreaseFactor;
    } else {
        currentShakeDuration = 0.0f;
        shaken->SetLocalPosition(originalPos);
    }
}

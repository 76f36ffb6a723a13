#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class CameraController;

// Jitters the camera when CameraController raises its Shake event. The component is enabled only
// while a shake runs: each enabling records where the camera stands and starts a timer of
// shakeDuration seconds that disables it again and puts the camera back. While time remains the
// camera sits at a random point within shakeAmount of its place; the remaining time runs down
// decreaseFactor times as fast as game time. A shake during a shake only refills the time.
class CameraShake : public engine::Component {
public:
    engine::Ref<engine::Transform> camTransform;  // shaken by its local position; none: this object
    float shakeDuration = 0.0f;                   // seconds
    float shakeAmount = 0.7f;                     // radius of the displacement, local units
    float decreaseFactor = 1.0f;                  // run-down rate of the remaining time, relative to game time

    ENGINE_FIELDS(CameraShake, camTransform, shakeDuration, shakeAmount, decreaseFactor)

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Shake();
    engine::Routine DisableAfter(float seconds);

    float currentShakeDuration = 0.0f;         // seconds of shake left
    engine::Vector3 originalPos;               // camTransform's local position when the shake began
    engine::Ref<CameraController> controller;  // whose Shake event this listens to
};

#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

// Turns its object by a set amount from the moment it is created: once, or over and over when
// looped (each loop replays the same turn from where the first one started, so a full turn
// reads as an endless spin).
class ObjectRotateControl : public engine::Component {
public:
    bool _isLoop = false;  // repeat the rotation without end
    engine::Ease _rotateEaseType = engine::Ease::Linear;
    engine::Vector3 _rotateValue;  // Euler degrees to add
    float _rotateSpeed = 0;        // seconds of one rotation

    ENGINE_FIELDS(ObjectRotateControl, _isLoop, _rotateEaseType, _rotateValue, _rotateSpeed)

    void Awake() override;

private:
    void SimpleRotateObject();

    engine::Tween _rotateTween;
};

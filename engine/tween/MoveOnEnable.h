#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

// Each time its object becomes active, moves it from the local position it was placed at to
// `localTarget` (in its parent's space). Deactivating the object stops the move.
class MoveOnEnable : public Component {
public:
    Vector3 localTarget;        // local position at the end of the move
    float duration = 1.0f;      // seconds of scaled time
    Ease ease = Ease::OutQuad;  // the curve of the move

    ENGINE_FIELDS(MoveOnEnable, localTarget, duration, ease)

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 start_;  // the local position it was placed at
    Tween move_;
};

}  // namespace engine

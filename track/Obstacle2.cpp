/*
 * Sets up one endless back-and-forth tween on the swinging part, and only when the base class
 * calls StartMove.
 */
#include "track/Obstacle2.h"

#include "engine/tween/Tweens.h"
#include "track/ObstacleSetup.h"

void Obstacle2::OnValidate() {
    if (movable) RequireSet(rotationTransform, "Obstacle2.rotationTransform");
}

void Obstacle2::StartMove() {
    if (!RequireTransform(*this, rotationTransform, "rotationTransform")) return;
    // The tween starts from the current pose, so this comes first: with maxAngle 60 each swing
    // covers 120 degrees, from 60 to -60.
    rotationTransform->SetLocalEulerAngles({0, 0, maxAngle});
    engine::Tweens::RotateLocal(*rotationTransform, {0, 0, -maxAngle}, animationTime, engine::RotateMode::Fast)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

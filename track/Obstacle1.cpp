/*
 * Drives two endless tweens on separate transforms: the spin on rotationTransform, the slide on
 * the obstacle's own. A missing reference throws in validation, but at start it is logged and
 * skips just the motion that needs it.
 */
#include "track/Obstacle1.h"

#include "engine/tween/Tweens.h"
#include "track/ObstacleSetup.h"

using engine::Ease;
using engine::LoopType;
using engine::RotateMode;

void Obstacle1::OnValidate() {
    RequireSet(rotationTransform, "Obstacle1.rotationTransform");
    if (movable) RequireSet(endPoint, "Obstacle1.endPoint");
}

void Obstacle1::StartMoveAlways() {
    if (!RequireTransform(*this, rotationTransform, "rotationTransform")) return;
    // Incremental carries each loop on from the last, 0 to 360 and then 360 to 720, so the spin
    // has no seam.
    engine::Tweens::Rotate(*rotationTransform, {0, 360, 0}, rotateTime, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
}

void Obstacle1::StartMove() {
    if (!RequireTransform(*this, endPoint, "endPoint")) return;
    engine::Tweens::Move(GetTransform(), endPoint->Position(), moveTime)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
}

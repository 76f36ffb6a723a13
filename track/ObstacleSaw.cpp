/*
 * Runs the blade's spin and the carrier's travel as independent endless tweens, so a missing
 * carrier or marker stops the travel but leaves the blade turning.
 */
#include "track/ObstacleSaw.h"

#include "engine/tween/Tweens.h"
#include "track/ObstacleSetup.h"

using engine::Ease;
using engine::LoopType;

void ObstacleSaw::OnValidate() {
    RequireSet(rotateTransform, "ObstacleSaw.rotateTransform");
    // A saw that is not movable may leave its carrier and marker empty, since StartMove is then
    // not called.
    if (!movable) return;
    RequireSet(moveTransform, "ObstacleSaw.moveTransform");
    RequireSet(endPosition, "ObstacleSaw.endPosition");
}

void ObstacleSaw::StartMoveAlways() {
    if (!RequireTransform(*this, rotateTransform, "rotateTransform")) return;
    engine::Tweens::RotateLocal(*rotateTransform, {0, 0, 360}, rotateTime, engine::RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
}

void ObstacleSaw::StartMove() {
    // The check stops at the first missing reference, so with both empty only moveTransform is
    // logged.
    if (!RequireTransform(*this, moveTransform, "moveTransform") ||
        !RequireTransform(*this, endPosition, "endPosition"))
        return;
    engine::Tweens::Move(*moveTransform, endPosition->Position(), moveTime)
        .SetEase(Ease::InOutCubic)
        .SetLoops(-1, LoopType::Yoyo);
}

/*
 * Replays a local move from the same spot on each activation: Awake stores the spot, OnEnable
 * starts there, OnDisable kills the tween.
 */
#include "engine/tween/MoveOnEnable.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace engine {

void MoveOnEnable::Awake() { start_ = GetTransform().LocalPosition(); }

void MoveOnEnable::OnEnable() {
    GetTransform().SetLocalPosition(start_);
    move_ = Tweens::MoveLocal(GetTransform(), localTarget, duration).SetEase(ease);
}

void MoveOnEnable::OnDisable() { move_.Kill(); }

}  // namespace engine

#include "engine/tween/MoveOnEnable.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MoveOnEnable);

void MoveOnEnable::Awake() { start = GetTransform().LocalPosition(); }

void MoveOnEnable::OnEnable() {
    GetTransform().SetLocalPosition(start);
    move = Tweens::MoveLocal(GetTransform(), localTarget, duration).SetEase(ease);
}

void MoveOnEnable::OnDisable() { move.Kill(); }

}  // namespace engine

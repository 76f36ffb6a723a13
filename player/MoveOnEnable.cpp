/*
 * Records the local place once in Awake; each enabling resets to it before starting the tween, so
 * repeated runs do not add up.
 */
#include "player/MoveOnEnable.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

ENGINE_REGISTER_COMPONENT(MoveOnEnable);

void MoveOnEnable::Awake() { place = GetTransform().LocalPosition(); }

void MoveOnEnable::OnEnable() {
    engine::Transform& t = GetTransform();
    t.SetLocalPosition(place);
    move = engine::Tweens::Move(t, t.Position() + offset, duration).SetEase(ease);
}

void MoveOnEnable::OnDisable() { move.Kill(); }

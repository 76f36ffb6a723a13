/*
 * Starts tweens and sequences through the TweenManager: transform tweens pick a Property and go
 * through StartTransform, while value tweens and sequences ask the manager directly. The starting
 * functions obtain it with Require and, if that gives null, return a default-constructed handle.
 * KillTarget looks it up with Current instead.
 */
#include "engine/tween/Tweens.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine::Tweens {
namespace {

using Property = TweenManager::Property;

Tween StartTransform(Property property, Transform& target, Vector3 goal, float duration,
                     RotateMode mode = RotateMode::Fast) {
    TweenManager* manager = TweenManager::Require();
    // The manager takes its goal as a Vector4, so the three components are padded with a fourth of
    // 0.
    return manager ? manager->StartTransform(property, target, Vector4(goal, 0), duration, mode) : Tween{};
}

// RelativeBlendable has properties of its own; the other modes share the plain Euler ones and are
// told apart only by the mode passed along to StartTransform.
Property EulerProperty(RotateMode mode, bool local) {
    if (mode == RotateMode::RelativeBlendable) return local ? Property::BlendLocalEuler : Property::BlendEuler;
    return local ? Property::LocalEuler : Property::Euler;
}

}  // namespace

Tween Move(Transform& target, Vector3 position, float duration) {
    return StartTransform(Property::Position, target, position, duration);
}

Tween MoveLocal(Transform& target, Vector3 localPosition, float duration) {
    return StartTransform(Property::LocalPosition, target, localPosition, duration);
}

Tween Rotate(Transform& target, Vector3 eulerDegrees, float duration, RotateMode mode) {
    return StartTransform(EulerProperty(mode, false), target, eulerDegrees, duration, mode);
}

Tween RotateLocal(Transform& target, Vector3 localEulerDegrees, float duration, RotateMode mode) {
    return StartTransform(EulerProperty(mode, true), target, localEulerDegrees, duration, mode);
}

Tween Scale(Transform& target, Vector3 localScale, float duration) {
    return StartTransform(Property::LocalScale, target, localScale, duration);
}

Tween Scale(Transform& target, float uniformScale, float duration) {
    // A uniform scale of 2 becomes the goal (2, 2, 2), the same tween the per-axis overload makes.
    return StartTransform(Property::LocalScale, target, {uniformScale, uniformScale, uniformScale}, duration);
}

Tween ToValue(Object& target, std::function<Vector4()> getter, std::function<void(const Vector4&)> setter, Vector4 goal,
              float duration) {
    TweenManager* manager = TweenManager::Require();
    return manager ? manager->StartValue(target, std::move(getter), std::move(setter), goal, duration) : Tween{};
}

Sequence NewSequence() {
    TweenManager* manager = TweenManager::Require();
    return manager ? manager->StartSequence() : Sequence{};
}

void Kill(Tween tween) { tween.Kill(); }
void Kill(Sequence sequence) { sequence.Kill(); }

int KillTarget(const Object& target) {
    TweenManager* manager = TweenManager::Current();
    // Without a manager there is nothing to kill, so the count is 0.
    return manager ? manager->KillTarget(target) : 0;
}

}  // namespace engine::Tweens

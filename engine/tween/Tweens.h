#pragma once
#include <functional>
#include <utility>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// Starting and killing tweens. Every tween drives one target object and dies silently (no
// completion callback) when that object is destroyed.
//
// How tweens behave:
//  - A tween advances in the frame's tween pass by scaled time (SetUpdate(true): unscaled). A
//    tween started before the pass advances in that same frame; one started inside the pass
//    (from a completion callback) first advances in the next frame.
//  - The start value is read when the tween starts, i.e. on its first advance after its delay,
//    not when it is created. A relative goal is added to that start value. Rotations read
//    their start as Euler angles, each in [0, 360).
//  - Defaults: out-quad easing, one loop, no delay, no snapping, scaled time.
//  - Loops: Restart replays from the start value read at the first start; Yoyo plays every
//    second loop backwards along the same easing; Incremental starts each loop at the previous
//    loop's end and adds the same change again. A finite tween completes on the frame its last
//    loop's time runs out, setting the exact final value; an endless one never completes.
//  - Restart loops of a relative rotation (RotateMode::RelativeBlendable, or SetRelative on
//    Fast / FastBeyond360) turn back by the amount they added and add it again, so each loop
//    starts from the orientation the first loop started from: a 360 degree turn reads as an
//    endless spin, a 90 degree turn repeats the same quarter turn. Use Incremental to keep
//    adding.
//  - A zero (or negative) duration jumps to the final value on the first advance and completes.
//  - Transform tweens: Move (world position), MoveLocal, Rotate (world Euler angles),
//    RotateLocal, Scale (local scale, per axis or uniform).
namespace Tweens {

Tween Move(Transform& target, Vector3 position, float duration);
Tween MoveLocal(Transform& target, Vector3 localPosition, float duration);
Tween Rotate(Transform& target, Vector3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween RotateLocal(Transform& target, Vector3 localEulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween Scale(Transform& target, Vector3 localScale, float duration);
Tween Scale(Transform& target, float uniformScale, float duration);

// Any value of `target` through a getter (read when the tween starts) and a setter (called once
// per frame while it runs). Getter and setter are called only while the target lives.
// Captures of up to two pointers keep starting a tween free of heap allocation.
Tween ToValue(Object& target, std::function<Vector4()> getter, std::function<void(const Vector4&)> setter, Vector4 goal,
              float duration);

template <class Get, class Set>
Tween To(Object& target, Get getter, Set setter, float goal, float duration) {
    return ToValue(
        target, [getter = std::move(getter)]() { return Vector4(static_cast<float>(getter()), 0, 0, 0); },
        [setter = std::move(setter)](const Vector4& v) { setter(v.x); }, Vector4(goal, 0, 0, 0), duration);
}

template <class Get, class Set>
Tween To(Object& target, Get getter, Set setter, Vector2 goal, float duration) {
    return ToValue(
        target,
        [getter = std::move(getter)]() {
            const Vector2 v = getter();
            return Vector4(v.x, v.y, 0, 0);
        },
        [setter = std::move(setter)](const Vector4& v) { setter(Vector2(v.x, v.y)); }, Vector4(goal.x, goal.y, 0, 0),
        duration);
}

template <class Get, class Set>
Tween To(Object& target, Get getter, Set setter, Vector3 goal, float duration) {
    return ToValue(
        target, [getter = std::move(getter)]() { return Vector4(getter(), 0); },
        [setter = std::move(setter)](const Vector4& v) { setter(Vector3(v.x, v.y, v.z)); }, Vector4(goal, 0), duration);
}

template <class Get, class Set>
Tween To(Object& target, Get getter, Set setter, Color goal, float duration) {
    return ToValue(
        target,
        [getter = std::move(getter)]() {
            const Color c = getter();
            return Vector4(c.r, c.g, c.b, c.a);
        },
        [setter = std::move(setter)](const Vector4& v) { setter(Color(v.x, v.y, v.z, v.w)); },
        Vector4(goal.r, goal.g, goal.b, goal.a), duration);
}

Sequence NewSequence();

void Kill(Tween tween);
void Kill(Sequence sequence);
// Kills every tween driving `target` (and every sequence holding one); returns how many.
int KillTarget(const Object& target);

}  // namespace Tweens
}  // namespace engine

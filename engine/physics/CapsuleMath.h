#pragma once
#include <algorithm>

#include "engine/math/Vector3.h"

namespace engine {

// The point of the capsule around segment a..b with radius r nearest to p (p itself inside).
inline Vector3 ClosestPointOnCapsule(Vector3 p, Vector3 a, Vector3 b, float r) {
    const Vector3 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    const float t = len2 > 0 ? std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vector3 axis = a + ab * t;
    const Vector3 d = p - axis;
    if (d.SqrMagnitude() <= r * r) return p;
    return axis + d.Normalized() * r;
}

}  // namespace engine

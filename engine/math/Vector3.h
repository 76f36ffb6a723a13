/*
 * Value-type arithmetic for triples of floats, with the named axis directions and the cross
 * product that rotation code builds on. Conversions to and from the 2D vector are explicit, so a
 * dropped or invented z has to be spelled out at the call. Length, direction, stepping, clamping
 * and angles rest on the squared length, and removing a plane's normal component is a subtraction
 * of the projection onto that normal. Nothing is shared between calls.
 */
#pragma once

#include "engine/math/Vector2.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine {

// A 3D vector of floats. World axes: +x right, +y up, +z forward (left-handed).
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
    // Lifts a 2D vector into the xy plane.
    constexpr explicit Vector3(Vector2 v, float zValue = 0) : x(v.x), y(v.y), z(zValue) {}
    // Drops z.
    constexpr explicit operator Vector2() const { return {x, y}; }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }

    // The reference allows writes such as v[2] = 5; without asserts, an index other than 0 or 1
    // lands on z.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator*(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 v) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr Vector3 operator/(Vector3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
    // Compares exactly, though -0 equals 0. Use a distance check where rounding may differ.
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }

    // Unit vector in the same direction; a (near) zero vector stays zero.
    Vector3 Normalized() const {
        const float mag = Magnitude();
        // The fallback is exactly Zero(), not a tiny vector, and the quaternion code relies on
        // this: it compares the result with Zero() to detect input that has no direction.
        return mag > 1e-5f ? *this / mag : Zero();
    }

    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and zero when they are parallel. Order matters, since swapping
    // the arguments negates the result: Cross(Up(), Forward()) is (1, 0, 0), which is Right(),
    // while Cross(Forward(), Up()) is Left().
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }

    // t is not limited here, so values below 0 or above 1 continue the line past a or b.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
    }

    // Moves current towards target by at most maxDistanceDelta, never overshooting.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        const Vector3 delta = target - current;
        const float sqrDist = delta.SqrMagnitude();
        // Reaching target returns it exactly, free of rounding, so callers can test for arrival
        // with ==. A negative step skips the range test because its square would hide the sign.
        if (sqrDist == 0 || (maxDistanceDelta >= 0 && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        // Unit direction times step: from the origin to (0, 3, 4) with step 2, the distance is 5
        // and the result (0, 1.2, 1.6).
        return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
    }

    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        // A vector within the limit comes back unchanged and costs no square root.
        return v.SqrMagnitude() > maxLength * maxLength ? v.Normalized() * maxLength : v;
    }

    // Unsigned angle between the two directions in degrees, 0 if either is (near) zero.
    static float Angle(Vector3 from, Vector3 to) {
        const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denominator < 1e-15f) {
            return 0;
        }
        // For (1, 0, 0) and (1, 1, 0) the ratio is about 0.7071, giving 45 degrees. The clamp
        // keeps a rounded ratio inside the domain of acos.
        const float cosine = std::clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(cosine) * (180.0f / std::numbers::pi_v<float>);
    }

    // Component of v along onNormal (zero when onNormal is (near) zero).
    static constexpr Vector3 Project(Vector3 v, Vector3 onNormal) {
        const float sqrMag = onNormal.SqrMagnitude();
        // The limit is on the squared length, so it matches a length of 1e-6. ProjectOnPlane then
        // subtracts zero and returns v as it was.
        if (sqrMag < 1e-12f) {
            return Zero();
        }
        // (1, 2, 3) onto (0, 2, 0) scales the normal by 4 / 4 = 1, giving (0, 2, 0);
        // ProjectOnPlane leaves (1, 0, 3).
        return onNormal * (Dot(v, onNormal) / sqrMag);
    }

    // v with its component along planeNormal removed.
    static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
};

}  // namespace engine

/*
 * Value-type arithmetic for four floats in which w is an ordinary component: it takes part in
 * lengths, dot products, equality and interpolation just as x, y and z do. Nothing here divides by
 * w on its own account, so a perspective divide is left to the caller. As with the smaller
 * vectors, squared length feeds the length, direction, stepping and projection helpers.
 */
#pragma once

#include "engine/math/Vector3.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

// A 4D vector of floats: homogeneous points, matrix columns and rows.
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}
    // w defaults to 0, which in homogeneous coordinates marks a direction that translation leaves
    // alone; pass 1 for a point.
    constexpr explicit Vector4(Vector3 v, float wValue = 0) : x(v.x), y(v.y), z(v.z), w(wValue) {}
    // Drops w.
    constexpr explicit operator Vector3() const { return {x, y, z}; }

    static constexpr Vector4 Zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 One() { return {1, 1, 1, 1}; }

    // Writable access by position; with asserts compiled out, an index outside 0 to 2 reaches w.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(Vector4 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(Vector4 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vector4 operator*(Vector4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
    friend constexpr Vector4 operator*(float s, Vector4 v) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
    friend constexpr Vector4 operator/(Vector4 v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
    // Exact on all four components, so (1, 2, 3, 1) and (2, 4, 6, 2) differ although they are the
    // same homogeneous point.
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }

    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }

    // Unit vector in the same direction; a (near) zero vector stays zero.
    Vector4 Normalized() const {
        const float mag = Magnitude();
        // Scales by the four-component length: (1, 1, 1, 1) has length 2 and becomes 0.5 in each
        // component. The threshold avoids dividing by zero.
        return mag > 1e-5f ? *this / mag : Zero();
    }

    static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }

    // Unclamped, so t = 2 gives the point as far beyond b as b is from a, up to rounding.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
    }

    // Moves current towards target by at most maxDistanceDelta, never overshooting.
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
        const Vector4 delta = target - current;
        const float sqrDist = delta.SqrMagnitude();
        // Equal points must return here, as the division below would yield NaN. The sign test lets
        // a negative delta through to move away from target.
        if (sqrDist == 0 || (maxDistanceDelta >= 0 && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        // From zero to (2, 2, 2, 2) the distance is 4, so a step of 1 gives 0.5 in each component.
        return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
    }

    static constexpr Vector4 Project(Vector4 v, Vector4 onNormal) {
        const float sqrMag = onNormal.SqrMagnitude();
        if (sqrMag < 1e-12f) {
            return Zero();
        }
        // The quotient makes up for the length of onNormal: (1, 2, 3, 4) onto (0, 0, 0, 2) gives 8
        // / 4 = 2, hence (0, 0, 0, 4).
        return onNormal * (Dot(v, onNormal) / sqrMag);
    }
};

}  // namespace engine

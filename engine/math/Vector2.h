/*
 * Value-type arithmetic for pairs of floats. Operands are passed by value and results come back as
 * new vectors, while the compound operators and the mutable index change their object in place.
 * Squared length is the base of the length, direction, stepping, clamping, angle and projection
 * helpers, which compare squares where they can to put off a square root. Those that divide by a
 * length rule out zero first.
 */
#pragma once

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine {

// A 2D vector of floats (UI positions, screen points, touch deltas).
struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Down() { return {0, -1}; }
    static constexpr Vector2 Right() { return {1, 0}; }
    static constexpr Vector2 Left() { return {-1, 0}; }

    // Returns a reference, so v[1] = 3 writes y; with asserts compiled out, an index other than 0
    // reaches y.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return {v.x * s, v.y * s}; }
    friend constexpr Vector2 operator/(Vector2 v, float s) { return {v.x / s, v.y / s}; }
    // Exact comparison with no tolerance: results that differ by rounding are unequal, and a NaN
    // component makes a vector unequal even to itself.
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    constexpr float SqrMagnitude() const { return x * x + y * y; }

    // Unit vector in the same direction; a (near) zero vector stays zero.
    Vector2 Normalized() const {
        const float mag = Magnitude();
        return mag > 1e-5f ? *this / mag : Zero();
    }

    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }

    // t outside [0, 1] extrapolates: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
    }

    // Moves current towards target by at most maxDistanceDelta, never overshooting.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        const Vector2 delta = target - current;
        const float sqrDist = delta.SqrMagnitude();
        // Comparing squares needs no root. The zero test keeps the division below from being 0 /
        // 0, and the sign test stops a negative delta, which steps away from target, from squaring
        // into a positive reach.
        if (sqrDist == 0 || (maxDistanceDelta >= 0 && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
    }

    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        return v.SqrMagnitude() > maxLength * maxLength ? v.Normalized() * maxLength : v;
    }

    // Unsigned angle between the two directions in degrees, 0 if either is (near) zero.
    static float Angle(Vector2 from, Vector2 to) {
        // One root of the product of squares equals the product of both lengths.
        const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denominator < 1e-15f) {
            return 0;
        }
        // Rounding can push the ratio just past 1, where acos returns NaN, hence the clamp.
        const float cosine = std::clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(cosine) * (180.0f / std::numbers::pi_v<float>);
    }

    static constexpr Vector2 Project(Vector2 v, Vector2 onNormal) {
        const float sqrMag = onNormal.SqrMagnitude();
        if (sqrMag < 1e-12f) {
            return Zero();
        }
        // Dividing by the squared length lets onNormal have any length: (3, 4) onto (2, 0) gives 6
        // / 4 = 1.5, so (3, 0).
        return onNormal * (Dot(v, onNormal) / sqrMag);
    }
};

}  // namespace engine

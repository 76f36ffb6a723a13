#pragma once

#include "engine/math/Vector3.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// A rotation. Axes are left-handed (+x right, +y up, +z forward): a positive angle about +y
// turns +z towards +x, a positive angle about +x turns +z towards -y.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    // Rotation of angleDegrees about axis (the axis need not be unit length).
    static Quaternion AngleAxis(float angleDegrees, Vector3 axis) {
        const Vector3 unit = axis.Normalized();
        if (unit == Vector3::Zero()) {
            return Identity();
        }
        const float half = angleDegrees * kDeg2Rad * 0.5f;
        const float s = std::sin(half);
        return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
    }

    // Rotation about z first, then x, then y (degrees):
    // Euler(v) == AngleAxis(v.y, Up) * AngleAxis(v.x, Right) * AngleAxis(v.z, Forward).
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
        // A turn about one axis (spins, swings: most calls) needs one sine and cosine; the
        // general product below gives the same values.
        if (xDegrees == 0 && zDegrees == 0) {
            const float h = yDegrees * kDeg2Rad * 0.5f;
            return {0, std::sin(h), 0, std::cos(h)};
        }
        if (yDegrees == 0 && zDegrees == 0) {
            const float h = xDegrees * kDeg2Rad * 0.5f;
            return {std::sin(h), 0, 0, std::cos(h)};
        }
        if (xDegrees == 0 && yDegrees == 0) {
            const float h = zDegrees * kDeg2Rad * 0.5f;
            return {0, 0, std::sin(h), std::cos(h)};
        }
        const float hx = xDegrees * kDeg2Rad * 0.5f;
        const float hy = yDegrees * kDeg2Rad * 0.5f;
        const float hz = zDegrees * kDeg2Rad * 0.5f;
        const float sx = std::sin(hx), cx = std::cos(hx);
        const float sy = std::sin(hy), cy = std::cos(hy);
        const float sz = std::sin(hz), cz = std::cos(hz);
        return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
                cy * cx * cz + sy * sx * sz};
    }
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

    // The Euler angles (degrees, each in [0, 360)) that Euler() turns back into this rotation.
    // At gimbal lock (x = +-90) the roll is folded into the yaw and z reads 0.
    Vector3 EulerAngles() const {
        const Quaternion q = Normalized();
        const float sinX = std::clamp(-2.0f * (q.y * q.z - q.w * q.x), -1.0f, 1.0f);
        float ex, ey, ez;
        if (std::abs(sinX) > 0.999999f) {
            ex = std::copysign(std::numbers::pi_v<float> * 0.5f, sinX);
            ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
            ez = 0;
        } else {
            ex = std::asin(sinX);
            ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
            ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
        }
        return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
    }

    // Angle in degrees [0, 360] and unit axis of this rotation; the identity reports axis +x.
    void ToAngleAxis(float& angleDegrees, Vector3& axis) const {
        // atan2 keeps its precision near 0 and 360 degrees, where acos(w) has none.
        const Quaternion q = Normalized();
        const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
        angleDegrees = 2.0f * std::atan2(s, q.w) * kRad2Deg;
        axis = s > 0 ? Vector3{q.x / s, q.y / s, q.z / s} : Vector3::Right();
    }

    // Rotation whose forward (+z) points along forward and whose up is as close to up as possible.
    // A zero forward gives the identity; an up parallel to forward falls back to the shortest
    // rotation from +z to forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up()) {
        const Vector3 f = forward.Normalized();
        if (f == Vector3::Zero()) {
            return Identity();
        }
        const Vector3 r = Vector3::Cross(up, f).Normalized();
        if (r == Vector3::Zero()) {
            return FromToRotation(Vector3::Forward(), f);
        }
        return FromBasis(r, Vector3::Cross(f, r), f);
    }

    // Shortest rotation turning direction from onto direction to.
    static Quaternion FromToRotation(Vector3 from, Vector3 to) {
        const Vector3 a = from.Normalized();
        const Vector3 b = to.Normalized();
        if (a == Vector3::Zero() || b == Vector3::Zero()) {
            return Identity();
        }
        const float d = Vector3::Dot(a, b);
        if (d > 1.0f - 1e-6f) {
            return Identity();
        }
        if (d < -1.0f + 1e-6f) {
            // Opposite directions: half a turn about any axis perpendicular to from.
            Vector3 axis = Vector3::Cross(Vector3::Right(), a);
            if (axis.SqrMagnitude() < 1e-6f) {
                axis = Vector3::Cross(Vector3::Up(), a);
            }
            return AngleAxis(180.0f, axis);
        }
        const Vector3 c = Vector3::Cross(a, b);
        return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
    }

    static Quaternion Inverse(Quaternion q) {
        const float n = Dot(q, q);
        if (n <= 0) {
            return Identity();
        }
        return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
    }

    // Unit-length copy; a (near) zero quaternion gives the identity.
    Quaternion Normalized() const {
        const float mag = std::sqrt(Dot(*this, *this));
        if (mag < 1e-6f) {
            return Identity();
        }
        return {x / mag, y / mag, z / mag, w / mag};
    }

    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    // Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b) {
        // The rotation from a to b, measured with atan2 so that small angles keep their size.
        const Quaternion d = Quaternion{-a.x, -a.y, -a.z, a.w} * b;
        const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        return 2.0f * std::atan2(s, std::abs(d.w)) * kRad2Deg;
    }

    // Spherical interpolation along the shorter arc; t is clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
    }

    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
        float d = Dot(a, b);
        if (d < 0) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        if (d > 0.9995f) {
            return Blend(a, b, 1.0f - t, t).Normalized();
        }
        const float theta = std::acos(std::min(d, 1.0f));
        const float sinTheta = std::sin(theta);
        return Blend(a, b, std::sin((1.0f - t) * theta) / sinTheta, std::sin(t * theta) / sinTheta).Normalized();
    }

    // Normalised linear interpolation along the shorter arc; t is clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        const float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
        return Blend(a, b, 1.0f - t, sign * t).Normalized();
    }

    // Rotates from towards to by at most maxDegreesDelta, never overshooting.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
        const float angle = Angle(from, to);
        if (angle == 0) {
            return to;
        }
        return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
    }

    // Composition: (a * b) * v == a * (b * v).
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }

    // Rotates v.
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
        const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
        const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
        const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
        return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
                (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
    }

    // Rotations are equal when they turn vectors alike (q and -q are the same rotation), within
    // float rounding.
    friend constexpr bool operator==(Quaternion a, Quaternion b) { return IsEqualUsingDot(Dot(a, b)); }

private:
    static constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.0f;
    static constexpr float kRad2Deg = 180.0f / std::numbers::pi_v<float>;

    static constexpr bool IsEqualUsingDot(float dot) { return dot > 1.0f - 1e-6f || dot < -1.0f + 1e-6f; }

    static constexpr Quaternion Blend(Quaternion a, Quaternion b, float wa, float wb) {
        return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    }

    static float WrapDegrees(float degrees) {
        float wrapped = std::fmod(degrees, 360.0f);
        if (wrapped < 0) {
            wrapped += 360.0f;
        }
        return wrapped >= 360.0f ? 0.0f : wrapped;
    }

    // Rotation whose columns are the orthonormal right, up and forward axes.
    static Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
        const float trace = r.x + u.y + f.z;
        if (trace > 0) {
            const float s = std::sqrt(trace + 1.0f) * 2.0f;
            return Quaternion{(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s}.Normalized();
        }
        if (r.x > u.y && r.x > f.z) {
            const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
            return Quaternion{0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s}.Normalized();
        }
        if (u.y > f.z) {
            const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
            return Quaternion{(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s}.Normalized();
        }
        const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        return Quaternion{(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s}.Normalized();
    }
};

}  // namespace engine

/*
 * Builds and applies the transforms that carry points from object space to clip space. TRS or
 * LookAt gives a world matrix, View the matrix into camera space, and Perspective or Ortho the
 * projection; since the right-hand factor acts first, they chain as projection * view * world. The
 * result is applied with operator* on a Vector4 or with one of the Multiply methods, which differ
 * in how they treat translation and w. Everything works on the one array m, and the methods that
 * produce a matrix return a new one and leave their operands unchanged.
 */
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace engine {

// A 4x4 float matrix stored column-major as OpenGL expects: element (row, col) is m[col * 4 + row].
// Matrices act on column vectors, so (a * b) applies b first.
struct Matrix4x4 {
    // Starts as all zeros, not as the identity. Scale, Perspective and Ortho rely on this and
    // write only their nonzero elements.
    float m[16] = {};

    static constexpr Matrix4x4 Identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
        return r;
    }

    // The row comes first although storage runs down the columns: (0, 3) is m[12], the x
    // translation. Callers must keep both indices in 0..3.
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

    constexpr Vector4 GetColumn(int col) const {
        assert(col >= 0 && col < 4);
        return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
    }
    constexpr void SetColumn(int col, Vector4 v) {
        assert(col >= 0 && col < 4);
        m[col * 4] = v.x;
        m[col * 4 + 1] = v.y;
        m[col * 4 + 2] = v.z;
        m[col * 4 + 3] = v.w;
    }
    constexpr Vector4 GetRow(int row) const {
        assert(row >= 0 && row < 4);
        // Neighbours in a row lie four floats apart, while a column is contiguous.
        return {m[row], m[4 + row], m[8 + row], m[12 + row]};
    }

    // The translation part of an affine matrix.
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    static constexpr Matrix4x4 Translate(Vector3 t) {
        Matrix4x4 r = Identity();
        r.m[12] = t.x;
        r.m[13] = t.y;
        r.m[14] = t.z;
        return r;
    }

    static constexpr Matrix4x4 Scale(Vector3 s) {
        Matrix4x4 r;
        r.m[0] = s.x;
        r.m[5] = s.y;
        r.m[10] = s.z;
        r.m[15] = 1;
        return r;
    }

    // Going through TRS keeps the quaternion-to-axes conversion in one place.
    static constexpr Matrix4x4 Rotate(Quaternion q) { return TRS(Vector3::Zero(), q, Vector3::One()); }

    // Scales, then rotates, then translates.
    static constexpr Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
        // Each column is the image of one local axis, so scaling the already rotated axis equals
        // scaling first along the object's own axes. With a unit quaternion and scale.x = 2,
        // column 0 has length 2.
        const Vector3 right = rotation * Vector3::Right() * scale.x;
        const Vector3 up = rotation * Vector3::Up() * scale.y;
        const Vector3 forward = rotation * Vector3::Forward() * scale.z;
        Matrix4x4 r;
        // The w of 0 on the axes and 1 on the position forms the bottom row 0 0 0 1, which
        // MultiplyPoint3x4 takes for granted.
        r.SetColumn(0, Vector4(right, 0));
        r.SetColumn(1, Vector4(up, 0));
        r.SetColumn(2, Vector4(forward, 0));
        r.SetColumn(3, Vector4(position, 1));
        return r;
    }

    // World matrix of an object at eye whose forward (+z) points at target.
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::Up()) {
        // This places an object in the world and is not a view matrix; a camera with the same pose
        // needs View, which is its inverse.
        return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::One());
    }

    // World-to-view matrix of a camera at position with the given rotation; the camera looks
    // down +z of its view space. This is the inverse of TRS(position, rotation, One).
    static constexpr Matrix4x4 View(Vector3 position, Quaternion rotation) {
        // A rotation's inverse is its transpose, so the camera axes fill the rows here where TRS
        // puts them in columns. This holds only for a unit quaternion.
        const Vector3 right = rotation * Vector3::Right();
        const Vector3 up = rotation * Vector3::Up();
        const Vector3 forward = rotation * Vector3::Forward();
        Matrix4x4 r;
        r.SetColumn(0, {right.x, up.x, forward.x, 0});
        r.SetColumn(1, {right.y, up.y, forward.y, 0});
        r.SetColumn(2, {right.z, up.z, forward.z, 0});
        // The inverse translation is the negated position measured along the camera's axes. An
        // unrotated camera at (0, 0, -10) gets +10 in z, so the world origin lies 10 units in
        // front of it.
        r.SetColumn(3,
                    {-Vector3::Dot(right, position), -Vector3::Dot(up, position), -Vector3::Dot(forward, position), 1});
        return r;
    }

    // Projection from a left-handed view space (looking down +z) to OpenGL clip space: depth
    // near maps to NDC -1 and far to +1.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
        // The cotangent of half the vertical angle: 90 degrees gives f = 1, so at depth z the view
        // reaches z units up and down. Dividing by aspect below fits the horizontal extent to the
        // same height.
        const float f = 1.0f / std::tan(fovYDegrees * (std::numbers::pi_v<float> / 180.0f) * 0.5f);
        Matrix4x4 r;
        r.m[0] = f / aspect;
        r.m[5] = f;
        // The depth terms assume a later division by w. With near 1 and far 3 they are 2 and -3: z
        // = 1 gives (2 - 3) / 1 = -1, and z = 3 gives (6 - 3) / 3 = 1. The two planes must differ,
        // and neither may be at 0.
        r.m[10] = (zFar + zNear) / (zFar - zNear);
        // Copies view-space z into clip w, which makes distant things smaller after the divide.
        // m[15] has to stay 0 for this.
        r.m[11] = 1;
        r.m[14] = -2.0f * zFar * zNear / (zFar - zNear);
        return r;
    }

    // Orthographic projection of the view-space box to OpenGL clip space (near -> -1, far -> +1).
    static constexpr Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
        Matrix4x4 r;
        // Each axis is scaled to a width of 2 and then shifted to centre on 0. With left 0 and
        // right 800, m[0] is 0.0025 and m[12] is -1, so x = 800 lands on 1. Opposite bounds must
        // differ; swapping bottom and top flips the picture.
        r.m[0] = 2.0f / (right - left);
        r.m[5] = 2.0f / (top - bottom);
        r.m[10] = 2.0f / (zFar - zNear);
        r.m[12] = -(right + left) / (right - left);
        r.m[13] = -(top + bottom) / (top - bottom);
        r.m[14] = -(zFar + zNear) / (zFar - zNear);
        // Clip w stays 1, so the divide changes nothing and size does not depend on depth.
        r.m[15] = 1;
        return r;
    }

    friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        // Collecting into a separate matrix lets a caller write m = m * n, where an in-place
        // product would read elements already replaced.
        Matrix4x4 r;
        for (int col = 0; col < 4; ++col) {
            for (int row = 0; row < 4; ++row) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) {
                    // k walks along a row of a and down a column of b; each result column is a
                    // applied to that column of b.
                    sum += a.m[k * 4 + row] * b.m[col * 4 + k];
                }
                r.m[col * 4 + row] = sum;
            }
        }
        return r;
    }

    // The input w decides about translation: 1 adds column 3 in full, 0 drops it. The result is
    // not divided by its w.
    friend constexpr Vector4 operator*(const Matrix4x4& a, Vector4 v) {
        return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
                a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
                a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
                a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
    }

    // Exact comparison, so a matrix times its Inverse() can differ from Identity() through
    // rounding.
    friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
        for (int i = 0; i < 16; ++i) {
            if (a.m[i] != b.m[i]) {
                return false;
            }
        }
        return true;
    }

    // Transforms a point including the projective divide.
    constexpr Vector3 MultiplyPoint(Vector3 p) const {
        // For an affine matrix w is 1 and the divide has no effect. With Perspective w is the view
        // depth, so a point in the camera's own plane has w = 0 and no finite result.
        const Vector4 r = *this * Vector4(p, 1);
        return Vector3(r) / r.w;
    }

    // Transforms a point by an affine matrix (the bottom row is taken as 0 0 0 1).
    constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
        // Row 3 is never read, which saves the divide but makes this unsuitable for a Perspective
        // matrix.
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }

    // Transforms a direction (no translation).
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        // Scale still applies, so a unit direction may come back with another length. Surface
        // normals under uneven scale need the inverse transpose instead.
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    constexpr Matrix4x4 Transpose() const {
        Matrix4x4 r;
        for (int col = 0; col < 4; ++col) {
            for (int row = 0; row < 4; ++row) {
                r.m[row * 4 + col] = m[col * 4 + row];
            }
        }
        return r;
    }

    // General inverse by cofactors; a singular matrix gives the zero matrix.
    constexpr Matrix4x4 Inverse() const {
        // Each element of inv is a signed 3x3 determinant, written straight to its transposed
        // place, so no separate transpose follows. The elements of a must stay unmodified until
        // all sixteen are done, hence the separate r.
        const float* a = m;
        Matrix4x4 r;
        float* inv = r.m;
        inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
                 a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
        inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
                 a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
        inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
                 a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
        inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
                  a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
        inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
                 a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
        inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
                 a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
        inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
                 a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
        inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
                  a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
        inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
                 a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
        inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
                 a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
        inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
                  a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
        inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
                  a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
        inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
                 a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
        inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
                 a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
        inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
                  a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
        inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
                  a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
        // Expands along the first column of a, reusing four cofactors. It must run before the
        // scaling below, while inv still holds raw cofactors. For Scale of (2, 4, 5), inv[0] is 20
        // and det is 40, giving 0.5, the reciprocal of 2.
        const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
        // Only an exact zero counts as singular, for example when one scale axis is 0; a nearly
        // singular matrix goes on and yields very large elements. No real inverse is all zeros, so
        // a caller can detect this case by comparing with Matrix4x4{}.
        if (det == 0) {
            return {};
        }
        const float invDet = 1.0f / det;
        for (float& v : r.m) {
            v *= invDet;
        }
        return r;
    }
};

}  // namespace engine

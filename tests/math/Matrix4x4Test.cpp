/*
 * Checks storage layout, composition, inversion and the camera matrices, mostly by comparing a
 * matrix with an equivalent product or by sending known points through it. Vectors are columns, so
 * in a product the rightmost matrix acts first. The camera looks along +z, and both projections
 * map depth to -1 at the near plane and +1 at the far plane.
 */
#include "engine/math/Matrix4x4.h"

#include "MathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using test::Near;

void ExpectNearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-4f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
    }
}

TEST(Matrix4x4, StorageIsColumnMajor) {
    const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    // An element's index is row + 4 * column, so the translation in column 3 starts at m[12] and
    // column 1 starts at m[4].
    EXPECT_EQ(t.m[12], 1);
    EXPECT_EQ(t.m[13], 2);
    EXPECT_EQ(t.m[14], 3);
    EXPECT_EQ(t(0, 3), 1);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
    Matrix4x4 m = Matrix4x4::Identity();
    m.SetColumn(1, {5, 6, 7, 8});
    EXPECT_EQ(m.m[4], 5);
    EXPECT_EQ(m.m[7], 8);
    EXPECT_EQ(m.Transpose().GetRow(1), Vector4(5, 6, 7, 8));
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    const Vector3 position{1, -2, 5};
    const Quaternion rotation = Quaternion::Euler(30, 60, -10);
    const Vector3 scale{2, 3, 0.5f};
    const Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scale);
    ExpectNearMatrix(trs, Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale));

    const Vector3 p{0.3f, 4, -1};
    // The scale must act before the rotation: it is not uniform, so swapping the two would give
    // another point.
    const Vector3 expected = position + rotation * Vector3::Scale(scale, p);
    EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected));
    EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected));
    // Directions ignore the translation, so position is absent from the expected value.
    EXPECT_TRUE(Near(trs.MultiplyVector(p), rotation * Vector3::Scale(scale, p)));
    EXPECT_TRUE(Near(Matrix4x4::TRS({}, Quaternion::Euler(0, 90, 0), Vector3::One()).MultiplyVector(Vector3::Forward()),
                     Vector3::Right()));
}

TEST(Matrix4x4, InverseUndoesTheTransform) {
    const Matrix4x4 trs = Matrix4x4::TRS({4, 5, 6}, Quaternion::Euler(10, 200, 35), {2, 0.5f, 3});
    ExpectNearMatrix(trs * trs.Inverse(), Matrix4x4::Identity());
    ExpectNearMatrix(trs.Inverse() * trs, Matrix4x4::Identity());
    const Matrix4x4 projection = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
    ExpectNearMatrix(projection * projection.Inverse(), Matrix4x4::Identity());
    // A zero scale on y cannot be undone; Inverse then returns a default-constructed matrix, which
    // callers can compare against.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4{});  // singular
}

TEST(Matrix4x4, ViewIsTheInverseOfTheCameraPose) {
    const Vector3 eye{3, 2, -10};
    const Quaternion rotation = Quaternion::Euler(15, -30, 0);
    // The pose has unit scale, so its inverse consists of just the opposite rotation and
    // translation.
    ExpectNearMatrix(Matrix4x4::View(eye, rotation), Matrix4x4::TRS(eye, rotation, Vector3::One()).Inverse());
    // A point straight ahead of the camera lies on +z of view space.
    const Vector3 ahead = eye + rotation * Vector3(0, 0, 7);
    EXPECT_TRUE(Near(Matrix4x4::View(eye, rotation).MultiplyPoint3x4(ahead), {0, 0, 7}));
    // LookAt poses an object at eye facing the target.
    const Matrix4x4 pose = Matrix4x4::LookAt(eye, {3, 2, 0});
    // The target differs from eye only in z, so facing it needs no turn and forward stays forward.
    EXPECT_TRUE(Near(pose.MultiplyVector(Vector3::Forward()), Vector3::Forward()));
    EXPECT_TRUE(Near(pose.GetPosition(), eye));
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumToClipSpace) {
    const float fov = 60, aspect = 2, zNear = 0.5f, zFar = 50;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, zNear}).z, -1, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, zFar}).z, 1, 1e-4f);
    const float depth = 10;
    // The field of view is vertical: at depth 10 the half height is 10 * tan(30°), about 5.77, and
    // the half width is that times the aspect, about 11.55. These points must land on the clip
    // edges after MultiplyPoint divides by w.
    const float halfHeight = depth * std::tan(fov * 0.5f * 3.14159265f / 180);
    EXPECT_TRUE(Near(p.MultiplyPoint({0, halfHeight, depth}), {0, 1, p.MultiplyPoint({0, 0, depth}).z}));
    EXPECT_NEAR(p.MultiplyPoint({-halfHeight * aspect, 0, depth}).x, -1, 1e-5f);
    // Nearer points get smaller depth; the clip w is the view-space distance ahead.
    EXPECT_LT(p.MultiplyPoint({0, 0, 2}).z, p.MultiplyPoint({0, 0, 3}).z);
    EXPECT_EQ((p * Vector4(1, 2, 3, 1)).w, 3);
}

TEST(Matrix4x4, OrthoMapsTheBoxToClipSpace) {
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 8, -2, 6, 1, 21);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, 1}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({8, 6, 21}), {1, 1, 1}));
    // The centre of the box, ((-4 + 8) / 2, (-2 + 6) / 2, (1 + 21) / 2) = (2, 2, 11), maps to the
    // origin, which confirms the offsets as well as the scales.
    EXPECT_TRUE(Near(o.MultiplyPoint({2, 2, 11}), {0, 0, 0}));
}

}  // namespace
}  // namespace engine

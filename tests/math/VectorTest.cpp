/*
 * Checks vector arithmetic on small values that can be worked by hand: products, normalising,
 * stepping, blending, angles, projection and conversions between the two, three and four component
 * types. Much of it concerns the edges, where a zero length would otherwise lead to a division by
 * zero or a factor lies outside 0..1. Each case builds its own vectors.
 */
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include "MathTestSupport.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::Near;

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    // The pairs run in the cyclic order x, y, z; swapping the operands of one would flip the sign
    // of its result.
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
}

TEST(Vector3, NormalizedKeepsZeroAtZero) {
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    // A length this small counts as zero, so rounding noise is not blown up into a unit direction.
    EXPECT_EQ(Vector3(1e-7f, 0, 0).Normalized(), Vector3::Zero());
    EXPECT_TRUE(Near(Vector3(3, 0, 4).Normalized(), {0.6f, 0, 0.8f}, 1e-6f));
}

TEST(Vector3, MoveTowardsStopsAtTheTarget) {
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}));
    // The target is 3 away, since 1 + 4 + 4 = 9, so a step of 3.5 lands on it and not beyond.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 2, 2}, 3.5f), Vector3(1, 2, 2));
    EXPECT_EQ(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 1), Vector3(1, 1, 1));
}

TEST(Vector3, LerpClampsButLerpUnclampedExtrapolates) {
    const Vector3 a{0, 0, 0};
    const Vector3 b{2, 4, 6};
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Lerp(a, b, 2), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2), Vector3(4, 8, 12));
}

TEST(Vector3, AngleProjectionAndClamp) {
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), {1, 0, 1}), 45, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Back()), 180, 1e-4f);
    // A zero vector has no direction, and the angle is then defined as 0.
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0);

    // The factor is 4 * 2 / (2 * 2) = 2, and twice (0, 2, 0) is (0, 4, 0); ProjectOnPlane keeps
    // the rest, (3, 0, 5).
    EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5}));
    EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::Zero()), Vector3::Zero());

    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 0, 10}, 2), {0, 0, 2}));
    // A vector already shorter than the limit is left as it is, not stretched to it.
    EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 0}, 2), Vector3(0, 1, 0));
}

TEST(Vector3, IndexingAndConversions) {
    Vector3 v{1, 2, 3};
    v[2] = 7;
    EXPECT_EQ(v[0] + v[1] + v[2], 10);
    EXPECT_EQ(static_cast<Vector2>(v), Vector2(1, 2));
    EXPECT_EQ(Vector3(Vector2(4, 5)), Vector3(4, 5, 0));
    EXPECT_EQ(Vector3(Vector2(4, 5), 6), Vector3(4, 5, 6));
    EXPECT_EQ(static_cast<Vector3>(Vector4(v, 1)), v);
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), Vector3(4, 10, 18));
    EXPECT_EQ(2.0f * Vector3(1, 2, 3), Vector3(1, 2, 3) * 2.0f);
}

TEST(Vector2, AngleAndMoveTowards) {
    EXPECT_NEAR(Vector2::Angle(Vector2::Up(), Vector2::Left()), 90, 1e-4f);
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 5}, 10), Vector2(0, 5));
    EXPECT_EQ(Vector2::Zero().Normalized(), Vector2::Zero());
}

}  // namespace
}  // namespace engine

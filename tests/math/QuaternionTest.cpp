/*
 * Pins the behaviour of quaternion rotations: building them from angles or an axis, reading those
 * back, composing, inverting, aiming, blending and stepping. Expected values are either worked by
 * hand, such as forward turning to right under a yaw of 90, or reached by a second route through
 * the same class. Angles are in degrees, with +x right, +y up and +z forward. The cases share no
 * state, and the random one seeds its own generator, so they can run in any order.
 */
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

#include "MathTestSupport.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::Near;
using test::SameRotation;

TEST(Quaternion, PositiveAnglesFollowTheLeftHandedAxes) {
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right()));  // yaw
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down()));   // pitch
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up()));       // roll
    EXPECT_TRUE(Near(Quaternion::AngleAxis(-90, Vector3::Up()) * Vector3::Forward(), Vector3::Left()));
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // 89 stops just short of the pitch where yaw and roll merge, and 400 is more than a full turn,
    // so it has to act as 40.
    const Vector3 cases[] = {{30, 0, 0}, {0, 45, 0}, {10, 20, 30}, {-35, 170, 80}, {89, -120, 400}};
    for (const Vector3& e : cases) {
        // The rightmost factor reaches a vector first, so this product rolls about z, then pitches
        // about x, then yaws about y.
        const Quaternion expected = Quaternion::AngleAxis(e.y, Vector3::Up()) *
                                    Quaternion::AngleAxis(e.x, Vector3::Right()) *
                                    Quaternion::AngleAxis(e.z, Vector3::Forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), expected)) << e.x << " " << e.y << " " << e.z;
    }
    // Roll then pitch: +x rolled to +y, then pitched by 90 about x stays +y turned towards +z.
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 90) * Vector3::Right(), Vector3::Forward()));
}

TEST(Quaternion, EulerAnglesReadsBackInZeroTo360) {
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    // Whole turns are taken out, so -10 reads as 350 and 370 as 10. Pitch 100 tips forward to z =
    // cos 100, about -0.17; pitch 80 gives +0.17 and the yaw of 180 flips its sign, which is why
    // the two triples agree.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 370, 30}, {350, 10, 30}},
        {{0, -90, 0}, {0, 270, 0}},
        {{45, 180, 200}, {45, 180, 200}},
        {{100, 0, 0}, {80, 180, 180}},  // pitch beyond 90 reads as the equivalent rotation
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::Euler(c.input).EulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(e[axis], 0.0f);
            // The range is half open: a full turn has to read as 0, so an angle rounded up to
            // exactly 360 fails here.
            EXPECT_LT(e[axis], 360.0f);
        }
        EXPECT_TRUE(Near(e, c.expected, 1e-3f)) << c.input.x << " " << c.input.y << " " << c.input.z;
    }
}

TEST(Quaternion, EulerAnglesRoundTripsAnyRotation) {
    Random random(7);
    for (int i = 0; i < 500; ++i) {
        const Quaternion q = Quaternion::Euler(random.Range(-720.0f, 720.0f), random.Range(-720.0f, 720.0f),
                                               random.Range(-720.0f, 720.0f));
        // The angles themselves are not compared with the inputs, since inputs of up to two turns
        // come back as a different triple; only the rotation has to survive.
        const Vector3 e = q.EulerAngles();
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.05f)) << e.x << " " << e.y << " " << e.z;
    }
}

// With pitch at 90 or -90, yaw and roll turn about the same line, so only their combination can be
// recovered. Yaw 30 with roll 20 amounts to a yaw of 10 at pitch 90 and of 50 at pitch -90, with
// roll reported as exactly 0.
TEST(Quaternion, EulerAnglesAtGimbalLockFoldsRollIntoYaw) {
    for (float pitch : {90.0f, -90.0f}) {
        const Quaternion q = Quaternion::Euler(pitch, 30, 20);
        const Vector3 e = q.EulerAngles();
        EXPECT_NEAR(e.x, pitch > 0 ? 90.0f : 270.0f, 0.05f);
        EXPECT_EQ(e.z, 0.0f);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.1f)) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(Quaternion, RotatingVectorsComposesAndInverts) {
    const Quaternion a = Quaternion::Euler(20, 40, 60);
    // The axis is not of unit length, so AngleAxis has to normalise it for b to be a pure rotation
    // that keeps the length of v, as checked below.
    const Quaternion b = Quaternion::AngleAxis(75, {1, 2, 3});
    const Vector3 v{0.5f, -2, 3};
    // a * b applies b first and a second.
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v));
    EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::Identity()));
    EXPECT_NEAR((b * v).Magnitude(), v.Magnitude(), 1e-5f);
    // An unnormalised quaternion still inverts exactly.
    const Quaternion scaled{a.x * 2, a.y * 2, a.z * 2, a.w * 2};
    const Quaternion product = scaled * Quaternion::Inverse(scaled);
    // The conjugate alone would give w = 4, the squared length of a doubled unit quaternion, so
    // Inverse also has to divide by that.
    EXPECT_NEAR(product.w, 1, 1e-5f);
}

TEST(Quaternion, AngleAxisRoundTrip) {
    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(120, {0, 0, 2}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3::Forward()));
    // No turn has no axis of its own, yet the caller still gets a unit vector with the angle 0.
    Quaternion::Identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(axis.SqrMagnitude(), 1);
    EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::Zero()), Quaternion::Identity());
}

// For tiny turns w is too close to 1 to carry the angle: at 0.05 degrees it is about 1 - 9.5e-8,
// less than two float steps away. Reading the angle from w alone would fail here. Turns near 360
// must also keep their axis, not come back as a small turn about the opposite one.
TEST(Quaternion, AngleAxisReadsBackSmallAndNearlyFullTurns) {
    const Vector3 axes[] = {{0, 0, 1}, {0, 1, 0}, Vector3{1, -2, 0.5f}.Normalized()};
    for (const Vector3& axis : axes) {
        for (float degrees : {0.05f, 0.001f, 0.5f, 359.5f, 359.95f, 180.0f}) {
            SCOPED_TRACE(testing::Message() << degrees << " degrees");
            float angle = 0;
            Vector3 read;
            Quaternion::AngleAxis(degrees, axis).ToAngleAxis(angle, read);
            // The tolerance is 0.001 up to 10 degrees and then grows with the angle, to about
            // 0.036 at 359.5.
            EXPECT_NEAR(angle, degrees, 1e-3f * std::max(1.0f, degrees / 10));
            EXPECT_NEAR(read.Magnitude(), 1, 1e-5f);
            EXPECT_TRUE(Near(read, axis, 1e-3f));
        }
    }
}

// Rotations a hair apart are measured, so RotateTowards steps instead of jumping to the goal.
TEST(Quaternion, SmallAnglesAreMeasuredAndRotateTowardsStepsThroughThem) {
    for (float degrees : {0.15f, 0.05f, 0.01f}) {
        SCOPED_TRACE(degrees);
        const Quaternion from = Quaternion::Euler(10, 20, 30);
        const Quaternion to = from * Quaternion::AngleAxis(degrees, {0, 1, 0});
        EXPECT_NEAR(Quaternion::Angle(from, to), degrees, 2e-3f);
        // A quarter step has to leave three quarters of the way. Even at 0.01 degrees a jump to
        // the goal would leave 0 instead of 0.0075, which is outside the 0.002 tolerance.
        const Quaternion step = Quaternion::RotateTowards(from, to, degrees / 4);
        EXPECT_NEAR(Quaternion::Angle(from, step), degrees / 4, 2e-3f);
        EXPECT_NEAR(Quaternion::Angle(step, to), degrees * 3 / 4, 2e-3f);
    }
}

TEST(Quaternion, LookRotationAndFromTo) {
    const Vector3 dir = Vector3(1, 1, 1).Normalized();
    const Quaternion look = Quaternion::LookRotation(dir);
    EXPECT_TRUE(Near(look * Vector3::Forward(), dir));
    EXPECT_NEAR(Vector3::Dot(look * Vector3::Right(), Vector3::Up()), 0, 1e-5f);  // no roll
    EXPECT_GT((look * Vector3::Up()).y, 0);
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Back()), Quaternion::Euler(0, 180, 0)));
    // Looking along the up vector leaves the roll undetermined, so only the forward direction is
    // checked.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up()));  // up parallel
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());

    // The last two pairs point in opposite directions, where the cross product is zero and gives
    // no axis; half a turn about any perpendicular will do. The second pair shows that the inputs
    // need not be unit vectors.
    const Vector3 pairs[][2] = {{Vector3::Forward(), Vector3::Right()},
                                {{1, 2, 3}, {-3, 0.5f, 1}},
                                {Vector3::Up(), Vector3::Down()},
                                {Vector3::Right(), Vector3::Left()}};
    for (const auto& p : pairs) {
        EXPECT_TRUE(Near(Quaternion::FromToRotation(p[0], p[1]) * p[0].Normalized(), p[1].Normalized()));
    }
}

TEST(Quaternion, SlerpAndLerpFollowTheShorterArc) {
    const Quaternion from = Quaternion::Identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    // Slerp clamps its factor to 0..1, so 3 ends at the goal and -1 stays at the start, while
    // SlerpUnclamped at 2 carries the 90 degree turn on to 180.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 3), to));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, -1), from));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(from, to, 2), Quaternion::Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(from, to, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(from, to, 7), to));

    // The same target written as -q must not send either blend the long way round.
    const Quaternion negated{-to.x, -to.y, -to.z, -to.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, negated, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(from, negated, 0.5f), Quaternion::Euler(0, 45, 0)));

    // Normalised lerp lags slerp off the midpoint but stays a unit rotation in the same plane.
    const Quaternion n = Quaternion::Lerp(from, to, 0.25f);
    EXPECT_NEAR(Quaternion::Dot(n, n), 1, 1e-5f);
    // A quarter of the way along the chord of this 90 degree turn lies at about 21.6 degrees,
    // against 22.5 for slerp.
    EXPECT_GT(Quaternion::Angle(from, n), 20.0f);
    EXPECT_LT(Quaternion::Angle(from, n), 22.5f);
}

TEST(Quaternion, AngleAndRotateTowards) {
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), to), 90, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(to, to), 0);
    const Quaternion step = Quaternion::RotateTowards(Quaternion::Identity(), to, 30);
    EXPECT_TRUE(SameRotation(step, Quaternion::Euler(0, 30, 0)));
    // A step larger than the remaining angle ends at the goal and does not overshoot.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::Identity(), to, 500), to));
}

TEST(Quaternion, EqualityTreatsNegatedAsSameRotation) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(q == (Quaternion{-q.x, -q.y, -q.z, -q.w}));
    EXPECT_FALSE(q == Quaternion::Euler(10, 21, 30));
    EXPECT_EQ(Quaternion{}.Normalized(), Quaternion::Identity());
    // All zeros have no direction to scale to unit length, so the result falls back to the
    // identity instead of dividing by zero.
    EXPECT_EQ((Quaternion{0, 0, 0, 0}).Normalized(), Quaternion::Identity());
}

}  // namespace
}  // namespace engine

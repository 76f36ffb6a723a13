/*
 * Checks the scalar and angle helpers against tables of inputs and hand-worked results. The
 * wrapping functions come first, including inputs where float rounding or a zero length could
 * break their range. The smoothing tests follow: they pass a velocity by reference that each call
 * reads and rewrites, so the tests reset it between independent runs and carry it over within one
 * run.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Mathf, DeltaAngleIsTheShortestSignedDifference) {
    struct Case {
        float current, target, expected;
    };
    // The result lies above -180 and up to 180 inclusive, so an exact half turn gives +180 from
    // either direction. For 0 to 181 the short way is back, hence -179.
    const Case cases[] = {
        {0, 90, 90},    {90, 0, -90},  {350, 10, 20}, {10, 350, -20}, {0, 180, 180},  {180, 0, 180},
        {0, -180, 180}, {0, 540, 180}, {30, 30, 0},   {0, 181, -179}, {-720, 45, 45}, {0, 179.5f, 179.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << " -> " << c.target;
    }
}

TEST(Mathf, RepeatPingPongAndAngles) {
    EXPECT_NEAR(Mathf::Repeat(7.5f, 3), 1.5f, 1e-6f);
    EXPECT_NEAR(Mathf::Repeat(-1, 3), 2, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(4, 3), 2, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(7, 3), 1, 1e-6f);
    // Angle results continue from the current angle without wrapping: the short way from 350 to 30
    // is +40, so half of it gives 370, and a factor of 5 is held at 1, giving 390.
    EXPECT_NEAR(Mathf::LerpAngle(350, 30, 0.5f), 370, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(350, 30, 5), 390, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 30, 15), 365, 1e-4f);
    // A step larger than the 40 degrees left returns the target as it was passed, 30 and not 390.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 30, 50), 30);
}

TEST(Mathf, RepeatStaysBelowLengthForEveryInput) {
    struct Case {
        float t, length, expected;
    };
    const Case cases[] = {
        {-1e-8f, 1, 0},  // 1 - 1e-8 rounds to 1, the same place as 0
        {-1e-5f, 360, 0},    {-1e-30f, 360, 0}, {-360, 360, 0}, {-0.25f, 1, 0.75f},
        {720.5f, 360, 0.5f}, {-1e7f, 3, 2},     {3, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Repeat(" << c.t << ", " << c.length << ")");
        const float r = Mathf::Repeat(c.t, c.length);
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, c.length);
        EXPECT_NEAR(r, c.expected, 1e-4f * c.length);
        // PingPong may equal the length, at its turning point, whereas Repeat must stay strictly
        // below it.
        EXPECT_LE(Mathf::PingPong(c.t, c.length), c.length);
    }
    // A zero length must give 0, not the NaN that dividing by it could bring.
    for (float t : {-5.0f, 0.0f, 1e-9f, 7.0f}) {
        EXPECT_EQ(Mathf::Repeat(t, 0), 0) << t;
        EXPECT_EQ(Mathf::PingPong(t, 0), 0) << t;
    }
}

// Starting at the target, the velocity moves the value off it the same way for either sign.
TEST(Mathf, SmoothDampAtTheTargetFollowsTheVelocityForBothSigns) {
    for (float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        float velocity = sign;
        // With no distance to close, only the velocity acts: 1 * 0.02 is damped by about 0.6703 to
        // 0.0134063. The overshoot check must not snap this back to the target for one sign only.
        EXPECT_NEAR(Mathf::SmoothDamp(0, 0, velocity, 0.1f, Mathf::Infinity, 0.02f), sign * 0.0134063f, 1e-6f);
        EXPECT_NEAR(velocity, sign * 0.402188f, 1e-5f);
        velocity = sign * 30;
        // 450 is the same heading as 90, so this is the at-target case again, by way of the angle
        // wrapping.
        EXPECT_NEAR(Mathf::SmoothDampAngle(90, 450, velocity, 0.01f, Mathf::Infinity, 0.02f), 90 + sign * 0.0216450f,
                    1e-4f);
    }
}

TEST(Mathf, ScalarHelpers) {
    EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 9), 1);
    // An empty range gives 0 in place of a division by zero.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 9), 0);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 4), 4);
    EXPECT_EQ(Mathf::MoveTowards(0, -2, 4), -2);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 3), 10);
    EXPECT_EQ(Mathf::Sign(0), 1);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_EQ(Mathf::Clamp(Vector3(-5, 0.5f, 9), {-1, 0, 0}, {1, 1, 2}), Vector3(-1, 0.5f, 2));
}

// Heading smoothing in the physics step: expected values worked by hand from the critically
// damped formula (smooth time 0.01 s, step 0.02 s unless stated).
TEST(Mathf, SmoothDampAngleWorkedNumbers) {
    struct Case {
        float current, target, velocity, smoothTime, step;
        float expected, expectedVelocity;
    };
    // First row: the rate is 2 / 0.01 = 200, so rate times step is 4 and the decay factor is about
    // 0.036075. The offset of -45 gives a term of 200 * -45 * 0.02 = -180, and 45 + (-45 - 180) *
    // 0.036075 = 36.8831.
    const Case cases[] = {
        {0, 45, 0, 0.01f, 0.02f, 36.883117f, 1298.701299f},
        {36.883117f, 45, 1298.701299f, 0.01f, 0.02f, 44.472930f, 93.701392f},  // second step of the above
        {350, 45, 0, 0.01f, 0.02f, 395.079365f, 1587.301587f},                 // across 0: target becomes 405
        {10, -170, 0, 0.01f, 0.02f, 157.532468f, 5194.805195f},                // exactly opposite: +180
        {0, 10, 5000, 0.01f, 0.02f, 10, 0},                                    // would overshoot: lands, stops
        {0, -30, 0, 0.3f, 0.02f, -0.238713f, -23.342186f},
        {90, 0, 0, 0, 0.02f, 0.002387f, -47.627864f},  // smooth time floored at 0.0001
        {0, 45, 0, 0.01f, 0, 0, 0},                    // no time, no motion
    };
    for (const Case& c : cases) {
        // The call overwrites its velocity argument, so it gets a copy of the constant table's
        // value.
        float velocity = c.velocity;
        const float result =
            Mathf::SmoothDampAngle(c.current, c.target, velocity, c.smoothTime, Mathf::Infinity, c.step);
        EXPECT_NEAR(result, c.expected, 2e-4f) << c.current << " -> " << c.target;
        EXPECT_NEAR(velocity, c.expectedVelocity, 2e-2f) << c.current << " -> " << c.target;
    }
}

TEST(Mathf, SmoothDampConvergesAndRespectsMaxSpeed) {
    float value = 0, velocity = 0;
    // 200 steps of 0.02 make 4 seconds, over thirteen smooth times, enough to settle without
    // passing 10 on the way.
    for (int i = 0; i < 200; ++i) {
        value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Mathf::Infinity, 0.02f);
        EXPECT_LE(value, 10.0f);
    }
    EXPECT_NEAR(value, 10, 1e-3f);

    value = 0;
    velocity = 0;
    float previous = 0;
    for (int i = 0; i < 50; ++i) {
        value = Mathf::SmoothDamp(value, 100, velocity, 0.1f, 5, 0.02f);
        EXPECT_LE(value - previous, 5 * 0.02f + 1e-4f);  // never faster than maxSpeed
        previous = value;
    }
    // The 50 steps last one second, so a limit of 5 allows about 5 units; passing 4 shows that the
    // value moves near the limit and not merely below it.
    EXPECT_GT(value, 4.0f);
}

}  // namespace
}  // namespace engine

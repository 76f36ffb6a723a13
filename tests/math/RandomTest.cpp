#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace engine {
namespace {

TEST(Random, SeedFixesTheSequence) {
    // Raw outputs for seed 42, worked independently of this implementation.
    Random random(42);
    EXPECT_EQ(random.NextUInt(), 0x1577ff16u);
    EXPECT_EQ(random.NextUInt(), 0x6104cd7eu);
    EXPECT_EQ(random.NextUInt(), 0x347b9319u);
    EXPECT_EQ(random.NextUInt(), 0x55ef16c0u);

    Random a(123), b(123), c(124);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const float va = a.Value();
        EXPECT_EQ(va, b.Value());
        differs = differs || va != c.Value();
    }
    EXPECT_TRUE(differs);

    a.SetSeed(5);
    b.SetSeed(5);
    EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(Random, RangesStayInBoundsAndCoverThem) {
    Random random(1);
    std::array<int, 5> counts{};
    for (int i = 0; i < 10000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        const float f = random.Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LT(f, 3.0f);
        const int n = random.Range(-2, 3);
        ASSERT_GE(n, -2);
        ASSERT_LT(n, 3);
        ++counts[n + 2];
    }
    for (int count : counts) {
        EXPECT_NEAR(count, 2000, 200);
    }
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(4, 1), 4);
    const int wide = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(Random, SphereAndCircleSamplesAreUniform) {
    Random random(99);
    constexpr int kSamples = 20000;
    Vector3 insideSum, onSum;
    Vector2 circleSum;
    int innerHalf = 0, innerCircle = 0;
    for (int i = 0; i < kSamples; ++i) {
        const Vector3 inside = random.InsideUnitSphere();
        ASSERT_LE(inside.SqrMagnitude(), 1.0f + 1e-6f);
        insideSum += inside;
        innerHalf += inside.Magnitude() < 0.5f;

        const Vector3 on = random.OnUnitSphere();
        ASSERT_NEAR(on.Magnitude(), 1, 1e-5f);
        onSum += on;

        const Vector2 circle = random.InsideUnitCircle();
        ASSERT_LE(circle.SqrMagnitude(), 1.0f + 1e-6f);
        circleSum += circle;
        innerCircle += circle.Magnitude() < 0.5f;
    }
    EXPECT_LT((insideSum / kSamples).Magnitude(), 0.02f);
    EXPECT_LT((onSum / kSamples).Magnitude(), 0.02f);
    EXPECT_LT((circleSum / kSamples).Magnitude(), 0.02f);
    // Uniform by volume / area: the inner half radius holds 1/8 of the ball and 1/4 of the disc.
    EXPECT_NEAR(innerHalf / float(kSamples), 0.125f, 0.01f);
    EXPECT_NEAR(innerCircle / float(kSamples), 0.25f, 0.015f);
}

TEST(Random, GlobalIsOneSharedInstance) {
    EXPECT_EQ(&Random::Global(), &Random::Global());
}

}  // namespace
}  // namespace engine

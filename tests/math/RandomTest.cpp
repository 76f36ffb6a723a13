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

// Each sample is a fixed mapping of the raw numbers taken one by one in a fixed order, so that a
// seed gives the same values whatever the compiler (which may evaluate a call's arguments or an
// operator's operands in either order) and the standard library. The expected values come from a
// reference written apart from this class that draws the raw numbers one at a time; sin, cos and
// cbrt may differ in the last bit between maths libraries, hence the small tolerance there.
TEST(Random, EverySampleIsAFixedMappingOfTheRawNumbersInOrder) {
    Random random(42);
    EXPECT_EQ(random.Value(), 0x1577ffu / 16777216.0f);  // the top 24 bits of 0x1577ff16
    EXPECT_EQ(random.Range(-2.0f, 3.0f), -0.1051025390625f);

    struct Case {
        const char* what;
        Vector3 (*sample)(Random&);
        Vector3 expected;  // of seed 7
    };
    const Case cases[] = {
        {"on the sphere: z, then the angle",
         [](Random& r) { return r.OnUnitSphere(); },
         {-0.16457821f, 0.90110624f, 0.40115035f}},
        {"in the ball: the direction, then the radius",
         [](Random& r) { return r.InsideUnitSphere(); },
         {-0.035012566f, 0.19170243f, 0.08534121f}},
        {"in the disc: the angle, then the radius",
         [](Random& r) { return Vector3(r.InsideUnitCircle()); },
         {-0.1613357f, -0.50271463f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Random seeded(7);
        const Vector3 v = c.sample(seeded);
        EXPECT_NEAR(v.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-6f);
    }
}

TEST(Random, GlobalIsOneSharedInstance) { EXPECT_EQ(&Random::Global(), &Random::Global()); }

}  // namespace
}  // namespace engine

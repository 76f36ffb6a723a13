#include "engine/math/Curve.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(Curve, EaseInOutIsSmoothstepAndClampsOutside) {
    const Curve c = Curve::EaseInOut(0, 0, 1, 1);
    struct Case {
        float t;
        float expected;
    };
    const Case cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1, 1}, {2, 1}};
    for (const Case& k : cases) {
        EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-6f) << k.t;
    }
    // Over another span and value range the shape is the same.
    EXPECT_NEAR(Curve::EaseInOut(2, 10, 6, 30).Evaluate(3), 10 + 20 * 0.15625f, 1e-4f);
}

TEST(Curve, LinearAndConstant) {
    const Curve linear = Curve::Linear(1, 2, 3, 6);
    EXPECT_NEAR(linear.Evaluate(1.5f), 3, 1e-6f);
    EXPECT_NEAR(linear.Evaluate(2.5f), 5, 1e-6f);
    EXPECT_EQ(linear.Evaluate(0), 2);
    EXPECT_EQ(linear.Evaluate(4), 6);
    const Curve constant = Curve::Constant(0, 1, 4);
    EXPECT_EQ(constant.Evaluate(0.3f), 4);
    EXPECT_EQ(constant.Evaluate(-3), 4);
}

TEST(Curve, HermiteHonoursKeysAndTangents) {
    const Curve c{{2, 1, 0, 3}, {0, 0, 1, 1}, {1, 2, -1, -1}};  // given out of order
    EXPECT_EQ(c.Keys()[0].time, 0);
    EXPECT_EQ(c.Keys()[2].time, 2);
    EXPECT_NEAR(c.Evaluate(1), 2, 1e-6f);
    // Slopes leaving key 0 and arriving at key 2 match their tangents.
    const float h = 1e-3f;
    EXPECT_NEAR((c.Evaluate(h) - c.Evaluate(0)) / h, 1, 1e-2f);
    EXPECT_NEAR((c.Evaluate(1 + h) - c.Evaluate(1)) / h, -1, 1e-2f);
    EXPECT_NEAR((c.Evaluate(2) - c.Evaluate(2 - h)) / h, 0, 1e-2f);

    // Keys sharing a time keep their given order: a step from 5 to 7 at t = 1.
    const Curve step{{0, 5}, {1, 5}, {2, 7}, {1, 7}};
    std::vector<float> values;
    for (const CurveKey& key : step.Keys()) values.push_back(key.value);
    EXPECT_EQ(values, (std::vector<float>{5, 5, 7, 7}));
}

TEST(Curve, KeyEditing) {
    Curve c;
    EXPECT_EQ(c.Evaluate(1), 0);  // empty
    EXPECT_TRUE(c.AddKey({1, 5}));
    EXPECT_EQ(c.Evaluate(-1), 5);  // single key
    EXPECT_TRUE(c.AddKey({0, 1}));
    EXPECT_FALSE(c.AddKey({1, 9}));  // time taken
    EXPECT_EQ(c.Keys().size(), 2u);
    EXPECT_EQ(c.Keys()[0].value, 1);

    std::vector<CurveKey> many(Curve::kMaxKeys + 1);
    for (std::size_t i = 0; i < many.size(); ++i) {
        many[i].time = static_cast<float>(i);
    }
    EXPECT_FALSE(c.SetKeys(many));
    EXPECT_EQ(c.Keys().size(), 2u);  // unchanged
    many.pop_back();
    EXPECT_TRUE(c.SetKeys(many));
    EXPECT_FALSE(c.AddKey({100, 0}));  // full
}

}  // namespace
}  // namespace engine

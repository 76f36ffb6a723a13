/*
 * Checks gradient evaluation, key validation and the default state. Two tests build the same
 * three-colour gradient through one helper and sample it in a table of times, one per blending
 * mode. The rejection test starts from that gradient too, so it can show that a failed key change
 * leaves the earlier keys in force.
 */
#include "engine/math/Gradient.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace engine {
namespace {

// Compares by channel with a small tolerance, since blended values such as 2/3 and 1/12 have no
// exact float form.
void ExpectNearColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

// Red at 0.2, green at 0.6, blue at 0.9; alpha 1 at 0.2 and 0 at 0.8. Given out of order.
Gradient ThreeColours(GradientMode mode) {
    Gradient g;
    const std::array colors{GradientColorKey{Color::Green(), 0.6f}, GradientColorKey{Color::Red(), 0.2f},
                            GradientColorKey{Color::Blue(), 0.9f}};
    const std::array alphas{GradientAlphaKey{1, 0.2f}, GradientAlphaKey{0, 0.8f}};
    EXPECT_TRUE(g.SetKeys(colors, alphas));
    g.SetMode(mode);
    return g;
}

TEST(Gradient, BlendInterpolatesAndHoldsTheEnds) {
    const Gradient g = ThreeColours(GradientMode::Blend);
    struct Case {
        float t;
        Color expected;
    };
    // Colour and alpha have separate key times and blend independently. At 0.4 the colour is
    // halfway from red to green, while alpha has gone 0.2 of its 0.6 span, leaving 2/3.
    const Case cases[] = {
        {-5, {1, 0, 0, 1}},          {0, {1, 0, 0, 1}},
        {0.2f, {1, 0, 0, 1}},        {0.4f, {0.5f, 0.5f, 0, 2.0f / 3}},
        {0.6f, {0, 1, 0, 1.0f / 3}}, {0.75f, {0, 0.5f, 0.5f, 1.0f / 12}},
        {0.9f, {0, 0, 1, 0}},        {1, {0, 0, 1, 0}},
        {7, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectNearColor(g.Evaluate(c.t), c.expected);
    }
}

TEST(Gradient, FixedTakesTheNextKeyAndHoldsTheEnds) {
    const Gradient g = ThreeColours(GradientMode::Fixed);
    struct Case {
        float t;
        Color expected;
    };
    // A time exactly on a key takes that key; just past it, the next one applies. So 0.21 is
    // already green, with alpha 0 from the key at 0.8.
    const Case cases[] = {
        {-1, {1, 0, 0, 1}},    {0.2f, {1, 0, 0, 1}}, {0.21f, {0, 1, 0, 0}}, {0.6f, {0, 1, 0, 0}},
        {0.61f, {0, 0, 1, 0}}, {0.9f, {0, 0, 1, 0}}, {3, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectNearColor(g.Evaluate(c.t), c.expected);
    }
}

TEST(Gradient, DefaultIsOpaqueWhite) {
    const Gradient g;
    EXPECT_EQ(g.Evaluate(0), Color::White());
    EXPECT_EQ(g.Evaluate(0.5f), Color::White());
}

TEST(Gradient, RejectsBadKeyListsAndKeepsTheOldKeys) {
    Gradient g = ThreeColours(GradientMode::Blend);
    const std::vector<GradientColorKey> nine(9, GradientColorKey{Color::Black(), 0.5f});
    const std::array oneAlpha{GradientAlphaKey{1, 0}};
    const std::array outOfRange{GradientColorKey{Color::Black(), 1.5f}};
    EXPECT_FALSE(g.SetKeys(nine, oneAlpha));
    EXPECT_FALSE(g.SetKeys(outOfRange, oneAlpha));
    EXPECT_FALSE(g.SetKeys({}, oneAlpha));
    EXPECT_EQ(g.ColorKeys().size(), 3u);
    ExpectNearColor(g.Evaluate(0), Color::Red());
    // Eight keys are accepted even though they share one time, so the nine above fail on their
    // number.
    const std::vector<GradientColorKey> eight(8, GradientColorKey{Color::Black(), 0.5f});
    EXPECT_TRUE(g.SetKeys(eight, oneAlpha));
}

}  // namespace
}  // namespace engine

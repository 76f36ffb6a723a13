/*
 * Checks Easing::Evaluate in two ways. A table of curve, input and expected value pins points
 * between the ends, and a loop over the names in EnumNames<Ease> pins the ends themselves. Both
 * tests use an enum value as an index into that name array, so a failure tells which curve it
 * belongs to.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/Ease.h"
#include "engine/tween/Easing.h"

using namespace engine;

namespace {

// One row of the table, such as {OutQuad, 0.25, 0.4375}, which comes from 1 - 0.75 * 0.75.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Reference values worked out from the curves' textbook definitions.
// clang-format off
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InSine, 0.5f, 0.29289322f},     {Ease::OutSine, 0.5f, 0.70710678f},   {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InQuad, 0.5f, 0.25f},           {Ease::OutQuad, 0.25f, 0.4375f},      {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},      {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},         {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},        {Ease::OutQuart, 0.5f, 0.9375f},      {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},       {Ease::OutQuint, 0.5f, 0.96875f},     {Ease::InOutQuint, 0.75f, 0.984375f},
    {Ease::InExpo, 0.5f, 0.03125f},        {Ease::OutExpo, 0.5f, 0.96875f},      {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.13397460f},     {Ease::OutCirc, 0.5f, 0.86602540f},   {Ease::InOutCirc, 0.25f, 0.06698730f},
    // Back overshoots: below 0 early on the way in, above 1 on the way out.
    {Ease::InBack, 0.2f, -0.04645056f},    {Ease::InBack, 0.5f, -0.0876975f},    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InElastic, 0.5f, -0.015625f},   {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InBounce, 0.5f, 0.234375f},     {Ease::OutBounce, 0.5f, 0.765625f},   {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};
// clang-format on

TEST(EasingTest, ReferenceValues) {
    for (const EaseCase& c : kCases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 2e-6f)
            << EnumNames<Ease>::names[static_cast<size_t>(c.ease)] << " at " << c.t;
}

TEST(EasingTest, EveryCurveStartsAtZeroEndsExactlyAtOneAndClampsItsInput) {
    // Takes 0 to size - 1 as the enum's values, so the enum must be numbered without gaps in the
    // order of its names.
    for (size_t i = 0; i < EnumNames<Ease>::names.size(); ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(EnumNames<Ease>::names[i]);
        // Exact comparison, so a curve that ends a rounding error away from 0 or 1 fails here.
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f);
        // Inputs outside 0 to 1 give the end values, even for Back and Elastic curves, which leave
        // that range between the ends.
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f);
    }
}

}  // namespace

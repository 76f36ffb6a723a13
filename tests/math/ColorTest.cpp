/*
 * Checks hex parsing and component arithmetic of Color against expected values. Parsing returns an
 * optional, so each good input is asserted non-empty before it is read.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Color, FromHexParsesSixAndEightDigits) {
    const auto fire = Color::FromHex("#FF5A1F");
    ASSERT_TRUE(fire.has_value());
    // Each hex pair is divided by 255, so 5A gives 90 / 255; with only six digits alpha becomes 1.
    EXPECT_EQ(*fire, Color(1, 90 / 255.0f, 31 / 255.0f, 1));
    const auto translucent = Color::FromHex("#1fa3ff80");
    ASSERT_TRUE(translucent.has_value());
    EXPECT_EQ(*translucent, Color(31 / 255.0f, 163 / 255.0f, 1, 128 / 255.0f));
    for (const char* bad : {"", "#", "FF5A1F", "#FF5A1", "#FF5A1F0", "#GG5A1F", "#FF5A1F8000", " #FF5A1F"}) {
        EXPECT_FALSE(Color::FromHex(bad).has_value()) << '"' << bad << '"';
    }
}

TEST(Color, ArithmeticAndLerp) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 4), Color::White());
    // Factor 2 extrapolates: 0 + 2 * 0.5 = 1 per channel, where a clamped factor would stop at
    // 0.5.
    EXPECT_EQ(Color::LerpUnclamped(Color::Clear(), Color(0.5f, 0.5f, 0.5f, 0.5f), 2), Color::White());
    EXPECT_EQ(Color(1, 0.5f, 0.25f, 1) * Color(0.5f, 0.5f, 1, 0.5f), Color(0.5f, 0.25f, 0.25f, 0.5f));
    EXPECT_EQ(Color::White() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::Red().WithAlpha(0.25f), Color(1, 0, 0, 0.25f));
    EXPECT_EQ(Color{}, Color::White());
}

}  // namespace
}  // namespace engine

#include <gtest/gtest.h>

#include "engine/tween/Easing.h"

// Seen before any other header of the program: is the JSON library visible through the easing
// headers?
#if defined(NLOHMANN_JSON_VERSION_MAJOR)
constexpr bool kEasingBringsTheContentLoader = true;
#else
constexpr bool kEasingBringsTheContentLoader = false;
#endif

namespace {

// Code that only eases values (UI, audio fades, tools) uses the curves without the content
// loader and the scene objects behind it.
TEST(EaseHeader, TheCurvesCanBeUsedWithoutTheContentLoader) {
    EXPECT_FALSE(kEasingBringsTheContentLoader);
    EXPECT_FLOAT_EQ(engine::Easing::Evaluate(engine::Ease::InQuad, 0.5f), 0.25f);
}

}  // namespace

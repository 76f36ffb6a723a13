/*
 * Checks that a TimeState turns frame times into the right number of fixed steps, up to a cap on
 * long frames, and keeps scaled and unscaled time apart.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"

using engine::TimeState;

namespace {

// Time short of a step stays in t for later frames: eight frames of 0.005 s add up to 0.04 s, two
// steps of 0.02 s.
int StepsOver(TimeState& t, float frameSeconds, int frames) {
    int steps = 0;
    for (int i = 0; i < frames; ++i) {
        t.BeginFrame(frameSeconds);
        while (t.TakeFixedStep()) ++steps;
    }
    return steps;
}

struct AccumulatorCase {
    const char* name;
    float frameSeconds;
    int frames;
    float timeScale;
    int expectedSteps;
};

TEST(FixedStepAccumulator, StepsFollowScaledFrameTimeAndTheCap) {
    // The 5 s stall counts as 1/3 s, and 0.333 / 0.02 = 16.7 gives 16 whole steps.
    const AccumulatorCase cases[] = {
        {"60 fps for a second", 1.0f / 60, 60, 1.0f, 50},      {"30 fps for a second", 1.0f / 30, 30, 1.0f, 50},
        {"exactly one step per frame", 0.02f, 100, 1.0f, 100}, {"frames shorter than a step", 0.005f, 8, 1.0f, 2},
        {"half time scale", 1.0f / 60, 60, 0.5f, 25},          {"paused", 1.0f / 60, 60, 0.0f, 0},
        {"a 5 s stall is capped at 1/3 s", 5.0f, 1, 1.0f, 16}, {"double speed", 0.02f, 10, 2.0f, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimeState t;
        t.timeScale = c.timeScale;
        EXPECT_EQ(StepsOver(t, c.frameSeconds, c.frames), c.expectedSteps);
    }
}

TEST(FixedStepAccumulator, ScaledAndUnscaledClocks) {
    TimeState t;
    t.timeScale = 0.5f;
    t.BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(t.deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 0.1f);
    t.BeginFrame(2.0f);  // capped before scaling
    EXPECT_FLOAT_EQ(t.deltaTime, (1.0f / 3.0f) * 0.5f);
    // This clock takes the full frame, without the cap: 0.1 + 2.0 = 2.1.
    EXPECT_FLOAT_EQ(static_cast<float>(t.unscaledTime), 2.1f);
    EXPECT_EQ(t.frameCount, 2u);
}

}  // namespace

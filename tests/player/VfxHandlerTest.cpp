#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "player/VfxHandler.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// A wind holder whose effect (with a child effect) sits one level below it.
const char* kScene = R"({"objects": [
  {"id": "holder", "name": "Wind", "components": [{"type": "VfxHandler"}]},
  {"id": "lines", "name": "Wind Lines", "parent": "holder",
   "components": [{"type": "ParticleSystem", "startLifetime": 100, "startSpeed": 1, "rateOverTime": 20}]},
  {"id": "dust", "name": "Wind Dust", "parent": "lines",
   "components": [{"type": "ParticleSystem", "startLifetime": 100, "rateOverTime": 20}]}
]})";

class VfxHandlerTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        LoadScene(kScene);
        Step();
    }
    VfxHandler& Wind() { return *FindComponent<VfxHandler>("Wind"); }
    engine::ParticleSystem& Lines() { return *FindComponent<engine::ParticleSystem>("Wind Lines"); }
    // The age of the oldest particle of the wind lines.
    float OldestAge() {
        float age = 0;
        for (const engine::Particle& p : Lines().Particles()) age = std::max(age, p.age);
        return age;
    }
};

TEST_F(VfxHandlerTest, WindStartsFrozenAndRunsAtTheGivenSpeedMinusOne) {
    EXPECT_EQ(Wind().WindFx(), &Lines());
    EXPECT_EQ(Lines().ParticleCount(), 0);
    Step(30);
    EXPECT_EQ(Lines().ParticleCount(), 0);  // frozen: nothing is born, nothing ages

    struct Case {
        float speed;
        float secondsPerSecond;  // effect time per second of game time
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{0.5f, 0}}) {
        SCOPED_TRACE(c.speed);
        Wind().SetSpeed(2);
        Step(6);  // some particles to watch
        const float before = OldestAge();
        Wind().SetSpeed(c.speed);
        Step(30, 1.0f / 60.0f);
        EXPECT_NEAR(OldestAge() - before, 0.5f * c.secondsPerSecond, 1e-3f);
    }
}

TEST_F(VfxHandlerTest, StopEndsEmissionOfTheWholeEffectAndLetsParticlesLive) {
    Wind().SetSpeed(2);
    Step(30);
    const int living = Lines().ParticleCount();
    ASSERT_GT(living, 0);
    Wind().Stop();
    Step(30);
    EXPECT_FALSE(Lines().IsEmitting());
    EXPECT_FALSE(FindComponent<engine::ParticleSystem>("Wind Dust")->IsEmitting());
    EXPECT_EQ(Lines().ParticleCount(), living);
}

}  // namespace

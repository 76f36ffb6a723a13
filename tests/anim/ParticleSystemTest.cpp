#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/math/Random.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::ParticleStopBehavior;
using engine::ParticleSystem;

// A burst of 30 at the start of each 1-second cycle, particles living 0.5 s, no steady rate;
// a child effect and a grandchild effect below it.
const char* kScene = R"({"objects": [
  {"id": "fx", "name": "Fx", "transform": {"position": [0, 2, 0]}, "components": [{"type": "ParticleSystem",
    "duration": 1, "looping": true, "rateOverTime": 0, "bursts": [{"time": 0, "count": 30}],
    "startLifetime": 0.5, "startSpeed": [1, 2], "startColor": {"random": ["#FF0000", "#FFFF00"]},
    "shape": "Sphere", "radius": 0.5, "playOnAwake": false}]},
  {"id": "child", "name": "Child", "parent": "fx", "components": [{"type": "ParticleSystem",
    "rateOverTime": 20, "startLifetime": 0.5, "playOnAwake": false}]},
  {"id": "holder", "name": "Holder", "parent": "fx"},
  {"id": "grandchild", "name": "Grandchild", "parent": "holder", "components": [{"type": "ParticleSystem",
    "rateOverTime": 20, "startLifetime": 0.5, "playOnAwake": false, "simulationSpace": "World"}]}
]})";

class ParticleSystemTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        LoadScene(kScene);
        fx = FindComponent<ParticleSystem>("Fx");
        child = FindComponent<ParticleSystem>("Child");
        grandchild = FindComponent<ParticleSystem>("Grandchild");
        ASSERT_TRUE(fx && child && grandchild);
    }
    ParticleSystem* fx = nullptr;
    ParticleSystem* child = nullptr;
    ParticleSystem* grandchild = nullptr;
};

TEST_F(ParticleSystemTest, ABurstGoesOffAtTheStartOfEveryCycleAndItsParticlesDie) {
    fx->Play(false);
    Step();
    EXPECT_EQ(fx->ParticleCount(), 30);
    for (const engine::Particle& p : fx->Particles()) {
        EXPECT_LE((p.position - engine::Vector3{0, 2, 0}).Magnitude(), 0.5f + 2.0f / 60 + 1e-4f);
        EXPECT_FLOAT_EQ(p.color.r, 1.0f);
        EXPECT_EQ(p.color.b, 0.0f);
    }
    EXPECT_FALSE(child->IsPlaying());
    StepSeconds(0.6f);
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_TRUE(fx->IsPlaying());
    StepSeconds(0.45f);  // into the second cycle
    EXPECT_EQ(fx->ParticleCount(), 30);
}

TEST_F(ParticleSystemTest, StopEmittingLetsLivingParticlesFinishAndStopAndClearRemovesThem) {
    fx->Play();
    Step(6);
    fx->Stop();
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_FALSE(child->IsEmitting());
    int living = child->ParticleCount();
    EXPECT_GT(living, 0);
    Step(6);
    EXPECT_EQ(fx->ParticleCount(), 30);  // still alive, none new
    EXPECT_EQ(child->ParticleCount(), living);
    EXPECT_TRUE(fx->IsAlive());
    StepSeconds(0.5f);
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->IsAlive());

    fx->Play();
    Step(10);
    fx->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    for (ParticleSystem* s : {fx, child, grandchild}) EXPECT_EQ(s->ParticleCount(), 0);
    Step(10);
    for (ParticleSystem* s : {fx, child, grandchild}) EXPECT_EQ(s->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, ChildrenFollowTheParentsPlayAndStop) {
    fx->Play();
    for (ParticleSystem* s : {fx, child, grandchild}) EXPECT_TRUE(s->IsPlaying());
    StepSeconds(0.25f);
    EXPECT_NEAR(child->ParticleCount(), 5, 1);
    EXPECT_NEAR(grandchild->ParticleCount(), 5, 1);
    fx->Stop(false);
    EXPECT_TRUE(child->IsEmitting());
    fx->Stop(true);
    EXPECT_FALSE(child->IsEmitting());
    EXPECT_FALSE(grandchild->IsEmitting());
    fx->Clear(true);
    EXPECT_EQ(grandchild->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, SimulationSpeedScalesTimeAndZeroFreezes) {
    fx->Play(false);
    Step();
    fx->simulationSpeed = 0;
    std::vector<engine::Vector3> before;
    for (const auto& p : fx->Particles()) before.push_back(p.position);
    StepSeconds(2);
    ASSERT_EQ(fx->ParticleCount(), 30);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(fx->Particles()[i].position, before[i]);
    EXPECT_NEAR(fx->CycleTime(), 1.0f / 60, 1e-5f);

    fx->simulationSpeed = 2;
    StepSeconds(0.25f);  // half a second of the system's time: the particles are gone
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_NEAR(fx->CycleTime(), 1.0f / 60 + 0.5f, 1e-3f);
}

TEST_F(ParticleSystemTest, AFullPoolReusesTheOldestParticles) {
    fx->SetMaxParticles(10);
    fx->startLifetime = 5;
    fx->Emit(6);
    Step();
    fx->Emit(8);  // 14 asked of a pool of 10: the 4 oldest are reused
    ASSERT_EQ(fx->ParticleCount(), 10);
    int young = 0;
    for (const auto& p : fx->Particles()) young += p.age == 0;
    EXPECT_EQ(young, 8);
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsAfterItsCycleOnceItsParticlesDie) {
    fx->looping = false;
    fx->Play(false);
    StepSeconds(1.2f);
    EXPECT_FALSE(fx->IsEmitting());
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_EQ(fx->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingPlaysOnAwakeAgain) {
    child->playOnAwake = true;
    fx->Play();
    Step(10);
    engine::SceneObject& object = child->Owner();
    object.SetActive(false);
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_FALSE(child->IsPlaying());
    object.SetActive(true);
    EXPECT_TRUE(child->IsPlaying());
}

// The start notice: each time a system starts, by its own Play, a parent's Play or its
// activation with playOnAwake; not for a Play while it plays, and again after a stop.
TEST_F(ParticleSystemTest, EverySystemAnnouncesEachStart) {
    int fxStarts = 0, childStarts = 0;
    fx->OnPlay().Subscribe([&] { ++fxStarts; });
    child->OnPlay().Subscribe([&] { ++childStarts; });
    struct Case {
        const char* what;
        std::function<void()> act;
        int fx, child;  // starts seen so far
    };
    // clang-format off
    const Case cases[] = {
        {"play alone", [&] { fx->Play(false); }, 1, 0},
        {"play again while playing", [&] { fx->Play(true); }, 1, 1},
        {"stop, then play", [&] { fx->Stop(true); fx->Play(true); }, 2, 2},
        {"deactivate and activate without playOnAwake", [&] { fx->Owner().SetActive(false); fx->Owner().SetActive(true); }, 2, 2},
        {"activate with playOnAwake", [&] { child->playOnAwake = true; child->Owner().SetActive(false); child->Owner().SetActive(true); }, 2, 3},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        Step();
        EXPECT_EQ(fxStarts, c.fx);
        EXPECT_EQ(childStarts, c.child);
    }
}

// The first two particles a system emits from a fixed seed, for each shape. A seed must give the
// same particles whatever the compiler and the standard library: the expected values come from a
// reference written apart from the engine that takes the raw random numbers one at a time in the
// emitter's order (shape, speed, lifetime, size, colour, rotation). Lifetime, size, colour and
// rotation, and a box's positions, need no trigonometry and match exactly; the cone's and the
// sphere's positions and velocities allow for the last bit of sin, cos, tan and cbrt, which may
// differ between maths libraries.
class ParticleEmissionTest : public testing_support::HeadlessFixture {};

TEST_F(ParticleEmissionTest, AFixedSeedGivesTheseParticlesOnEveryBuild) {
    struct Expected {
        engine::Vector3 position, velocity;
        float lifetime, size;
        engine::Color color;
        float rotation;
    };
    struct Case {
        const char* shape;
        float tolerance;  // world units, for position and velocity
        Expected first, second;
    };
    // clang-format off
    const Case cases[] = {
        {"Box", 0,
         {{-0.40259254f, 1.1229775f, -2.4429107f}, {0, 0, 2.9824765f}, 1.4804192f, 0.25653613f,
          {0.11419964f, 0, 0.88580036f, 1}, 18.699347f},
         {{-0.73257303f, 0.913568f, -1.6562787f}, {0, 0, 2.95301f}, 1.2623787f, 0.13260563f,
          {0.36328334f, 0, 0.63671666f, 1}, 89.19524f}},
        {"Cone", 2e-6f,
         {{-0.13309662f, 0.42127353f, 0}, {-0.16232368f, 0.5137822f, 1.0561985f}, 1.4912382f, 0.29608384f,
          {0.21731943f, 0, 0.7826806f, 1}, 79.72203f},
         {{0.04794519f, 0.1764359f, 0}, {0.13307987f, 0.48972726f, 2.403798f}, 0.72395355f, 0.29530102f,
          {0.23762137f, 0, 0.76237863f, 1}, 14.672531f}},
        {"Sphere", 2e-6f,
         {{0.03978667f, -0.20339568f, -0.09115076f}, {0.5241071f, -2.6793175f, -1.2007228f}, 1.4804192f,
          0.25653613f, {0.11419964f, 0, 0.88580036f, 1}, 18.699347f},
         {{-0.027974572f, -0.20478086f, -0.22243693f}, {-0.27206483f, -1.9915826f, -2.1632955f}, 1.2623787f,
          0.13260563f, {0.36328334f, 0, 0.63671666f, 1}, 89.19524f}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        // A system takes its seed from the global generator when it wakes.
        engine::Random::Global().SetSeed(2024);
        const std::string name = std::string("Fx ") + c.shape;
        LoadScene(R"({"objects": [{"id": "fx", "name": ")" + name + R"(", "components": [{"type": "ParticleSystem",
            "playOnAwake": false, "rateOverTime": 0, "shape": ")" +
                  c.shape + R"(", "radius": 0.5, "angle": 30,
            "boxSize": [2, 4, 6], "startSpeed": [1, 3], "startLifetime": [0.5, 1.5], "startSize": [0.1, 0.3],
            "startColor": {"random": ["#FF0000", "#0000FF"]}, "startRotation": [0, 90]}]}]})");
        ParticleSystem* system = FindComponent<ParticleSystem>(name);
        ASSERT_TRUE(system);
        system->Emit(2);
        ASSERT_EQ(system->ParticleCount(), 2);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "first" : "second");
            const engine::Particle& p = system->Particles()[static_cast<size_t>(i)];
            const Expected& e = i == 0 ? c.first : c.second;
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(p.position[axis], e.position[axis], c.tolerance);
                EXPECT_NEAR(p.velocity[axis], e.velocity[axis], c.tolerance);
            }
            EXPECT_EQ(p.lifetime, e.lifetime);
            EXPECT_EQ(p.size, e.size);
            EXPECT_EQ(p.color, e.color);
            EXPECT_EQ(p.rotation, e.rotation);
        }
    }
}

}  // namespace

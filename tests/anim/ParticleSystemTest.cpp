#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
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
    EXPECT_EQ(fx->ParticleCount(), 30);      // still alive, none new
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
    const Case cases[] = {
        {"play alone", [&] { fx->Play(false); }, 1, 0},
        {"play again while playing", [&] { fx->Play(true); }, 1, 1},
        {"stop, then play", [&] { fx->Stop(true); fx->Play(true); }, 2, 2},
        {"deactivate and activate without playOnAwake", [&] { fx->Owner().SetActive(false); fx->Owner().SetActive(true); }, 2, 2},
        {"activate with playOnAwake", [&] { child->playOnAwake = true; child->Owner().SetActive(false); child->Owner().SetActive(true); }, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        Step();
        EXPECT_EQ(fxStarts, c.fx);
        EXPECT_EQ(childStarts, c.child);
    }
}

}  // namespace

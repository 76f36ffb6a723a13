#include <gtest/gtest.h>

#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessFixture.h"
#include "track/AutoDestroy.h"
#include "track/PoolFx.h"
#include "track/PoolGenerator.h"
#include "track/PoolManager.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A scene with an inactive "Spark" effect template (one burst of 12 particles living 1 s) and a
// PoolManager whose generator lists it with the given entries, e.g. R"({"template": "spark", "count": 3})".
std::string PoolScene(const std::string& entries) {
    return R"({"objects": [
        {"id": "spark", "name": "Spark", "active": false, "components": [
            {"type": "ParticleSystem", "looping": false, "duration": 1, "startLifetime": 1, "rateOverTime": 0,
             "playOnAwake": false, "bursts": [{"time": 0, "count": 12}]},
            {"type": "PoolFx"}]},
        {"id": "plain", "name": "Plain", "active": false},
        {"id": "pools", "name": "Pools", "transform": {"position": [0, -50, 0]},
         "components": [{"type": "PoolManager"}, {"type": "PoolGenerator", "pools": [)" +
           entries + R"(]}]}
    ]})";
}

class PoolTest : public testing_support::HeadlessFixture {
protected:
    void Build(const std::string& entries) {
        LoadScene(PoolScene(entries));
        Step();  // the generator's first frame builds the pools
    }
    PoolManager& Manager() { return *PoolManager::Instance(); }
    PoolFx& SparkTemplate() { return *FindRoot("Spark")->GetComponent<PoolFx>(); }
    // A root object by name, active or not (Find sees active objects only).
    SceneObject* FindRoot(const std::string& name) {
        for (int s = 0; s < Scenes().SceneCount(); ++s)
            for (size_t i = 0; i < Scenes().GetSceneAt(s).RootCount(); ++i)
                if (Scenes().GetSceneAt(s).Root(i).Name() == name) return &Scenes().GetSceneAt(s).Root(i);
        return nullptr;
    }
    engine::Transform* Holder(const std::string& name) { return Manager().GetTransform().Find(name); }
    PoolFx* Spark(Vector3 at) { return Manager().ReuseObject(&SparkTemplate(), at, Quaternion::Identity()); }
};

TEST_F(PoolTest, HolderIsNamedAfterTheTemplateAndKeepsInactiveCopies) {
    Build(R"({"template": "spark", "count": 3})");
    engine::Transform* holder = Holder("Spark pool");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Parent(), &Manager().GetTransform());
    EXPECT_EQ(holder->Position(), Vector3(0, 0, 0));  // world placement kept under the manager
    ASSERT_EQ(holder->ChildCount(), 3u);
    for (size_t i = 0; i < holder->ChildCount(); ++i) {
        EXPECT_FALSE(holder->Child(i).Owner().ActiveSelf());
        EXPECT_EQ(holder->Child(i).Owner().GetComponent<PoolFx>()->PoolParent(), holder);
    }
    EXPECT_EQ(Manager().Owner().GetComponent<PoolGenerator>()->pools[0].name, "Spark");
}

// The fourth request of a ring of three takes the first copy again while its effect is still
// playing: it moves, and its effect starts over instead of adding to the old particles.
TEST_F(PoolTest, RingOfThreeServesTheFourthRequestWithTheFirstCopyRestarted) {
    Build(R"({"template": "spark", "count": 3})");
    PoolFx* first = Spark({1, 0, 0});
    PoolFx* second = Spark({2, 0, 0});
    PoolFx* third = Spark({3, 0, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_NE(first, third);
    EXPECT_TRUE(first->Owner().ActiveSelf());
    EXPECT_EQ(first->GetTransform().Position(), Vector3(1, 0, 0));
    EXPECT_EQ(first->GetTransform().Parent(), Holder("Spark pool"));

    Step(20);
    engine::ParticleSystem& effect = *first->particle;
    ASSERT_EQ(effect.ParticleCount(), 12);
    const float ageBefore = effect.CycleTime();
    ASSERT_GT(ageBefore, 0.3f);

    PoolFx* fourth = Spark({4, 0, 5});
    EXPECT_EQ(fourth, first);
    EXPECT_EQ(first->GetTransform().Position(), Vector3(4, 0, 5));
    EXPECT_EQ(effect.ParticleCount(), 0);  // cleared at once
    Step();
    EXPECT_EQ(effect.ParticleCount(), 12);  // one new burst, not the old particles plus a burst
    EXPECT_LT(effect.CycleTime(), ageBefore);
    for (const engine::Particle& p : effect.Particles()) EXPECT_LT((p.position - Vector3(4, 0, 5)).Magnitude(), 1.5f);
}

TEST_F(PoolTest, SecondEntryForTheSameTemplateIsIgnored) {
    Build(R"({"template": "spark", "count": 5}, {"template": "spark", "count": 10})");
    int holders = 0;
    for (size_t i = 0; i < Manager().GetTransform().ChildCount(); ++i)
        holders += Manager().GetTransform().Child(i).Owner().Name() == "Spark pool";
    EXPECT_EQ(holders, 1);
    EXPECT_EQ(Holder("Spark pool")->ChildCount(), 5u);
    PoolFx* firstCopy = Spark({});
    for (int i = 0; i < 4; ++i) Spark({});
    EXPECT_EQ(Spark({}), firstCopy);  // the sixth request wraps around a ring of five
}

TEST_F(PoolTest, TemplateWithoutPoolObjectIsReusedButGivesNothingBack) {
    Build("");
    SceneObject& plain = *FindRoot("Plain");
    Manager().CreatePool(plain, 2);
    engine::Transform* holder = Holder("Plain pool");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->ChildCount(), 2u);
    SceneObject& copy = holder->Child(0).Owner();
    EXPECT_EQ(Manager().ReuseObject(&plain.GetTransform(), {7, 1, 2}, Quaternion::Euler(0, 90, 0)), nullptr);
    EXPECT_TRUE(copy.ActiveSelf());
    EXPECT_EQ(copy.GetTransform().Position(), Vector3(7, 1, 2));
    EXPECT_NEAR(copy.GetTransform().EulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(PoolTest, RequestsWithoutCopiesShowNothing) {
    struct Case {
        const char* name;
        int count;  // below 1: a pool with no copies; 1: a pool that is never asked
    };
    for (const Case c : {Case{"count 0", 0}, Case{"count -3", -3}}) {
        SCOPED_TRACE(c.name);
        RestartRuntime();
        Build(R"({"template": "spark", "count": )" + std::to_string(c.count) + "}");
        ASSERT_NE(Holder("Spark pool"), nullptr);
        EXPECT_EQ(Holder("Spark pool")->ChildCount(), 0u);
        EXPECT_EQ(Spark({1, 2, 3}), nullptr);
        EXPECT_EQ(Spark({1, 2, 3}), nullptr);
        EXPECT_FALSE(FindRoot("Spark")->ActiveSelf());
    }
    RestartRuntime();
    Build("");
    EXPECT_EQ(Spark({}), nullptr) << "a template without a pool";
    EXPECT_EQ(Manager().ReuseObject<PoolFx>(nullptr, {}, Quaternion::Identity()), nullptr);
}

// A second timed destroy while one is pending is ignored: the copy goes away once, two seconds
// after the first call, back under its holder with its world placement kept.
TEST_F(PoolTest, TimedDestroyCalledTwiceDeactivatesOnceAfterTheFirstDelay) {
    Build(R"({"template": "spark", "count": 1})");
    PoolFx* copy = Spark({3, 0, 0});
    SceneObject* elsewhere = Manager().Owner().GetScene().CreateObject("Elsewhere");
    elsewhere->GetTransform().SetPosition({10, 0, 0});
    copy->GetTransform().SetParent(&elsewhere->GetTransform(), true);

    const double start = engine::Time::Now();
    copy->Destroy(2.0f);
    StepSeconds(1.0f, kFrame);
    copy->Destroy(2.0f);
    EXPECT_TRUE(copy->DestroyActivated());
    while (engine::Time::Now() - start < 1.95) Step(1, kFrame);
    EXPECT_TRUE(copy->Owner().ActiveSelf());
    StepSeconds(0.1f, kFrame);
    EXPECT_FALSE(copy->Owner().ActiveSelf());
    EXPECT_EQ(copy->GetTransform().Parent(), Holder("Spark pool"));
    EXPECT_EQ(copy->GetTransform().Position(), Vector3(3, 0, 0));

    copy->Owner().SetActive(true);  // had the second call been kept, it would fire at 3 s
    StepSeconds(1.5f, kFrame);
    EXPECT_TRUE(copy->Owner().ActiveSelf());

    Spark({});  // a reuse clears the pending flag, so a new timed destroy is taken
    EXPECT_FALSE(copy->DestroyActivated());
    copy->Destroy(0.5f);
    StepSeconds(0.55f, kFrame);
    EXPECT_FALSE(copy->Owner().ActiveSelf());
}

TEST_F(PoolTest, AutoDestroyRemovesItsObjectASetTimeAfterEachEnabling) {
    struct Case {
        const char* name;
        bool startsActive;
        float enableAt;  // seconds after the load
    };
    for (const Case c : {Case{"active from the load", true, 0.0f}, Case{"activated later", false, 0.5f}}) {
        SCOPED_TRACE(c.name);
        RestartRuntime();
        LoadScene(std::string(R"({"objects": [{"id": "fx", "name": "Fx", "active": )") +
                  (c.startsActive ? "true" : "false") + R"(, "components": [{"type": "AutoDestroy"}]}]})");
        engine::Ref<SceneObject> fx = FindRoot("Fx");
        ASSERT_TRUE(fx);
        const double start = engine::Time::Now();
        if (!c.startsActive) {
            StepSeconds(c.enableAt, kFrame);
            fx->SetActive(true);
        }
        while (engine::Time::Now() - start < c.enableAt + 0.95) Step(1, kFrame);
        EXPECT_TRUE(fx);
        StepSeconds(0.1f, kFrame);
        EXPECT_FALSE(fx);
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/track/RunnerStandIn.h"
#include "track/PoolFx.h"
#include "track/PoolManager.h"
#include "track/Portal.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

class PrefabsTest : public RunnerStandInFixture {
protected:
    // One prefab placed at the origin of an empty track.
    void Place(const std::string& prefab, Vector3 at = {}) {
        LoadScene(R"({"objects": [{"id": "it", "prefab": "prefabs/)" + prefab +
                  R"(.json", "transform": {"position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
                  std::to_string(at.z) + "]}}]}");
    }
    // A runner stand-in tagged "Player" running along +z at 12 units/s in lane x.
    ContactProbe* Run(float x, float fromZ, float toZ) {
        ContactProbe* probe = AddRunnerStandIn("Player", {x, 0.9f, fromZ});
        RunAlong(*probe, toZ, 12);
        return probe;
    }
};

// What a runner crossing each shipped track object in a given lane meets.
TEST_F(PrefabsTest, RunnerMeetsEachTrackObjectByItsTag) {
    struct Case {
        const char* prefab;
        float lane;
        std::vector<std::string> tags;
    };
    const Case cases[] = {
        {"pickup_fire", 0, {"Fire"}},
        {"pickup_water", 0, {"Water"}},
        {"portal_pair", -2, {"PortalFire"}},
        {"portal_pair", 2, {"PortalWater"}},
        {"portal_pair", 3.7f, {"PortalWater"}},  // the gates fill the track to its edges
        {"block", 0, {"Obstacle"}},
        {"block", 2.5f, {}},                     // the gap beside the block
        {"obstacle_pendulum", 0, {"Obstacle"}},  // the bob swings through the middle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefab) + " in lane " + std::to_string(c.lane));
        RestartRuntime();
        Place(c.prefab, {0, 0, 6});
        Step();
        // Long enough in the pendulum's path for its bob to come by.
        const float stop = std::string(c.prefab) == "obstacle_pendulum" ? 6.2f : 9;
        ContactProbe* probe = Run(c.lane, 0, stop);
        for (int i = 0; i < 150 && probe->tags.size() < c.tags.size(); ++i) Step(1, kFrame);
        std::vector<std::string> distinct;
        for (const std::string& t : probe->tags)
            if (distinct.empty() || distinct.back() != t) distinct.push_back(t);
        EXPECT_EQ(distinct, c.tags);
    }
}

TEST_F(PrefabsTest, PickupsHideAndPassedGateShrinksWhileItsPartnerIsDisabled) {
    Place("pickup_fire", {0, 0, 4});
    engine::Ref<SceneObject> pickup = Find("Fire Pickup");
    Run(0, 0, 6);
    EXPECT_FALSE(pickup->ActiveSelf());

    RestartRuntime();
    Place("portal_pair", {0, 0, 4});
    Run(-2, 0, 6);
    Step(15, kFrame);
    EXPECT_EQ(Find("Fire Gate")->GetTransform().Find("Visual")->LocalScale(), Vector3::Zero());
    EXPECT_TRUE(FindComponent<Portal>("Water Gate")->Disabled());
    EXPECT_FALSE(FindComponent<Portal>("Fire Gate")->Disabled());
    EXPECT_EQ(Find("Water Gate")->GetTransform().Find("Visual")->LocalScale(), Vector3::One());
}

// The poof templates as the main scene pools them: each request plays a burst where asked.
TEST_F(PrefabsTest, PooledPoofsBurstWhereRequested) {
    LoadScene(R"({"objects": [{"id": "pools", "name": "PoolManager", "components": [{"type": "PoolManager"},
        {"type": "PoolGenerator", "pools": [{"template": {"prefab": "prefabs/poof_star.json"}, "count": 2},
                                            {"template": {"prefab": "prefabs/poof_dust.json"}, "count": 2}]}]}]})");
    Step();
    for (const char* name : {"poof_star", "poof_dust"}) {
        SCOPED_TRACE(name);
        SceneObject& prefab =
            Runtime().GetSystem<engine::PrefabLibrary>().Get(std::string("prefabs/") + name + ".json");
        PoolFx* fx = PoolManager::Instance()->ReuseObject(prefab.GetComponent<PoolFx>(), {1, 1, 20},
                                                          engine::Quaternion::Identity());
        ASSERT_NE(fx, nullptr);
        Step(3, kFrame);
        EXPECT_GT(fx->particle->ParticleCount(), 5);
        EXPECT_LT((fx->particle->Particles()[0].position - Vector3(1, 1, 20)).Magnitude(), 1.0f);
        Step(60, kFrame);
        EXPECT_EQ(fx->particle->ParticleCount(), 0);  // a short poof, gone within a second
    }
}

}  // namespace

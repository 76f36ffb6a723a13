// The runner's effects on the shipped prefab: hidden at the start, breaths and bursts on call,
// pooled poofs at the poof place, and the dragons' strike at the finale.
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "tests/player/PlayerFixture.h"

namespace {

using engine::Vector3;

class PlayerFxTest : public PlayerFixture {
protected:
    void SetUp() override { LoadRunner(); }
    engine::ParticleSystem& System(engine::SceneObject& object) {
        return *object.GetComponent<engine::ParticleSystem>();
    }
};

TEST_F(PlayerFxTest, DragonsAndBreathsStartHidden) {
    for (const char* breath : {"Fire Breath", "Water Breath"})
        EXPECT_FALSE(BreathObject(breath).ActiveSelf()) << breath;
    for (const char* dragon : {"Fire Dragon", "Water Dragon"}) EXPECT_FALSE(Dragon(dragon).ActiveSelf()) << dragon;
}

// The cases run in order on one runner with no restart between them, so each expects what the one
// before left behind: the unknown power keeps Water Breath shown only because the second case
// showed it. Adding or reordering cases changes what the later ones must expect.
TEST_F(PlayerFxTest, OneBreathAtATimeBreathesOutOfTheMouth) {
    struct Case {
        const char* what;
        void (*call)(PlayerFxController&);
        bool fire, water;
    };
    const Case cases[] = {
        {"Fire", [](PlayerFxController& f) { f.SwordFx(PowerType::Fire); }, true, false},
        {"Water replaces Fire", [](PlayerFxController& f) { f.SwordFx(PowerType::Water); }, false, true},
        {"an unknown power changes nothing", [](PlayerFxController& f) { f.SwordFx(static_cast<PowerType>(5)); }, false,
         true},
        {"stop hides both", [](PlayerFxController& f) { f.StopSwordFx(); }, false, false},
        {"Fire again", [](PlayerFxController& f) { f.SwordFx(PowerType::Fire); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.call(*fx);
        Step(6);
        engine::SceneObject& fire = BreathObject("Fire Breath");
        engine::SceneObject& water = BreathObject("Water Breath");
        EXPECT_EQ(fire.ActiveSelf(), c.fire);
        EXPECT_EQ(water.ActiveSelf(), c.water);
        engine::SceneObject& shown = c.fire ? fire : water;
        if (!c.fire && !c.water) continue;
        // Particles leave in front of the face, forward and a little down.
        const Vector3 head = Bone("Hips/Spine/Head").GetTransform().Position();
        ASSERT_GT(System(shown).ParticleCount(), 3);
        const Vector3 p = System(shown).Particles()[0].position;  // world
        EXPECT_GT(p.z, head.z + 0.1f);
        EXPECT_LT(p.y, head.y + 0.4f);
        EXPECT_GT(p.y, head.y - 0.7f);
    }
}

TEST_F(PlayerFxTest, PortalBurstsPlayTheirOwnColour) {
    struct Case {
        PowerType portal;
        const char* plays;
        const char* stays;
    };
    for (const Case c : {Case{PowerType::Fire, "Fire Portal Burst", "Water Portal Burst"},
                         Case{PowerType::Water, "Water Portal Burst", "Fire Portal Burst"}}) {
        SCOPED_TRACE(c.plays);
        // Both cases share one runner, so the wait at the end of a pass matters: particles left
        // from the Fire burst would break the Water case, which expects none there.
        fx->PortalFx(c.portal);
        Step(3);
        EXPECT_GT(FindComponent<engine::ParticleSystem>(c.plays)->ParticleCount(), 20);
        EXPECT_EQ(FindComponent<engine::ParticleSystem>(c.stays)->ParticleCount(), 0);
        StepSeconds(1.2f);
        EXPECT_EQ(FindComponent<engine::ParticleSystem>(c.plays)->ParticleCount(), 0) << "a short burst";
    }
}

TEST_F(PlayerFxTest, PoofsComeFromThePoolAtThePoofPlaceUnturned) {
    // The new place and the 30 degree turn make the check tell: a poof that took over the runner's
    // rotation, or stayed where the runner started, would fail PoofAt.
    runner->GetTransform().SetPositionAndRotation({1.5f, 0, 20}, engine::Quaternion::Euler(0, 30, 0));
    Step();
    for (const bool good : {true, false, true}) {
        SCOPED_TRACE(good ? "good" : "bad");
        // Copies from the pass before may still be active at the poof place. Sent 100 units down,
        // they cannot be taken for the poof of this pass; otherwise the first star could make the
        // dust pass see one.
        ClearPoofs("Star Poof pool");
        ClearPoofs("Dust Poof pool");
        fx->Poof(good);
        EXPECT_EQ(PoofAt("Star Poof pool", PoofPlace()), good);
        EXPECT_EQ(PoofAt("Dust Poof pool", PoofPlace()), !good);
    }
}

// This scene holds the runner alone, without a PoolManager. Poof has to return quietly for both
// kinds: an exception fails the test, and so does a log entry of level Error, while other levels
// pass.
TEST_F(PlayerFxTest, WithoutAPoolAPoofShowsNothing) {
    RestartRuntime();
    LoadScene(R"({"objects": [{"id": "runner", "prefab": "prefabs/runner.json"}]})");
    Step(2);
    auto* controller = FindComponent<PlayerFxController>("Runner");
    controller->Poof(true);
    controller->Poof(false);
    Step(2);
    for (const engine::LogEntry& entry : log.Entries())
        EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.message;
}

// A stand-in for the boss 10 units beyond the finish point: it hides itself when a dragon's
// collider reaches it.
TEST_F(PlayerFxTest, TheDragonOfThePowerStrikesTheBossAfterTheTapWindow) {
    for (const PowerType power : {PowerType::Fire, PowerType::Water}) {
        const char* name = power == PowerType::Fire ? "Fire Dragon" : "Water Dragon";
        SCOPED_TRACE(name);
        RestartRuntime();
        used.clear();
        LoadRunner(R"({"position": [0, 0, 40]})");
        LoadScene(R"({"objects": [{"id": "boss", "name": "Boss", "transform": {"position": [0, 0, 50]},
            "components": [{"type": "CapsuleCollider", "isTrigger": true, "center": [0, 1.8, 0], "radius": 0.9, "height": 3.6},
                           {"type": "Powerup", "playerTag": "Dragon"}]}]})",
                  "boss.json");
        engine::SceneObject* boss = Find("Boss");
        fx->SpawnDragon(power);
        engine::SceneObject& dragon = Dragon(name);
        EXPECT_TRUE(dragon.ActiveSelf());
        EXPECT_FALSE(Dragon(power == PowerType::Fire ? "Water Dragon" : "Fire Dragon").ActiveSelf());
        EXPECT_TRUE(dragon.CompareTag("Dragon"));
        const double shown = engine::Time::Now();
        double struck = -1;
        // At 1/60 s a frame, 200 frames are about 3.3 s, well past the latest strike allowed. If
        // none comes, struck keeps its -1 and fails the first bound instead of looping forever.
        for (int frame = 0; frame < 200 && struck < 0; ++frame) {
            Step();
            if (!boss->ActiveSelf()) struck = engine::Time::Now() - shown;
        }
        EXPECT_GT(struck, 2.05) << "after the 2 s tap window";
        EXPECT_LT(struck, 2.6);
        // The rest of the flight: from the runner at z = 40 the dragon goes on through the boss at
        // 50 and ends at 40 + 12 = 52.
        StepSeconds(0.5f);
        EXPECT_NEAR(dragon.GetTransform().Position().z, 52.0f, 1e-3f) << "12 units ahead of the finish point";
        EXPECT_TRUE(dragon.ActiveSelf()) << "a dragon stays once shown";
    }
}

}  // namespace

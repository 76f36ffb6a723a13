// The finish wall: placed by the finale's total power, blown apart by the boss alone.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "finale/Brick.h"
#include "finale/FinaleController.h"
#include "finale/FinishMain.h"
#include "finale/FinishSegment.h"
#include "finale/Wall.h"
#include "tests/game/GameFixture.h"

namespace {

using engine::Vector3;

constexpr float kDt = 1.0f / 60.0f;

// The wall's parent stands at (3, 0, 12); the wall itself at local (0.5, 1.2, 30), world
// (3.5, 1.2, 42). Bricks of 0.8 units without gravity, so their velocities show the pushes alone:
// "Near" lies 0.8 units from the wall's origin (inside the 2-unit blast), "High" 2.6 units away,
// "Spare" is switched off and so not one of the wall's bricks.
const char* kWallScene = R"({"objects": [
  {"id": "finish", "name": "Finish", "transform": {"position": [3, 0, 12]}},
  {"id": "wall", "name": "Wall", "parent": "finish", "transform": {"position": [0.5, 1.2, 30]}, "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [8, 8, 0.8]},
    {"type": "Wall", "wallFx": "fx", "windLines": "wind", "textWall": "label"}]},
  {"id": "near", "name": "Near", "parent": "wall", "transform": {"position": [1.2, 0, 0]}, "components": [
    {"type": "RigidBody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]},
    {"type": "Brick"}]},
  {"id": "high", "name": "High", "parent": "wall", "transform": {"position": [0, 3, 0]}, "components": [
    {"type": "RigidBody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]},
    {"type": "Brick"}]},
  {"id": "spare", "name": "Spare", "parent": "wall", "active": false, "transform": {"position": [-1.2, 0, 0]},
   "components": [{"type": "RigidBody", "isKinematic": true, "useGravity": false},
    {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]}, {"type": "Brick"}]},
  {"id": "fx", "name": "Impact", "parent": "wall", "components": [
    {"type": "ParticleSystem", "playOnAwake": false, "looping": false}]},
  {"id": "wind", "name": "Wind", "parent": "wall", "components": [{"type": "ParticleSystem"}]},
  {"id": "label", "name": "Label", "parent": "wall", "transform": {"position": [0, 5, 0]}}
]})";

class WallTest : public GameFixture {
protected:
    void SetUp() override {
        MakeContent(1);
        std::string main = MainScene(0.0f, 0, true);
        main.resize(main.rfind("]}"));
        // No drain, so a few taps hold the hit power at exactly 1.
        main += R"(, {"id": "finale", "name": "Finale", "components": [
            {"type": "FinaleController", "powerDecreaseSpeed": 0}]}]})";
        content.Write("scenes/main.json", main);
        content.Write("scenes/level1.json", kWallScene);
        Launch();
        Step(6);
        ASSERT_NE(Find("Wall"), nullptr);
        Game().WallHit.Subscribe([this] { ++wallHits; });
    }

    engine::Transform& WallTransform() { return Find("Wall")->GetTransform(); }
    // A child of the wall, found whether it is active or not.
    engine::SceneObject& Part(const char* name) { return WallTransform().Find(name)->Owner(); }
    engine::RigidBody& Body(const char* name) { return *Part(name).GetComponent<engine::RigidBody>(); }

    // Runs a whole finale with the given level power, tapping the hit power up to 1 or not at all.
    void PlayFinale(float levelPower, bool tap) {
        FinaleController::Instance()->StartFinale(levelPower);
        for (int frame = 0; frame < 10 && tap; ++frame) {
            engine::Input::System()->PressPointer({200, 300});
            engine::Input::System()->ReleasePointer({200, 300});
            Step(1, kDt);
        }
        StepSeconds(2.5f, kDt);
    }

    // A body tagged `tag` with a 1-unit trigger box, moved along world z at (x, y) one step a
    // frame from `from` until it has reached `to`, or until the wall has been hit `stopAtHits` times.
    engine::SceneObject* Fly(const std::string& tag, float x, float y, float from, float to, int stopAtHits = -1) {
        engine::SceneObject* flyer = engine::SceneObject::Create("Flyer");
        flyer->SetTag(tag);
        flyer->GetTransform().SetPosition({x, y, from});
        flyer->AddComponent<engine::RigidBody>()->SetKinematic(true);
        flyer->AddComponent<engine::BoxCollider>()->SetTrigger(true);
        for (float z = from; z < to && wallHits != stopAtHits;) {
            z += 0.25f;
            flyer->GetTransform().SetPosition({x, y, z});
            Step(1, engine::Time::FixedDeltaTime());
        }
        return flyer;
    }

    int wallHits = 0;
};

}  // namespace

TEST_F(WallTest, TheFinaleStopPlacesTheWallByTotalPowerKeepingXAndY) {
    struct Case {
        float levelPower;
        bool tap;
        float z;
    } cases[] = {{0.8f, false, 71}, {0.5f, true, 274}, {1.0f, true, 477}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        PlayFinale(c.levelPower, c.tap);
        const Vector3 p = WallTransform().LocalPosition();
        EXPECT_FLOAT_EQ(p.x, 0.5f);
        EXPECT_FLOAT_EQ(p.y, 1.2f);
        EXPECT_NEAR(p.z, c.z, 1e-3f);
        // The bricks, kinematic, travel with it.
        EXPECT_NEAR(Body("Near").Position().z, 12 + c.z, 1e-3f);
        // A fresh wall with the next load, and the finale re-armed.
        Game().RestartLevel();
        Step(6);
        ASSERT_NE(Find("Wall"), nullptr);
    }
}

TEST_F(WallTest, TheBossCrashingInBlowsTheWallApartOncePerContact) {
    // In through the left of the wall, clear of every brick: only the blast pushes them.
    engine::SceneObject* boss = Fly("Boss", 0.5f, 1.2f, 38, 46, 1);
    ASSERT_EQ(wallHits, 1);
    EXPECT_TRUE(Part("Impact").GetComponent<engine::ParticleSystem>()->IsPlaying());
    EXPECT_FALSE(Part("Wind").ActiveSelf());

    EXPECT_FALSE(Body("Near").IsKinematic());
    EXPECT_FALSE(Body("High").IsKinematic());
    EXPECT_TRUE(Body("Spare").IsKinematic());
    // Impulse 10 falling off over 2 units: the near brick's closest point is 0.8 units away.
    Step(1, engine::Time::FixedDeltaTime());
    const Vector3 near = Body("Near").Velocity();
    EXPECT_NEAR(near.x, 6, 0.05f);
    EXPECT_NEAR(near.y, 0, 0.05f);
    EXPECT_NEAR(near.z, 0, 0.05f);
    EXPECT_EQ(Body("High").Velocity(), Vector3::Zero());  // beyond the radius: set free, not pushed

    // The label first swells a little (in-back), then is gone after half a second.
    Step(14, kDt);
    EXPECT_GT(Part("Label").GetTransform().LocalScale().x, 1.0f);
    StepSeconds(0.3f, kDt);
    EXPECT_EQ(Part("Label").GetTransform().LocalScale(), Vector3::Zero());

    // Every further contact hits again.
    engine::Destroy(boss);
    Fly("Boss", 0.5f, 1.2f, 38, 46, 2);
    EXPECT_EQ(wallHits, 2);
}

TEST_F(WallTest, ABrickTheBossTouchesGetsItsOwnPushAndTheBlast) {
    Fly("Boss", 4.7f, 1.2f, 38, 46, 1);  // straight at "Near"
    ASSERT_EQ(wallHits, 1);
    Step(1, engine::Time::FixedDeltaTime());
    const Vector3 v = Body("Near").Velocity();
    EXPECT_NEAR(v.x, 6, 0.05f);   // the blast, away from the wall's origin
    EXPECT_NEAR(v.z, 20, 0.05f);  // its own knock down the track
    EXPECT_EQ(Body("High").Velocity(), Vector3::Zero());
}

TEST_F(WallTest, ALoneBrickIsKnockedStraightDownTheTrackWhicheverWayItFaces) {
    struct Case {
        const char* tag;
        Vector3 velocity;
    } cases[] = {{"Boss", {0, 0, 20}}, {"Player", Vector3::Zero()}, {"Dragon", Vector3::Zero()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        engine::SceneObject* brick = engine::SceneObject::Create("Loose Brick");
        brick->GetTransform().SetPosition({20, 1, 40});
        brick->GetTransform().SetEulerAngles({0, 90, 30});
        auto* body = brick->AddComponent<engine::RigidBody>();
        body->SetKinematic(true);
        body->SetUseGravity(false);
        brick->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
        brick->AddComponent<Brick>()->rb = body;
        Step(1, engine::Time::FixedDeltaTime());
        engine::Destroy(Fly(c.tag, 20, 1, 36, 41));
        EXPECT_EQ(body->IsKinematic(), c.velocity == Vector3::Zero());
        EXPECT_NEAR(body->Velocity().x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(body->Velocity().y, c.velocity.y, 1e-3f);
        EXPECT_NEAR(body->Velocity().z, c.velocity.z, 1e-3f);
        EXPECT_EQ(wallHits, 0);  // far from the wall
        engine::Destroy(brick);
        Step(1, kDt);
    }
}

TEST_F(WallTest, OtherContactsLeaveTheWallStanding) {
    for (const char* tag : {"Player", "Dragon", "Untagged"}) {
        SCOPED_TRACE(tag);
        Fly(tag, 4.7f, 1.2f, 38, 46);  // through the wall and the near brick
        EXPECT_EQ(wallHits, 0);
        EXPECT_TRUE(Body("Near").IsKinematic());
        EXPECT_TRUE(Body("High").IsKinematic());
        EXPECT_FALSE(Part("Impact").GetComponent<engine::ParticleSystem>()->IsPlaying());
        EXPECT_TRUE(Part("Wind").ActiveSelf());
        EXPECT_EQ(Part("Label").GetTransform().LocalScale(), Vector3::One());
    }
}

namespace {

// The game's own finish area, placed with its finish line at z 0.
class FinishAreaTest : public testing_support::HeadlessFixture {
protected:
    FinishAreaTest() {
        SetContentRoot(ELEMENT_RUN_CONTENT_DIR);
        LoadScene(R"({"objects": [{"id": "finish", "prefab": "prefabs/finish.json"}]})", "level.json");
        Step();
        wall = FindComponent<Wall>("Wall");
    }
    engine::Color Tint(const engine::SceneObject& segment) {
        return segment.GetComponent<engine::MeshRenderer>()->GetMaterial(1).GetColor();
    }

    Wall* wall = nullptr;
};

}  // namespace

TEST_F(FinishAreaTest, ABossFlightFromItsStartLightsTheTrackAndBreaksTheWholeWall) {
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->GetTransform().Parent()->Position().z, 12);  // the boss's start
    const float wallZ = wall->GetTransform().Position().z;
    std::vector<engine::SceneObject*> segments;
    for (const auto& s : FindComponent<FinishMain>("Finish Track")->finishSegments) segments.push_back(&s->Owner());
    ASSERT_FALSE(segments.empty());
    EXPECT_GE(segments.back()->GetTransform().Position().z + 2, 12 + 540);  // the track's far end

    engine::SceneObject* boss = engine::SceneObject::Create("Boss");
    boss->SetTag("Boss");
    boss->GetTransform().SetPosition({0, 2, 12});
    boss->AddComponent<engine::RigidBody>()->SetKinematic(true);
    boss->AddComponent<engine::BoxCollider>()->SetSize({2, 3.6f, 1.2f});
    boss->GetComponent<engine::BoxCollider>()->SetTrigger(true);
    // On until the wall hears of the crash: its trigger lies a little behind the bricks.
    while (!wall->wallFx->IsPlaying() && boss->GetTransform().Position().z < wallZ + 10) {
        boss->GetTransform().SetPosition(boss->GetTransform().Position() + Vector3(0, 0, 1));
        Step(1, engine::Time::FixedDeltaTime());
    }
    for (const engine::Ref<engine::RigidBody>& brick : wall->bricks) EXPECT_FALSE(brick->IsKinematic());
    EXPECT_TRUE(wall->wallFx->IsPlaying());
    EXPECT_EQ(&wall->wallFx->Owner().GetScene(), &wall->Owner().GetScene());  // the copy's own effect
    EXPECT_FALSE(wall->windLines->Owner().ActiveSelf());
    for (engine::SceneObject* segment : segments) {
        const float z = segment->GetTransform().Position().z;
        const bool lit = Tint(*segment) == segment->GetComponent<FinishSegment>()->active;
        if (z < wallZ - 2) {
            EXPECT_TRUE(lit) << segment->Name();
        } else if (z > wallZ + 6) {
            EXPECT_FALSE(lit) << segment->Name();
        }
    }
}

namespace {

// A wall whose scene lists its bricks: only "High" of its two active bodies.
class ListedBricksTest : public testing_support::HeadlessFixture {};

}  // namespace

// So is a brick's body set in the scene (here the body of its parent, not its own).
TEST_F(ListedBricksTest, BricksListedInTheSceneAreKeptAsListed) {
    LoadScene(R"({"objects": [
      {"id": "wall", "name": "Wall", "components": [{"type": "Wall", "bricks": ["high"]}]},
      {"id": "near", "name": "Near", "parent": "wall", "components": [{"type": "RigidBody", "isKinematic": true}]},
      {"id": "high", "name": "High", "parent": "wall", "components": [{"type": "RigidBody", "isKinematic": true}]},
      {"id": "chip", "name": "Chip", "parent": "high", "components": [{"type": "RigidBody"}, {"type": "Brick", "rb": "high"}]}
    ]})",
              "level.json");
    Step();
    Wall* wall = FindComponent<Wall>("Wall");
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->bricks.size(), 1u);
    EXPECT_EQ(wall->bricks[0]->Owner().Name(), "High");
    EXPECT_EQ(FindComponent<Brick>("Chip")->rb->Owner().Name(), "High");
}

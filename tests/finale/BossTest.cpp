// The boss: knocked down the track by the dragon, followed by the camera, won over at the wall.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "player/RagdollHandler.h"
#include "tests/finale/FinaleFixture.h"

namespace {

using engine::Vector3;

// Checks the boss's flight, the camera's handover and the win that follows a wall hit, all on the
// finish area that FinaleFixture loads. A flight begins either with a direct call to Dead() or
// with a dragon-tagged body touching the boss, and its length and duration grow with the finale's
// total power. The wall's part is played by raising the game's WallHit notice, after which the
// fixture's win and loss counters show the outcome. Tests that open no finale fly at power zero:
// 88 units in one second from z 12.
class BossTest : public FinaleFixture {
protected:
    // A tagged body with a trigger sphere, pushed into the boss's chest from in front of it.
    void Touch(const std::string& tag) {
        // The body is assembled three units short of the chest and moved in last, so the contact
        // starts with that move and not while components are still being added.
        engine::SceneObject* toucher = engine::SceneObject::Create("Toucher");
        toucher->SetTag(tag);
        const Vector3 chest = boss->GetTransform().Position() + Vector3(0, 2, 0);
        toucher->GetTransform().SetPosition(chest - Vector3(0, 0, 3));
        toucher->AddComponent<engine::RigidBody>()->SetKinematic(true);
        toucher->AddComponent<engine::SphereCollider>()->SetTrigger(true);
        toucher->GetTransform().SetPosition(chest);
        // Physics needs frames to report the contact, so the toucher is destroyed only after two
        // of them.
        Step(2, kFrame);
        engine::Destroy(toucher);
    }
    // The boss rests at z 12; the extra 0.001 keeps float noise from counting as flight.
    bool Flying() { return BossZ() > 12.001f; }
};

}  // namespace

TEST_F(BossTest, FliesFurtherAndLongerWithTheFinalesPowerEasingOutToItsEnd) {
    struct Case {
        float levelPower;
        bool tap;
        float length, seconds;
    };
    // Length is 88 + 406 * power and time is 1 + 3 * power: at 0.5 that gives 291 units in 2.5
    // seconds.
    const Case cases[] = {{0, false, 88, 1}, {0.5f, true, 291, 2.5f}, {1, true, 494, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level power " + std::to_string(c.levelPower));
        // Comparing addresses picks out the first element, which runs on the set-up gtest has
        // already done; later cases need a fresh runtime and a boss back at z 12.
        if (&c != cases) {
            RestartRuntime();
            SetUp();
        }
        // The dragon stays hidden so that the direct Dead() call below is the only launch.
        StartFinale(c.levelPower, c.tap, false);
        StepSeconds(2.1f);  // the tap window closes
        ASSERT_EQ(FinaleController::Instance()->TotalPower(), c.tap ? c.levelPower : 0.0f);
        const Vector3 start = boss->GetTransform().Position();
        ASSERT_EQ(start, Vector3(0, 0, 12));
        boss->Dead();
        EXPECT_TRUE(FindComponent<engine::Animator>("Boss")->IsInState("Base Layer.Floating"));
        // Rounding guards the frame count against float error: 2.5 / 2 seconds is 75 frames, which
        // truncation could turn into 74.
        const int half = static_cast<int>(std::lround(c.seconds / 2 / kFrame));
        Step(half, kFrame);
        // The tolerance is smaller than one frame's travel at this point (0.18 against about 1.5
        // units at power 0), so being a frame early or late fails.
        EXPECT_NEAR(BossZ(), 12 + c.length * 0.75f, c.length * 0.002f);  // out-quad: 3/4 of the way at half time
        Step(half - 2, kFrame);                                          // two frames short of the end
        EXPECT_LT(BossZ(), 12 + c.length - 0.001f);
        // This ends one frame past the nominal duration, where the position must equal the end
        // point exactly.
        Step(3, kFrame);
        EXPECT_EQ(boss->GetTransform().Position(), start + Vector3(0, 0, c.length));
        StepSeconds(1);
        EXPECT_EQ(boss->GetTransform().Position(), start + Vector3(0, 0, c.length));
    }
}

TEST_F(BossTest, TheCameraStaysOnTheRunnerForAFewFramesThenFollowsTheBossAtItsOffset) {
    const Vector3 runnerOffset = Follow().GetOffset();
    engine::ParticleSystem& wind = *boss->windLines;
    EXPECT_FALSE(wind.IsPlaying());
    boss->Dead();
    // The two checks bracket the switch: not yet after two frames, done after four.
    Step(2, kFrame);  // 0.033 s
    EXPECT_EQ(Follow().target.Get(), runner);
    EXPECT_EQ(Follow().GetOffset(), runnerOffset);
    EXPECT_FALSE(wind.IsPlaying());
    Step(2, kFrame);  // 0.067 s
    EXPECT_EQ(Follow().target.Get(), &boss->GetTransform());
    EXPECT_EQ(Follow().GetOffset(), boss->cameraOffset);
    // The holder already sits at the new offset in this frame; only the rig's own movement is
    // gradual.
    EXPECT_EQ(Follow().GetTransform().LocalPosition(), boss->cameraOffset);
    EXPECT_TRUE(wind.IsPlaying());
    // The rig glides after the flying boss.
    const float before = Follow().parentObject->Position().z;
    StepSeconds(0.5f);
    EXPECT_GT(Follow().parentObject->Position().z, before + 10);
}

TEST_F(BossTest, TheWallHitLetsTheBodyGoLimpAndWinsTheLevelAfterTheDelay) {
    RagdollHandler& ragdoll = *boss->ragdoll;
    // Without this guard an empty ragdoll would pass both loops below unchecked.
    ASSERT_FALSE(ragdoll.Colliders().empty());
    for (const auto& body : ragdoll.Rigidbodies()) EXPECT_TRUE(body->IsKinematic());
    wall->Owner().SetActive(false);  // the wall is stood in for by raising its notice
    const size_t events = AnalyticsLines().size();
    boss->Dead();
    Step(10, kFrame);
    game->WallHit.Raise();
    // No frame is stepped after the raise, so the switch to the ragdoll must happen within the
    // notice itself.
    EXPECT_FALSE(boss->anim->Enabled());
    EXPECT_FALSE(boss->mainCollider->Enabled());
    EXPECT_TRUE(ragdoll.isRagdollEnabled);
    // One index serves both lists, which relies on colliders and bodies being paired in the same
    // order.
    for (size_t i = 0; i < ragdoll.Colliders().size(); ++i) {
        EXPECT_TRUE(ragdoll.Colliders()[i]->Enabled());
        EXPECT_FALSE(ragdoll.Rigidbodies()[i]->IsKinematic());
    }
    const int delay = static_cast<int>(std::lround(boss->winDelay / kFrame));
    // Two frames short of the delay nothing may be decided; the three frames further down end one
    // past it.
    Step(delay - 2, kFrame);
    EXPECT_EQ(wins, 0);
    EXPECT_FALSE(game->GameOver());
    Step(3, kFrame);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 0);
    EXPECT_TRUE(game->GameOver());
    ASSERT_EQ(AnalyticsLines().size(), events + 1);
    EXPECT_NE(AnalyticsLines().back().find("complete"), std::string::npos);
    // The flight runs on to its end while the body is limp.
    StepSeconds(1);
    EXPECT_EQ(BossZ(), 12 + 88);
}

TEST_F(BossTest, EveryWallHitEndsTheLevelAgain) {
    // With the wall inactive, the two raises below are the only hits, so the count of wins is
    // theirs alone.
    wall->Owner().SetActive(false);
    boss->Dead();
    Step(5, kFrame);
    game->WallHit.Raise();
    Step(6, kFrame);
    game->WallHit.Raise();
    // Timed from the second raise, this wait covers both delays.
    StepSeconds(boss->winDelay + 0.2f);
    EXPECT_EQ(wins, 2);
}

TEST_F(BossTest, OnlyTheDragonLaunchesTheBossAndEachStrikeStartsAnotherFlight) {
    // The tags that must not launch go first, because Flying() stays true once the boss has left z
    // 12.
    for (const char* tag : {"Player", "Boss", "Untagged"}) {
        SCOPED_TRACE(tag);
        Touch(tag);
        EXPECT_FALSE(Flying());
    }
    Touch("Dragon");
    EXPECT_TRUE(Flying());
    EXPECT_TRUE(FindComponent<engine::Animator>("Boss")->IsInState("Base Layer.Floating"));
    StepSeconds(0.3f);
    // A second strike: a new flight of the full length from where the boss is now.
    const float before = BossZ();
    Touch("Dragon");
    const float relaunched = BossZ();
    // Two frames into a flight of 88 the boss has moved about 5.8 units, so a larger step would
    // mean it jumped.
    EXPECT_LT(relaunched - before, 10);
    StepSeconds(2);
    // A single flight ends at z 100, so passing 101 proves the second one added distance.
    EXPECT_GT(BossZ(), 12 + 88 + 1);
    // The old flight still covers about 2 units a frame between reading `before` and the strike,
    // hence the wide tolerance.
    EXPECT_NEAR(BossZ(), before + 88, 3.5f);
}

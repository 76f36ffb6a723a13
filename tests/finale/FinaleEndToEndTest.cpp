// The whole finale: the dragon's flight, the boss's launch, the wall and the won level.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "game/SLS.h"
#include "player/BodyParts.h"
#include "player/RagdollHandler.h"
#include "tests/finale/FinaleFixture.h"

namespace {

using engine::Vector3;

bool AllBricksLoose(const Wall& wall) {
    for (const auto& brick : wall.bricks)
        if (brick->IsKinematic()) return false;
    return true;
}

class FinaleEndToEndTest : public FinaleFixture {};

}  // namespace

TEST_F(FinaleEndToEndTest, TheDragonArrivesAfterTheTapWindowAndTheBossEndsInTheWallAtEveryPower) {
    const float cases[] = {0, 0.5f, 1};
    for (const float& power : cases) {
        SCOPED_TRACE("total power " + std::to_string(power));
        if (&power != cases) {
            RestartRuntime();
            SetUp();
        }
        const size_t events = AnalyticsLines().size();
        const double start = engine::Time::Now();
        StartFinale(power);
        double launched = 0, crashed = 0;
        for (int frame = 0; frame < 60 * 9 && wins == 0; ++frame) {
            Step(1, kFrame);
            if (launched == 0 && BossZ() > 12.001f) launched = engine::Time::Now() - start;
            if (crashed == 0 && wallHits > 0) crashed = engine::Time::Now() - start;
        }
        // The wall took its place when the window closed; the strike comes after it, about
        // 2.5 seconds after the dragon appeared.
        EXPECT_GT(launched, FinaleController::Instance()->finaleTime);
        EXPECT_NEAR(launched, 2.5, 0.1);
        EXPECT_EQ(wall->GetTransform().Position().z, 12 + 71 + 406 * power);
        EXPECT_EQ(wallHits, 1);
        EXPECT_TRUE(AllBricksLoose(*wall));
        EXPECT_TRUE(boss->ragdoll->isRagdollEnabled);
        // The boss reached the bricks in its path before it went limp: they are knocked on
        // down the track.
        float furthestBrick = 0;
        for (const auto& brick : wall->bricks)
            furthestBrick = std::max(furthestBrick, brick->GetTransform().Position().z);
        EXPECT_GT(furthestBrick, wall->GetTransform().Position().z + 5);
        EXPECT_NEAR(crashed - launched, (1 + 3 * power) * 0.6, (1 + 3 * power) * 0.25);  // in the flight's last stretch
        EXPECT_EQ(wins, 1);
        EXPECT_EQ(losses, 0);
        ASSERT_EQ(AnalyticsLines().size(), events + 1);
        EXPECT_NE(AnalyticsLines().back().find("complete"), std::string::npos);
        // One strike: the boss lands where one flight at this power ends, 17 units past the wall.
        StepSeconds(4);
        EXPECT_NEAR(BossZ(), 12 + 88 + 406 * power, 1e-3f);
        EXPECT_EQ(wins, 1);
        // The body came down in front of the landing point, on the track.
        engine::Transform* hips = boss->ragdoll->GetRoot();
        EXPECT_GT(hips->Position().z, wall->GetTransform().Position().z - 3);
        EXPECT_GT(hips->Position().y, 0);
        EXPECT_LT(hips->Position().y, 2);
        EXPECT_TRUE(hips->Owner().GetComponent<BodyParts>()->hitGround);
    }
}

namespace {

// The game as it ships: its main scene, which loads level 1 by itself, and the runner running
// straight down the track to the finish, where its own finish handling opens the finale.
class ShippedFinaleTest : public GameFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        Scenes().LoadBuildList();
        Scenes().LoadSceneNow(0);
        for (int i = 0; i < 120 && !Find("Boss"); ++i) Step();
        ASSERT_NE(Find("Boss"), nullptr) << "level 1 did not load";
        StepSeconds(0.6f);  // the fader uncovers the level
        GameC::Instance()->OnLevelEnd.Subscribe([this](bool win) { win ? ++wins : ++losses; });
        FinaleController::Instance()->OnStartFinale.Subscribe([this] { finaleStarted = true; });
    }
    void Tap() {
        engine::Input::System()->PressPointer({360, 900});
        Step(1, kFrame);
        engine::Input::System()->ReleasePointer({360, 900});
        Step(1, kFrame);
    }
    bool finaleStarted = false;
    int wins = 0;
    int losses = 0;
};

}  // namespace

TEST_F(ShippedFinaleTest, SevenTapsAndTheDragonBreakTheWallWinTheLevelAndLeadToTheNext) {
    Tap();  // the start tutorial's tap starts the run
    for (int i = 0; i < 60 * 40 && !finaleStarted; ++i) Step(1, kFrame);
    ASSERT_TRUE(finaleStarted) << "the runner never reached the finish";
    Boss& boss = *FindComponent<Boss>("Boss");
    Wall& wall = *FindComponent<Wall>("Wall");
    const float start = boss.GetTransform().Position().z;
    FinaleController& finale = *FinaleController::Instance();
    for (int i = 0; i < 7; ++i) Tap();
    EXPECT_GT(finale.HitPower(), 0.9f);
    StepSeconds(2.2f);
    const float power = finale.TotalPower();
    EXPECT_NEAR(wall.GetTransform().Position().z, start + 71 + 406 * power, 1e-3f);
    StepSeconds(1.0f + 3 * power + 2.0f);
    EXPECT_NEAR(boss.GetTransform().Position().z, start + 88 + 406 * power, 1e-3f);
    EXPECT_TRUE(AllBricksLoose(wall));
    EXPECT_TRUE(boss.ragdoll->isRagdollEnabled);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 0);
    const std::vector<std::string> lines = AnalyticsLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("complete"), std::string::npos);
    EXPECT_NE(lines.back().find("\"Level_1\""), std::string::npos);
    // The camera followed the boss to its landing place.
    EXPECT_GT(CameraController::Instance()->cameraFollow->parentObject->Position().z, start + 88 + 406 * power - 5);

    GameC::Instance()->NextLevel();
    StepSeconds(1);
    EXPECT_EQ(SLS::Data().Game.Level.Value(), 2);
}

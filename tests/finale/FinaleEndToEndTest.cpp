// The whole finale: the dragon's flight, the boss's launch, the wall and the won level.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "game/SLS.h"
#include "player/BodyParts.h"
#include "player/PlayerMovement.h"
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
        // two and a half seconds after the dragon appeared.
        EXPECT_GT(launched, FinaleController::Instance()->finaleTime);
        EXPECT_NEAR(launched, 2.4, 0.1);
        EXPECT_EQ(wall->GetTransform().Position().z, 12 + 71 + 406 * power);
        EXPECT_EQ(wallHits, 1);
        EXPECT_TRUE(AllBricksLoose(*wall));
        EXPECT_TRUE(boss->ragdoll->isRagdollEnabled);
        // The boss reached the bricks in its path before it went limp: they are knocked on
        // down the track.
        float furthestBrick = 0;
        for (const auto& brick : wall->bricks) furthestBrick = std::max(furthestBrick, brick->GetTransform().Position().z);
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

// The game as it ships: the real main scene and its first level with the finish area at the end
// of its track. The runner's own finish handling is stood in for: its run stops and it stands on
// the finish point with the dragon when the finale opens.
class ShippedFinaleTest : public testing_support::HeadlessFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        Scenes().LoadBuildList();
        Scenes().LoadSceneNow(0);
        for (int i = 0; i < 120 && !Find("Runner"); ++i) Step();
        ASSERT_NE(Find("Runner"), nullptr) << "level 1 did not load";
        Step(2);
        engine::Scene& extra = LoadScene(R"({"objects": [
          {"id": "dragon", "prefab": "prefabs/dragon.json", "active": false}
        ]})", "dragon.json");
        dragon = &extra.Root(0).GetTransform();
        Step();
        runner = &Find("Runner")->GetTransform();
        GameC::Instance()->OnLevelEnd.Subscribe([this](bool win) { win ? ++wins : ++losses; });
    }
    void Tap() {
        engine::Input::System()->PressPointer({360, 900});
        Step(1, kFrame);
        engine::Input::System()->ReleasePointer({360, 900});
        Step(1, kFrame);
    }
    std::vector<std::string> AnalyticsLines() const {
        std::vector<std::string> lines;
        std::ifstream in(dataDir.Path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
        return lines;
    }

    engine::Transform* runner = nullptr;
    engine::Transform* dragon = nullptr;  // hidden until the finale
    int wins = 0;
    int losses = 0;
};

}  // namespace

TEST_F(ShippedFinaleTest, SevenTapsAndTheDragonBreakTheWallWinTheLevelAndLeadToTheNext) {
    Tap();  // the start tutorial's tap starts the run
    StepSeconds(0.5f);
    runner->Owner().GetComponent<PlayerMovement>()->StopMove();
    Step();
    const Vector3 finishPoint = Find("Finish Point")->GetTransform().Position();
    ASSERT_EQ(finishPoint.x, 0);
    ASSERT_EQ(finishPoint.y, 0);
    const float bossStart = finishPoint.z + 10;  // the boss stands 10 units beyond the finish point
    runner->SetPositionAndRotation(finishPoint, engine::Quaternion::Identity());
    dragon->SetParent(runner, false);
    dragon->SetLocalPosition({0, 3.2f, 0});
    Step();

    FinaleController& finale = *FinaleController::Instance();
    finale.StartFinale(1);
    dragon->Owner().SetActive(true);
    for (int i = 0; i < 7; ++i) Tap();
    EXPECT_GT(finale.HitPower(), 0.9f);
    StepSeconds(2.2f);
    const float power = finale.TotalPower();
    EXPECT_GT(power, 0.3f);
    Boss& boss = *FindComponent<Boss>("Boss");
    Wall& wall = *FindComponent<Wall>("Wall");
    EXPECT_NEAR(wall.GetTransform().Position().z, bossStart + 71 + 406 * power, 1e-3f);
    StepSeconds(1.0f + 3 * power + 2.0f);
    EXPECT_NEAR(boss.GetTransform().Position().z, bossStart + 88 + 406 * power, 1e-3f);
    EXPECT_TRUE(AllBricksLoose(wall));
    EXPECT_TRUE(boss.ragdoll->isRagdollEnabled);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 0);
    const std::vector<std::string> lines = AnalyticsLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("complete"), std::string::npos);
    EXPECT_NE(lines.back().find("\"Level_1\""), std::string::npos);
    // The camera followed the boss to its landing place.
    EXPECT_GT(CameraController::Instance()->cameraFollow->parentObject->Position().z, bossStart + 88 + 406 * power - 5);

    GameC::Instance()->NextLevel();
    StepSeconds(1);
    EXPECT_EQ(SLS::Data().Game.Level.Value(), 2);
}

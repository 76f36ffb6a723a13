#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "legacy/LegacyScore.h"
#include "legacy/PlayerMovementOld.h"
#include "legacy/UiHandler.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// The shipped older game, played through the keyboard: a driver holds Left or Right to slip past
// each block in turn.
class LegacySceneTest : public testing_support::HeadlessFixture {
protected:
    void Launch() {
        Scenes().LoadBuildList();
        Scenes().LoadSceneNow("scenes/legacy.json");
        Step();
        runner = PlayerMovementOld::instance.Get();
        ASSERT_TRUE(runner);
    }

    engine::SceneObject* Inactive(const char* name) {
        engine::Scene& scene = *Scenes().ActiveScene();
        for (size_t i = 0; i < scene.ObjectCount(); ++i)
            if (scene.ObjectAt(i).Name() == name) return &scene.ObjectAt(i);
        return nullptr;
    }
    std::string TextOf(const char* name) { return Inactive(name)->GetComponent<engine::Text>()->GetText(); }

    // The x of the gap beside the nearest block ahead, or the runner's own x when none is near.
    float GapAhead(float x, float z) {
        float best = x, nearest = 14.0f;
        engine::Scene& scene = *Scenes().ActiveScene();
        for (size_t i = 0; i < scene.ObjectCount(); ++i) {
            engine::SceneObject& o = scene.ObjectAt(i);
            if (o.Name() != "Block") continue;
            const engine::Vector3 p = o.GetTransform().Position();
            const float ahead = p.z - z;
            if (ahead < -1.0f || ahead > nearest) continue;
            nearest = ahead;
            const float halfWidth = o.GetTransform().Find("Body")->LossyScale().x / 2;
            const float left = p.x - halfWidth, right = p.x + halfWidth;
            best = (left + 4.0f) > (4.0f - right) ? (left - 4.0f) / 2 : (right + 4.0f) / 2;
        }
        return best;
    }

    // Holds Right or Left towards the next gap, one decision per frame.
    void Drive(int frames) {
        engine::DeviceInput& input = *engine::Input::System();
        for (int i = 0; i < frames; ++i) {
            const engine::Vector3 p = runner->GetTransform().Position();
            const float target = GapAhead(p.x, p.z);
            const bool right = target > p.x + 0.3f, left = target < p.x - 0.3f;
            if (right != holdingRight)
                right ? input.PressKey(engine::KeyCode::D) : input.ReleaseKey(engine::KeyCode::D);
            if (left != holdingLeft)
                left ? input.PressKey(engine::KeyCode::LeftArrow) : input.ReleaseKey(engine::KeyCode::LeftArrow);
            holdingRight = right;
            holdingLeft = left;
            Step();
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
    }

    PlayerMovementOld* runner = nullptr;
    bool holdingRight = false, holdingLeft = false;
    float minX = 0.0f, maxX = 0.0f;
};

TEST_F(LegacySceneTest, TheRunnerRunsSteersPastTheBlocksAndStopsAtTheFinish) {
    Launch();
    EXPECT_TRUE(Inactive("Start Panel")->ActiveSelf());
    const float startZ = runner->GetTransform().Position().z;
    Drive(60);
    EXPECT_GT(runner->GetTransform().Position().z, startZ + 4.0f) << "running by itself";
    Drive(60 * 40);
    EXPECT_FALSE(Inactive("Start Panel")->ActiveSelf());
    EXPECT_FALSE(Inactive("Game Over")->ActiveSelf()) << "the driver slipped past every block";
    EXPECT_LT(minX, -1.0f);
    EXPECT_GT(maxX, 1.0f);
    EXPECT_FALSE(runner->isRun) << "stopped by the finish line";
    EXPECT_NEAR(runner->GetTransform().Position().z, 150.0f, 1.5f);
    const int coins = FindComponent<LegacyScore>("Score")->Coins();
    EXPECT_GT(coins, 0);
    EXPECT_EQ(TextOf("Coins"), std::to_string(coins));
    EXPECT_EQ(TextOf("Other Text"), "0 m");
    // The punch at the boss: slow motion with the flash, then normal speed again; the boss flew
    // down the finish, lighting the platforms it passed, and the level is won with the coins.
    EXPECT_TRUE(Inactive("Flash")->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_GT(Find("Boss")->GetTransform().Position().z, 150.0f + 80.0f);
    EXPECT_TRUE(Inactive("Level Complete")->ActiveSelf());
    EXPECT_EQ(TextOf("Coin Gain"), "+" + std::to_string(coins));
    EXPECT_FALSE(Inactive("Game Over")->ActiveSelf());
}

// On a touch screen the runner goes the way of the half of the screen a finger holds.
TEST_F(LegacySceneTest, AFingerHeldOnEitherHalfOfTheScreenSteers) {
    Launch();
    engine::DeviceInput& input = *engine::Input::System();
    const float width = static_cast<float>(engine::Screen::Width());
    struct Case {
        const char* name;
        float fingerX;
        float direction;
    };
    const Case cases[] = {{"right half", width * 0.8f, 1}, {"left half", width * 0.2f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float x = runner->GetTransform().Position().x;
        input.QueueTouch(1, engine::TouchPhase::Began, {c.fingerX, 300});
        StepSeconds(0.25f);
        input.QueueTouch(1, engine::TouchPhase::Ended, {c.fingerX, 300});
        Step();
        EXPECT_GT((runner->GetTransform().Position().x - x) * c.direction, 1.0f);
    }
}

TEST_F(LegacySceneTest, RunningIntoABlockIsGameOverAndRetryStartsAgain) {
    Launch();
    StepSeconds(10.0f);  // straight ahead into the first block
    EXPECT_TRUE(Inactive("Game Over")->ActiveSelf());
    EXPECT_FALSE(FindComponent<engine::Animator>("Model")->Enabled()) << "fallen as a ragdoll";
    EXPECT_LT(runner->GetTransform().Position().z, 40.0f) << "the block holds the runner back";
    Inactive("Retry")->GetComponent<engine::Button>()->OnClick().Raise();
    Step(3);
    runner = PlayerMovementOld::instance.Get();
    ASSERT_TRUE(runner);
    EXPECT_FALSE(Inactive("Game Over")->ActiveSelf());
    EXPECT_LT(runner->GetTransform().Position().z, 1.0f);
    EXPECT_EQ(TextOf("Coins"), "0");
}

}  // namespace

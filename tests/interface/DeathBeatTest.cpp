// A death that lands: the level ends at the deadly hit, the game slows down for a moment while
// the thrown body falls, and only then does the lose screen fade in, leaving the body in view.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/Haptics.h"
#include "engine/ui/CanvasGroup.h"
#include "player/RagdollHandler.h"
#include "tests/interface/InterfaceFixture.h"

namespace {

// The game's main scene over a level of its own: the game's runner on a short track with a
// block across it, 12 units ahead.
class DeathBeatTest : public InterfaceFixture {
protected:
    void SetUp() override {
        Start(1);
        content.Write("scenes/level1.json", R"({"objects": [
          {"id": "l", "name": "Level 1"},
          {"id": "runner", "prefab": "prefabs/runner.json"},
          {"id": "seg0", "prefab": "prefabs/track_segment.json", "transform": {"position": [0, 0, 5]}},
          {"id": "seg1", "prefab": "prefabs/track_segment.json", "transform": {"position": [0, 0, 15]}},
          {"id": "ground", "name": "Ground", "tag": "Ground", "transform": {"position": [0, 0.1, 10]},
           "components": [{"type": "BoxCollider", "isTrigger": true, "size": [8, 0.4, 20]}]},
          {"id": "block", "prefab": "prefabs/block.json", "transform": {"position": [0, 0, 12]}}
        ]})");
        WaitForLevel("Level 1");
        Game().OnLevelEnd.Subscribe([this](bool won) {
            ends.push_back(won);
            hitAt = engine::Time::UnscaledNow();
        });
    }

    float LoseAlpha() { return FindComponent<engine::CanvasGroup>("losePanel")->Alpha(); }
    bool LoseScreenUp() { return Find("losePanelContent") != nullptr; }

    // Runs until the runner has run into the block (at most 3 s).
    void RunIntoTheBlock() {
        Game().StartRun.Raise();
        for (int i = 0; i < 180 && ends.empty(); ++i) Step();
        ASSERT_EQ(ends.size(), 1u) << "the runner never reached the block";
    }

    std::vector<bool> ends;
    double hitAt = 0;
};

}  // namespace

TEST_F(DeathBeatTest, TheLevelEndsOnceAtTheHitAndTheLoseScreenFadesInOnlyAfterTheBeat) {
    const int heavyBefore = engine::Haptics::Get().PlayCount(engine::HapticStrength::Heavy);
    RunIntoTheBlock();
    EXPECT_FALSE(ends.front());
    // The hit itself: the heavy tap, the slow motion and the body thrown back off the block.
    EXPECT_EQ(engine::Haptics::Get().PlayCount(engine::HapticStrength::Heavy), heavyBefore + 1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.3f);
    RagdollHandler* ragdoll = FindComponent<RagdollHandler>("Runner");
    ASSERT_TRUE(ragdoll->isRagdollEnabled);
    // Across the ground, from the middle of the block.
    auto fromBlock = [this](engine::Vector3 p) {
        const engine::Vector3 block = Find("Block")->GetTransform().Position();
        return engine::Vector3(p.x - block.x, 0, p.z - block.z).Magnitude();
    };
    const float apart = fromBlock(ragdoll->GetRoot()->Position());

    // Slow motion for 0.4 s of real time, then full speed again.
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.3f);
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);

    // No lose screen for about a second after the hit; then it fades in.
    while (engine::Time::UnscaledNow() - hitAt < 0.95) {
        Step();
        ASSERT_FALSE(LoseScreenUp()) << "at " << engine::Time::UnscaledNow() - hitAt << " s after the hit";
        ASSERT_EQ(LoseAlpha(), 0.0f);
    }
    EXPECT_GT(fromBlock(ragdoll->GetRoot()->Position()), apart + 1.0f) << "the body is thrown away from the block";
    StepSeconds(0.1f);
    EXPECT_TRUE(LoseScreenUp());
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(LoseAlpha(), 1.0f);
    EXPECT_EQ(ends.size(), 1u) << "the level ended once, at the hit";
    // Its button, low on the screen, plays the level again.
    const int loads = loadedNotices;
    Tap("losePanelButton");
    WaitForLevel("Level 1", 60);
    EXPECT_EQ(loadedNotices, loads + 1);
}

TEST_F(DeathBeatTest, ARestartDuringTheBeatCallsTheLoseScreenOffAndRunsAtFullSpeed) {
    RunIntoTheBlock();
    StepSeconds(0.1f);
    const int loads = loadedNotices;
    Tap("restartButton");
    WaitForLevel("Level 1", 60);
    EXPECT_EQ(loadedNotices, loads + 1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    StepSeconds(2.0f);
    EXPECT_FALSE(LoseScreenUp());
    EXPECT_EQ(ends.size(), 1u);
}

// The game as it is played: the real main scene and the shipped levels, a finger on the screen.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "finale/FinaleController.h"
#include "game/SLS.h"
#include "tests/player/PlayerFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class PowersEndToEndTest : public PlayerFixture {
protected:
    void SetUp() override {
        Scenes().LoadBuildList();
        Scenes().LoadSceneNow(0);
        ends.clear();
        token = GameC::Instance()->OnLevelEnd.Subscribe([this](bool won) { ends.push_back(won); });
        WaitForRunner();
    }
    void TearDown() override {
        if (GameC* game = GameC::Instance()) game->OnLevelEnd.Unsubscribe(token);
    }
    void WaitForRunner() {
        runner = nullptr;
        for (int i = 0; i < 120 && !(runner = Find("Runner")); ++i) Step();
        ASSERT_NE(runner, nullptr) << "the level did not load";
        Step(2);  // the runner's first frame
        player = runner->GetComponent<Player>();
        fx = runner->GetComponent<PlayerFxController>();
        bars = Find("Power Bars");
    }
    void PlayLevel(int level) {
        SLS::Data().Game.Level.SetValue(level);
        GameC::Instance()->LoadLevel();
        Step(3);
        WaitForRunner();
    }
    // A tap anywhere: the start tutorial gives way and the run begins.
    void Tap() {
        engine::Input::System()->PressPointer(pointer);
        Step();
        engine::Input::System()->ReleasePointer(pointer);
        Step();
    }
    float X() const { return runner->GetTransform().Position().x; }
    float Z() const { return runner->GetTransform().Position().z; }
    void RunTo(float z) {
        for (int i = 0; i < 2000 && Z() < z; ++i) Step();
    }
    // Drags sideways, 4 pixels a frame, until the runner is at x, then lifts the finger.
    void SteerTo(float x) {
        auto* input = engine::Input::System();
        input->PressPointer(pointer);
        Step();
        for (int i = 0; i < 200 && std::abs(X() - x) > 0.1f; ++i) {
            pointer.x += X() < x ? 4.0f : -4.0f;
            input->MovePointer(pointer);
            Step();
        }
        input->ReleasePointer(pointer);
        Step();
    }
    std::vector<std::string> Analytics() const {
        std::vector<std::string> lines;
        std::ifstream in(dataDir.Path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
        return lines;
    }

    Vector2 pointer{225, 500};
    std::vector<bool> ends;
    engine::Event<bool>::Token token{};
};

TEST_F(PowersEndToEndTest, SteeringThroughFireFillsTheBarAndTheFinishHandsTheFullPowerToTheFinale) {
    Tap();
    RunTo(2);
    EXPECT_GT(Z(), 0.5f) << "the tap started the run";
    RunTo(30);  // through the Fire row down the middle
    EXPECT_NEAR(Bar("Fire Fill").FillAmount(), 0.5f, 1e-5f);
    SteerTo(2.5f);  // into the Fire row on the right
    RunTo(49);
    EXPECT_EQ(player->CurrentPower(), PowerType::Fire);
    EXPECT_EQ(Bar("Fire Fill").FillAmount(), 1.0f);
    EXPECT_EQ(Bar("Water Fill").FillAmount(), 0.0f);
    EXPECT_EQ(Title().GetText(), "FIRE BREATHING");
    EXPECT_TRUE(BreathObject("Fire Breath").ActiveSelf());
    SteerTo(-2.0f);  // through the Fire gate and the Fire row on the left
    RunTo(116);
    EXPECT_EQ(Title().GetText(), "FIRE BREATHING");
    StepSeconds(1.0f);
    EXPECT_NEAR(Z(), 120.0f, 1e-3f) << "glided to the finish point";
    EXPECT_EQ(FinaleController::Instance()->LevelPower(), 1.0f);
    EXPECT_TRUE(Dragon("Fire Dragon").ActiveSelf());
    EXPECT_TRUE(ends.empty()) << "the finish leaves the ending to the finale";
}

TEST_F(PowersEndToEndTest, RunningStraightReachesTheFinaleWithWhateverWasCollected) {
    Tap();
    RunTo(116);
    const float strength = player->CurrentPowerValue();
    EXPECT_GT(strength, 0.0f);
    EXPECT_LT(strength, 1.0f);
    StepSeconds(1.0f);
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
    EXPECT_NEAR(Z(), 120.0f, 1e-3f);
    EXPECT_EQ(FinaleController::Instance()->LevelPower(), strength);
    EXPECT_EQ(FinaleController::Instance()->LevelPower(), player->CurrentPowerValue());
}

TEST_F(PowersEndToEndTest, RunningIntoTheBladeLosesTheLevel) {
    PlayLevel(3);
    const size_t reports = Analytics().size();
    Tap();
    RunTo(50);
    // Steers at the sliding blade (at z 60) until something happens.
    const engine::Transform& blade = *Find("Blade Obstacle")->GetTransform().Find("Blade");
    auto* input = engine::Input::System();
    input->PressPointer(pointer);
    for (int i = 0; i < 200 && ends.empty() && Z() < 64; ++i) {
        Step();
        pointer.x += std::abs(blade.Position().x - X()) < 0.1f ? 0.0f : blade.Position().x > X() ? 4.0f : -4.0f;
        input->MovePointer(pointer);
    }
    input->ReleasePointer(pointer);
    ASSERT_EQ(ends.size(), 1u) << "the runner reached z " << Z();
    EXPECT_FALSE(ends[0]);
    EXPECT_TRUE(GameC::Instance()->GameOver());
    const std::vector<std::string> lines = Analytics();
    ASSERT_EQ(lines.size(), reports + 1);
    EXPECT_NE(lines.back().find(R"("status":"fail","levels":["Game",)"), std::string::npos) << lines.back();
    EXPECT_FALSE(bars->ActiveSelf());
    EXPECT_LT(Bone("Hips").GetTransform().Position().z, 64.0f);
    StepSeconds(2.0f);
    EXPECT_EQ(ends.size(), 1u) << "the blade sweeping over the body is no second loss";
}

}  // namespace

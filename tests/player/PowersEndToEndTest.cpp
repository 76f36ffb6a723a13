// The game as it is played: the real main scene and the shipped levels, a finger on the screen.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/Input.h"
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
        StepSeconds(0.6f);  // the runner's first frames, until the fader has uncovered the level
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

    Vector2 pointer{225, 500};
    std::vector<bool> ends;
    engine::Event<bool>::Token token{};
};

TEST_F(PowersEndToEndTest, SteeringThroughFireFillsTheBarAndTheFinishHandsTheFullPowerToTheFinale) {
    Tap();
    RunTo(2);
    EXPECT_GT(Z(), 0.5f) << "the tap started the run";
    RunTo(12);
    SteerTo(-1.5f);  // into the first Fire row, left of the middle
    RunTo(30);
    EXPECT_NEAR(Bar("Fire Fill").FillAmount(), 0.5f, 1e-5f);
    SteerTo(-3.0f);  // along the left edge: a Fire row, then the Fire end of a row across
    RunTo(86);
    EXPECT_EQ(player->CurrentPower(), PowerType::Fire);
    EXPECT_EQ(Bar("Fire Fill").FillAmount(), 1.0f);
    EXPECT_EQ(Bar("Water Fill").FillAmount(), 0.0f);
    EXPECT_EQ(Title().GetText(), "FIRE BREATHING");
    EXPECT_TRUE(BreathObject("Fire Breath").ActiveSelf());
    SteerTo(-2.0f);  // through the Fire gate
    RunTo(134);
    SteerTo(-3.0f);  // the left edge again, past the Water rows, to a Fire row
    RunTo(240);
    SteerTo(3.0f);  // the Fire end of the last row across and the last Fire row
    RunTo(306);
    EXPECT_EQ(Title().GetText(), "FIRE BREATHING");
    StepSeconds(1.0f);
    EXPECT_NEAR(Z(), 310.0f, 1e-3f) << "glided to the finish point";
    EXPECT_EQ(FinaleController::Instance()->LevelPower(), 1.0f);
    EXPECT_TRUE(Dragon("Fire Dragon").ActiveSelf());
    EXPECT_TRUE(ends.empty()) << "the finish leaves the ending to the finale";
}

TEST_F(PowersEndToEndTest, RunningStraightReachesTheFinaleWithWhateverWasCollected) {
    Tap();
    RunTo(306);
    const float strength = player->CurrentPowerValue();
    EXPECT_GT(strength, 0.0f);
    EXPECT_LT(strength, 1.0f);
    StepSeconds(1.0f);
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
    EXPECT_NEAR(Z(), 310.0f, 1e-3f);
    EXPECT_EQ(FinaleController::Instance()->LevelPower(), strength);
    EXPECT_EQ(FinaleController::Instance()->LevelPower(), player->CurrentPowerValue());
}

TEST_F(PowersEndToEndTest, RunningIntoTheBladeLosesTheLevel) {
    PlayLevel(3);
    const size_t reports = AnalyticsLines().size();
    Tap();
    RunTo(30);
    // Steers at the first blade (spinning in the middle at z 46) until something happens.
    const engine::Transform& blade = *Find("Blade Obstacle")->GetTransform().Find("Blade");
    auto* input = engine::Input::System();
    input->PressPointer(pointer);
    for (int i = 0; i < 200 && ends.empty() && Z() < 50; ++i) {
        Step();
        pointer.x += std::abs(blade.Position().x - X()) < 0.1f ? 0.0f : blade.Position().x > X() ? 4.0f : -4.0f;
        input->MovePointer(pointer);
    }
    input->ReleasePointer(pointer);
    ASSERT_EQ(ends.size(), 1u) << "the runner reached z " << Z();
    EXPECT_FALSE(ends[0]);
    EXPECT_TRUE(GameC::Instance()->GameOver());
    const std::vector<std::string> lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), reports + 1);
    EXPECT_NE(lines.back().find(R"("status":"fail","levels":["Game",)"), std::string::npos) << lines.back();
    EXPECT_FALSE(bars->ActiveSelf());
    EXPECT_LT(Bone("Hips").GetTransform().Position().z, 50.0f);
    StepSeconds(2.0f);
    EXPECT_EQ(ends.size(), 1u) << "the blade sweeping over the body is no second loss";
}

// A careful player: keeps to the lane the level's pickups call for and, before each moving
// obstacle, takes the side of the track it will not be on when the runner gets there.
TEST_F(PowersEndToEndTest, EveryLevelHasASafePathThatFinishesWithAFullBar) {
    struct Lane {
        float fromZ, x;
    };
    struct Dodge {
        const char* obstacle;  // the obstacle's root object
        const char* part;      // path of its moving part below the root
        float decideZ, passZ;
    };
    struct Case {
        int level;
        float finish;
        std::vector<Lane> lanes;
        std::vector<Dodge> dodges;
        PowerType power;
    };
    // clang-format off
    const Case cases[] = {
        {1, 308, {{0, 0}, {12, -1.5f}, {30, -3}, {86, -2}, {134, -3}, {240, 3}}, {}, PowerType::Fire},
        {2, 318,
         {{0, 0}, {26, -3}, {52, 0}, {90, -2}, {118, 1.5f}, {148, -1.5f}, {178, -3}, {206, 0}, {238, 2}, {262, 3},
          {290, 0}},
         {}, PowerType::Fire},
        {3, 338,
         {{0, 0}, {24, -3}, {50, 1.5f}, {84, -2}, {104, 3}, {140, -3}, {178, -1.5f}, {204, -3}, {232, -2}, {252, 3},
          {280, 0}},
         {}, PowerType::Fire},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        if (c.level > 1) PlayLevel(c.level);
        ends.clear();
        Tap();
        auto* input = engine::Input::System();
        input->PressPointer(pointer);
        float dodgeX = 0;
        float lastPartX = 0;
        for (int frame = 0; frame < 2400 && Z() < c.finish + 1 && ends.empty(); ++frame) {
            float target = 0;
            for (const Lane& lane : c.lanes)
                if (Z() >= lane.fromZ) target = lane.x;
            for (const Dodge& d : c.dodges) {
                if (Z() < d.decideZ - 1 || Z() > d.passZ) continue;
                const float partX = Find(d.obstacle)->GetTransform().Find(d.part)->Position().x;
                if (Z() < d.decideZ) {
                    // Where the part will be on arrival, from its motion over the last frame.
                    const float seconds = (d.passZ - 2 - Z()) / 12.0f;
                    const float ahead = partX + (partX - lastPartX) * 60.0f * seconds;
                    dodgeX = ahead > 0 ? -3.3f : 3.3f;
                }
                lastPartX = partX;
                target = dodgeX;
            }
            const float step = std::abs(target - X()) < 0.15f ? 0.0f : target > X() ? 4.0f : -4.0f;
            pointer.x += step;
            input->MovePointer(pointer);
            Step();
        }
        input->ReleasePointer(pointer);
        StepSeconds(1.0f);
        EXPECT_TRUE(ends.empty()) << "lost at z " << Z();
        EXPECT_NEAR(Z(), c.finish + 2, 1e-3f) << "on the finish point";
        EXPECT_EQ(player->CurrentPower(), c.power);
        EXPECT_EQ(FinaleController::Instance()->LevelPower(), 1.0f);
    }
}

}  // namespace

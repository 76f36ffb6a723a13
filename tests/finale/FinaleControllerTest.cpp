#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "finale/FinaleController.h"
#include "tests/game/GameFixture.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The game-flow managers plus the finale controller in the main scene, level 1 loaded.
class FinaleControllerTest : public GameFixture {
protected:
    void SetUp() override {
        MakeContent(2);
        std::string main = MainScene(0.0f, 0, true);
        main.resize(main.rfind("]}"));
        main += R"(, {"id": "finale", "name": "Finale", "components": [{"type": "FinaleController"}]}]})";
        content.Write("scenes/main.json", main);
        Launch();
        Step(6);
        ASSERT_EQ(LoadedLevel(), "Level 1");
    }

    FinaleController& Finale() { return *FinaleController::Instance(); }

    // One frame; `taps` press-and-release pairs of the primary pointer are queued before it.
    void Frame(int taps = 0) {
        engine::DeviceInput& input = *engine::Input::System();
        for (int i = 0; i < taps; ++i) {
            input.PressPointer({200, 300});
            input.ReleasePointer({200, 300});
        }
        Step(1, kDt);
    }

    // Restarts the level and runs frames until the new scene has been announced.
    void ReloadLevel() {
        bool loaded = false;
        auto token = Game().OnLevelLoaded.Subscribe([&](int) { loaded = true; });
        Game().RestartLevel();
        for (int i = 0; i < 20 && !loaded; ++i) Step(1, kDt);
        Game().OnLevelLoaded.Unsubscribe(token);
        ASSERT_TRUE(loaded);
    }
};

TEST_F(FinaleControllerTest, WithoutTapsTheHitPowerReadsZeroEveryFrameAndTheTotalIsZero) {
    std::vector<float> reported;
    Finale().OnHitPowerUpdate.Subscribe([&](float h) { reported.push_back(h); });
    int stops = 0;
    Finale().OnStopFinale.Subscribe([&] { ++stops; });
    Finale().StartFinale(0.9f);
    StepSeconds(2.5f, kDt);
    ASSERT_EQ(stops, 1);
    ASSERT_FALSE(reported.empty());
    for (float h : reported) EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(Finale().TotalPower(), 0.0f);
}

TEST_F(FinaleControllerTest, ATapAddsTapPowerClampedBeforeTheDrain) {
    struct Case {
        float before;  // hit power reached in the first frame
        bool tap;      // whether the second frame has a tap
        float after;   // hit power after the second frame with the default tap and drain
    };
    const float drain = 0.3f * kDt;
    const Case cases[] = {
        {0.95f, true, 1.0f - drain},  // 1.1 is clamped to 1, then drained
        {0.5f, true, 0.65f - drain}, {0.5f, false, 0.5f - drain}, {0.002f, false, 0.0f},  // the drain stops at 0
        {1.0f, true, 1.0f - drain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ReloadLevel();
        Finale().StartFinale(1.0f);
        // First frame: one tap of exactly `before`, nothing drained.
        Finale().tapPower = c.before;
        Finale().powerDecreaseSpeed = 0.0f;
        Frame(1);
        ASSERT_FLOAT_EQ(Finale().HitPower(), c.before);
        Finale().tapPower = 0.15f;
        Finale().powerDecreaseSpeed = 0.3f;
        float reported = -1.0f;
        auto token = Finale().OnHitPowerUpdate.Subscribe([&](float h) { reported = h; });
        Frame(c.tap ? 1 : 0);
        Finale().OnHitPowerUpdate.Unsubscribe(token);
        EXPECT_NEAR(Finale().HitPower(), c.after, 1e-6f);
        EXPECT_EQ(reported, Finale().HitPower());
        EXPECT_NEAR(Finale().TotalPower(), c.after, 1e-6f);
    }
}

TEST_F(FinaleControllerTest, SeveralTapsInOneFrameCountOnce) {
    Finale().StartFinale(1.0f);
    Frame(3);
    EXPECT_NEAR(Finale().HitPower(), 0.15f - 0.3f * kDt, 1e-6f);
    Frame(2);
    EXPECT_NEAR(Finale().HitPower(), 0.3f - 2 * 0.3f * kDt, 1e-6f);
}

// Tap notices come for the taps that add hit power: one per frame at most, none outside the
// window; a listener sees the tap's power before the frame's drain.
TEST_F(FinaleControllerTest, TapNoticesComeOnlyForTapsThatCount) {
    std::vector<float> heard;
    Finale().OnTap.Subscribe([&] { heard.push_back(Finale().HitPower()); });
    Frame(1);
    EXPECT_TRUE(heard.empty()) << "before the finale";
    Finale().StartFinale(1.0f);
    Frame(3);
    Frame(0);
    Frame(1);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FLOAT_EQ(heard[0], 0.15f);
    EXPECT_NEAR(heard[1], 0.3f - 2 * 0.3f * kDt, 1e-6f);
    StepSeconds(2.0f, kDt);
    Frame(1);
    EXPECT_EQ(heard.size(), 2u) << "after the window closed";
}

TEST_F(FinaleControllerTest, ASecondStartInTheSameLevelIsIgnoredWhileTappingAndAfterTheStop) {
    int starts = 0, stops = 0;
    Finale().OnStartFinale.Subscribe([&] { ++starts; });
    Finale().OnStopFinale.Subscribe([&] { ++stops; });
    Finale().StartFinale(0.5f);
    StepSeconds(1.0f, kDt);
    Finale().StartFinale(0.9f);  // while tapping
    StepSeconds(1.5f, kDt);
    EXPECT_EQ(stops, 1);
    Finale().StartFinale(0.7f);  // after the stop
    StepSeconds(3.0f, kDt);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1) << "no second timer";
    EXPECT_EQ(Finale().LevelPower(), 0.5f);
}

TEST_F(FinaleControllerTest, TheTotalIsFrozenAfterTheStopAndZeroAfterALevelLoad) {
    Finale().StartFinale(0.8f);
    for (int i = 0; i < 30; ++i) Frame(i % 3 == 0 ? 1 : 0);
    bool stopped = false;
    Finale().OnStopFinale.Subscribe([&] { stopped = true; });
    for (int i = 0; i < 200 && !stopped; ++i) Frame(1);
    ASSERT_TRUE(stopped);
    const float frozen = Finale().TotalPower();
    EXPECT_GT(frozen, 0.0f);
    EXPECT_FLOAT_EQ(frozen, Finale().HitPower() * 0.8f);
    for (int i = 0; i < 60; ++i) Frame(1);  // taps and time after the stop change nothing
    EXPECT_EQ(Finale().TotalPower(), frozen);

    ReloadLevel();
    EXPECT_EQ(Finale().TotalPower(), 0.0f);
    // The next finale starts again, and its listeners still see no power.
    float seenAtStart = -1.0f;
    Finale().OnStartFinale.Subscribe([&] { seenAtStart = Finale().TotalPower(); });
    Finale().StartFinale(0.3f);
    EXPECT_EQ(seenAtStart, 0.0f);
    EXPECT_EQ(Finale().LevelPower(), 0.3f);
}

TEST_F(FinaleControllerTest, StartListenersRunBeforeTheLevelPowerIsStored) {
    float levelPowerSeen = -1.0f, totalSeen = -1.0f;
    Finale().OnStartFinale.Subscribe([&] {
        levelPowerSeen = Finale().LevelPower();
        totalSeen = Finale().TotalPower();
    });
    Finale().StartFinale(0.6f);
    EXPECT_EQ(levelPowerSeen, 0.0f);
    EXPECT_EQ(totalSeen, 0.0f);
    EXPECT_EQ(Finale().LevelPower(), 0.6f);
}

TEST_F(FinaleControllerTest, ALevelLoadDuringTheWindowRearmsButTheStopStillArrivesOnTime) {
    double stoppedAt = -1.0;
    float totalAtStop = -1.0f;
    Finale().OnStopFinale.Subscribe([&] {
        stoppedAt = engine::Time::Now();
        totalAtStop = Finale().TotalPower();
    });
    const double startedAt = engine::Time::Now();
    Finale().StartFinale(1.0f);
    for (int i = 0; i < 20; ++i) Frame(1);
    ASSERT_GT(Finale().HitPower(), 0.0f);
    ReloadLevel();
    std::vector<float> reported;
    Finale().OnHitPowerUpdate.Subscribe([&](float h) { reported.push_back(h); });
    while (stoppedAt < 0.0 && engine::Time::Now() < startedAt + 3.0) Frame(1);
    EXPECT_NEAR(stoppedAt - startedAt, 2.0, 1.5 * kDt);
    EXPECT_EQ(totalAtStop, 0.0f) << "the new level's listeners see no power";
    EXPECT_TRUE(reported.empty()) << "taps in the new level do not count before its own finale";
    float seenAtStart = -1.0f;
    Finale().OnStartFinale.Subscribe([&] { seenAtStart = Finale().TotalPower(); });
    Finale().StartFinale(0.5f);
    EXPECT_EQ(seenAtStart, 0.0f) << "the re-armed controller starts the new level's finale";
}

}  // namespace

/*
 * Drives the real game without a window, from the first scene of the build list, and checks how
 * the runner waits, runs, steers and animates. Launch and PlayLevel step frames until a level is
 * in, then FindRunner caches the runner's transform and movement for the test bodies. After a new
 * level or a runtime restart, one of the two must run before those pointers are used again. The
 * runner stands still until StartRun is raised, and from then on its distance is checked against
 * the engine's clock.
 */
#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CharacterController.h"
#include "game/SLS.h"
#include "tests/player/RunFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// The game as it starts: the real main scene, which loads level 1 by itself. The start
// tutorial's first tap is stood in for by raising StartRun directly.
class RunEndToEndTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override { Launch(); }
    void Launch() {
        Scenes().LoadBuildList();
        Scenes().LoadSceneNow(0);
        for (int i = 0; i < 120 && !Find("Runner"); ++i) Step();
        ASSERT_NE(Find("Runner"), nullptr) << "level 1 did not load";
        FindRunner();
    }
    // Stores the level number and loads it, as the game's flow does.
    void PlayLevel(int level) {
        bool loaded = false;
        // Subscribed before LoadLevel so that a load finishing inside that call is noticed too.
        // The handler writes to a local by reference, so it is removed before the assertion can
        // leave the function.
        const auto token = GameC::Instance()->OnLevelLoaded.Subscribe([&](int) { loaded = true; });
        SLS::Data().Game.Level.SetValue(level);
        GameC::Instance()->LoadLevel();
        for (int i = 0; i < 120 && !loaded; ++i) Step();
        GameC::Instance()->OnLevelLoaded.Unsubscribe(token);
        ASSERT_TRUE(loaded) << "level " << level << " did not load";
        FindRunner();
    }
    void FindRunner() {
        Step(2);  // the runner's first frame
        runner = &Find("Runner")->GetTransform();
        movement = runner->Owner().GetComponent<PlayerMovement>();
    }
    void StartRun() { GameC::Instance()->StartRun.Raise(); }
    // Signed, so a turn of 350 degrees reads as -10 and left and right can be compared about zero.
    float Heading() const { return engine::Mathf::DeltaAngle(0.0f, runner->EulerAngles().y); }
    // A bone's swing about its x axis, degrees, negative forwards.
    float Pitch(const char* path) const {
        return engine::Mathf::DeltaAngle(0.0f, runner->Find(path)->LocalEulerAngles().x);
    }

    engine::Transform* runner = nullptr;
    PlayerMovement* movement = nullptr;
};

TEST_F(RunEndToEndTest, TheRunnerWaitsForTheStartThenRunsStraightOnTheGroundTowardsTheFinish) {
    struct Case {
        int level;
        float runTo;  // the finish line, or just before the first obstacle in the middle of the track
    };
    for (const Case c : {Case{1, 308}, Case{2, 45}, Case{3, 43}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        if (c.level > 1) PlayLevel(c.level);
        StepSeconds(1.0f);
        EXPECT_EQ(runner->Position(), Vector3::Zero());
        StartRun();
        // Elapsed time is read from the clock, so the expected distance holds whatever number of
        // frames StepSeconds takes. The tolerance equals 0.02 s of running.
        const double t0 = engine::Time::Now();
        StepSeconds(2.0f);
        const float t = static_cast<float>(engine::Time::Now() - t0);
        EXPECT_NEAR(runner->Position().z, movement->ForwardSpeed * t, movement->ForwardSpeed * 0.02f);
        EXPECT_NEAR(runner->Position().x, 0.0f, 1e-4f);
        EXPECT_NEAR(Heading(), 0.0f, 1e-3f);
        // On the ground across every joint between segments, up to the finish line.
        while (runner->Position().z < c.runTo - 1.0f) {
            StepSeconds(0.2f);
            EXPECT_NEAR(runner->Position().y, 0.0f, 0.1f) << "at z " << runner->Position().z;
            EXPECT_TRUE(runner->Owner().GetComponent<engine::CharacterController>()->IsGrounded());
        }
        // The allowance is a fixed 0.25 units over the whole run, so speed lost little by little
        // at the joints would add up and show.
        EXPECT_NEAR(runner->Position().z, movement->ForwardSpeed * static_cast<float>(engine::Time::Now() - t0), 0.25f);
    }
}

TEST_F(RunEndToEndTest, AHeldDragSteersAndTurnsTheRunnerUntilTheRailStopsIt) {
    struct Case {
        float side;            // +1 right, -1 left
        float pixelsPerFrame;  // a steady drag held across most of the screen
        int frames;
    };
    // Each drag starts near one side and heads for the other: at 12 px over 35 frames, 20 goes to
    // 440 and 430 to 10, while the 3 px drags cover 210 px.
    const Case cases[] = {{1, 3, 70}, {-1, 3, 70}, {1, 12, 35}, {-1, 12, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.side) + " at " + std::to_string(c.pixelsPerFrame) + " px per frame");
        RestartRuntime();
        Launch();
        StartRun();
        Step();
        auto* input = engine::Input::System();
        Vector2 pointer{c.side > 0 ? 20.0f : 430.0f, 400};
        // The press gets a frame of its own, so the start position and time are taken with the
        // pointer already down and before it moves.
        input->PressPointer(pointer);
        Step();
        const float zStart = runner->Position().z;
        const double t0 = engine::Time::Now();
        for (int frame = 1; frame <= c.frames; ++frame) {
            pointer.x += c.pixelsPerFrame * c.side;
            input->MovePointer(pointer);
            Step();
            if (frame == 10) {
                EXPECT_GT(runner->Position().x * c.side, 0.5f) << "moves the way of the drag";
                EXPECT_GT(Heading() * c.side, 25.0f) << "turns the way of the drag";
            }
            // Multiplying by side mirrors the left cases, so one bound serves both rails: 4.0 -
            // 0.35 + 0.01 = 3.66. With the check after the loop, the runner must end between 3.5
            // and 3.66 units out.
            EXPECT_LT(runner->Position().x * c.side, 4.0f - 0.35f + 0.01f) << "inside the rail, frame " << frame;
            EXPECT_NEAR(runner->Position().y, 0.0f, 0.1f) << "on the track, frame " << frame;
        }
        EXPECT_GT(runner->Position().x * c.side, 3.5f) << "reached the rail";
        EXPECT_NEAR(runner->Position().z - zStart,
                    movement->ForwardSpeed * static_cast<float>(engine::Time::Now() - t0), 0.3f)
            << "slides along the rail without losing speed";
        input->ReleasePointer(pointer);
        StepSeconds(0.5f);
        EXPECT_NEAR(Heading(), 0.0f, 0.5f) << "straight ahead again once released";
    }
}

TEST_F(RunEndToEndTest, TheRunBoolPlaysARunCycleWithArmsAgainstLegsAndBentKnees) {
    auto* animator = runner->Owner().GetComponent<engine::Animator>();
    EXPECT_TRUE(animator->IsInState("Base Layer.Idle"));
    animator->SetBool("Run", true);
    StepSeconds(0.3f);
    EXPECT_TRUE(animator->IsInState("Base Layer.Run"));
    float mostForward = 0, armThen = 0, mostBack = 0, deepestKnee = 0;
    for (int i = 0; i < 40; ++i) {
        Step();
        const float leg = Pitch("Hips/UpperLeg.L");
        // The arm is sampled in the same frame as each new furthest-forward leg angle, so armThen
        // ends as the arm's pose at the leg's peak. If the leg never swung forward, it would stay
        // 0 and fail below.
        if (leg < mostForward) {
            mostForward = leg;
            armThen = Pitch("Hips/Spine/UpperArm.L");
        }
        mostBack = std::max(mostBack, leg);
        deepestKnee = std::max(deepestKnee, Pitch("Hips/UpperLeg.R/LowerLeg.R"));
    }
    EXPECT_LT(mostForward, -25.0f) << "the left leg swings forward";
    EXPECT_GT(mostBack, 20.0f) << "and back";
    EXPECT_GT(armThen, 20.0f) << "the left arm is back while the left leg is forward";
    EXPECT_GT(deepestKnee, 60.0f) << "knees bend";
}

TEST_F(RunEndToEndTest, EveryAnimatedPathIsABoneOfTheRunner) {
    const auto* animator = runner->Owner().GetComponent<engine::Animator>();
    // Stops here when there is no controller, since both loops below dereference it.
    ASSERT_TRUE(animator->controller);
    for (const std::string& path : animator->controller->Paths()) EXPECT_NE(runner->Find(path), nullptr) << path;
    for (const auto& state : animator->controller->States()) EXPECT_TRUE(state.clip) << state.name;
}

}  // namespace

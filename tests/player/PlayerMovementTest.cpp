#include <algorithm>
#include <string>

#include "engine/assets/ContentError.h"
#include "engine/core/SceneManager.h"
#include "tests/player/RunFixture.h"

namespace {

using engine::Vector3;

class PlayerMovementTest : public RunFixture {};

TEST_F(PlayerMovementTest, TheFingersShareOfTheScreenSetsTheSidewaysSpeedAndTheHeading) {
    // On the 450-pixel screen with SideSpeed 6 and 0.02 s steps, a pixel per step is 2/3 units
    // per second; the heading aims at (vx * 0.2, 0, 1).
    struct Case {
        std::string fields;
        float dx;       // pixels per frame
        float heading;  // degrees
        float vx, vz;   // units per second
    };
    const Case cases[] = {
        {"", 0, 0, 0, 3},
        {"", 1.5f, 11.30993f, 1, 3},
        {"", 4.5f, 30.96376f, 3, 3},
        {"", -4.5f, -30.96376f, -3, 3},
        {"", 7.5f, 45, 5, 3},
        {"", 15, 45, 10, 3},  // clamped from 63.43
        {"", 45, 45, 30, 3},
        {"", 150, 45, 30, 3},
        {"", -150, -45, -30, 3},  // the speed limit
        {"\"VInput\": 0", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields + " dx " + std::to_string(c.dx));
        RestartRuntime();
        LoadRunner(c.fields);
        StartRun();
        Press();
        Drag(c.dx, 20);  // long enough for the heading to settle
        const Vector3 before = Position();
        Drag(c.dx, 1);
        const Vector3 moved = (Position() - before) / kStep;
        EXPECT_NEAR(Heading(), c.heading, 0.01f);
        EXPECT_NEAR(moved.x, c.vx, 1e-3f);
        EXPECT_NEAR(moved.z, c.vz, 1e-3f);
        EXPECT_NEAR(moved.y, 0.0f, 1e-3f) << "stays on the ground";
    }
}

TEST_F(PlayerMovementTest, AFlickFasterThanTheLimitFollowsWhileHeldAndEndsWithTheFinger) {
    // 150 pixels in one frame ask for 2 units; a step makes at most 30 * 0.02 = 0.6.
    struct Case {
        int heldFrames;  // after the flick, before the release
        float moved;     // units sideways in the end
    };
    for (const Case c : {Case{5, 2.0f}, Case{0, 1.2f}}) {
        SCOPED_TRACE(c.heldFrames);
        RestartRuntime();
        LoadRunner();
        StartRun();
        Press();
        Drag(150, 1);
        EXPECT_NEAR(Position().x, 0.6f, 1e-4f);
        Drag(0, c.heldFrames);
        Release();  // the release's own step still makes up to 0.6, the rest is dropped
        Step(5, kStep);
        EXPECT_NEAR(Position().x, c.moved, 1e-4f);
    }
}

TEST_F(PlayerMovementTest, TheSameShareOfTheScreenMovesTheRunnerAsFarAtEveryWidthAndFrameRate) {
    // 40 % of the width in 0.5 s, steadily, with the shipped runner's steering: 7.2 units, a
    // crossing of the track, wherever the frames and the physics steps fall.
    struct Rate {
        const char* name;
        float frames[2];  // frame times, seconds, alternating
    };
    const Rate rates[] = {{"30 Hz", {1 / 30.0f, 1 / 30.0f}},
                          {"60 Hz", {1 / 60.0f, 1 / 60.0f}},
                          {"120 Hz", {1 / 120.0f, 1 / 120.0f}},
                          {"144 Hz", {1 / 144.0f, 1 / 144.0f}},
                          {"8 ms / 25 ms", {0.008f, 0.025f}}};
    const float expected = 0.4f * 18.0f;
    const float kStill = 1e-4f;  // units: what rounding moves a runner running straight
    for (const int width : {450, 720, 1080, 1440}) {
        for (const Rate& rate : rates) {
            SCOPED_TRACE(std::to_string(width) + " px wide at " + rate.name);
            RestartRuntime();
            engine::Screen::SetSize(width, width * 16 / 9);
            LoadRunner(R"("SideSpeed": 18, "ForwardSpeed": 12, "TurnSmoothTime": 0.08, "TurnModifier": 0.08)");
            StartRun();
            int frame = 0;
            auto next = [&] { Step(1, rate.frames[frame++ % 2]); };
            for (int i = 0; i < 7; ++i) next();
            const float x0 = Position().x;
            EXPECT_NEAR(x0, 0.0f, kStill);

            const float from = 0.3f * static_cast<float>(width), across = 0.4f * static_cast<float>(width);
            pointer = {from, 300};
            engine::Input::System()->PressPointer(pointer);
            next();
            EXPECT_NEAR(Position().x, x0, kStill) << "the press frame";
            float held = 0.0f;
            float widestHeading = 0.0f;
            while (held < 0.5f) {
                held = std::min(0.5f, held + rate.frames[frame % 2]);
                pointer.x = from + across * held / 0.5f;
                engine::Input::System()->MovePointer(pointer);
                next();
                widestHeading = std::max(widestHeading, Heading());
            }
            engine::Input::System()->ReleasePointer(pointer);
            next();
            const float released = Position().x;
            for (int i = 0; i < 30; ++i) {
                next();
                ASSERT_NEAR(Position().x, released, kStill) << "frame " << i + 1 << " after the release";
            }
            EXPECT_NEAR(released - x0, expected, 0.03f * expected);
            EXPECT_GT(widestHeading, 30.0f) << "turned the way of the drag";
            EXPECT_LE(widestHeading, 45.01f);
        }
    }
}

TEST_F(PlayerMovementTest, AFingerLiftedInAFrameWithoutAPhysicsStepEndsItsDragInThatFrame) {
    // Frames of 5 ms: a physics step in every fourth.
    LoadRunner();
    StartRun();
    float z = Position().z;
    while (Position().z == z) Step(1, 0.005f);
    z = Position().z;
    pointer = {100, 300};
    engine::Input::System()->PressPointer(pointer);
    Step(1, 0.005f);
    pointer.x += 30;
    engine::Input::System()->MovePointer(pointer);
    Step(1, 0.005f);
    engine::Input::System()->ReleasePointer(pointer + engine::Vector2(15, 0));
    Step(1, 0.005f);
    EXPECT_EQ(Position().z, z) << "no physics step yet";
    EXPECT_NEAR(Position().x, 45.0f / 450.0f * 6.0f, 1e-4f);
    Step(8, 0.005f);
    EXPECT_GT(Position().z, z);
    EXPECT_NEAR(Position().x, 45.0f / 450.0f * 6.0f, 1e-4f);
}

TEST_F(PlayerMovementTest, ADragWhileTheGamesTimeStandsStillNeverMovesTheRunner) {
    LoadRunner();
    StartRun();
    engine::Time::SetTimeScale(0.0f);
    Press();
    Drag(20, 10);
    EXPECT_NEAR(Position().x, 0.0f, 1e-4f);
    engine::Time::SetTimeScale(1.0f);
    Step(3, kStep);
    EXPECT_NEAR(Position().x, 0.0f, 1e-4f) << "nothing left over for when time runs again";
    Drag(4.5f, 10);  // the finger still down steers on
    EXPECT_NEAR(Position().x, 10 * 3 * kStep, 1e-4f);
}

TEST_F(PlayerMovementTest, TheHeadingEasesTowardsItsTargetAlongTheShortestArc) {
    // Critically damped with the default 0.01 s over 0.02 s steps: 0.8196 of the way in the
    // first step, 0.9883 after the second, on either side of straight ahead.
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        RestartRuntime();
        LoadRunner();
        StartRun();
        Press();
        Drag(4.5f * side, 1);  // 3 units per second: made in the frame's own step
        EXPECT_NEAR(Heading(), 25.3787f * side, 0.01f);
        Drag(4.5f * side, 1);
        EXPECT_NEAR(Heading(), 30.6011f * side, 0.01f);
        Drag(4.5f * side, 5);
        EXPECT_NEAR(Heading(), 30.9638f * side, 0.01f);
        // Let go: the finger no longer moves the runner and the body turns back to straight ahead.
        Release();
        Step(10, kStep);
        EXPECT_NEAR(Heading(), 0.0f, 0.01f);
    }
}

TEST_F(PlayerMovementTest, NothingMovesBeforeTheRunStartsNotEvenDownwards) {
    // Starts half a unit up, so that a downward push before the run would show.
    LoadRunner("", 0.5f);
    Press();
    Drag(4, 20);
    EXPECT_EQ(Position(), Vector3(0, 0.5f, 0));
    EXPECT_EQ(Heading(), 0.0f);
    StartRun();
    // The drag was already being sampled before the start, so the first running step moves
    // sideways as well. Downwards it covers 4 x 0.02 = 0.08 units.
    Drag(4, 1);
    EXPECT_NEAR(Position().y, 0.5f - 4 * kStep, 1e-4f) << "pressed down at 4 units per second";
    EXPECT_GT(Position().z, 0.0f);
    EXPECT_GT(Position().x, 0.0f);
}

TEST_F(PlayerMovementTest, GameOverHaltsTheNextStepAndANewLevelStartResumesTheRun) {
    LoadRunner();
    StartRun();
    Step(5, kStep);
    GameC::Instance()->LevelEnd(false);
    // Read before any further step, so even one more step of running after the game over would
    // show.
    const Vector3 stopped = Position();
    Step(5, kStep);
    EXPECT_EQ(Position(), stopped);
    GameC::Instance()->LoadLevel();  // clears the game over; the run was never stopped
    Step(1, kStep);
    // One step at 3 units per second is 0.06 units, reached without raising the start again.
    EXPECT_NEAR(Position().z - stopped.z, 3 * kStep, 1e-4f);
}

TEST_F(PlayerMovementTest, StopMoveHaltsAtOnceWhileTheGameGoesOn) {
    LoadRunner();
    StartRun();
    Press();
    Drag(3, 5);
    movement_->StopMove();
    const Vector3 stopped = Position();
    // The finger goes on dragging after the stop, so an unchanged heading shows that the turning
    // halts too and does not ease on to its target.
    const float heading = Heading();
    Drag(3, 5);
    EXPECT_EQ(Position(), stopped);
    EXPECT_EQ(Heading(), heading);
    EXPECT_FALSE(GameC::Instance()->GameOver());
}

TEST_F(PlayerMovementTest, ARunnerWithoutItsControllerOrItsInputIsRefusedWhenLoaded) {
    struct Case {
        const char* components;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"type": "CharacterController"}, {"type": "PlayerInput"}, {"type": "PlayerMovement"})",
         "characterController"},
        {R"({"type": "CharacterController"}, {"type": "PlayerMovement", "characterController": "r"})", "PlayerInput"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("without ") + c.problem);
        const std::string message = ContentErrorOf(
            R"({"objects": [{"id": "r", "name": "Sprinter", "components": [)" + std::string(c.components) + "]}]}",
            "level.json");
        EXPECT_NE(message.find("level.json"), std::string::npos) << message;
        EXPECT_NE(message.find("Sprinter"), std::string::npos) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
}

}  // namespace

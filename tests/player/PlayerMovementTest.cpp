/*
 * Runs the runner under simulated finger drags and checks its heading, its speed, when it may move
 * at all and which broken set-ups fail to load. A test usually loads the runner, starts the run,
 * presses, drags for a number of physics steps and then reads position and heading. A drag is
 * sampled in one step and used from the next, so the speed checks let the heading settle first,
 * while the easing test measures that delay step by step.
 */
#include <string>

#include "engine/assets/ContentError.h"
#include "engine/core/SceneManager.h"
#include "tests/player/RunFixture.h"

namespace {

using engine::Vector3;

class PlayerMovementTest : public RunFixture {};

TEST_F(PlayerMovementTest, TheFingerDeltaSetsTheHeadingAndTheSidewaysSpeed) {
    struct Case {
        std::string fields;
        float dx;       // pixels per frame
        float heading;  // degrees
        float vx, vz;   // units per second
    };
    // Each pixel gives 6 units per second sideways, and the heading is the arc tangent of dx / 5:
    // 1 pixel gives 11.31 degrees, 3 pixels give 30.96. From 5 pixels on, both stay at their
    // limits of 45 degrees and 30 units per second. The forward speed remains 3 whatever the drag,
    // so the heading is not the direction of travel. With VInput at 0 the runner stands still.
    const Case cases[] = {
        {"", 0, 0, 0, 3},          {"", 1, 11.30993f, 6, 3},   {"", 3, 30.96376f, 18, 3},
        {"", -3, -30.96376f, -18, 3}, {"", 5, 45, 30, 3},       {"", 10, 45, 30, 3},
        {"", 100, 45, 30, 3},      {"", -100, -45, -30, 3},    {"\"VInput\": 0", 0, 0, 0, 0},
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
        // The distance of a single step divided by its length gives units per second.
        const Vector3 moved = (Position() - before) / kStep;
        EXPECT_NEAR(Heading(), c.heading, 0.01f);
        EXPECT_NEAR(moved.x, c.vx, 1e-3f);
        EXPECT_NEAR(moved.z, c.vz, 1e-3f);
        EXPECT_NEAR(moved.y, 0.0f, 1e-3f) << "stays on the ground";
    }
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
        Drag(3 * side, 1);  // sampled now, used from the next step on
        EXPECT_EQ(Heading(), 0.0f);
        Drag(3 * side, 1);
        // 0.8196 of the 30.96 degree target.
        EXPECT_NEAR(Heading(), 25.3787f * side, 0.01f);
        Drag(3 * side, 1);
        EXPECT_NEAR(Heading(), 30.6011f * side, 0.01f);
        Drag(3 * side, 5);
        EXPECT_NEAR(Heading(), 30.9638f * side, 0.01f);
        // Let go: the delta clears and the body turns back to straight ahead.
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
    // The first runner has a controller component but no link to it, the second has the link but
    // no PlayerInput beside it. The message must name the file, the object and the part that is
    // lacking.
    const Case cases[] = {
        {R"({"type": "CharacterController"}, {"type": "PlayerInput"}, {"type": "PlayerMovement"})", "characterController"},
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

/*
 * Tests how CameraFollow moves the rig towards its target in physics steps, and what a level load
 * puts back. The tests place the Target object, hand it over through CameraController, step, and
 * compare the rig with positions worked out by hand. The rig and the Holder below it are checked
 * separately: following moves the rig, while the offset is the Holder's local position. Most tests
 * wait for the first level before they change anything, since a load resets the follow settings.
 */
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/assets/ContentError.h"
#include "tests/camera/CameraFixture.h"

namespace {
using engine::Quaternion;
using engine::Vector3;

class CameraFollowTest : public CameraFixture {
protected:
    // The fixed step is set through a static call, and the first test shortens it to 0.01 s, so it
    // is put back after each test.
    void TearDown() override { engine::Time::SetFixedDeltaTime(kStep); }
};

TEST_F(CameraFollowTest, EachPhysicsStepCoversRateTimesStepOfTheRemainingDistance) {
    struct Case {
        float smoothSpeed, step, fractionPerStep;
    };
    // The fraction is smoothSpeed * step, held at 1: 0.125 * 0.02 = 0.0025 and 10 * 0.02 = 0.2,
    // while 80 * 0.02 = 1.6 counts as 1. From a fraction of 1 the rig reaches its target in a
    // single step and does not overshoot.
    for (Case c : {Case{0.125f, 0.02f, 0.0025f}, Case{0.125f, 0.01f, 0.00125f}, Case{10.0f, 0.02f, 0.2f},
                   Case{50.0f, 0.02f, 1.0f}, Case{80.0f, 0.02f, 1.0f}}) {
        SCOPED_TRACE("smoothSpeed " + std::to_string(c.smoothSpeed) + ", step " + std::to_string(c.step));
        RestartRuntime();
        Launch();
        RunUntilLevelLoaded();
        // Set after the level has loaded, because that wait steps in frames of kStep. From here
        // frame and physics step have the same length, so each Step(1, c.step) stands for one
        // physics step.
        engine::Time::SetFixedDeltaTime(c.step);
        const Vector3 start = Rig().Position();
        const Vector3 goal(2, 1, 100);
        Target().SetPosition(goal);
        Follow().SetSmoothSpeed(c.smoothSpeed);
        Controller().SetCameraTarget(&Target());
        for (int n = 1; n <= 3; ++n) {
            Step(1, c.step);
            // Each step leaves 1 - fraction of the distance, so n steps leave that to the power n:
            // for 0.2 the remainders are 0.8, 0.64 and 0.512.
            const Vector3 remaining = (goal - start) * std::pow(1.0f - c.fractionPerStep, static_cast<float>(n));
            EXPECT_TRUE(Near(Rig().Position(), goal - remaining)) << "after step " << n;
        }
        if (c.fractionPerStep == 1.0f) {
            Target().SetPosition({-3, 0, 140});
            Step(1, c.step);
            EXPECT_TRUE(Near(Rig().Position(), Vector3(-3, 0, 140))) << "a snapping rig stays on a moving target";
        }
    }
}

TEST_F(CameraFollowTest, ClampBoundsOnlyTheAxesWithAPositiveValue) {
    struct Case {
        Vector3 clamp, target, followed;
    };
    // A positive value v holds its axis between -v and v; zero or a negative value leaves it free.
    // In the last case the target (5, -5, 50) under clamp (1, 2, 30) is followed at (1, -2, 30).
    const Case cases[] = {
        {{-1, -1, -1}, {10, 5, -20}, {10, 5, -20}}, {{3, 0, 0}, {10, 5, 20}, {3, 5, 20}},
        {{3, 0, 0}, {-10, -5, 200}, {-3, -5, 200}}, {{3, 0, 0}, {2, 5, 20}, {2, 5, 20}},
        {{1, 2, 30}, {5, -5, 50}, {1, -2, 30}},
    };
    Launch();
    RunUntilLevelLoaded();
    Follow().SetSmoothSpeed(50);  // snaps, so the rig stands on the followed point
    Controller().SetCameraTarget(&Target());
    for (const Case& c : cases) {
        Follow().SetClamp(c.clamp);
        Target().SetPosition(c.target);
        StepPhysics();
        EXPECT_TRUE(Near(Rig().Position(), c.followed))
            << "clamp (" << c.clamp.x << ", " << c.clamp.y << ", " << c.clamp.z << ")";
    }
    EXPECT_TRUE(Near(Follow().GetClamp(), Vector3(1, 2, 30)));
}

// Speed 50 turns the rig fully in one step, so a single step is enough to tell whether the
// rotation is followed. Position is followed in both halves of the test.
TEST_F(CameraFollowTest, RotationIsFollowedOnlyWhenAsked) {
    Launch();
    RunUntilLevelLoaded();
    const Quaternion start = Rig().Rotation();
    Target().SetRotation(Quaternion::Euler(0, 90, 0));
    Follow().SetSmoothSpeed(50);
    Controller().SetCameraTarget(&Target());
    StepPhysics();
    EXPECT_TRUE(Near(Rig().Rotation(), start));
    Follow().SetRotate(true);
    StepPhysics();
    EXPECT_TRUE(Near(Rig().Rotation(), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(Near(Holder().LocalRotation(), Quaternion::Euler(30, 0, 0))) << "the camera keeps its local turn";
}

// Everything a level can change about the camera is changed first: target, offset, speed,
// rotation, the Holder's own turn and the enabled flag. The values taken before that are what the
// load must bring back.
TEST_F(CameraFollowTest, LevelLoadPutsTheRigBackHoweverFarTheTargetRan) {
    Launch();
    RunUntilLevelLoaded();
    const Vector3 startPosition = Rig().Position();
    const Quaternion startParentRotation = Rig().Rotation();
    const Quaternion startRotation = Holder().Rotation();
    const Vector3 startOffset = Follow().GetOffset();
    ASSERT_TRUE(Near(startOffset, Vector3(0, 12, -10))) << "the code default";

    // The boss's hand-over: fast, turning, another offset; then the camera turned by hand.
    Target().SetPositionAndRotation({3, 0, 400}, Quaternion::Euler(0, 90, 0));
    Controller().SetCameraTarget(&Target());
    Controller().SetCameraOffset({0, 20, -5});
    Follow().SetSmoothSpeed(50);
    Follow().SetRotate(true);
    StepPhysics(10);
    Holder().SetRotation(Quaternion::Euler(0, 45, 0));
    Follow().SetEnabled(false);
    // Without this the checks after the load could pass on a rig that had never left its start.
    ASSERT_TRUE(Near(Rig().Position(), Vector3(3, 0, 400)));

    bool checked = false;
    // Subscribed before the load is asked for, and checked inside the event, because the target is
    // kept and the next physics step already pulls the rig away from its start.
    GameC::Instance()->OnLevelLoaded.Subscribe([&](int) {
        checked = true;
        EXPECT_TRUE(Follow().Enabled());
        EXPECT_TRUE(Near(Rig().Position(), startPosition));
        EXPECT_TRUE(Near(Rig().Rotation(), startParentRotation));
        EXPECT_TRUE(Near(Holder().Rotation(), startRotation));
        EXPECT_TRUE(Near(Follow().GetOffset(), startOffset));
        EXPECT_TRUE(Near(Holder().LocalPosition(), startOffset));
    });
    GameC::Instance()->NextLevel();
    RunUntilLevelLoaded();
    // The expectations in the handler say nothing if it never ran, so its run is asserted here.
    ASSERT_TRUE(checked);

    // The old target is kept; the rate and the rotation flag are the scene's again.
    const Vector3 before = Rig().Position();
    StepPhysics();
    // 0.0025 is the default 0.125 * 0.02 again; had the speed of 50 survived, the rig would stand
    // on the target after this one step.
    EXPECT_TRUE(Near(Rig().Position(), before + (Vector3(3, 0, 400) - before) * 0.0025f));
    EXPECT_TRUE(Near(Rig().Rotation(), startParentRotation)) << "rotate is off again";
}

// Speed 10 covers 0.2 of the remaining distance per step, so after five steps the rig is still on
// its way to the first target when the second one is set. The next step must start from that
// place.
TEST_F(CameraFollowTest, ANewTargetIsGlidedToFromWhereTheRigStands) {
    Launch("\"smoothSpeed\": 10");
    RunUntilLevelLoaded();
    Target().SetPosition({0, 0, 50});
    Controller().SetCameraTarget(&Target());
    StepPhysics(5);
    engine::Transform& boss = Scenes().GetSceneAt(0).CreateObject("Boss")->GetTransform();
    boss.SetPosition({4, 1, 80});
    const Vector3 before = Rig().Position();
    Controller().SetCameraTarget(&boss);
    EXPECT_TRUE(Near(Rig().Position(), before)) << "setting the target moves nothing";
    StepPhysics();
    EXPECT_TRUE(Near(Rig().Position(), before + (Vector3(4, 1, 80) - before) * 0.2f));
}

TEST_F(CameraFollowTest, NewOffsetMovesTheCameraAtOnceWhileTheRigKeepsGliding) {
    Launch();
    RunUntilLevelLoaded();
    Target().SetPosition({0, 0, 100});
    Controller().SetCameraTarget(&Target());
    StepPhysics(3);
    const Vector3 rigBefore = Rig().Position();
    Controller().SetCameraOffset({0, 3, -6});
    EXPECT_TRUE(Near(Holder().LocalPosition(), Vector3(0, 3, -6)));
    // The rig is turned by 10 degrees in the scene, so this also shows that the offset is taken in
    // the rig's space and not along the world axes.
    EXPECT_TRUE(Near(Holder().Position(), Rig().TransformPoint({0, 3, -6})));
    EXPECT_TRUE(Near(Rig().Position(), rigBefore));
    EXPECT_TRUE(Near(Follow().GetOffset(), Vector3(0, 3, -6)));
    StepPhysics();
    EXPECT_TRUE(Near(Rig().Position(), rigBefore + (Vector3(0, 0, 100) - rigBefore) * 0.0025f));
    EXPECT_TRUE(Near(Holder().LocalPosition(), Vector3(0, 3, -6)));
}

TEST_F(CameraFollowTest, WithoutATargetOrAfterItIsDestroyedTheRigStays) {
    Launch("\"smoothSpeed\": 50");
    RunUntilLevelLoaded();
    const Vector3 start = Rig().Position();
    StepPhysics(3);
    EXPECT_TRUE(Near(Rig().Position(), start)) << "no target";
    // Speed 50 puts the rig on the runner in one step, so its last place is known exactly when the
    // runner is destroyed.
    engine::SceneObject& runner = *Scenes().GetSceneAt(1).CreateObject("Runner");
    runner.GetTransform().SetPosition({1, 0, 30});
    Controller().SetCameraTarget(&runner.GetTransform());
    StepPhysics();
    engine::Destroy(&runner);
    StepPhysics(3);
    EXPECT_TRUE(Near(Rig().Position(), Vector3(1, 0, 30))) << "the rig stops where the target died";
}

TEST_F(CameraFollowTest, SceneSettingsTakeTheOffsetFromThePlacementUntilTheFirstLoad) {
    Launch("\"useSceneSettings\": true, \"target\": \"target\"");
    // Read before the first frame, as the offset is worked out from this world position, expressed
    // in the target's space.
    const Vector3 placed = Holder().Position();
    Step(1, kStep);  // the first frame; no level has loaded yet
    EXPECT_TRUE(Near(Follow().GetOffset(), Target().InverseTransformPoint(placed)));
    EXPECT_TRUE(Near(Holder().LocalPosition(), Vector3(0, 12, -10))) << "the camera is not moved";
    // The first load replaces the offset taken from the placement with the default one.
    RunUntilLevelLoaded();
    EXPECT_TRUE(Near(Follow().GetOffset(), Vector3(0, 12, -10)));
}

TEST_F(CameraFollowTest, IncompleteRigsAreContentErrorsNamingObjectAndField) {
    struct Case {
        const char* components;
        const char* field;
    };
    // The second case supplies parentObject, so the missing target is the one thing left to
    // report. The scene holds a real rig object, so that reference can be resolved.
    for (Case c : {Case{R"({"type": "CameraFollow"})", "parentObject"},
                   Case{R"({"type": "CameraFollow", "parentObject": "rig", "useSceneSettings": true})", "target"}}) {
        SCOPED_TRACE(c.components);
        const std::string scene = std::string(R"({"objects": [{"id": "rig", "name": "Rig"},
            {"id": "holder", "name": "Holder", "parent": "rig", "components": [)") +
                                  c.components + "]}]}";
        try {
            Scenes().LoadSceneFromTextNow(scene, "rig.json", engine::LoadSceneMode::Additive);
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("rig.json: object 'holder' named 'Holder'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
        }
    }
}
}  // namespace

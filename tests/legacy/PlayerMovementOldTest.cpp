/*
 * Drives the older runner, PlayerMovementOld, through headless scenes and checks how it stands,
 * steers, stops at the finish line and falls when dead. Scene builds the JSON text, Launch loads
 * it and fills the pointers that the helpers and tests dereference, and Physics then advances it
 * in fixed steps. The steering test reads velocity through a probe component, since the physics
 * step may change the body's velocity before the test can look at it. The other tests judge
 * position, animator state and active flags after stepping.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "legacy/PlayerMovementOld.h"
#include "player/RagdollHandler.h"
#include "tests/support/HeadlessFixture.h"

using engine::Vector3;

namespace {

// Records the runner's velocity and heading as its movement left them, before the physics step.
class MovementProbe : public engine::Component {
public:
    void FixedUpdate() override {
        // One entry is added per fixed step, so a caller that clears the list first can also tell
        // how many steps a frame made.
        seen.push_back(GetComponent<engine::RigidBody>()->Velocity());
        euler = GetTransform().EulerAngles();
    }
    std::vector<Vector3> seen;
    Vector3 euler;
};

// The older runner on a long floor; `runnerFields` adds PlayerMovementOld fields, `extra` objects.
std::string Scene(const std::string& runnerFields, const std::string& extra = "", float height = 0.0f) {
    // The floor box is 1 high and centred at y -0.5, so its top lies at y 0, and it spans z -50 to
    // 150. `runnerFields` goes inside braces already written here, while `extra` follows the
    // runner's closing brace and so has to begin with a comma.
    return R"({"objects": [
      {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 50]},
       "components": [{"type": "BoxCollider", "size": [40, 1, 200]}]},
      {"id": "runner", "prefab": "prefabs/legacy_runner.json", "transform": {"position": [0, )" +
           std::to_string(height) + R"(, 0]},
       "overrides": {"PlayerMovementOld": {)" +
           runnerFields + R"(}}})" + extra + "]}";
}

class PlayerMovementOldTest : public testing_support::HeadlessFixture {
protected:
    void Launch(const std::string& runnerFields, const std::string& extra = "", float height = 0.0f) {
        LoadScene(Scene(runnerFields, extra, height));
        runner = FindComponent<PlayerMovementOld>("Legacy Runner");
        ASSERT_TRUE(runner);
        body = FindComponent<engine::RigidBody>("Legacy Runner");
        animator = FindComponent<engine::Animator>("Model");
    }
    // Frames as long as the fixed step keep one frame to one physics step; 50 of them make one
    // second.
    void Physics(int steps = 1) { Step(steps, engine::Time::FixedDeltaTime()); }
    Vector3 Position() const { return runner->GetTransform().Position(); }
    engine::SceneObject& Bar() { return *runner->bar; }

    PlayerMovementOld* runner = nullptr;
    engine::RigidBody* body = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(PlayerMovementOldTest, StandsStillWithRunFalseUntilItIsRunning) {
    Launch(R"("isRun": false)");
    Physics(10);  // settle on the floor
    const Vector3 start = Position();
    for (int step = 0; step < 100; ++step) {
        Physics();
        ASSERT_FALSE(animator->GetBool("Run")) << "step " << step;
    }
    EXPECT_NEAR(Position().x, start.x, 1e-3f);
    EXPECT_NEAR(Position().z, start.z, 1e-3f);
    EXPECT_NEAR(Position().y, start.y, 1e-2f);
    EXPECT_TRUE(animator->IsInState("Base Layer.Idle"));
}

// Velocity (h x 6, vy - 4, 3) in the step, vy being the vertical speed the last step left; the
// heading turns to where the input points: atan2(h, 1).
TEST_F(PlayerMovementOldTest, SteersWithTheHorizontalAxisAndPullsDownEveryStep) {
    struct Case {
        const char* name;
        std::vector<engine::KeyCode> keys;
        float h;
        float heading;  // degrees in [0, 360)
    };
    const Case cases[] = {{"no input", {}, 0, 0},
                          {"right", {engine::KeyCode::D}, 1, 45},
                          {"left", {engine::KeyCode::LeftArrow}, -1, 315},
                          {"both", {engine::KeyCode::A, engine::KeyCode::RightArrow}, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh runtime replaces the scene, so the pointers from the previous case are stale
        // until Launch finds the new ones.
        RestartRuntime();
        Launch(R"("isRun": true)", "", 20.0f);  // in the air, so the vertical speed is its own
        auto* probe = runner->Owner().AddComponent<MovementProbe>();
        for (engine::KeyCode k : c.keys) engine::Input::System()->PressKey(k);
        Physics(3);
        for (int step = 0; step < 20; ++step) {
            // Read before the step, since the pull is added to the speed the last step left: from
            // -10 the probe must see -14.
            const float vy = body->Velocity().y;
            probe->seen.clear();
            Physics();
            ASSERT_EQ(probe->seen.size(), 1u);
            const Vector3 v = probe->seen[0];
            EXPECT_NEAR(v.x, c.h * 6.0f, 1e-4f);
            EXPECT_NEAR(v.y, vy - 4.0f, 1e-3f);
            EXPECT_NEAR(v.z, 3.0f, 1e-4f);
            EXPECT_TRUE(animator->GetBool("Run"));
        }
        const Vector3 euler = probe->euler;
        // The heading follows the input and not the velocity: for right, atan2(1, 1) gives 45
        // degrees, where the velocity (6, 3) would give about 63. DeltaAngle wraps, so 359.9
        // counts as close to 0.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(euler.y, c.heading), 0.0f, 0.5f);
        EXPECT_NEAR(engine::Mathf::DeltaAngle(euler.x, 0), 0.0f, 1e-3f);
        EXPECT_NEAR(engine::Mathf::DeltaAngle(euler.z, 0), 0.0f, 1e-3f);
    }
}

TEST_F(PlayerMovementOldTest, RunsOnTheFloorAndStopsAtTheFinishLine) {
    // The speed is raised because at the 3 units per second seen in the steering test the 150
    // steps would cover 9 units and fall short of the line at z 12.
    Launch(R"("isRun": true, "forwardSpeed": 6)", R"(,
      {"id": "line", "name": "Finish Line", "tag": "Finish", "transform": {"position": [0, 1, 12]},
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [8, 2, 0.5]}]},
      {"id": "early", "name": "Not The Finish", "tag": "Obstacle", "transform": {"position": [0, 1, 6]},
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [8, 2, 0.5]}]})");
    Physics(50);  // one second: 6 units per second, less what the floor's friction takes
    EXPECT_GT(Position().z, 4.0f);
    EXPECT_LT(Position().z, 6.2f);
    EXPECT_TRUE(runner->isRun) << "only the finish line stops it";
    EXPECT_TRUE(Bar().ActiveSelf());
    // To reach the line the runner has to pass the Obstacle trigger at z 6, so stopping near 12
    // shows that the tag decides, not just any trigger.
    Physics(100);
    EXPECT_FALSE(runner->isRun);
    EXPECT_EQ(runner->forwardSpeed, 0.0f);
    EXPECT_FALSE(Bar().ActiveSelf());
    const float stoppedAt = Position().z;
    EXPECT_NEAR(stoppedAt, 12.0f, 1.0f);
    EXPECT_LT(Position().y, 0.1f) << "still on the floor";
    Physics(50);
    EXPECT_NEAR(Position().z, stoppedAt, 0.05f);
    EXPECT_FALSE(animator->GetBool("Run"));
}

TEST_F(PlayerMovementOldTest, DeadFallsAsARagdoll) {
    Launch(R"("isRun": true)");
    Physics(20);
    auto* ragdoll = FindComponent<RagdollHandler>("Model");
    ASSERT_TRUE(ragdoll);
    ASSERT_FALSE(ragdoll->Colliders().empty());
    engine::Transform& head = *runner->GetTransform().Find("Model/Hips/Spine/Head");
    // Taken before Dead as the reference for the fall; the flags alone would not show that the
    // body drops.
    const float headHeight = head.Position().y;
    runner->Dead();
    EXPECT_FALSE(animator->Enabled());
    EXPECT_TRUE(ragdoll->isRagdollEnabled);
    EXPECT_FALSE(FindComponent<engine::RigidBody>("Model")->IsKinematic());
    for (const auto& bone : ragdoll->Rigidbodies()) EXPECT_FALSE(bone->IsKinematic());
    EXPECT_FALSE(Bar().ActiveSelf());
    Physics(100);
    EXPECT_LT(head.Position().y, headHeight - 0.8f) << "the head has come down";
}

}  // namespace

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "tests/physics/PhysicsFixture.h"

using engine::Vector3;

namespace {

class CharacterControllerTest : public PhysicsFixture {
protected:
    CharacterControllerTest() {
        Ground();
        player = Make("Player", {0, 1.0f, 0});
        cc = player->AddComponent<engine::CharacterController>();
    }
    // The movement of a runner: forward at `speed`, pressed down at 4 units per second.
    void Run(int steps, float speed, float side = 0.0f) {
        const float s = engine::Time::FixedDeltaTime();
        for (int i = 0; i < steps; ++i) {
            cc->Move({side * s, -4.0f * s, speed * s});
            StepPhysics();
        }
    }
    Vector3 Position() const { return player->GetTransform().Position(); }

    engine::SceneObject* player;
    engine::CharacterController* cc;
};

}  // namespace

TEST_F(CharacterControllerTest, StaysOnGroundUnderConstantDownwardPush) {
    Run(200, 5.0f);
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(Position().y, 1.0f, 0.02f);  // capsule bottom on the ground's top face
    EXPECT_NEAR(Position().z, 200 * 0.02f * 5.0f, 0.01f);
}

TEST_F(CharacterControllerTest, StopsAgainstBox) {
    engine::SceneObject* box = Make("Box", {0, 1, 5});
    Box(box, {4, 2, 1});
    Run(150, 10.0f);
    EXPECT_NEAR(Position().z, 4.5f - 0.5f, 0.02f);  // front face minus the radius
    EXPECT_NEAR(Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Position().y, 1.0f, 0.02f);
    EXPECT_TRUE(cc->IsGrounded());
}

TEST_F(CharacterControllerTest, SlidesAlongWallAt45Degrees) {
    engine::SceneObject* wall = Make("Wall", {0, 1, 5}, {0, 45, 0});
    Box(wall, {20, 4, 1});
    Run(150, 5.0f);
    // The wall's front face looks towards (-1, 0, -1): pushing forward slides the capsule to -x.
    const Vector3 normal = Vector3{-1, 0, -1}.Normalized();
    const Vector3 onFace = wall->GetTransform().Position() + normal * 0.5f;
    EXPECT_GE(Vector3::Dot(Position() - onFace, normal), 0.5f - 0.02f);
    EXPECT_LT(Position().x, -3.0f);
    EXPECT_TRUE(cc->IsGrounded());
}

TEST_F(CharacterControllerTest, ClimbsLowStepButNotHighOne) {
    engine::SceneObject* step = Make("Step", {0, 0.1f, 3});
    Box(step, {4, 0.2f, 2});  // top at 0.2, below the 0.3 step offset
    Run(40, 5.0f);
    EXPECT_NEAR(Position().y, 1.2f, 0.02f);
    EXPECT_GT(Position().z, 3.0f);
    engine::SceneObject* ledge = Make("Ledge", {0, 0.5f, 8});
    Box(ledge, {4, 1.0f, 2});  // top 0.8 above the step
    Run(100, 5.0f);
    EXPECT_NEAR(Position().z, 7.0f - 0.5f, 0.02f);
}

TEST_F(CharacterControllerTest, FallsWhenNothingIsBelow) {
    player->GetTransform().SetPosition({0, 5, 0});
    Run(1, 0.0f);
    EXPECT_FALSE(cc->IsGrounded());
    EXPECT_NEAR(Position().y, 5.0f - 4.0f * 0.02f, 1e-4f);
}

#include <algorithm>
#include <cmath>
#include <string>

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

namespace {

// A runner pressed against the side of a ledge along the track while running forward.
struct Capsule {
    const char* name;
    float radius, height, centreY;
};
const Capsule kCapsules[] = {{"default capsule", 0.5f, 2.0f, 0.0f}, {"runner's capsule", 0.35f, 1.8f, 0.9f}};
const float kSideSpeeds[] = {1.0f, 5.0f, 12.0f, 20.0f, 30.0f};  // units per second

class ControllerAtALedgeTest : public PhysicsFixture {
protected:
    // A fresh world: ground, the capsule standing at the origin and a ledge `height` high and
    // `width` wide from x = 2, along z from -100 to 100 in pieces 10 long as the track's.
    void Build(const Capsule& capsule, float height, float width = 20.0f) {
        RestartWorld();
        steps = 0;
        Ground();
        for (int i = 0; i < 20; ++i) {
            const float z = -95.0f + 10.0f * static_cast<float>(i);
            engine::SceneObject* ledge = Make("Ledge", {2.0f + width * 0.5f, height * 0.5f, z});
            Box(ledge, {width, height, 10});
        }
        player = Make("Player", {0, capsule.height * 0.5f - capsule.centreY, 0});
        cc = player->AddComponent<engine::CharacterController>();
        cc->SetRadius(capsule.radius);
        cc->SetHeight(capsule.height);
        cc->SetCenter({0, capsule.centreY, 0});
    }
    // Runs forward at 12 units per second, pressed down, and sideways at `side`.
    void Run(int count, float side) {
        const float s = engine::Time::FixedDeltaTime();
        for (int i = 0; i < count; ++i) {
            cc->Move({side * s, -4.0f * s, 12.0f * s});
            StepPhysics();
            highest = std::max(highest, Bottom());
        }
        steps += count;
    }
    float Bottom() const { return player->GetTransform().Position().y + cc->Center().y - cc->Height() * 0.5f; }
    float Side() const { return player->GetTransform().Position().x; }

    engine::SceneObject* player = nullptr;
    engine::CharacterController* cc = nullptr;
    float highest = -1e9f;
    int steps = 0;  // moves since Build
};

}  // namespace

TEST_F(ControllerAtALedgeTest, ALedgeTallerThanTheStepIsAWallAtAnySideSpeed) {
    // Above the 0.3 step offset (0.34 still below the top of the rounded bottom): a wide ledge,
    // and a rail as thin as the track's.
    for (float width : {20.0f, 0.3f})
        for (float height : {0.34f, 0.5f, 1.2f})
            for (const Capsule& capsule : kCapsules)
                for (float side : kSideSpeeds) {
                    SCOPED_TRACE(std::string(capsule.name) + ", ledge " + std::to_string(height) + " high and " +
                                 std::to_string(width) + " wide, " + std::to_string(side) + " units/s sideways");
                    Build(capsule, height, width);
                    Run(5, 0.0f);
                    highest = Bottom();
                    Run(std::max(20, static_cast<int>(3.0f / (side * 0.02f))), side);
                    // Against a ledge lower than the radius the rounded bottom reaches in under its edge.
                    const float below = std::max(capsule.radius - height, 0.0f);
                    const float reach = std::sqrt(capsule.radius * capsule.radius - below * below);
                    EXPECT_NEAR(Side(), 2.0f - reach, 0.01f) << "against its side of the wall";
                    EXPECT_LT(highest, 0.05f) << "never lifted onto the ledge";
                    EXPECT_TRUE(cc->IsGrounded());
                    EXPECT_NEAR(player->GetTransform().Position().z, 12.0f * 0.02f * static_cast<float>(steps), 0.02f)
                        << "slides along the wall at full forward speed";
                }
}

TEST_F(ControllerAtALedgeTest, AStepBelowTheStepOffsetIsClimbedAtAnySideSpeed) {
    for (const Capsule& capsule : kCapsules)
        for (float side : kSideSpeeds) {
            SCOPED_TRACE(std::string(capsule.name) + ", " + std::to_string(side) + " units/s sideways");
            Build(capsule, 0.2f);
            Run(5, 0.0f);
            Run(std::max(20, static_cast<int>(4.0f / (side * 0.02f))), side);
            EXPECT_GT(Side(), 2.0f + capsule.radius) << "up on the step";
            EXPECT_NEAR(Bottom(), 0.2f, 0.02f);
            EXPECT_TRUE(cc->IsGrounded());
        }
}

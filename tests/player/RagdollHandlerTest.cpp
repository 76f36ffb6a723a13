#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "player/BodyParts.h"
#include "player/RagdollHandler.h"
#include "tests/support/HeadlessFixture.h"

using engine::Vector3;

namespace {

// The bones of the rig in hierarchy order, with their masses (kg) and how far (degrees) each
// may swing away from the bone it is jointed to.
struct Bone {
    const char* name;
    const char* parent;  // the bone it is jointed to; null for the hips
    float mass;
    float swingLimit;
};
const Bone kBones[] = {
    {"Hips", nullptr, 10, 0},
    {"Spine", "Hips", 12, 25},
    {"Head", "Spine", 4, 30},
    {"UpperArm.L", "Spine", 2, 80},
    {"LowerArm.L", "UpperArm.L", 1.5f, 60},
    {"UpperArm.R", "Spine", 2, 80},
    {"LowerArm.R", "UpperArm.R", 1.5f, 60},
    {"UpperLeg.L", "Hips", 7, 50},
    {"LowerLeg.L", "UpperLeg.L", 4, 45},
    {"UpperLeg.R", "Hips", 7, 50},
    {"LowerLeg.R", "UpperLeg.R", 4, 45},
};
constexpr float kBoneMass = 55;

std::string ReadRig() {
    std::ifstream in(std::string(ELEMENT_RUN_CONTENT_DIR) + "/prefabs/ragdoll_rig.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A floor whose top is at y = 0, with the ground's trigger volume lying on it.
const char* kFloor = R"({"objects": [
  {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"id": "ground", "name": "Ground Volume", "tag": "Ground", "transform": {"position": [0, 0.1, 0]},
   "components": [{"type": "BoxCollider", "size": [40, 0.4, 40], "isTrigger": true}]}
]})";

// The height of a collider's lowest point: its nearest point to a point far below it.
float LowestPoint(const engine::Collider& c) { return c.ClosestPoint(c.GetBounds().center - Vector3{0, 1000, 0}).y; }

class RagdollHandlerTest : public testing_support::HeadlessFixture {
protected:
    // Loads the rig; `handlerFields` are extra fields of its RagdollHandler.
    RagdollHandler& LoadRig(const std::string& handlerFields = "") {
        std::string rig = ReadRig();
        const std::string handler = R"({"type": "RagdollHandler")";
        rig.replace(rig.find(handler), handler.size(), handler + handlerFields);
        LoadScene(rig, "prefabs/ragdoll_rig.json");
        return *FindComponent<RagdollHandler>("Runner");
    }
    void StepPhysics(int steps = 1) { Step(steps, engine::Time::FixedDeltaTime()); }
    engine::RigidBody& Body(const char* name) { return *FindComponent<engine::RigidBody>(name); }
    // Whether every bone is handed to physics (true) or held by the animation (false).
    void ExpectBones(const RagdollHandler& ragdoll, bool simulated) {
        for (const auto& c : ragdoll.Colliders()) EXPECT_EQ(c->Enabled(), simulated) << c->Owner().Name();
        for (const auto& b : ragdoll.Rigidbodies()) EXPECT_EQ(b->IsKinematic(), !simulated) << b->Owner().Name();
    }
};

TEST_F(RagdollHandlerTest, FindsTheBonesInHierarchyOrderAndStartsAnimated) {
    RagdollHandler& ragdoll = LoadRig();
    Step();
    ASSERT_EQ(ragdoll.Colliders().size(), std::size(kBones));
    ASSERT_EQ(ragdoll.Rigidbodies().size(), std::size(kBones));
    for (size_t i = 0; i < std::size(kBones); ++i) {
        SCOPED_TRACE(kBones[i].name);
        EXPECT_EQ(ragdoll.Colliders()[i]->Owner().Name(), kBones[i].name);
        EXPECT_EQ(ragdoll.Rigidbodies()[i].Get(), &Body(kBones[i].name));
        EXPECT_FLOAT_EQ(ragdoll.Rigidbodies()[i]->Mass(), kBones[i].mass);
    }
    EXPECT_FLOAT_EQ(ragdoll.totalMass, kBoneMass);
    EXPECT_EQ(ragdoll.Rigid(), &Body("Runner"));
    EXPECT_EQ(ragdoll.GetFixedJoint(), FindComponent<engine::FixedJoint>("Hips"));
    EXPECT_EQ(ragdoll.GetRoot(), &Find("Hips")->GetTransform());

    EXPECT_FALSE(ragdoll.isRagdollEnabled);
    ExpectBones(ragdoll, false);
    EXPECT_TRUE(ragdoll.Rigid()->IsKinematic());
    EXPECT_FALSE(ragdoll.Rigid()->UseGravity());
    EXPECT_EQ(ragdoll.GetFixedJoint()->ConnectedBody(), nullptr);
}

TEST_F(RagdollHandlerTest, EnablingHandsEveryBoneToPhysicsAndTiesTheRootToTheSkeleton) {
    struct Case {
        const char* label;
        std::string fields;
        bool enableLater;
        float totalMass;
    };
    const Case cases[] = {
        {"switched on by the game", "", true, kBoneMass},
        {"on from the start, with a designer mass", R"(, "isRagdollEnabled": true, "totalMass": 5)", false,
         kBoneMass + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RestartRuntime();
        RagdollHandler& ragdoll = LoadRig(c.fields);
        Step();
        if (c.enableLater) ragdoll.EnableRagDoll(true);
        EXPECT_TRUE(ragdoll.isRagdollEnabled);
        EXPECT_FLOAT_EQ(ragdoll.totalMass, c.totalMass);
        ExpectBones(ragdoll, true);
        EXPECT_FALSE(ragdoll.Rigid()->IsKinematic());
        EXPECT_TRUE(ragdoll.Rigid()->UseGravity());
        EXPECT_EQ(ragdoll.GetFixedJoint()->ConnectedBody(), ragdoll.Rigid());
        // The root body falls with the skeleton instead of staying behind.
        const float hipsToRoot =
            Find("Hips")->GetTransform().Position().y - Find("Runner")->GetTransform().Position().y;
        StepPhysics(20);
        EXPECT_LT(Find("Runner")->GetTransform().Position().y, -0.1f);
        EXPECT_NEAR(Find("Hips")->GetTransform().Position().y - Find("Runner")->GetTransform().Position().y, hipsToRoot,
                    0.02f);
    }
}

TEST_F(RagdollHandlerTest, RootCarryingTheOnlyColliderLeavesTheBoneListsEmpty) {
    LoadScene(R"({"objects": [
      {"id": "root", "name": "Root", "tag": "Player",
       "components": [{"type": "RigidBody", "isKinematic": true, "useGravity": false},
                      {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8}, {"type": "RagdollHandler"}]},
      {"id": "body", "name": "Body", "parent": "root"}
    ]})");
    Step();
    auto& ragdoll = *FindComponent<RagdollHandler>("Root");
    ragdoll.EnableRagDoll(true);
    EXPECT_TRUE(ragdoll.Colliders().empty());
    EXPECT_TRUE(ragdoll.Rigidbodies().empty());
    EXPECT_FLOAT_EQ(ragdoll.totalMass, 0);
    EXPECT_EQ(ragdoll.GetFixedJoint(), nullptr);
    EXPECT_FALSE(ragdoll.Rigid()->IsKinematic());
    EXPECT_TRUE(ragdoll.Rigid()->UseGravity());
    EXPECT_TRUE(FindComponent<engine::CapsuleCollider>("Root")->Enabled());
    // Asking for the first bone of a body without bones is a set-up error, reported, not a crash.
    ragdoll.AllBonesAddforce({0, 40, 0});
    EXPECT_EQ(ragdoll.GetRoot(), nullptr);
    log.Clear();
    ragdoll.AddForce({0, 1, 0});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no first bone"));
    StepPhysics(10);
    EXPECT_LT(Find("Root")->GetTransform().Position().y, 0);  // the root body alone falls
}

TEST_F(RagdollHandlerTest, AllBonesAddforceSharesTheForceOverTwentyBones) {
    // A chain of 20 bones of different masses, floating (no gravity) so only the impulses move them.
    std::string scene = R"({"objects": [{"id": "root", "name": "Root",
        "components": [{"type": "RigidBody", "isKinematic": true}, {"type": "RagdollHandler"}]})";
    for (int i = 0; i < 20; ++i)
        scene += R"(, {"id": "b)" + std::to_string(i) + R"(", "name": "Bone )" + std::to_string(i) +
                 R"(", "parent": ")" + (i == 0 ? std::string("root") : "b" + std::to_string(i - 1)) +
                 R"(", "layer": "Ragdoll",
            "transform": {"position": [0, 0.5, 0]}, "components": [{"type": "RigidBody", "useGravity": false, "mass": )" +
                 std::to_string(1 + i % 4) + R"(}, {"type": "SphereCollider", "radius": 0.1}]})";
    LoadScene(scene + "]}");
    Step();
    auto& ragdoll = *FindComponent<RagdollHandler>("Root");
    ragdoll.EnableRagDoll(true);
    ASSERT_EQ(ragdoll.Rigidbodies().size(), 20u);
    ragdoll.AllBonesAddforce({0, 40, 0});
    for (const auto& body : ragdoll.Rigidbodies()) {
        SCOPED_TRACE(body->Owner().Name());
        const Vector3 v = body->Velocity();  // an impulse of (0, 2, 0) each
        EXPECT_NEAR(v.x, 0, 1e-5f);
        EXPECT_NEAR(v.y, 2 / body->Mass(), 1e-5f);
        EXPECT_NEAR(v.z, 0, 1e-5f);
    }
    // AddForce: one impulse of force x total mass, on the first bone only.
    ragdoll.ForceStop();
    const float before = ragdoll.Rigidbodies()[1]->Velocity().y;
    ragdoll.AddForce({0.5f, 0, 0});
    EXPECT_NEAR(ragdoll.Rigidbodies()[0]->Velocity().x, 0.5f * ragdoll.totalMass / ragdoll.Rigidbodies()[0]->Mass(),
                1e-4f);
    EXPECT_FLOAT_EQ(ragdoll.Rigidbodies()[1]->Velocity().y, before);
}

TEST_F(RagdollHandlerTest, AsleepAtAFirstBoneSpeedOfAtMostHalfAUnitPerSecond) {
    RagdollHandler& ragdoll = LoadRig();
    Step();
    ragdoll.EnableRagDoll(true);
    engine::RigidBody& hips = Body("Hips");
    struct Case {
        Vector3 velocity;
        bool asleep;
    };
    const Case cases[] = {
        {{0, 0.5f, 0}, true},     {{-0.5f, 0, 0}, true},    {{0.2f, 0, 0.2f}, true},
        {{0, 0.5001f, 0}, false}, {{0.4f, 0, 0.4f}, false}, {{0, -3, 0}, false},
    };
    for (const Case& c : cases) {
        hips.SetVelocity(c.velocity);
        EXPECT_EQ(ragdoll.IsRagdollAsleep(), c.asleep) << c.velocity.x << ", " << c.velocity.y << ", " << c.velocity.z;
    }
    // ForceStop halts the first bone and the root body at once.
    hips.SetVelocity({0, -3, 0});
    Body("Runner").SetVelocity({1, -2, 0});
    ragdoll.ForceStop();
    EXPECT_TRUE(ragdoll.IsRagdollAsleep());
    EXPECT_EQ(Body("Runner").Velocity(), Vector3::Zero());
}

TEST_F(RagdollHandlerTest, ThrownRigComesToRestOnTheFloorFoldedLikeABody) {
    LoadScene(kFloor, "floor.json");
    RagdollHandler& ragdoll = LoadRig();
    StepPhysics(5);
    // Where each bone sits on the bone it is jointed to, in that bone's space.
    std::vector<Vector3> attachment;
    for (const Bone& b : kBones)
        attachment.push_back(
            b.parent ? Find(b.parent)->GetTransform().InverseTransformPoint(Find(b.name)->GetTransform().Position())
                     : Vector3{});
    ragdoll.EnableRagDoll(true);
    ragdoll.AllBonesAddforce({0, 20, 90});  // knocked back and up, as by a blade
    StepPhysics(static_cast<int>(4.0f / engine::Time::FixedDeltaTime()));

    const Vector3 hips = Find("Hips")->GetTransform().Position();
    EXPECT_GT(hips.z, 0.5f);  // it flew
    EXPECT_TRUE(ragdoll.IsRagdollAsleep());
    for (size_t i = 0; i < std::size(kBones); ++i) {
        const Bone& b = kBones[i];
        SCOPED_TRACE(b.name);
        const engine::Transform& t = Find(b.name)->GetTransform();
        // Lying on the floor, not through it, and at rest.
        EXPECT_GT(LowestPoint(*FindComponent<engine::Collider>(b.name)), -0.03f);
        EXPECT_LT(t.Position().y, 0.6f);
        EXPECT_LT(Body(b.name).Velocity().Magnitude(), 0.2f);
        EXPECT_TRUE(FindComponent<BodyParts>(b.name)->hitGround || t.Position().y > 0.3f);
        // In one piece: no bone more than a body length from the hips, each still on its joint.
        EXPECT_LT(Vector3::Distance(t.Position(), hips), 1.1f);
        if (!b.parent) continue;
        const engine::Transform& parent = Find(b.parent)->GetTransform();
        EXPECT_LT(Vector3::Distance(parent.TransformPoint(attachment[i]), t.Position()), 0.05f);
        // Folded within its joint's limit (the rig stands straight, so its rest bend is zero).
        EXPECT_LT(Vector3::Angle(t.Up(), parent.Up()), b.swingLimit + 8.0f);
    }
    EXPECT_TRUE(FindComponent<BodyParts>("Hips")->hitGround);
}

}  // namespace

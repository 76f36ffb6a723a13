/*
 * Drops a jointed chain of bodies and checks that it stays together, copes with losing joint
 * partners, and moves identically in two runs. The scene comes from JSON with the root and bones
 * kinematic; a test calls Build, then EnableRagdoll, then applies impulses and steps. Objects are
 * looked up by name, so the names in kBones, Poses and the tests must match those in kRagdoll.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/FixedJoint.h"
#include "tests/physics/PhysicsFixture.h"

using engine::Vector3;

namespace {

// A root body over a chain of bones held by cone-twist joints, as a rigged character carries
// it: everything kinematic until the ragdoll is switched on.
const char* kRagdoll = R"({"objects": [
  {"id": "ground", "name": "Ground", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "size": [50, 1, 50]}]},
  {"id": "root", "name": "Root", "transform": {"position": [0, 3, 0]},
   "components": [{"type": "RigidBody", "mass": 5, "isKinematic": true, "useGravity": false}]},
  {"id": "hips", "name": "Hips", "parent": "root", "layer": "Ragdoll",
   "components": [{"type": "RigidBody", "mass": 3, "isKinematic": true},
                  {"type": "CapsuleCollider", "radius": 0.15, "height": 0.6},
                  {"type": "FixedJoint", "connectedBody": null}]},
  {"id": "spine", "name": "Spine", "parent": "hips", "layer": "Ragdoll", "transform": {"position": [0, 0.6, 0]},
   "components": [{"type": "RigidBody", "mass": 2, "isKinematic": true},
                  {"type": "CapsuleCollider", "radius": 0.15, "height": 0.6},
                  {"type": "ConeTwistJoint", "connectedBody": "hips", "anchor": [0, -0.3, 0]}]},
  {"id": "head", "name": "Head", "parent": "spine", "layer": "Ragdoll", "transform": {"position": [0, 0.5, 0]},
   "components": [{"type": "RigidBody", "mass": 1, "isKinematic": true},
                  {"type": "SphereCollider", "radius": 0.18},
                  {"type": "ConeTwistJoint", "connectedBody": "spine", "anchor": [0, -0.2, 0], "swingLimit": 30}]},
  {"id": "arm", "name": "Arm", "parent": "spine", "layer": "Ragdoll",
   "transform": {"position": [-0.45, 0.1, 0], "rotation": [0, 0, 90]},
   "components": [{"type": "RigidBody", "mass": 0.5, "isKinematic": true},
                  {"type": "CapsuleCollider", "radius": 0.08, "height": 0.5},
                  {"type": "ConeTwistJoint", "connectedBody": "spine", "anchor": [0, -0.25, 0], "swingLimit": 60}]},
  {"id": "crate", "name": "Crate", "transform": {"position": [1.5, 1, 0.2], "rotation": [10, 20, 30]},
   "components": [{"type": "RigidBody"}, {"type": "BoxCollider", "size": [0.6, 0.6, 0.6]}]}
]})";

// Root is left out because EnableRagdoll switches it separately, after the joint is connected.
const char* kBones[] = {"Hips", "Spine", "Head", "Arm"};

class RagdollTest : public PhysicsFixture {
protected:
    void Build() { LoadScene(kRagdoll); }
    engine::RigidBody* BodyOf(const char* name) { return FindComponent<engine::RigidBody>(name); }
    // What the game's ragdoll switch does: bones simulated, the root tied on and falling.
    void EnableRagdoll() {
        // The bones turn dynamic first and Root last, so Root is still held while the joint on
        // Hips is tied to it. Gravity has to be switched on too, since the scene turns it off for
        // Root.
        for (const char* bone : kBones) BodyOf(bone)->SetKinematic(false);
        FindComponent<engine::FixedJoint>("Hips")->SetConnectedBody(BodyOf("Root"));
        BodyOf("Root")->SetKinematic(false);
        BodyOf("Root")->SetUseGravity(true);
    }
    // Measures between object origins, not surfaces. In the loaded pose Hips to Spine is 0.6,
    // Spine to Head 0.5, and Spine to Arm sqrt(0.45² + 0.1²), about 0.46.
    float Gap(const char* a, const char* b) {
        return Vector3::Distance(Find(a)->GetTransform().Position(), Find(b)->GetTransform().Position());
    }
    // Every pose component of every body, for exact comparison.
    std::vector<float> Poses() {
        std::vector<float> out;
        for (const char* name : {"Root", "Hips", "Spine", "Head", "Arm", "Crate"}) {
            const engine::Transform& t = Find(name)->GetTransform();
            const Vector3 p = t.Position();
            const engine::Quaternion q = t.Rotation();
            // Seven floats for each of six objects make 42 per call, and the fixed name order lets
            // two recordings be compared by index.
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    }
};

}  // namespace

TEST_F(RagdollTest, FallsAndComesToRestInOnePiece) {
    Build();
    StepPhysics(10);
    EXPECT_EQ(Find("Hips")->GetTransform().Position(), (Vector3{0, 3, 0}));  // kinematic: held
    // Expected to hold although the scene gives the joint a null connectedBody, so null does not
    // mean an idle joint.
    EXPECT_TRUE(FindComponent<engine::FixedJoint>("Hips")->IsConnected());
    // Taken while the bones still stand in the scene's pose; these are the references for the
    // checks after the fall.
    const float spineGap = Gap("Hips", "Spine"), headGap = Gap("Spine", "Head"), armGap = Gap("Spine", "Arm");
    EnableRagdoll();
    // The push has to follow EnableRagdoll, because a kinematic body ignores forces.
    BodyOf("Spine")->AddForce({2, 0, 1}, engine::ForceMode::Impulse);
    StepPhysics(400);
    for (const char* bone : kBones) {
        SCOPED_TRACE(bone);
        EXPECT_GT(Find(bone)->GetTransform().Position().y, 0.05f);  // on the ground, not through it
        EXPECT_LT(Find(bone)->GetTransform().Position().y, 0.6f);
        EXPECT_LT(BodyOf(bone)->Velocity().Magnitude(), 0.5f);
    }
    EXPECT_NEAR(Gap("Hips", "Spine"), spineGap, 0.05f);
    EXPECT_NEAR(Gap("Spine", "Head"), headGap, 0.05f);
    EXPECT_NEAR(Gap("Spine", "Arm"), armGap, 0.1f);
    EXPECT_LT(Gap("Root", "Hips"), 0.05f);  // the root body followed the skeleton down
}

TEST_F(RagdollTest, ConnectedBodyCanBeClearedAndDestroyedSafely) {
    Build();
    EnableRagdoll();
    StepPhysics(5);
    auto* joint = FindComponent<engine::FixedJoint>("Hips");
    joint->SetConnectedBody(nullptr);
    EXPECT_TRUE(joint->IsConnected());  // held where it stands now
    joint->SetConnectedBody(BodyOf("Root"));
    engine::Destroy(Find("Spine"));  // takes the head and the arm with it
    StepPhysics(20);
    EXPECT_EQ(Find("Head"), nullptr);
    EXPECT_EQ(FindComponent<engine::ConeTwistJoint>("Spine"), nullptr);
    // Hips is a child of Root, so the joint and the body it is connected to go away together here.
    engine::Destroy(Find("Root"));
    StepPhysics(5);
    EXPECT_EQ(Find("Hips"), nullptr);
}

TEST_F(RagdollTest, SameInputsGiveBitIdenticalPosesOver1000Steps) {
    std::vector<float> runs[2];
    for (auto& poses : runs) {
        // The whole runtime is restarted, so nothing left over from the first run can shift the
        // second.
        RestartWorld();
        Build();
        StepPhysics(5);
        EnableRagdoll();
        BodyOf("Spine")->AddForce({3, 1, -2}, engine::ForceMode::Impulse);
        BodyOf("Crate")->AddExplosionForce(10, {1, 0, 0}, 2, 0, engine::ForceMode::Impulse);
        // Recording each step, 42,000 floats per run, also catches a divergence that has settled
        // out again by the end.
        for (int i = 0; i < 1000; ++i) {
            StepPhysics();
            const std::vector<float> now = Poses();
            poses.insert(poses.end(), now.begin(), now.end());
        }
    }
    // This must stop the test on a mismatch: memcmp below reads runs[0].size() floats from both
    // buffers and would run past a shorter second one.
    ASSERT_EQ(runs[0].size(), runs[1].size());
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different.
    EXPECT_EQ(std::memcmp(runs[0].data(), runs[1].data(), runs[0].size() * sizeof(float)), 0);
}

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "player/BodyParts.h"
#include "tests/support/HeadlessFixture.h"

using engine::Vector3;

namespace {

// A bone falling (without gravity, so only the pull moves it) towards a trigger volume with the
// given tag, lying between y = 2 and y = 2.5.
std::string Scene(float mass, bool kinematic, const std::string& volumeTag) {
    return R"({"objects": [
      {"id": "volume", "name": "Volume", "tag": ")" +
           volumeTag + R"(", "transform": {"position": [0, 2.25, 0]},
       "components": [{"type": "BoxCollider", "size": [10, 0.5, 10], "isTrigger": true}]},
      {"id": "bone", "name": "Bone", "layer": "Ragdoll", "transform": {"position": [0, 5, 0]},
       "components": [{"type": "RigidBody", "useGravity": false, "mass": )" +
           std::to_string(mass) + R"(, "isKinematic": )" + (kinematic ? "true" : "false") + R"(},
                      {"type": "SphereCollider", "radius": 0.1}, {"type": "BodyParts", "downwardF": [0, -20, 0]}]}
    ]})";
}

class BodyPartsTest : public testing_support::HeadlessFixture {
protected:
    void StepPhysics(int steps = 1) { Step(steps, engine::Time::FixedDeltaTime()); }
    engine::RigidBody& Bone() { return *FindComponent<engine::RigidBody>("Bone"); }
    BodyParts& Parts() { return *FindComponent<BodyParts>("Bone"); }
};

TEST_F(BodyPartsTest, PullsAFallingBoneAsAnAccelerationWhateverItsMass) {
    for (float mass : {0.5f, 4.0f}) {
        SCOPED_TRACE(mass);
        RestartRuntime();
        LoadScene(Scene(mass, false, "Ground"));
        StepPhysics(10);  // 0.2 s of 20 units/s² from rest
        EXPECT_NEAR(Bone().Velocity().y, -4.0f, 0.05f);
        EXPECT_FALSE(Parts().hitGround);
    }
}

TEST_F(BodyPartsTest, AnimatedBoneGetsNoPull) {
    LoadScene(Scene(1, true, "Ground"));
    StepPhysics(30);
    EXPECT_EQ(Find("Bone")->GetTransform().Position(), (Vector3{0, 5, 0}));
    // Switched to physics, the pull starts.
    Bone().SetKinematic(false);
    StepPhysics(10);
    EXPECT_NEAR(Bone().Velocity().y, -4.0f, 0.05f);
}

TEST_F(BodyPartsTest, PullEndsForGoodAtTheFirstGroundContactOnly) {
    struct Case {
        const char* tag;
        bool endsPull;
    };
    for (const Case c : {Case{"Ground", true}, Case{"Water", false}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.tag);
        RestartRuntime();
        LoadScene(Scene(1, false, c.tag));
        // From y = 5 the bone reaches the volume after about 0.5 s and leaves it below.
        StepPhysics(40);
        ASSERT_LT(Find("Bone")->GetTransform().Position().y, 2.0f);
        EXPECT_EQ(Parts().hitGround, c.endsPull);
        const float speed = Bone().Velocity().y;
        // It bounces back up, away from the ground: still no pull once the ground was touched.
        Bone().SetVelocity({0, 3, 0});
        StepPhysics(10);
        if (c.endsPull) {
            EXPECT_FLOAT_EQ(Bone().Velocity().y, 3.0f);
            EXPECT_GT(speed, -20.0f * 0.6f);  // the pull stopped where it touched, not later
        } else {
            EXPECT_NEAR(Bone().Velocity().y, 3.0f - 4.0f, 0.05f);
        }
    }
}

}  // namespace

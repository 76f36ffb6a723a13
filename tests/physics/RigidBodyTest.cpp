/*
 * Checks rigid bodies and physics queries against numbers worked out by hand: how forces change
 * velocity, how bodies fall and rest, how explosions fade, which layers collide, and what casts,
 * overlaps and closest points return. Tests build their objects with Make, Body and Box, and step
 * the world where motion matters. Those that loop over cases call RestartWorld in each pass, so an
 * object of the previous case cannot touch the new one.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "tests/physics/PhysicsFixture.h"

using engine::ForceMode;
using engine::Vector3;

namespace {
class RigidBodyTest : public PhysicsFixture {};
}  // namespace

TEST_F(RigidBodyTest, ForceModesChangeVelocityAsTheirNamesSay) {
    // With a step of 0.02 s, Force gives 4 / 2 * 0.02 = 0.04, Acceleration leaves out the mass for
    // 0.08, Impulse leaves out the time for 2, and VelocityChange leaves out both for 4.
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step for (4, 0, 0) on a body of mass 2
    } const cases[] = {
        {ForceMode::Force, 4.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 4.0f * 0.02f},
        {ForceMode::Impulse, 4.0f / 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        RestartWorld();
        engine::SceneObject* o = Make("Body", {0, 0, 0});
        // A mass other than 1 is needed to tell the modes apart; at mass 1, Force and Acceleration
        // would both give 0.08.
        engine::RigidBody* body = Body(o, false, false, 2.0f);
        Box(o, {1, 1, 1});
        body->AddForce({4, 0, 0}, c.mode);
        StepPhysics();
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-4f);
        // The new velocity already moves the body within the same step: for Impulse, 2 * 0.02 =
        // 0.04. Moving by the old velocity would leave it at 0.
        EXPECT_NEAR(o->GetTransform().Position().x, c.expected * 0.02f, 1e-5f);
    }
}

TEST_F(RigidBodyTest, DynamicBodyFallsAndRestsOnGround) {
    Ground();
    engine::SceneObject* o = Make("Crate", {0, 3, 0});
    engine::RigidBody* body = Body(o, false);
    Box(o, {1, 1, 1});
    StepPhysics(10);
    EXPECT_LT(o->GetTransform().Position().y, 3.0f);
    EXPECT_LT(body->Velocity().y, -1.0f);
    StepPhysics(200);
    // A cube of edge 1 rests with its centre 0.5 above the ground's top at y = 0.
    EXPECT_NEAR(o->GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_LT(body->Velocity().Magnitude(), 0.1f);
}

TEST_F(RigidBodyTest, KinematicBodyFollowsTransformIgnoresForcesThenFallsWhenReleased) {
    engine::SceneObject* o = Make("Brick", {0, 2, 0});
    engine::RigidBody* body = Body(o, true);
    Box(o, {0.5f, 0.5f, 0.5f});
    // The impulse must be dropped, not stored: released later on a body of mass 1, it would send
    // the brick up at 100 units per second and break the final height check.
    body->AddForce({0, 100, 0}, ForceMode::Impulse);
    StepPhysics(10);
    // Gravity is on by default in Body, so exact equality shows that a kinematic body ignores it
    // too.
    EXPECT_EQ(o->GetTransform().Position(), (Vector3{0, 2, 0}));
    o->GetTransform().SetPosition({1, 2, 0});
    StepPhysics();
    EXPECT_NEAR(body->Position().x, 1.0f, 1e-6f);
    body->SetKinematic(false);
    StepPhysics(10);
    EXPECT_LT(o->GetTransform().Position().y, 2.0f);
    // Moving 1 unit in one 0.02 s step is 50 units per second. Had the release kept that as
    // velocity, ten steps would have carried the brick 10 units further along x.
    EXPECT_NEAR(o->GetTransform().Position().x, 1.0f, 1e-4f);
}

// Strength 10, radius 2, upward modifier 0, as an impulse on bricks of mass 1; the distance is
// measured from the centre to each brick's nearest point.
TEST_F(RigidBodyTest, ExplosionFallsOffLinearlyAndStopsAtRadius) {
    // The speed is 10 * (1 - distance / 2), never below 0: distance 0.5 gives 7.5, 1.5 gives 2.5,
    // and 2.5 lies outside the radius.
    struct Case {
        float distance;
        float expectedSpeed;
    } const cases[] = {{0.0f, 10.0f}, {0.5f, 7.5f}, {1.0f, 5.0f}, {1.5f, 2.5f}, {2.5f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        RestartWorld();
        // Half the brick's edge is added so that its near face, not its centre, stands at
        // c.distance: for 0.5 the centre is at 0.75.
        engine::SceneObject* o = Make("Brick", {c.distance + 0.25f, 0, 0});
        engine::RigidBody* brick = Body(o, true, false);
        Box(o, {0.5f, 0.5f, 0.5f});
        brick->SetKinematic(false);
        brick->AddExplosionForce(10, {0, 0, 0}, 2, 0, ForceMode::Impulse);
        // Read without a step in between, so the impulse must show in the velocity at once.
        EXPECT_NEAR(brick->Velocity().x, c.expectedSpeed, 1e-4f);
        EXPECT_NEAR(brick->Velocity().y, 0.0f, 1e-4f);
        EXPECT_NEAR(brick->Velocity().z, 0.0f, 1e-4f);
    }
}

TEST_F(RigidBodyTest, ExplosionPushesAwayFromCentreAndUpwardModifierLifts) {
    const Vector3 positions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    for (Vector3 p : positions) {
        RestartWorld();
        engine::SceneObject* o = Make("Brick", p);
        engine::RigidBody* brick = Body(o, false, false);
        Box(o, {0.5f, 0.5f, 0.5f});
        brick->AddExplosionForce(10, {0, 0, 0}, 2, 0, ForceMode::Impulse);
        // The dot product shows a real push outwards; the angle then requires it to run along p
        // with no sideways part.
        EXPECT_GT(Vector3::Dot(brick->Velocity(), p), 0.0f);
        EXPECT_NEAR(Vector3::Angle(brick->Velocity(), p), 0.0f, 0.1f);
    }
    RestartWorld();
    engine::SceneObject* o = Make("Brick", {1, 0, 0});
    engine::RigidBody* brick = Body(o, false, false);
    Box(o, {0.5f, 0.5f, 0.5f});
    // The brick is level with the blast centre, where a modifier of 0 gives no lift, so the upward
    // speed has to come from the modifier of 1.
    brick->AddExplosionForce(10, {0, 0, 0}, 2, 1, ForceMode::Impulse);
    EXPECT_GT(brick->Velocity().y, 0.5f);
}

TEST_F(RigidBodyTest, LayerMatrixFromContentKeepsRagdollOutOfCharacter) {
    Ground();
    ASSERT_GE(Runtime().LayerNames().NameToLayer("Ragdoll"), 0);  // named by content/physics.json
    engine::SceneObject* capsule = Make("Capsule", {0, 1, 0});
    capsule->SetLayer(Runtime().LayerNames().NameToLayer("Character"));
    capsule->AddComponent<engine::CharacterController>();
    // Straight above the capsule: if the two layers collided, the bone would land on it instead of
    // reaching 0.15, half its own edge, above the ground.
    engine::SceneObject* bone = Make("Bone", {0, 3, 0});
    bone->SetLayer(Runtime().LayerNames().NameToLayer("Ragdoll"));
    Body(bone, false);
    Box(bone, {0.3f, 0.3f, 0.3f});
    StepPhysics(150);
    EXPECT_NEAR(bone->GetTransform().Position().y, 0.15f, 0.05f);  // fell through the capsule onto the ground
}

TEST_F(RigidBodyTest, RaycastFindsNearestAndHonoursMaskAndTriggers) {
    engine::SceneObject* near = Make("Near", {0, 0, 5});
    Box(near, {1, 1, 1}, true);
    engine::SceneObject* far = Make("Far", {0, 0, 10});
    far->SetLayer(Runtime().LayerNames().NameToLayer("Ragdoll"));
    Box(far, {1, 1, 1});
    engine::RaycastHit hit;
    // Near's box starts at z = 4.5 and Far's at 10 - 0.5 = 9.5. Far's face looks back along the
    // ray, hence a normal of -1 in z.
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Far");  // triggers skipped
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, engine::Physics::kAllLayers, true));
    EXPECT_EQ(hit.collider->Owner().Name(), "Near");
    // A mask of bit 0 alone leaves out Far on the Ragdoll layer, and Near is skipped as a trigger.
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, 1u << 0));
    // The ray ends half a unit before Far's face at 9.5.
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 9.0f, hit));
    ASSERT_TRUE(engine::Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100, hit));
    // The distance is how far the sphere's centre travels: with radius 0.5 it touches the face at
    // 9.5 after 9.0.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-2f);
    std::vector<engine::Collider*> touching;
    // The sphere reaches z = 4.8, past Near's face at 4.5 but well short of Far.
    engine::Physics::OverlapSphere({0, 0, 4.3f}, 0.5f, touching, engine::Physics::kAllLayers, true);
    ASSERT_EQ(touching.size(), 1u);
    EXPECT_EQ(touching[0]->Owner().Name(), "Near");
}

TEST_F(RigidBodyTest, ClosestPointAndBounds) {
    engine::SceneObject* o = Make("Box", {1, 0, 0}, {0, 90, 0});
    engine::BoxCollider* box = Box(o, {2, 1, 4});
    EXPECT_NEAR(box->ClosestPoint({10, 0, 0}).x, 3.0f, 1e-5f);  // turned: local z along world x
    // A point inside the box comes back unchanged.
    EXPECT_EQ(box->ClosestPoint({1.5f, 0, 0}), (Vector3{1.5f, 0, 0}));
    const engine::Bounds b = box->GetBounds();
    // Extents are half sizes of the turned box: 4 / 2 along x and 2 / 2 along z.
    EXPECT_NEAR(b.extents.x, 2.0f, 1e-5f);
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-5f);
    engine::SceneObject* s = Make("Ball", {0, 5, 0});
    // The sphere and the capsule below keep their default sizes, so these checks also pin the
    // defaults: a radius of 0.5 for both, and a capsule top 1 above its centre.
    auto* sphere = s->AddComponent<engine::SphereCollider>();
    EXPECT_NEAR(sphere->ClosestPoint({0, 0, 0}).y, 4.5f, 1e-5f);
    auto* capsule = Make("Pill", {0, 0, -5})->AddComponent<engine::CapsuleCollider>();
    EXPECT_NEAR(capsule->ClosestPoint({0, 10, -5}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(capsule->ClosestPoint({3, 0, -5}).x, 0.5f, 1e-5f);
}

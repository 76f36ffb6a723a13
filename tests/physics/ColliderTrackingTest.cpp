// The physics world keeps each collider's transform and layer at hand between steps: a layer
// changed, or a transform replaced, after the collider joined the world still reaches it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/physics/PhysicsFixture.h"

namespace {

using engine::Vector3;

class ColliderTrackingTest : public PhysicsFixture {
protected:
    bool RayHits(uint32_t layerMask) {
        engine::RaycastHit hit;
        return engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, layerMask);
    }
};

TEST_F(ColliderTrackingTest, ALayerChangedAfterTheColliderJoinedIsSeenByTheNextQuery) {
    engine::SceneObject* wall = Make("Wall", {0, 0, 5});
    Box(wall, {1, 1, 1});
    StepPhysics();
    const int ragdoll = Runtime().LayerNames().NameToLayer("Ragdoll");
    ASSERT_GE(ragdoll, 0);
    EXPECT_TRUE(RayHits(1u << 0));

    wall->SetLayer(ragdoll);
    EXPECT_FALSE(RayHits(1u << 0));
    EXPECT_TRUE(RayHits(1u << ragdoll));
    StepPhysics(2);
    wall->SetLayer(0);
    EXPECT_TRUE(RayHits(1u << 0));
}

TEST_F(ColliderTrackingTest, AColliderFollowsTheTransformThatReplacedItsObjectsOne) {
    engine::SceneObject* wall = Make("Wall", {0, 0, 5});
    Box(wall, {1, 1, 1});
    StepPhysics();
    engine::Transform* fresh =
        wall->ReplaceTransform(std::make_unique<engine::RectTransform>(), typeid(engine::RectTransform));
    StepPhysics();
    fresh->SetPosition({0, 0, 20});
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
}

}  // namespace

// The cached world values of a hierarchy against values worked out afresh from the local ones,
// and the version a watcher compares, after changes anywhere up the chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

namespace {

class TransformCacheTest : public testing_support::HeadlessFixture {
protected:
    TransformCacheTest() { LoadScene(R"({"objects": []})"); }

    // Sets the parent first and the values afterwards, so position, euler and scale are local to
    // that parent. A null parent leaves the object at the root of the scene.
    Transform& Make(const std::string& name, Transform* parent, Vector3 position, Vector3 euler, Vector3 scale) {
        SceneObject* o = SceneObject::Create(name);
        Transform& t = o->GetTransform();
        if (parent) t.SetParent(parent, false);
        t.SetLocalPosition(position);
        t.SetLocalEulerAngles(euler);
        t.SetLocalScale(scale);
        return t;
    }
};

// The world matrix and rotation from the local values up the chain, with no cache involved.
Matrix4x4 FreshMatrix(const Transform& t) {
    // The parent's matrix multiplies from the left, so the local transform applies to a point
    // first. The recursion ends at a transform without a parent.
    const Matrix4x4 local = Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    return t.Parent() ? FreshMatrix(*t.Parent()) * local : local;
}
// Built from the rotations alone: under an uneven scale such as mid's {1, 0.5, 1} the world matrix
// can be sheared, and the rotation could not be read back from it.
Quaternion FreshRotation(const Transform& t) {
    return t.Parent() ? FreshRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}

// Compares without a tolerance, so the cached path has to arrive at the same floats as the fresh
// one, bit of rounding included. A quaternion with its signs flipped is the same rotation but
// fails here.
void ExpectExact(const Transform& t, const std::string& step) {
    const Matrix4x4 fresh = FreshMatrix(t);
    const Matrix4x4& cached = t.LocalToWorldMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(cached.m[i], fresh.m[i]) << t.Owner().Name() << " after " << step;
    const Quaternion r = t.Rotation(), q = FreshRotation(t);
    EXPECT_TRUE(r.x == q.x && r.y == q.y && r.z == q.z && r.w == q.w) << t.Owner().Name() << " after " << step;
}

TEST_F(TransformCacheTest, WorldValuesAndVersionsFollowEveryChangeUpTheChain) {
    Transform& root = Make("root", nullptr, {1, 2, 3}, {0, 30, 0}, {2, 2, 2});
    Transform& mid = Make("mid", &root, {0, 1, 0}, {10, 0, 0}, {1, 0.5f, 1});
    Transform& leaf = Make("leaf", &mid, {0.5f, 0, 2}, {0, 0, 45}, {1, 1, 3});
    Transform& other = Make("other", nullptr, {-4, 0, 1}, {0, -90, 0}, {1, 1, 1});
    const std::vector<Transform*> all{&root, &mid, &leaf, &other};

    // Inside this test the name hides the fixture's Step function; no frames are run here.
    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<Transform*> moved;  // whose world pose the change moves
    };
    // The changes run in order on one hierarchy, so a moved list depends on the steps before it. A
    // change of parent counts as a move even where the world pose is kept, since the version must
    // still change.
    const std::vector<Step> steps{
        {"the root turns",
         [&] {
             root.SetLocalEulerAngles({0, 75, 0});
         },
         {&root, &mid, &leaf}},
        {"the middle moves",
         [&] {
             mid.SetLocalPosition({1, 1, 1});
         },
         {&mid, &leaf}},
        {"the leaf is scaled",
         [&] {
             leaf.SetLocalScale({2, 2, 2});
         },
         {&leaf}},
        {"the root moves twice before a read",
         [&] {
             // With no read in between, the second change meets values that are already out of
             // date and must still come through.
             root.SetPosition({5, 0, 0});
             root.SetPosition({6, 0, 0});
         },
         {&root, &mid, &leaf}},
        {"the middle moves under another parent, keeping its world pose",
         [&] { mid.SetParent(&other, true); },
         {&mid, &leaf}},
        {"the old root moves",
         [&] {
             // mid and leaf hang under other by now, so the old root carries nothing along.
             root.SetLocalPosition({0, 9, 0});
         },
         {&root}},
        {"the new parent turns",
         [&] {
             other.SetRotation(Quaternion::Euler({0, 10, 0}));
         },
         {&other, &mid, &leaf}},
        {"the leaf goes to the root of the scene, keeping its local values",
         [&] { leaf.SetParent(nullptr, false); },
         {&leaf}},
        {"the leaf comes back under the old root", [&] { leaf.SetParent(&root, false); }, {&leaf}},
    };
    for (Transform* t : all) ExpectExact(*t, "making them");
    for (const Step& step : steps) {
        std::vector<uint32_t> before(all.size());
        for (size_t i = 0; i < all.size(); ++i) before[i] = all[i]->Version();
        // A read of the leaf alone first, so the others' caches are partly up to date.
        (void)leaf.Position();
        step.change();
        for (size_t i = 0; i < all.size(); ++i) {
            const bool moved = std::find(step.moved.begin(), step.moved.end(), all[i]) != step.moved.end();
            // Checks both ways: the version must change for a transform in the list and stay as it
            // was for the others.
            EXPECT_EQ(all[i]->Version() != before[i], moved) << all[i]->Owner().Name() << " after " << step.name;
            ExpectExact(*all[i], step.name);
        }
    }
}

TEST_F(TransformCacheTest, AReplacedTransformAndAChildsDestroyMoveTheVersionsOn) {
    SceneObject* panel = SceneObject::Create("panel");
    SceneObject* label = SceneObject::Create("label");
    label->GetTransform().SetParent(&panel->GetTransform(), false);
    label->GetTransform().SetLocalPosition({3, 0, 0});
    const uint32_t labelBefore = label->GetTransform().Version();
    const uint32_t panelBefore = panel->GetTransform().Version();

    // The object takes ownership of the new transform. Its version must differ from the old one,
    // or a watcher that kept that number would see no change.
    Transform* rect = panel->ReplaceTransform(std::make_unique<RectTransform>(), typeid(RectTransform));
    EXPECT_NE(rect->Version(), panelBefore);
    EXPECT_NE(label->GetTransform().Version(), labelBefore) << "the child's chain changed";
    EXPECT_EQ(&label->GetTransform().Parent()->Owner(), panel);
    ExpectExact(label->GetTransform(), "the replacement");

    const uint32_t rectBefore = rect->Version();
    Destroy(label);
    Step();
    // Losing a child moves the parent's version on, although nothing has changed the parent's own
    // position.
    EXPECT_NE(rect->Version(), rectBefore);
}

}  // namespace

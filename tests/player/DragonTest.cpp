// The runner's dragon: one prefab in either element's colours, flying at its target when shown.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "player/DragonColors.h"
#include "player/MoveOnEnable.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::Vector3;

// At 60 frames a second, 30 steps make half a second, which is half of the mover's one-second
// duration.
constexpr float kFrame = 1.0f / 60.0f;

// A mover under a turned, offset parent: the offset is in world space, the place in the parent's.
const char* kMoverScene = R"({"objects": [
  {"id": "parent", "name": "Parent", "transform": {"position": [5, 0, 0], "rotation": [0, 90, 0]}},
  {"id": "mover", "name": "Mover", "parent": "parent", "active": false, "transform": {"position": [0, 1, 0]},
   "components": [{"type": "MoveOnEnable", "offset": [0, 0, 6], "duration": 1, "ease": "Linear"}]}
]})";

class MoveOnEnableTest : public testing_support::HeadlessFixture {};

}  // namespace

TEST_F(MoveOnEnableTest, EverySwitchOnMovesFromItsPlaceByTheWorldOffsetAndSwitchingOffStopsIt) {
    engine::Scene& scene = LoadScene(kMoverScene);
    engine::Transform& mover = scene.Root(0).GetTransform().Child(0);
    Step(5);
    // The mover sits on the parent's vertical axis, so the 90 degree turn leaves it straight above
    // the parent at (5, 1, 0).
    EXPECT_EQ(mover.Position(), Vector3(5, 1, 0));  // hidden: it waits
    mover.Owner().SetActive(true);
    Step(30, kFrame);
    // Half of the linear move is 3 of the 6 units, along world z. Had the offset been read in the
    // parent's turned space, the mover would have left along x instead.
    EXPECT_NEAR((mover.Position() - Vector3(5, 1, 3)).Magnitude(), 0, 1e-3f);
    mover.Owner().SetActive(false);
    Step(30, kFrame);
    // Another 30 frames would have finished the move, so an unchanged z = 3 shows that it does not
    // run on while hidden.
    EXPECT_NEAR((mover.Position() - Vector3(5, 1, 3)).Magnitude(), 0, 1e-3f);
    mover.Owner().SetActive(true);  // starts over from its place
    Step(1, kFrame);
    // One frame covers 6 / 60 = 0.1 units, so a z below 0.2 means the move began again at z = 0
    // and did not resume from 3.
    EXPECT_LT(mover.Position().z, 0.2f);
    // With the frame before, this makes 71 frames, more than the 60 the move lasts, so the end
    // point must also hold without overshoot.
    Step(70, kFrame);
    EXPECT_NEAR((mover.Position() - Vector3(5, 1, 6)).Magnitude(), 0, 1e-4f);
}

namespace {

class DragonPrefabTest : public testing_support::HeadlessFixture {};

}  // namespace

TEST_F(DragonPrefabTest, AColourOverridePaintsTheWholeDragonInItsElement) {
    struct Case {
        const char* overrides;
        engine::Color color, glow;
    } cases[] = {
        {"{}", *engine::Color::FromHex("#FF5A1F"), *engine::Color::FromHex("#FFD23F")},
        {R"({"DragonColors": {"color": "#1FA3FF", "glow": "#7FE7FF"}})", *engine::Color::FromHex("#1FA3FF"),
         *engine::Color::FromHex("#7FE7FF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overrides);
        engine::Scene& scene = LoadScene(std::string(R"({"objects": [{"id": "d", "prefab": "prefabs/dragon.json", "overrides": )") +
                                         c.overrides + "}]}");
        const DragonColors& colours = *scene.Root(0).GetComponent<DragonColors>();
        EXPECT_EQ(scene.Root(0).Tag(), "Dragon");
        // The minimum sizes keep the loops below from passing on empty lists.
        ASSERT_GE(colours.body.size(), 5u);
        ASSERT_GE(colours.glowing.size(), 3u);
        for (const auto& part : colours.body) EXPECT_EQ(part->GetMaterial(0).GetColor(), c.color) << part->Owner().Name();
        for (const auto& part : colours.glowing) {
            EXPECT_EQ(part->GetMaterial(0).GetColor(), c.glow) << part->Owner().Name();
            // Both glow colours have red or blue at full, so the sum of those two channels tells a
            // lit part from a black one in either case.
            EXPECT_GT(part->GetMaterial(0).GetEmission().r + part->GetMaterial(0).GetEmission().b, 0.1f);
        }
    }
}

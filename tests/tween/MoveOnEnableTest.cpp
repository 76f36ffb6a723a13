// An object that glides to a set place each time it is shown.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::Vector3;

class MoveOnEnableTest : public testing_support::HeadlessFixture {
protected:
    // The parent stands at x = 10 while the mover's local x is 0, so a target taken in world space
    // instead of the parent's space would show up in x.
    void Load(bool active) {
        LoadScene(std::string(R"({"objects": [{"id": "p", "name": "Parent", "transform": {"position": [10, 0, 0]}},
            {"id": "m", "name": "Mover", "parent": "p", "active": )") +
                  (active ? "true" : "false") +
                  R"(, "transform": {"position": [0, 1, 0]},
             "components": [{"type": "MoveOnEnable", "localTarget": [0, 1, 8], "duration": 2, "ease": "Linear"}]}]})");
        mover = &Find("Parent")->GetTransform().Child(0);
    }
    engine::Transform* mover = nullptr;
};

TEST_F(MoveOnEnableTest, EachShowingGlidesFromThePlacedSpotToTheTarget) {
    Load(false);
    Step(30, 0.1f);
    EXPECT_EQ(mover->LocalPosition(), Vector3(0, 1, 0)) << "hidden, it waits";
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        mover->Owner().SetActive(true);
        // Ten frames are 1 s of the 2 s glide, so z is half of 8. On the second showing this also
        // proves the return to the placed spot: a glide starting at the old target would read 8
        // here.
        Step(10, 0.1f);
        EXPECT_NEAR(mover->LocalPosition().z, 4.0f, 1e-4f);
        EXPECT_NEAR(mover->Position().x, 10.0f, 1e-4f) << "in its parent's space";
        Step(15, 0.1f);
        EXPECT_EQ(mover->LocalPosition(), Vector3(0, 1, 8));
        mover->Owner().SetActive(false);
    }
}

TEST_F(MoveOnEnableTest, HidingStopsTheMoveWhereItIs) {
    Load(true);
    Step(5, 0.1f);
    mover->Owner().SetActive(false);
    const Vector3 stopped = mover->LocalPosition();
    // After 0.5 of 2 s a linear glide is at z = 2. One frame moves it by 0.4, so the tolerance
    // allows a start one frame earlier or later.
    EXPECT_NEAR(stopped.z, 2.0f, 0.45f);
    Step(30, 0.1f);
    EXPECT_EQ(mover->LocalPosition(), stopped);
}

}  // namespace

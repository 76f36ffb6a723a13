// The shipped main scene's camera rig: wired up, and framing a runner at the start line sensibly
// on tall, reference and wide screens.
#include <string>

#include "camera/CameraController.h"
#include "camera/CameraShake.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "game/GameC.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Loads the shipped main scene, checks that the camera rig's objects refer to each other as
// expected, then projects fixed world points into the viewport at three screen sizes. Viewport
// coordinates run from 0 to 1 across the screen, so the same bounds serve sizes with very
// different pixel counts.
class MainSceneRigTest : public testing_support::HeadlessFixture {
protected:
    // The screen size is global and outlives the fixture, so the size set last would otherwise
    // carry over into the next test.
    ~MainSceneRigTest() override { engine::Screen::SetSize(450, 800); }
};

TEST_F(MainSceneRigTest, TheCameraLooksDownTheTrackFromBehindOnEveryScreenShape) {
    Scenes().LoadBuildList();
    Scenes().LoadSceneNow(0);
    Step(10);
    CameraController* controller = CameraController::Instance();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->cameraFollow && controller->cameraShake && controller->cameraFx);
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(&cam->Owner(), &controller->cameraShake->Owner()) << "the shake jitters the viewing camera";
    EXPECT_EQ(cam->GetTransform().Parent(), &controller->cameraFollow->GetTransform())
        << "the camera hangs below the object that carries the offset";

    // 450x800 is exactly 9:16 (450 * 16 = 800 * 9 = 7200). 1080x2340 is narrower, and both take
    // the 0.75 width bound below. 768x1024 is wider (12288 against 9216) and takes 0.55.
    for (auto [w, h] : {std::pair{450, 800}, std::pair{1080, 2340}, std::pair{768, 1024}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::SetSize(w, h);
        // The rig adapts to a new size in its frame update, so a frame must pass before measuring.
        Step(1);
        const engine::Vector3 runner = cam->WorldToViewportPoint({0, 0.9f, 0});
        const engine::Vector3 left = cam->WorldToViewportPoint({-4, 0, 0});
        const engine::Vector3 right = cam->WorldToViewportPoint({4, 0, 0});
        const engine::Vector3 ahead = cam->WorldToViewportPoint({0, 0, 40});
        EXPECT_NEAR(runner.x, 0.5f, 1e-3f);
        EXPECT_GT(runner.y, 0.1f) << "the runner stands in the lower part of the screen";
        EXPECT_LT(runner.y, 0.45f);
        EXPECT_GT(left.x, 0.0f) << "both rails in view beside the runner";
        EXPECT_LT(right.x, 1.0f);
        // Screens wider than the 9:16 reference keep its height, so there the track takes less of the width.
        EXPECT_GT(right.x - left.x, w * 16 <= h * 9 ? 0.75f : 0.55f) << "the track fills most of the width";
        EXPECT_GT(ahead.y, runner.y + 0.2f) << "40 units ahead are on screen, well above the runner";
        EXPECT_LT(ahead.y, 0.95f);
        EXPECT_GT(ahead.z, 0.0f);
    }
}
}  // namespace

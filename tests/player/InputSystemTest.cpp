/*
 * Feeds pointer presses, moves and releases into the engine's input and checks which touches,
 * releases, swipes and drags the hub raises for them. LoadHub builds a scene and subscribes the
 * recorders, Gesture plays a press and a release in separate frames, and the tests then compare
 * what was recorded. The records add up across gestures, so a test that plays several calls Forget
 * between them. The main scene test loads the shipped scene instead and therefore subscribes
 * through Listen itself.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "player/InputSystem.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::Vector2;
using Direction = InputSystem::SwipeDirection;

const char* kCamera = R"({"id": "camera", "name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, 0]},
    "components": [{"type": "Camera"}]})";

// A full-screen hub on a canvas, with a camera given as a scene object (or none), and
// everything the hub raises recorded.
class InputSystemTest : public testing_support::HeadlessFixture {
protected:
    // An empty camera string leaves out both the object and its comma, so the JSON stays valid.
    // The anchors from 0 to 1 with a zero sizeDelta stretch the hub over its whole canvas. The
    // scene gets one step before the recorders are attached.
    void LoadHub(const std::string& camera) {
        LoadScene(R"({"objects": [)" + (camera.empty() ? "" : camera + ",") + R"(
            {"id": "canvas", "name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}]},
            {"id": "hub", "name": "Hub", "parent": "canvas",
             "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             "components": [{"type": "Image", "color": [0, 0, 0, 0]}, {"type": "InputSystem"}]}]})");
        Step();
        Listen(*FindComponent<InputSystem>("Hub"));
    }
    // Each call adds a new set of recorders, so listening twice to the same hub would count its
    // events twice.
    void Listen(InputSystem& hub) {
        hub.OnTouch.Subscribe([this] { ++touches; });
        hub.OnRelease.Subscribe([this] { ++releases; });
        hub.OnSwipe.Subscribe([this](Direction d) { swipes.push_back(d); });
        hub.OnDragAction.Subscribe([this](Vector2 d) { drags.push_back(d); });
    }
    // Press, then release `offset` pixels away in the next frame.
    void Gesture(Vector2 from, Vector2 offset) {
        engine::Input::System()->PressPointer(from);
        Step();
        engine::Input::System()->ReleasePointer(from + offset);
        Step();
    }
    // Empties the records but leaves the subscriptions in place, so the same hub goes on being
    // recorded.
    void Forget() {
        touches = releases = 0;
        swipes.clear();
        drags.clear();
    }

    int touches = 0;
    int releases = 0;
    std::vector<Direction> swipes;
    std::vector<Vector2> drags;
};

TEST_F(InputSystemTest, ASwipeGoesTheWayOfItsLongerAxisAndATapIsNoSwipe) {
    LoadHub(kCamera);
    struct Case {
        Vector2 offset;
        std::optional<Direction> swipe;
    };
    // The first two offsets are nearly diagonal and decided by a single pixel: 11 against 10 goes
    // right, 10 against -11 goes down. The last one does not move at all, so it must raise a touch
    // and a release without a swipe.
    const Case cases[] = {
        {{11, 10}, Direction::Right}, {{10, -11}, Direction::Down}, {{-30, 2}, Direction::Left},
        {{1, 40}, Direction::Up},     {{0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y));
        Forget();
        Gesture({200, 400}, c.offset);
        EXPECT_EQ(touches, 1);
        EXPECT_EQ(releases, 1);
        // Comparing the whole list also catches a swipe that is raised twice.
        EXPECT_EQ(swipes, c.swipe ? std::vector<Direction>{*c.swipe} : std::vector<Direction>{});
    }
}

TEST_F(InputSystemTest, WithoutACameraNothingIsRaisedOrRecordedUntilOneAppears) {
    LoadHub("");
    InputSystem& hub = *FindComponent<InputSystem>("Hub");
    Gesture({100, 100}, {50, 0});
    EXPECT_EQ(touches + releases, 0);
    EXPECT_TRUE(swipes.empty());
    EXPECT_EQ(hub.StartTouchPosition(), engine::Vector3::Zero());
    EXPECT_EQ(hub.EndTouchPosition(), engine::Vector3::Zero());
    EXPECT_EQ(hub.MainCamera(), nullptr);

    // A camera that arrives later is found at the next gesture.
    LoadScene(R"({"objects": [)" + std::string(kCamera) + "]}");
    // The hub and its recorders come from the first load, so this passes only because loading the
    // camera's scene leaves them in place.
    Gesture({100, 100}, {50, 0});
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(swipes, std::vector<Direction>{Direction::Right});
    EXPECT_NE(hub.StartTouchPosition(), engine::Vector3::Zero());

    // And once it is destroyed, the hub falls silent again.
    Forget();
    // Saved before the camera goes, to show below that a gesture without a camera keeps the last
    // recorded position and does not reset it to zero.
    const engine::Vector3 start = hub.StartTouchPosition();
    engine::Destroy(Find("Camera"));
    Step();
    Gesture({300, 300}, {0, -50});
    EXPECT_EQ(touches + releases, 0);
    EXPECT_TRUE(swipes.empty());
    EXPECT_EQ(hub.StartTouchPosition(), start);
}

TEST_F(InputSystemTest, DragsArriveInScreenPixelsWhileSwipesFollowTheCameraOrientation) {
    // Looking back along -z: screen right is world -x.
    LoadHub(R"({"id": "camera", "name": "Camera", "tag": "MainCamera",
        "transform": {"position": [5, 3, 2], "rotation": [30, 180, 0]}, "components": [{"type": "Camera"}]})");
    auto* input = engine::Input::System();
    input->PressPointer({200, 400});
    Step();
    input->MovePointer({215, 404});
    Step();
    input->MovePointer({218, 394});
    Step();
    input->ReleasePointer({218, 394});
    Step();
    // Each drag is the step from the previous frame's point: (215 - 200, 404 - 400) = (15, 4),
    // then (218 - 215, 394 - 404) = (3, -10). The release at an unchanged point adds no third
    // entry.
    EXPECT_EQ(drags, (std::vector<Vector2>{{15, 4}, {3, -10}}));
    // On screen the whole gesture is (18, -6), which would be a swipe to the right. Seen through
    // the camera turned by 180 degrees it runs along world -x, hence Left.
    EXPECT_EQ(swipes, std::vector<Direction>{Direction::Left});
}

TEST_F(InputSystemTest, TheMainSceneHubTakesGesturesAnywhereOnTheScreen) {
    Scenes().LoadBuildList();
    Scenes().LoadSceneNow(0);
    Step();
    Listen(*InputSystem::Instance());
    const Vector2 points[] = {{5, 5}, {225, 400}, {440, 790}};
    for (Vector2 p : points) {
        Forget();
        // The swipe runs back towards the middle of the screen, for example from y = 790 to 730 or
        // from 5 to 65, so that the release does not fall off the edge. At exactly 400 it goes up.
        Gesture(p, {0, p.y > 400 ? -60.0f : 60.0f});
        EXPECT_EQ(touches, 1) << p.x << ", " << p.y;
        EXPECT_EQ(swipes, std::vector<Direction>{p.y > 400 ? Direction::Down : Direction::Up}) << p.x << ", " << p.y;
    }
}

}  // namespace

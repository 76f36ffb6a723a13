/*
 * Injects mouse and touch events into the input system, steps a frame so that PlayerInput reads
 * them, and checks what it then reports. MouseDelta covers the last frame in pixels, while
 * TakeDrag hands over and empties what has gathered since the last take, as a share of the screen
 * width with the seconds it spans. Steering tells whether a finger or button still leads. Events
 * must go in before the Step whose result is checked, and pointer state carries on from frame to
 * frame within a test.
 */
#include <functional>
#include <string>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "player/PlayerInput.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

class PlayerInputTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        LoadScene(R"({"objects": [{"id": "runner", "name": "Runner", "components": [{"type": "PlayerInput"}]}]})");
        input = FindComponent<PlayerInput>("Runner");
        Step();
    }
    PlayerInput* input = nullptr;
};

// One pointer source: how a press, a move and a release are injected.
struct Source {
    const char* name;
    std::function<void(Vector2)> press, move, release;
};

TEST_F(PlayerInputTest, TheDeltaIsTheMovementOfTheLastFrameFromPressToRelease) {
    auto* system = engine::Input::System();
    const Source sources[] = {
        {"mouse", [&](Vector2 p) { system->PressPointer(p); }, [&](Vector2 p) { system->MovePointer(p); },
         [&](Vector2 p) { system->ReleasePointer(p); }},
        {"finger", [&](Vector2 p) { system->QueueTouch(3, TouchPhase::Began, p); },
         [&](Vector2 p) { system->QueueTouch(3, TouchPhase::Moved, p); },
         [&](Vector2 p) { system->QueueTouch(3, TouchPhase::Ended, p); }},
    };
    enum Action { Press, Move, Release, Nothing };
    struct Frame {
        Action action;
        Vector2 at;
        Vector3 delta;  // after the frame
    };
    // Worked through: (112, 195) - (100, 200) gives (12, -5), and after the still frame 109 - 112
    // gives -3. The last release jumps 90 pixels from 310 to 400 and still reports zero. Ending on
    // a release leaves nothing held when the next source runs the same table.
    const Frame frames[] = {
        {Press, {100, 200}, {0, 0, 0}},                                     // the press only records where it went down
        {Move, {112, 195}, {12, -5, 0}},                                    // movement since the press
        {Nothing, {}, {0, 0, 0}},                                           // held still
        {Move, {109, 195}, {-3, 0, 0}},                                     // movement since the last held frame
        {Move, {109, 195}, {0, 0, 0}},   {Release, {109, 195}, {0, 0, 0}},  // the release clears it
        {Nothing, {}, {0, 0, 0}},        {Press, {300, 300}, {0, 0, 0}},    // a new press measures from its own point
        {Move, {310, 330}, {10, 30, 0}}, {Release, {400, 330}, {0, 0, 0}},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        for (size_t i = 0; i < std::size(frames); ++i) {
            const Frame& f = frames[i];
            if (f.action == Press) source.press(f.at);
            if (f.action == Move) source.move(f.at);
            if (f.action == Release) source.release(f.at);
            Step();
            EXPECT_EQ(input->MouseDelta(), f.delta) << "frame " << i;
        }
    }
}

TEST_F(PlayerInputTest, TheDragIsEveryFramesMovementUpToTheReleaseAsAShareOfTheWidth) {
    auto* system = engine::Input::System();
    for (const int width : {450, 1080}) {
        SCOPED_TRACE(width);
        engine::Screen::SetSize(width, 2 * width);
        // Drops the seconds and movement gathered so far, such as SetUp's frame; left in, they
        // would add to the five frames counted below.
        input->TakeDrag();
        system->PressPointer({100, 200});
        Step();
        for (const float x : {130.0f, 120.0f, 120.0f, 165.0f}) {  // three frames, none of them taken
            system->MovePointer({x, 240});
            Step();
        }
        // The moves add up with their sign: 30 - 10 + 0 + 45 = 65 pixels. The time is the press
        // frame plus four moves, five frames at 1/60 s; the 40 pixels along y add nothing.
        const PlayerInput::Drag first = input->TakeDrag();
        EXPECT_FLOAT_EQ(first.share, 65.0f / static_cast<float>(width));
        EXPECT_FLOAT_EQ(first.seconds, 5.0f / 60.0f) << "the frames since the last take";
        EXPECT_TRUE(input->Steering());
        // From 165 back to 150 is -15 and on to the release at 185 is +35, together the 20 pixels
        // expected.
        system->MovePointer({150, 240});
        Step();
        system->ReleasePointer({185, 240});  // the movement up to the release counts
        Step();
        EXPECT_FALSE(input->Steering());
        EXPECT_FLOAT_EQ(input->TakeDrag().share, 20.0f / static_cast<float>(width));
        EXPECT_EQ(input->TakeDrag().share, 0.0f) << "taken once";
        // A tap, down and up in one frame, is no drag.
        system->PressPointer({300, 200});
        system->ReleasePointer({340, 200});
        Step();
        EXPECT_EQ(input->TakeDrag().share, 0.0f);
        EXPECT_FALSE(input->Steering());
    }
    // The size is shared static state; shares in other tests, such as 45 pixels = 0.1, count on a
    // width of 450.
    engine::Screen::SetSize(450, 800);
}

TEST_F(PlayerInputTest, WhenTheSteeringFingerLiftsAnotherFingerDownTakesOverFromWhereItIs) {
    auto* system = engine::Input::System();
    system->QueueTouch(1, TouchPhase::Began, {100, 200});
    system->QueueTouch(2, TouchPhase::Began, {300, 200});
    Step();
    system->QueueTouch(1, TouchPhase::Moved, {145, 200});
    system->QueueTouch(2, TouchPhase::Moved, {290, 200});  // the other finger does not steer
    Step();
    EXPECT_EQ(input->MouseDelta(), Vector3(45, 0, 0));
    EXPECT_FLOAT_EQ(input->TakeDrag().share, 0.1f);
    system->QueueTouch(1, TouchPhase::Ended, {145, 200});
    Step();
    EXPECT_TRUE(input->Steering()) << "the second finger steers at once";
    system->QueueTouch(3, TouchPhase::Began, {50, 100});  // a later finger waits its turn
    // Finger 2 was last seen at 290, so 335 gives 45. Measured from its own press at 300 it would
    // give 35, and from finger 1's last place 190.
    system->QueueTouch(2, TouchPhase::Moved, {335, 210});
    Step();
    EXPECT_EQ(input->MouseDelta(), Vector3(45, 10, 0)) << "measured from where it was, no jump";
    system->QueueTouch(2, TouchPhase::Moved, {380, 210});
    system->QueueTouch(3, TouchPhase::Moved, {0, 100});
    Step();
    // Only finger 2 counts: 45 + 45 = 90 of 450 pixels. Finger 3 moved 50 the other way and is
    // left out.
    EXPECT_FLOAT_EQ(input->TakeDrag().share, 0.2f);
    system->QueueTouch(2, TouchPhase::Ended, {380, 210});
    system->QueueTouch(3, TouchPhase::Ended, {0, 100});
    Step();
    EXPECT_FALSE(input->Steering());
    EXPECT_EQ(input->TakeDrag().share, 0.0f);
}

TEST_F(PlayerInputTest, WithoutAnyPointerTheDeltaStaysZero) {
    engine::Input::System()->MovePointer({300, 500});  // a mouse moving with no button held
    Step();
    engine::Input::System()->MovePointer({100, 50});
    Step();
    EXPECT_EQ(input->MouseDelta(), Vector3::Zero());
}

}  // namespace

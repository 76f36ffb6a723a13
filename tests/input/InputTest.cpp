/*
 * Queues pointer, finger and key events on the device input and checks what the static Input
 * queries report. Events go in through In(), Step() runs a frame, and only then are the queries
 * read. Down, up and the Began or Ended phases last a single frame, so the number and place of the
 * Step() calls are part of what is tested.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/support/HeadlessFixture.h"

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

namespace {

class InputTest : public testing_support::HeadlessFixture {
protected:
    engine::DeviceInput& In() { return *Input::System(); }
};

// The three flags are independent and not one state: a tap inside one frame sets all of them,
// while the release frame of a longer press has up without held.
void ExpectPointer(bool down, bool held, bool up, const char* when) {
    EXPECT_EQ(Input::GetMouseButtonDown(0), down) << when;
    EXPECT_EQ(Input::GetMouseButton(0), held) << when;
    EXPECT_EQ(Input::GetMouseButtonUp(0), up) << when;
}

TEST_F(InputTest, PointerGoesDownIsHeldAndGoesUpAcrossFrames) {
    In().PressPointer({100, 200});
    Step();
    ExpectPointer(true, true, false, "press frame");
    EXPECT_EQ(Input::MousePosition(), engine::Vector3(100, 200, 0));
    In().MovePointer({110, 190});
    Step();
    ExpectPointer(false, true, false, "held frame");
    EXPECT_EQ(Input::MousePosition(), engine::Vector3(110, 190, 0));
    In().ReleasePointer({120, 180});
    Step();
    ExpectPointer(false, false, true, "release frame");
    Step();
    ExpectPointer(false, false, false, "idle frame");
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameBothShow) {
    In().PressPointer({10, 10});
    In().ReleasePointer({10, 10});
    Step();
    // Held is true here although the release has already come in, unlike the release frame of a
    // longer press, so code that polls the held state still sees the tap.
    ExpectPointer(true, true, true, "tap frame");
    EXPECT_EQ(Input::TouchCount(), 1);
    // A touch reports one phase per frame, and for a tap Ended wins over Began.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    ExpectPointer(false, false, false, "after the tap");
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, MouseStandsInAsTheFirstTouch) {
    In().PressPointer({50, 60});
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 60));
    In().MovePointer({58, 66});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the move since the frame before: (58 - 50, 66 - 60) = (8, 6).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(8, 6));
    // No event is queued before this Step, which is what turns Moved into Stationary.
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    In().ReleasePointer({58, 66});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    // A mouse merely moving is not a touch.
    In().MovePointer({1, 1});
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, FirstFingerIsThePrimaryPointerAndLaterFingersAreNot) {
    In().QueueTouch(7, TouchPhase::Began, {300, 400});
    Step();
    ExpectPointer(true, true, false, "first finger down");
    EXPECT_EQ(Input::MousePosition(), engine::Vector3(300, 400, 0));
    // Finger 9's event is queued ahead of finger 7's, yet 7 keeps index 0 and the pointer, because
    // it was down first.
    In().QueueTouch(9, TouchPhase::Began, {10, 10});
    In().QueueTouch(7, TouchPhase::Moved, {305, 420});
    Step();
    ExpectPointer(false, true, false, "second finger down");
    EXPECT_EQ(Input::MousePosition(), engine::Vector3(305, 420, 0));
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 20));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    In().QueueTouch(9, TouchPhase::Ended, {10, 10});
    Step();
    ExpectPointer(false, true, false, "second finger up");
    // A cancelled finger counts as a release for the pointer, so the button does not stay held.
    In().QueueTouch(7, TouchPhase::Canceled, {305, 420});
    Step();
    ExpectPointer(false, false, true, "first finger taken away");
    // Stray events for fingers that are not down change nothing.
    In().QueueTouch(3, TouchPhase::Moved, {1, 1});
    In().QueueTouch(3, TouchPhase::Ended, {1, 1});
    Step();
    ExpectPointer(false, false, false, "stray finger events");
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, KeysAndTheRawHorizontalAxis) {
    struct Case {
        std::vector<KeyCode> held;
        float axis;
    };
    // Each side counts once however many of its keys are held: LeftArrow with A gives -1, not -2,
    // while LeftArrow with D gives -1 + 1 = 0.
    const Case cases[] = {{{}, 0},
                          {{KeyCode::D}, 1},
                          {{KeyCode::RightArrow}, 1},
                          {{KeyCode::A}, -1},
                          {{KeyCode::LeftArrow, KeyCode::D}, 0},
                          {{KeyCode::LeftArrow, KeyCode::A}, -1}};
    for (const Case& c : cases) {
        for (KeyCode k : c.held) In().PressKey(k);
        Step();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.axis) << c.held.size() << " keys";
        // Without the release these keys would still be held in the next case and change its axis.
        for (KeyCode k : c.held) In().ReleaseKey(k);
        Step();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    }
    // An axis name that is not known reads as 0 and leaves a log message; it does not throw.
    EXPECT_EQ(Input::GetAxisRaw("Sideways"), 0.0f);
    EXPECT_TRUE(log.Contains("unknown axis 'Sideways'"));

    In().PressKey(KeyCode::Space);
    In().ReleaseKey(KeyCode::Space);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

// On a touch screen the horizontal axis is held by a finger on either half of the screen
// (headless screen: 450 pixels wide); a finger that lifts lets go of it in that frame.
TEST_F(InputTest, FingersOnTheScreenHalvesHoldTheHorizontalAxis) {
    struct Finger {
        int id;
        float x;
    };
    struct Case {
        const char* name;
        std::vector<Finger> fingers;
        std::vector<KeyCode> keys;
        float axis;
    };
    // The middle is 450 / 2 = 225, and x = 225 already belongs to the right half. Fingers and keys
    // feed the same two sides, so a left finger with D gives 0 and a right finger with D stays at
    // 1.
    const Case cases[] = {{"left half", {{1, 40}}, {}, -1},
                          {"right half", {{1, 410}}, {}, 1},
                          {"just right of the middle", {{1, 225}}, {}, 1},
                          {"both halves", {{1, 40}, {2, 410}}, {}, 0},
                          {"two fingers on the left", {{1, 40}, {2, 200}}, {}, -1},
                          {"left finger and the D key", {{1, 40}}, {KeyCode::D}, 0},
                          {"right finger and the D key", {{1, 410}}, {KeyCode::D}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Finger& f : c.fingers) In().QueueTouch(f.id, TouchPhase::Began, {f.x, 300});
        for (KeyCode k : c.keys) In().PressKey(k);
        Step();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.axis) << "touch frame";
        // A frame without new events: the axis must follow the fingers still down, not the arrival
        // of a touch event.
        Step();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.axis) << "held";
        for (const Finger& f : c.fingers) In().QueueTouch(f.id, TouchPhase::Ended, {f.x, 300});
        for (KeyCode k : c.keys) In().ReleaseKey(k);
        Step();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f) << "lifted";
    }
    // The mouse held down stands in for a finger.
    In().PressPointer({30, 300});
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    In().ReleasePointer({30, 300});
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

}  // namespace
